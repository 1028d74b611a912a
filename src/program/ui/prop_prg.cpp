/*
 * Builds a window of labels and LED switches and fills it with the texts that describe one
 * program. ShowProgramProperty collects the texts, apply writes them and keeps the type, bank and
 * slot, and SSComb_Click later uses those three to search for the combinations playing the
 * program. The search therefore runs only on a click, and each refill hides its last result.
 * Closing destroys the window, so a plain pointer kept elsewhere would dangle.
 */
#include "program/ui/prop_prg.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>

#include "widgets/controls.h"
#include "widgets/placement.h"

namespace velmoray {

namespace {

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* Value(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Two thirds of the width of 24 capital Ms, the room of 16, is reserved even while the label
    // is empty.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(24, 'M')) * 2 / 3);
    return l;
}

}  // namespace

PROP_PRG::PROP_PRG(PropPrgLinks links, const SampleNameTable& multisamples, QWidget* parent)
    : QWidget(parent, Qt::Window), links_(std::move(links)), multisamples_(multisamples), mainOwner_(parent) {
    setObjectName("PROP_PRG");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Counts the grid rows; the last widget placed in a row moves it on with row++.
    int row = 0;

    Cat = Value("Cat", this);
    Cat->setToolTip("Category");
    grid->addWidget(Caption("Category", this), row, 0);
    grid->addWidget(Cat, row++, 1, 1, 2);

    // Entries 7 to 9 of ParV are never created and stay null, so a loop over the array has to stop
    // at 6, as the one in apply does.
    ParV[10] = Value("ParV_10", this);
    grid->addWidget(Caption("Mode", this), row, 0);
    grid->addWidget(ParV[10], row++, 1, 1, 2);

    for (int i = 0; i < 2; ++i) {
        VoiceH[static_cast<std::size_t>(i)] = Value(QString("VoiceH_%1").arg(i), this);
        VoiceL[static_cast<std::size_t>(i)] = Value(QString("VoiceL_%1").arg(i), this);
        grid->addWidget(Caption(QString("OSC %1").arg(i + 1), this), row, 0);
        grid->addWidget(VoiceH[static_cast<std::size_t>(i)], row++, 1, 1, 2);
        grid->addWidget(VoiceL[static_cast<std::size_t>(i)], row++, 1, 1, 2);
    }
    DrumName = Value("DrumName", this);
    grid->addWidget(DrumName, row++, 1, 1, 2);
    // Hidden until apply is told to show it; a hidden widget takes no room in the grid.
    DrumName->hide();

    grid->addWidget(Caption("Inserts", this), row, 0);
    for (int i = 0; i < 7; ++i) {
        // The row has not moved on yet, so this caption lands beside the sixth switch. Switches 5
        // and 6 are the two master effects, named FX 1 and FX 2 through i - 4.
        if (i == 5) grid->addWidget(Caption("Multi FX", this), row, 0);
        const auto k = static_cast<std::size_t>(i);
        ParS[k] = new PictureSwitch(i < 5 ? MagentaLedPics() : GreenLedPics(), this);
        ParS[k]->setObjectName(QString("ParS_%1").arg(i));
        ParS[k]->setToolTip(i < 5 ? "Insert FX ON/OFF" : QString("FX %1 ON/OFF").arg(i - 4));
        ParV[k] = Value(QString("ParV_%1").arg(i), this);
        grid->addWidget(ParS[k], row, 1);
        grid->addWidget(ParV[k], row++, 2);
    }

    SSComb = new ClickLabel("Used in Combinations:", this);
    SSComb->setObjectName("SSComb");
    SSComb->setFrameShape(QFrame::Panel);
    SSComb->setFrameShadow(QFrame::Raised);
    SSComb->setLineWidth(2);
    SSComb->setMargin(2);
    // Swapping the frame between sunken and raised makes the label behave like a push button.
    connect(SSComb, &ClickLabel::pressed, this, [this](Qt::MouseButton) { SSComb->setFrameShadow(QFrame::Sunken); });
    connect(SSComb, &ClickLabel::released, this, [this](Qt::MouseButton) { SSComb->setFrameShadow(QFrame::Raised); });
    connect(SSComb, &ClickLabel::clicked, this, &PROP_PRG::SSComb_Click);
    InCmb = new QLabel(this);
    InCmb->setObjectName("InCmb");
    grid->addWidget(SSComb, row, 0, 1, 2);
    grid->addWidget(InCmb, row++, 2);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->hide();
    grid->addWidget(List1, row++, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // Here row is one past the last used row, so the spare height gathers at the bottom and the
    // rows stay together at the top.
    grid->setRowStretch(row, 1);
}

// Gathers all texts before touching a widget, so a program without texts leaves the old contents,
// the stored bank and slot, and the window's visibility alone.
bool PROP_PRG::ShowProgramProperty(const BankSet& set, int bank, int slot, int type) {
    ProgramPropertySources sources;
    sources.Multisamples = &multisamples_;
    if (links_.App) sources.PrgCategoryNames = &links_.App->PrgCategoryNames;
    sources.DrumKitName = links_.DrumKitName;
    if (BankManagerSets* manager = links_.BankManager)
        sources.BankManagerCategoryCell = [manager](int r) { return manager->CategoryCell(r); };
    const std::optional<ProgramPropertyTexts> texts = ProgramProperty(set, bank, slot, type, sources);
    if (!texts) return false;
    apply(*texts);

    // The Bank Manager's sets show it over the Bank Manager window: modal for
    // the set of "&Load All Karma Data" (0), modeless for the others.
    QWidget* owner = mainOwner_.data();
    // Stays false for the working set. For type 1 a missing Bank Manager link also makes the
    // window modal, and a missing manager window leaves the main owner in place.
    bool modal = false;
    if (type == 1) {
        if (QWidget* manager = links_.BankManagerWindow ? links_.BankManagerWindow() : nullptr) owner = manager;
        modal = !links_.BankManager || links_.BankManager->CurrentSetIndex() == 0;
    }
    ShowOwned(this, owner, modal);
    return true;
}

// The optional fields of the texts carry a change only when they are set; an empty one leaves that
// label's text or visibility as the last program left it.
void PROP_PRG::apply(const ProgramPropertyTexts& t) {
    setWindowTitle(Latin1(t.Caption));
    for (std::size_t i = 0; i < 7; ++i) {
        ParV[i]->setText(Latin1(t.FXType[i]));
        ParS[i]->Show(t.FXOn[i] ? 1 : 0);
    }
    ParV[10]->setText(Latin1(t.ModeText));
    if (t.DrumNameVisible) DrumName->setVisible(*t.DrumNameVisible);
    for (std::size_t i = 0; i < 2; ++i) {
        if (t.OscVisible[i]) {
            VoiceH[i]->setVisible(*t.OscVisible[i]);
            VoiceL[i]->setVisible(*t.OscVisible[i]);
        }
        if (t.VoiceH[i]) VoiceH[i]->setText(Latin1(*t.VoiceH[i]));
        if (t.VoiceL[i]) VoiceL[i]->setText(Latin1(*t.VoiceL[i]));
    }
    if (t.DrumName) DrumName->setText(Latin1(*t.DrumName));
    SSComb->setVisible(t.CombiPanelVisible);
    InCmb->setVisible(t.CombiPanelVisible);
    // The list and the count belong to the program shown before. The rows themselves stay in the
    // hidden list until the next click clears them.
    List1->hide();
    InCmb->clear();
    Cat->setText(Latin1(t.Category));
    // SSComb_Click finds the program again by these three, so they have to match the texts just
    // written.
    ProP_TYPE = t.Type;
    ProP_Bn = t.Bank;
    ProP_Pn = t.Slot;
}

// Looks the set up at the moment of the click instead of keeping a pointer from the time of
// showing. An unknown type or a missing link ends it with the list unchanged.
void PROP_PRG::SSComb_Click() {
    const BankSet* set = nullptr;
    if (ProP_TYPE == 0 && links_.App) set = &links_.App->WorkingSet;
    if (ProP_TYPE == 1 && links_.BankManager) set = links_.BankManager->Current();
    if (!set) return;
    List1->hide();
    List1->clear();
    // Override cursors stack, so each needs its restore; a return added before the one below would
    // leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CombisUsingProgramList list = CombisUsingProgram(*set, ProP_Bn, ProP_Pn);
    for (const std::string& row : list.Rows) List1->addItem(Latin1(row));
    InCmb->setText(QString::number(list.Count));
    List1->show();
    QApplication::restoreOverrideCursor();
}

void PROP_PRG::keyPressEvent(QKeyEvent* event) {
    // Covers both the main and the keypad Enter key; the close also deletes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace velmoray
