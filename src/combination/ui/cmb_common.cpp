/*
 * Shows and edits the common block of the current combination through controls indexed by
 * parameter number. Slider moves and switch clicks go through send as single parameter changes,
 * while cells that choose from a list open a shared menu. Paste, compare and initialise replace
 * the whole block through sendWithCommon, which updates the record and the working combination
 * together. Showing or activating the window runs activate, which takes a new compare reference
 * and refills the controls under the updating flag, so that send passes nothing on meanwhile.
 */
#include "combination/ui/cmb_common.h"

#include <QAction>
#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "combination/combi_common.h"
#include "combination/ui/cmb_window_look.h"
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "core/records.h"
#include "core/value_names.h"
#include "midi/midi_transmit.h"
#include "shell/popup_menus.h"
#include "widgets/controls.h"

namespace velmoray {

namespace {

// Parameter numbers run up to 15 and index the vectors directly; numbers without a control, such
// as 0 and 14, keep a null entry.
constexpr int kParameterCount = 16;

template <class T>
T* At(const std::vector<T*>& list, int n) {
    return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n)] : nullptr;
}

}  // namespace

// App and Cmb must be set, as they are used without a test; Transmit and Menus may be null.
Cmb_Common::Cmb_Common(CommonWindowLinks links, QWidget* parent)
    : QWidget(parent), links_(std::move(links)), green_(GreenLedPics()) {
    setObjectName("Cmb_Common");
    setWindowTitle("Common");
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing unloads the window; leaving the mode only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    CmbPaintSkin(this);
    // The three lists are sized before build, which stores its controls in them by index.
    ComP.assign(kParameterCount, nullptr);
    ComV.assign(kParameterCount, nullptr);
    ComS.assign(kParameterCount, nullptr);
    build();
    links_.Cmb->CommonWindow = this;
}

Cmb_Common::~Cmb_Common() {
    // Another window may have registered itself in the meantime, and its pointer must stay.
    if (links_.Cmb->CommonWindow == this) links_.Cmb->CommonWindow = nullptr;
    links_.Cmb->CmbWinOpen[CmbWinCommon] = 0;
}

void Cmb_Common::build() {
    // Rows close together: the window keeps to the room above the main window's
    // status line on a laptop screen.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(1);

    auto group = [&](int n, const char* text) {
        auto* g = CmbPanelButton(this, text, QString("GrpL_%1").arg(n));
        g->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Groups are made in the order 6, 1, 0, 2..5, so the list grows to fit the index; the
        // first call already makes it seven entries long.
        if (static_cast<int>(GrpL.size()) <= n) GrpL.resize(static_cast<std::size_t>(n) + 1, nullptr);
        GrpL[static_cast<std::size_t>(n)] = g;
        // Edit is created only at the end of build, so the handler reads the member at click time.
        connect(g, &ClickLabel::clicked, this, [this, g] { Edit->popup(g->mapToGlobal(QPoint(0, g->height()))); });
        column->addWidget(g);
    };
    // One row: a caption, the value cell and (for some) the slider.
    auto row = [&](const char* caption, int parameter, int widthChars, int sliderMax) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(0);
        QLabel* l = CmbCaption(this, caption, QString("ComL_%1").arg(ComL.size()));
        ComL.push_back(l);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance("Random Intensity") + 4);
        grid->addWidget(l, 0, 0);
        auto* cell = CmbValueCell(this, QString("ComP_%1").arg(parameter), widthChars);
        ComP[static_cast<std::size_t>(parameter)] = cell;
        grid->addWidget(cell, 0, 1);
        if (sliderMax > 0) {
            auto* slider = new ParamSlider(Qt::Horizontal, this);
            slider->setObjectName(QString("ComV_%1").arg(parameter));
            slider->ShowRange(0, sliderMax);
            slider->SetTickCount(sliderMax + 1);
            slider->SetSender(links_.App, [this, parameter](int v) { send(parameter, v); });
            ComV[static_cast<std::size_t>(parameter)] = slider;
            grid->addWidget(slider, 1, 1);
            if (parameter != 15) BindCycleLabel(cell, slider);
        }
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
    };

    group(6, " Scale");
    row("Type", 1, 20, 0);
    row("Key", 2, 6, 11);
    row("Random Intensity", 3, 6, 7);
    for (int sw = 0; sw < 2; ++sw) {
        const int assign = 4 + sw, mode = 8 + sw, on = 6 + sw;
        group(sw == 0 ? 1 : 0, sw == 0 ? " Switch 1" : " Switch 2");
        row("Assign", assign, 22, 0);
        row("Mode", mode, 8, 1);
        auto* led = new PictureSwitch(green_, this);
        led->setObjectName(QString("ComS_%1").arg(on));
        ComS[static_cast<std::size_t>(on)] = led;
        connect(led, &ClickLabel::clicked, this, [this, on] { switchClicked(on); });
        auto* ledRow = new QHBoxLayout;
        QLabel* l = CmbCaption(this, "On", QString("ComL_%1").arg(ComL.size()));
        ComL.push_back(l);
        ledRow->addWidget(l);
        ledRow->addWidget(led);
        ledRow->addStretch(1);
        column->addLayout(ledRow);
    }
    for (int k = 0; k < 4; ++k) {
        const std::string caption = " Knob " + std::to_string(k + 1);
        group(2 + k, caption.c_str());
        row("Assign", 10 + k, 22, 0);
    }
    row("Realtime Controls", 15, 3, 2);
    column->addStretch(1);

    for (int p : {1, 4, 5, 10, 11, 12, 13})
        connect(ComP[static_cast<std::size_t>(p)], &ClickLabel::clicked, this, [this, p] { popupMenu(p); });

    Edit = new QMenu("Edit", this);
    Edit->setObjectName("Edit");
    mnuCopy = Edit->addAction("&Copy");
    mnuCopy->setObjectName("mnuCopy");
    mnuPaste = Edit->addAction("&Paste");
    mnuPaste->setObjectName("mnuPaste");
    mnuPaste->setEnabled(false);
    mnuCom = Edit->addAction("C&ompare");
    mnuCom->setObjectName("mnuCom");
    Edit->addSeparator();
    mnuInit = Edit->addAction("Initialize Common");
    mnuInit->setObjectName("mnuInit");
    connect(mnuCopy, &QAction::triggered, this, [this] { CopyCommon(); });
    connect(mnuPaste, &QAction::triggered, this, [this] { PasteCommon(); });
    connect(mnuCom, &QAction::triggered, this, [this] { CompareCommon(); });
    connect(mnuInit, &QAction::triggered, this, [this] { InitCommon(); });
}

// Values that are only being shown must not go back out as edits, so nothing is sent while
// IsUpdating is set.
void Cmb_Common::send(int parameter, int value) {
    if (links_.App->IsUpdating || !links_.Transmit) return;
    links_.Transmit->SendCmbPar(ModeCombiEdit, CmbCommonPage, parameter, value);
}

// The kept state flips at once, but the picture is left to ShowCommonSwitch; a second click
// therefore sends the opposite value even if the picture has not changed yet.
void Cmb_Common::switchClicked(int parameter) {
    if (links_.App->IsUpdating) return;
    int& state = links_.Cmb->CmbCommonSwitches[static_cast<std::size_t>(parameter)];
    state = state == 0 ? 1 : 0;
    send(parameter, state);
}

// The menus are shared, so the tags are written before the popup opens to mark which window and
// parameter it was opened for. Scales is used for parameter 1 alone and gets no number.
void Cmb_Common::popupMenu(int parameter) {
    MENUS* menus = links_.Menus ? links_.Menus() : nullptr;
    ClickLabel* cell = At(ComP, parameter);
    if (!menus || !cell) return;
    menus->Tag = "C";
    QMenu* menu = nullptr;
    if (parameter == 1) {
        menu = menus->Scales;
    } else if (parameter == 4 || parameter == 5) {
        menus->SWAssignTag = QString::number(parameter);
        menu = menus->SWAssign;
    } else {
        menus->KNAssignTag = QString::number(parameter);
        menu = menus->KNAssign;
    }
    if (menu) PopupBelow(menu, cell);
}

void Cmb_Common::ShowCommonText(int parameter, const std::string& text) {
    if (ClickLabel* cell = At(ComP, parameter)) cell->setText(Latin1(text));
}

void Cmb_Common::SetCommonSlider(int parameter, int value) {
    if (ParamSlider* slider = At(ComV, parameter)) slider->ShowValue(value);
}

void Cmb_Common::ShowCommonSwitch(int parameter, int on) {
    if (PictureSwitch* led = At(ComS, parameter)) led->Show(on ? 1 : 0);
}

// Fills the controls from the stored record, not from edits just sent; an empty block leaves them
// as they are. Hold an UpdatingScope around the call, as activate does, to keep send quiet.
void Cmb_Common::UpDateMe() {
    const Bytes& c = links_.Cmb->CmbRec.Common;
    if (c.empty()) return;
    const int b2 = c.at(2), b3 = c.at(3), b4 = c.at(4), b5 = c.at(5), b6 = c.at(6);
    ShowCommonText(1, ScaleTypeNames()[b2]);
    ShowCommonText(2, NoteText(b3));
    SetCommonSlider(2, b3);
    ShowCommonText(3, b4 == 0 ? std::string("NORM") : std::to_string(b4));
    SetCommonSlider(3, b4);
    for (int sw = 0; sw < 2; ++sw) {
        // One byte packs three values: the low six bits are the assignment, bit 6 the mode and bit
        // 7 the on state. For example, 197 gives assignment 5, mode 1 and on.
        const int b = sw == 0 ? b5 : b6;
        ShowCommonText(4 + sw, SwitchAssignNames()[b % 64]);
        ShowCommonText(8 + sw, SwModeText((b / 64) % 2));
        SetCommonSlider(8 + sw, (b / 64) % 2);
        const int on = (b / 128) % 2;
        // switchClicked toggles this kept state, so it must follow the record, or the next click
        // would send the wrong value.
        links_.Cmb->CmbCommonSwitches[static_cast<std::size_t>(6 + sw)] = on;
        ShowCommonSwitch(6 + sw, on);
    }
    for (int k = 0; k < 4; ++k) ShowCommonText(10 + k, KnobAssignNames()[c.at(7 + static_cast<std::size_t>(k)) % 128]);
    const int mode = CmbRealtimeControls(c);
    ShowCommonText(15, std::string(1, static_cast<char>('A' + mode)));
    // The slider ends at 2, so a higher mode rests there while the cell still shows its own
    // letter, D for 3.
    SetCommonSlider(15, std::min(mode, 2));
}

// Each show or activation takes the compare reference afresh from the working combination, so
// Compare goes back to the block as it was when the window was last entered.
void Cmb_Common::activate() {
    CmbCommonCompare.Text[0] = links_.App->WorkingSet.CurCombi.mid(CmbCommonPos, CmbCommonSize);
    links_.Cmb->CmbWinOpen[CmbWinCommon] = 1;
    UpdatingScope updating(*links_.App);
    UpDateMe();
}

// The clipboard is a member: it outlasts hiding the window but goes when the window is closed and
// deleted.
void Cmb_Common::CopyCommon() {
    CmbCommonClipboard = links_.Cmb->CmbRec.Common;
    mnuPaste->setEnabled(true);
}

void Cmb_Common::PasteCommon() {
    if (CmbCommonClipboard.empty()) return;
    sendWithCommon(CmbCommonClipboard);
}

void Cmb_Common::CompareCommon() {
    Bytes common = links_.Cmb->CmbRec.Common;
    CompareSwap(CmbCommonCompare, common);
    sendWithCommon(common);
}

void Cmb_Common::InitCommon() { sendWithCommon(InitialCmb().mid(CmbCommonPos, CmbCommonSize)); }

// Builds the new combination on a copy and checks both sizes before storing, so the record and the
// working set change together or not at all. Without a transmitter the edit is still stored.
void Cmb_Common::sendWithCommon(const Bytes& common) {
    if (common.size() != CmbCommonSize) return;
    CombiRecord edited = links_.Cmb->CmbRec;
    edited.Common = common;
    const Bytes combination = GetCombiData(edited);
    if (combination.size() != CombiSize) return;
    links_.Cmb->CmbRec = edited;
    links_.App->WorkingSet.CurCombi = combination;
    if (links_.Transmit) links_.Transmit->SendCombiDump(combination);
}

bool Cmb_Common::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) activate();
    return QWidget::event(e);
}

// A window can be shown without being activated, and the record may have changed while it was
// hidden, so it is refilled here too.
void Cmb_Common::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    activate();
}

// Clears the open flag only; the window stays registered in CommonWindow until it is destroyed.
void Cmb_Common::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    links_.Cmb->CmbWinOpen[CmbWinCommon] = 0;
}

}  // namespace velmoray
