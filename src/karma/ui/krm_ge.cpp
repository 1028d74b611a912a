/*
 * Fills and drives a window of 16 rows, each holding an assign label, a polarity label and a value
 * slider for one KARMA module. Edits travel one way: a slider or polarity click sends a parameter
 * number with its new value, while the assign label opens the shared dial. Display travels the
 * other way: ShowPar reads the stored module block and writes the row. UpDateMe joins the two
 * sources, first applying the definition's names and ranges and then the stored values, because a
 * slider needs its range before its position. The two free functions make and colour module panels
 * for any window that asks.
 */
#include "karma/ui/krm_ge.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "karma/ge_defs.h"
#include "karma/karma_blocks.h"
#include "karma/ui/karma_controls.h"
#include "karma/ui/karma_windows.h"
#include "karma/ui/kdial.h"

namespace velmoray {

// The panels are children of parent, which deletes them; the returned vector only refers to them.
// The click handler keeps a reference to karma, so karma must outlive parent.
std::vector<ClickLabel*> MakeModulePanels(QWidget* parent, KarmaEditorWindows& karma) {
    std::vector<ClickLabel*> panels;
    for (int m = 0; m < KarmaModuleCount; ++m) {
        auto* p = new ClickLabel(QString(QChar('A' + m)), parent);
        p->setObjectName(QString("BankX_%1").arg(m));
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->setLineWidth(2);
        p->setAlignment(Qt::AlignCenter);
        p->setFixedSize(26, 22);
        // Without a filled background the label would not paint the Window colour that
        // MarkModulePanels sets.
        p->setAutoFillBackground(true);
        QObject::connect(p, &ClickLabel::clicked, parent, [&karma, m] { karma.SelectModule(m); });
        // Press and release only change the frame, to look like a button; the module is selected
        // by the clicked signal above.
        QObject::connect(p, &ClickLabel::pressed, p, [p](Qt::MouseButton) { p->setFrameShadow(QFrame::Sunken); });
        QObject::connect(p, &ClickLabel::released, p, [p](Qt::MouseButton) { p->setFrameShadow(QFrame::Raised); });
        panels.push_back(p);
    }
    return panels;
}

// A module number outside the panel range matches no index, so all texts turn black.
void MarkModulePanels(const std::vector<ClickLabel*>& panels, int module) {
    for (std::size_t m = 0; m < panels.size(); ++m) {
        QPalette pal = panels[m]->palette();
        pal.setColor(QPalette::Window, QColor(0xd8, 0xd8, 0xd0));
        pal.setColor(QPalette::WindowText, static_cast<int>(m) == module ? QColor(255, 0, 0) : QColor(0, 0, 0));
        panels[m]->setPalette(pal);
    }
}

// The window deletes itself when closed, so a pointer to it must not be used after that. Attach
// comes after build, when the row vectors are already filled.
Krm_GE::Krm_GE(KarmaEditorWindows& karma, QWidget* parent) : QWidget(parent), karma_(karma) {
    setObjectName("Krm_GE");
    setWindowTitle(" Parameters GE");
    setAttribute(Qt::WA_DeleteOnClose);
    PaintKarmaSkin(this);
    build();
    karma_.Attach(this);
}

void Krm_GE::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;
    top->addWidget(KarmaCaption(this, "MODULE"));
    BankX = MakeModulePanels(this, karma_);
    for (auto* p : BankX) top->addWidget(p);
    top->addStretch();
    column->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(KarmaCaption(this, "Assign"), 0, 1);
    grid->addWidget(KarmaCaption(this, "Polarity"), 0, 2);
    grid->addWidget(KarmaCaption(this, "Value"), 0, 3, 1, 2);
    // Three slots are kept per row in both vectors, so one index formula serves both. GPs is
    // filled only at 3e+2; its other slots stay null, and a loop over GPs has to skip them.
    GPs.assign(3 * Rows, nullptr);
    GPv.assign(3 * Rows, nullptr);
    for (int e = 0; e < Rows; ++e) {
        QLabel* name = KarmaCaption(this, QString("%1.").arg(e + 1), QString("ComL_%1").arg(e));
        name->setMinimumWidth(180);
        ComL.push_back(name);
        grid->addWidget(name, 1 + e, 0);
        ClickLabel* assign = KarmaValueLabel(this, QString("GPv_%1").arg(3 * e), 9);
        ClickLabel* polarity = KarmaValueLabel(this, QString("GPv_%1").arg(3 * e + 1), 3);
        // The range 0 to 256 is only a start; ShowGEDef replaces it with the bounds of the
        // definition.
        ParamSlider* s = KarmaSlider(this, QString("GPs_%1").arg(3 * e + 2), 0, 256);
        ClickLabel* value = KarmaValueLabel(this, QString("GPv_%1").arg(3 * e + 2), 6);
        GPv[static_cast<std::size_t>(3 * e)] = assign;
        GPv[static_cast<std::size_t>(3 * e + 1)] = polarity;
        GPs[static_cast<std::size_t>(3 * e + 2)] = s;
        GPv[static_cast<std::size_t>(3 * e + 2)] = value;
        s->setMinimumWidth(160);
        // Values, assigns and polarities take three runs of 16 parameters, starting at 57, 73 and
        // 89. The third row (e = 2) therefore uses 59, 75 and 91.
        const int parameter = 57 + e;
        s->SetSender(karma_.Links.App,
                     [this, parameter](int v) { karma_.Send(KarmaBlockKind::Module, parameter, v); });
        connect(assign, &ClickLabel::clicked, this, [this, e] { openDial(e); });
        connect(polarity, &ClickLabel::clicked, this, [this, e] { polarityClicked(e); });
        grid->addWidget(assign, 1 + e, 1);
        grid->addWidget(polarity, 1 + e, 2);
        grid->addWidget(s, 1 + e, 3);
        grid->addWidget(value, 1 + e, 4);
    }
    column->addLayout(grid);
}

void Krm_GE::markModule(int module) { MarkModulePanels(BankX, module); }

// Without a caption the title stays as it was. The value label gets the definition's value but the
// slider is not moved to it; UpDateMe then overwrites the labels from the stored block.
void Krm_GE::ShowGEDef(const GEDefShown& shown) {
    if (shown.Caption) setWindowTitle(Latin1(*shown.Caption));
    // A new range can push a slider's position and make it signal a change, so the application is
    // marked as updating meanwhile.
    UpdatingScope applying(*karma_.Links.App);
    for (int k = 0; k < Rows; ++k) {
        const GEParamEntry& entry = shown.Params[static_cast<std::size_t>(k)];
        ComL[static_cast<std::size_t>(k)]->setText(Latin1(entry.Name));
        ParamSlider* s = GPs[static_cast<std::size_t>(3 * k + 2)];
        // A definition whose bounds are the wrong way round gives an empty range at the lower bound.
        s->setMaximum(entry.Upper);
        // The minimum is set last so that it wins: with Lower 10 and Upper 5, the range ends at 5
        // first and then becomes 10 to 10.
        s->setMinimum(entry.Lower);
        GPv[static_cast<std::size_t>(3 * k + 2)]->setText(QString::number(entry.Value));
    }
}

// Each row takes four bytes from byte 27 on: assign, polarity and a two-byte value. Parameter 59
// is row 2, whose value starts at byte 29 + 8 = 37. A missing or short block, or a number outside
// 57 to 104, leaves the window untouched.
void Krm_GE::ShowPar(int p) {
    const Bytes* block = karma_.Block(KarmaBlockKind::Module);
    if (!block || block->size() < KarmaModuleSize || p < 57 || p > 104) return;
    UpdatingScope applying(*karma_.Links.App);
    if (p <= 72) {
        const int e = p - 57;
        const int v = Signed14(static_cast<int>(block->be16(static_cast<std::size_t>(29 + 4 * e))));
        GPs[static_cast<std::size_t>(3 * e + 2)]->ShowValue(v);
        GPv[static_cast<std::size_t>(3 * e + 2)]->setText(QString::number(v));
    } else if (p <= 88) {
        const int e = p - 73;
        GPv[static_cast<std::size_t>(3 * e)]->setText(Latin1(KarmaCtrlText(block->at(static_cast<std::size_t>(27 + 4 * e)))));
    } else {
        const int e = p - 89;
        GPv[static_cast<std::size_t>(3 * e + 1)]->setText(
            Latin1(PolarityText(block->at(static_cast<std::size_t>(28 + 4 * e)))));
    }
}

void Krm_GE::UpDateMe() {
    KarmaOwner owner;
    if (!karma_.ShownOwner(owner)) return;
    const int m = karma_.ShownModule();
    markModule(m);
    // A program shows only panel A, so the loop starts at 1 and leaves A alone.
    for (int n = 1; n < KarmaModuleCount; ++n) BankX[static_cast<std::size_t>(n)]->setVisible(owner == KarmaOwner::Combination);
    // The GE's definition: names and ranges (a GE without one keeps what is shown).
    ShowModuleGEDef(*karma_.Links.App, *karma_.Links.Karma);
    const Bytes* block = karma_.Block(KarmaBlockKind::Module);
    if (!block || block->size() < KarmaModuleSize) return;
    if (owner == KarmaOwner::Program) {
        if (karma_.Links.Prg) karma_.Links.Prg->RememberShownBlock(static_cast<int>(PrgKarmaModulePos), *block);
        setWindowTitle(" Parameters GE Module A");
    } else {
        setWindowTitle(QString(" Parameters GE Module ") + QChar('A' + m));
    }
    // ShowPar opens a scope of its own, so the scopes nest here; this one spans the whole refill.
    UpdatingScope applying(*karma_.Links.App);
    for (int e = 0; e < Rows; ++e) {
        ShowPar(73 + e);
        ShowPar(89 + e);
        ShowPar(57 + e);
    }
}

void Krm_GE::openDial(int row) {
    KDial* dial = karma_.Dial();
    if (!dial) return;
    dial->ParMenu->hide();
    dial->ParMenu->clear();
    dial->ParMenu->addItem("---OFF---");
    // OFF comes first, so list row r holds control r - 1: row 6 shows the text of control 5.
    for (int v = 0; v <= 19; ++v) dial->ParMenu->addItem(Latin1(KarmaCtrlText(v)));
    const int module = karma_.Links.Karma ? karma_.Links.Karma->CurCmbModule : 0;
    // Both the program page and the combination page are handed over, with the same parameter
    // number; only the combination page depends on the module.
    dial->ShowParMenu(KarmaParPage(ModeProgramEdit, true), 73 + row, KarmaParPage(ModeCombiEdit, true, module), 73 + row,
                      -1);
    dial->ShowKDial("Assign", this);
}

// The current polarity is read from the label, which ShowPar alone writes. Until it is written
// again, another click sends the same value.
void Krm_GE::polarityClicked(int row) {
    const bool minus = GPv[static_cast<std::size_t>(3 * row + 1)]->text() == "-";
    karma_.Send(KarmaBlockKind::Module, 89 + row, minus ? 0 : 1);
}

// The selected module may have changed while another window was active, so activation refills
// everything.
bool Krm_GE::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) UpDateMe();
    return QWidget::event(e);
}

void Krm_GE::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    UpDateMe();
}

}  // namespace velmoray
