/*
 * Shows a read-only summary of one combination: its eight timbres, seven effects and category. The
 * constructor builds empty labels and switches, and ShowCombiProperty fills them from texts
 * computed elsewhere, then shows the window. For type 1 the bank manager set by SetBankManager
 * also decides the owner window and whether the display is modal, so it has to be set before such
 * a call.
 */
#include "combination/ui/prop_cmb.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "bankmanager/combi_properties.h"
#include "widgets/controls.h"
#include "widgets/placement.h"

namespace velmoray {

namespace {

}  // namespace

PROP_CMB::PROP_CMB(const AppState& app, QWidget* parent) : QWidget(parent), app_(app), mainOwner_(parent) {
    setObjectName("PROP_CMB");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so a caller must not use a plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 64));
    p.setColor(QPalette::WindowText, QColor(220, 228, 240));
    setPalette(p);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    auto* timbres = new QGridLayout;
    timbres->setSpacing(3);
    for (int t = 0; t < 8; ++t) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("CMBLab_%1").arg(t));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, QColor(0, 255, 0));
        label->setPalette(lp);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance("C:000 MMMMMMMMMMMMMMMM") * 3 / 4);
        CMBLab[static_cast<std::size_t>(t)] = label;
        // Fills downwards, four to a column: timbre 5 lands in row 1, column 1.
        timbres->addWidget(label, t % 4, t / 4);
    }
    column->addLayout(timbres);

    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);

    auto* effects = new QGridLayout;
    effects->setHorizontalSpacing(6);
    ParL[1] = new QLabel("Inserts", this);
    ParL[1]->setObjectName("ParL_1");
    ParL[0] = new QLabel("Multi FX", this);
    ParL[0]->setObjectName("ParL_0");
    effects->addWidget(ParL[1], 0, 0, 1, 2);
    effects->addWidget(ParL[0], 0, 2, 1, 2);
    const LedPair magenta = MagentaLedPics(), green = GreenLedPics();
    // Indexes 0 to 4 are the inserts, in rows 1 to 5 on the left; 5 and 6 are the multi effects on
    // the right. Index 6 gives row 2, column 2 and the tip "FX 2 ON/OFF". Row 0 holds the
    // headings.
    for (int i = 0; i < 7; ++i) {
        auto* led = new PictureSwitch(i < 5 ? magenta : green, this);
        led->setObjectName(QString("ParS_%1").arg(i));
        led->setToolTip(i < 5 ? "Insert FX ON/OFF" : QString("FX %1 ON/OFF").arg(i - 4));
        auto* type = new QLabel(this);
        type->setObjectName(QString("ParV_%1").arg(i));
        ParS[static_cast<std::size_t>(i)] = led;
        ParV[static_cast<std::size_t>(i)] = type;
        const int row = i < 5 ? i + 1 : i - 4;
        const int col = i < 5 ? 0 : 2;
        effects->addWidget(led, row, col);
        effects->addWidget(type, row, col + 1);
    }
    effects->setColumnStretch(1, 1);
    effects->setColumnStretch(3, 1);
    column->addLayout(effects);

    Cat = new QLabel(this);
    Cat->setObjectName("Cat");
    Cat->setToolTip("Category");
    column->addWidget(Cat);
    column->addStretch(1);
}

// Keeps the pointer, not a copy, so the manager must outlive its use here. The window is asked for
// through a function at each showing, so it may be created or replaced later.
void PROP_CMB::SetBankManager(const BankManagerSets* manager, std::function<QWidget*()> window) {
    manager_ = manager;
    managerWindow_ = std::move(window);
}

// Returns false before touching any label when there are no texts for the slot, so the window
// keeps its earlier content and is not shown.
bool PROP_CMB::ShowCombiProperty(const BankSet& set, int bank, int slot, int type) {
    const std::optional<CombiPropertyTexts> texts =
        CombiProperty(app_, set, bank, slot, type == 1 ? manager_ : nullptr);
    if (!texts) return false;
    for (std::size_t t = 0; t < 8; ++t)
        if (texts->Timbre[t]) CMBLab[t]->setText(Latin1(*texts->Timbre[t]));
    setWindowTitle(Latin1(texts->Caption));
    for (std::size_t i = 0; i < 7; ++i) {
        ParV[i]->setText(Latin1(texts->FXType[i]));
        ParS[i]->Show(texts->FXOn[i] ? 1 : 0);
    }
    Cat->setText(Latin1(texts->Category));

    QWidget* owner = mainOwner_.data();
    bool modal = false;
    if (type == 1) {
        // An empty function or a null result falls back to the main owner.
        if (QWidget* window = managerWindow_ ? managerWindow_() : nullptr) owner = window;
        // Modal when no manager is set or its current set is index 0; other sets, and types other
        // than 1, open without blocking.
        modal = !manager_ || manager_->CurrentSetIndex() == 0;
    }
    ShowOwned(this, owner, modal);
    return true;
}

void PROP_CMB::keyPressEvent(QKeyEvent* event) {
    // Return and Enter close just as Escape does, since there is nothing here to confirm.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmoray
