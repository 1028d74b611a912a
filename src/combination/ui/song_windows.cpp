/*
 * Edits a song setup, which holds a program and a set of controller values for each track, and
 * sends it over MIDI. Both windows work on the one CurSongSetup in links_.Song: Seq_Main shows it
 * as a table and loads, saves, resets and sends it, while Seq_Cnt shows one quantity across the
 * tracks as sliders. A click on a level in Seq_Main selects the track and opens Seq_Cnt by the
 * quantity's tag; a slider move there sends the controller, stores the value and calls Changed.
 * links_.Song and links_.App have to be set, whereas the sender, dialog and window registry may be
 * null.
 */
#include "combination/ui/song_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "combination/ui/cmb_window_look.h"
#include "core/app_state.h"
#include "core/list_files.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

// Shown text and pattern, parted by bars. Loading and saving share it, so both offer the same
// files.
constexpr const char* kSongFilter = "Triton Song Setup (*.tsq)|*.tsq|";

// The track's program colours: cyan, the current track green.
void SetTextColour(QLabel* label, const QColor& colour) {
    // The palette is copied, changed and set back, which keeps the label's other colours.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

// ---- Seq_Main --------------------------------------------------------------------

// A window of its own, owned by `parent` (the main window).
Seq_Main::Seq_Main(SongWindowLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), links_(std::move(links)) {
    setObjectName("Seq_Main");
    setWindowTitle("Song Setup");
    CmbPaintSkin(this);
    build();
    // The labels written here are made by build(), so it has to come first. SelectTrack then
    // colours the names; a stored track outside the range would leave them uncoloured.
    for (int ch = 0; ch < SongTrackCount; ++ch) ShowTrack(ch);
    SelectTrack(links_.Song->SongTrack);
}

void Seq_Main::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(CmbCaption(this, "Programs"), 0, 1);

    // levels, names and headings run in the same order, and the position q is also cast to
    // SongQuantity elsewhere. LevelLabel repeats this list, so a change of order has to be made in
    // all of these places.
    std::array<std::vector<ClickLabel*>*, SongQuantityCount> levels = {&InsVol, &InsPan, &InsSC, &InsSD,
                                                                       &InsAT,  &InsRT,  &InsBT};
    const std::array<const char*, SongQuantityCount> names = {"InsVol", "InsPan", "InsSC", "InsSD",
                                                               "InsAT",  "InsRT",  "InsBT"};
    // Each column's heading stands centred over its column.
    const std::array<const char*, SongQuantityCount> headings = {"Vol", "Pan", "S-1", "S-2", "AT", "RT", "BT"};
    // Row 0 holds the headings, column 0 the track numbers and column 1 the programs. Quantity 2
    // of track index 4 is therefore "InsSC_4" in row 5, column 4.
    for (int q = 0; q < SongQuantityCount; ++q) {
        QLabel* heading =
            CmbCaption(this, headings[static_cast<std::size_t>(q)], QString("Head_") + names[static_cast<std::size_t>(q)]);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, 2 + q);
    }
    for (int ch = 0; ch < SongTrackCount; ++ch) {
        grid->addWidget(CmbCaption(this, QString::number(ch + 1)), ch + 1, 0, Qt::AlignRight);
        auto* name = CmbValueCell(this, QString("InsNam_%1").arg(ch), 22);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        InsNam.push_back(name);
        grid->addWidget(name, ch + 1, 1);
        // The track is selected first, so SongTrack already names it when the program window comes
        // up.
        connect(name, &ClickLabel::clicked, this, [this, ch] {
            SelectTrack(ch);
            if (links_.Windows) links_.Windows->ShowRestored("Cmb_PrgSel");
        });
        for (int q = 0; q < SongQuantityCount; ++q) {
            auto* label = CmbValueCell(this, QString("%1_%2").arg(names[static_cast<std::size_t>(q)]).arg(ch), 4);
            levels[static_cast<std::size_t>(q)]->push_back(label);
            grid->addWidget(label, ch + 1, 2 + q);
            connect(label, &ClickLabel::clicked, this, [this, q, ch] { openSliders(q, ch); });
        }
    }
    column->addLayout(grid);

    BankM = CmbPanelButton(this, "Bank Map: GM", "BankM");
    connect(BankM, &ClickLabel::clicked, this, [this] {
        if (links_.Windows) links_.Windows->ShowRestored("MIDI_IO");
    });
    auto button = [this](const char* text, const char* name, const char* tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        return b;
    };
    loadC = button("Load", "loadC", "Load from file");
    SaveC = button("Save", "SaveC", "Save parameters");
    ResetC = button("Reset", "ResetC", "Reset ALL Parameters");
    SnallC = button("Send ALL", "SnallC_4", "Send All Parameters");
    connect(loadC, &QPushButton::clicked, this, [this] { LoadSetup(); });
    connect(SaveC, &QPushButton::clicked, this, [this] { SaveSetup(); });
    connect(ResetC, &QPushButton::clicked, this, [this] { ResetAll(); });
    connect(SnallC, &QPushButton::clicked, this, [this] { SendAll(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BankM);
    buttons->addStretch(1);
    for (QPushButton* b : {loadC, SaveC, ResetC, SnallC}) buttons->addWidget(b);
    column->addLayout(buttons);
}

// Gives null outside the ranges. Inside them it relies on build() having filled each column with
// one label per track.
ClickLabel* Seq_Main::LevelLabel(int q, int ch) const {
    const std::array<const std::vector<ClickLabel*>*, SongQuantityCount> levels = {&InsVol, &InsPan, &InsSC, &InsSD,
                                                                                   &InsAT,  &InsRT,  &InsBT};
    if (q < 0 || q >= SongQuantityCount || ch < 0 || ch >= SongTrackCount) return nullptr;
    return (*levels[static_cast<std::size_t>(q)])[static_cast<std::size_t>(ch)];
}

// Stores the track and recolours the whole column, so the name selected before loses its green
// without being remembered. An index outside the range changes neither.
void Seq_Main::SelectTrack(int ch) {
    if (ch < 0 || ch >= SongTrackCount) return;
    links_.Song->SongTrack = ch;
    for (int n = 0; n < SongTrackCount; ++n)
        SetTextColour(InsNam[static_cast<std::size_t>(n)], n == ch ? QColor(0, 255, 0) : QColor(0, 255, 255));
}

// Selects the track, sends the program, stores it and renews the name, in that order. Callers that
// loop over the tracks therefore end with the last one selected.
void Seq_Main::Send_SqIns(int channel, int bank, int program) {
    if (channel < 0 || channel >= SongTrackCount) return;
    SelectTrack(channel);
    // A code that names no program (a bank past GM, a program outside the
    // bank) sends nothing: the sender builds no message for it.
    if (links_.Transmit) links_.Transmit->SendPrgSelect(channel, bank, program);
    // The setup gets the code whether or not a message went out, so the table can also be edited
    // without a sender.
    links_.Song->CurSongSetup.SetProgram(channel, bank, program);
    SeqInsNam(channel);
}

void Seq_Main::SeqInsNam(int ch) {
    if (ch < 0 || ch >= SongTrackCount) return;
    const SongSetup& s = links_.Song->CurSongSetup;
    const auto c = static_cast<std::size_t>(ch);
    InsNam[c]->setText(Latin1(SongProgramText(*links_.App, s.Bank[c], s.Program[c])));
}

// Renews the program name and the level labels from the setup; SeqInsNam alone leaves the levels
// as they were.
void Seq_Main::ShowTrack(int ch) {
    if (ch < 0 || ch >= SongTrackCount) return;
    SeqInsNam(ch);
    for (int q = 0; q < SongQuantityCount; ++q) {
        const auto quantity = static_cast<SongQuantity>(q);
        LevelLabel(q, ch)->setText(
            Latin1(SongValueText(quantity, links_.Song->CurSongSetup.Value(quantity, ch))));
    }
}

// In a MIDI control change the low four bits of the status byte carry the channel: track index 9
// sends 0xB9. The values come from the setup, so it has to be up to date before this call.
void Seq_Main::sendControllers(int ch) {
    if (!links_.Transmit) return;
    const SongSetup& s = links_.Song->CurSongSetup;
    for (int q = 0; q < SongQuantityCount; ++q)
        links_.Transmit->SendShortMsg(0xB0 + ch, SongQuantityOf(q)->Controller,
                                      s.Value(static_cast<SongQuantity>(q), ch));
}

void Seq_Main::SendAll() {
    SongSetup& s = links_.Song->CurSongSetup;
    for (int ch = 0; ch < SongTrackCount; ++ch) {
        const auto c = static_cast<std::size_t>(ch);
        // Bank and program are passed by value, so storing them again inside Send_SqIns does not
        // disturb this loop's reading of the setup.
        Send_SqIns(ch, s.Bank[c], s.Program[c]);
        sendControllers(ch);
    }
}

void Seq_Main::ResetAll() {
    // Has to come first, because sendControllers reads the values to send from the setup.
    links_.Song->CurSongSetup.Reset();
    for (int ch = 0; ch < SongTrackCount; ++ch) {
        Send_SqIns(ch, 0, 0);
        sendControllers(ch);
    }
    // Send_SqIns renewed just the names; this brings the level labels to the reset values too.
    for (int ch = 0; ch < SongTrackCount; ++ch) ShowTrack(ch);
}

void Seq_Main::SaveSetup() {
    if (!links_.Dialog) return;
    // The dialog and its settings are shared through the links, so extension, filter and title are
    // set anew before each run.
    FileDialogSettings& settings = links_.Dialog->Settings;
    settings.DefaultExt = "tsq";
    settings.Filter = kSongFilter;
    settings.DialogTitle = "Save Song Setup";
    std::string path;
    if (!links_.Dialog->RunFileDialog("save", path)) return;
    // A failed write is reported through ShowMessage where there is one; a cancelled dialog has
    // already returned without a word.
    const WriteResult written = WriteLinesFile(path, SongSetupLines(links_.Song->CurSongSetup));
    if (!written && links_.ShowMessage) links_.ShowMessage(written.message);
}

void Seq_Main::LoadSetup() {
    if (!links_.Dialog) return;
    FileDialogSettings& settings = links_.Dialog->Settings;
    settings.DefaultExt = "tsq";
    settings.Filter = kSongFilter;
    settings.DialogTitle = "Load Song Setup";
    std::string path;
    if (!links_.Dialog->RunFileDialog("open", path)) return;
    // A result of 0 counts as failure and returns before the table is touched.
    if (LoadSongSetupFile(links_.Song->CurSongSetup, path) == 0) {
        if (links_.ShowMessage)
            links_.ShowMessage("The song setup file " + path + " could not be read or holds no line.\n"
                               "The song setup was left as it was.");
        return;
    }
    // Loading refreshes the table but sends nothing from here; the "Send ALL" button does that.
    for (int ch = 0; ch < SongTrackCount; ++ch) ShowTrack(ch);
}

// Passes the quantity on by its tag, not its number. Get supplies the window, and Open brings it
// up or switches it over if it is already on screen.
void Seq_Main::openSliders(int q, int ch) {
    SelectTrack(ch);
    if (!links_.Windows) return;
    if (auto* sliders = qobject_cast<Seq_Cnt*>(links_.Windows->Get("Seq_Cnt")))
        sliders->Open(QString::fromLatin1(SongQuantityOf(q)->Tag));
}

void Seq_Main::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Entry 0 of SongWinOpen belongs to this window and entry 1 to Seq_Cnt; showing sets it and
    // hiding clears it.
    links_.Song->SongWinOpen[0] = 1;
    if (links_.Transmit) {
        // The map may have changed while the window was hidden, so the caption is renewed at each
        // show. Another value leaves the old caption.
        if (links_.Transmit->BankMap == 0) BankM->setText("Bank Map: GM");
        else if (links_.Transmit->BankMap == 1) BankM->setText("Bank Map: Korg");
    }
}

void Seq_Main::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    links_.Song->SongWinOpen[0] = 0;
}

// ---- Seq_Cnt ---------------------------------------------------------------------

Seq_Cnt::Seq_Cnt(SongWindowLinks links, QWidget* parent) : QWidget(parent), links_(std::move(links)) {
    setObjectName("Seq_Cnt");
    setWindowTitle("Level");
    // Closing unloads the window; leaving Sequencer mode only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    CmbPaintSkin(this);
    build();
}

void Seq_Cnt::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    for (int q = 0; q < SongQuantityCount; ++q) Combo1->addItem(SongQuantityOf(q)->ListText);
    // No quantity is chosen until the window is shown or the user picks one.
    Combo1->setCurrentIndex(-1);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so ChooseQuantity
    // can set the box without calling itself.
    connect(Combo1, &QComboBox::activated, this, [this](int q) { ChooseQuantity(q); });
    auto* top = new QHBoxLayout;
    top->addWidget(Combo1);
    top->addStretch(1);
    column->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    for (int ch = 0; ch < SongTrackCount; ++ch) {
        grid->addWidget(CmbCaption(this, QString::number(ch + 1)), 0, ch, Qt::AlignHCenter);
        auto* slider = new ParamSlider(Qt::Vertical, this);
        slider->setObjectName(QString("VS_%1").arg(ch));
        slider->ShowRange(0, 127);
        slider->setMinimumHeight(160);
        // The track is bound by value here; which quantity a move belongs to is decided in moved()
        // from quantity_.
        slider->SetSender(links_.App, [this, ch](int v) { moved(ch, v); });
        VS.push_back(slider);
        grid->addWidget(slider, 1, ch, Qt::AlignHCenter);
        auto* label = CmbValueCell(this, QString("InsVol_%1").arg(ch), 4);
        InsVol.push_back(label);
        BindCycleLabel(label, slider);
        grid->addWidget(label, 2, ch);
    }
    column->addLayout(grid, 1);

    SSCommand1 = new QPushButton("Reset ", this);
    SSCommand1->setObjectName("SSCommand1");
    SSCommand2 = new QPushButton("Reset All", this);
    SSCommand2->setObjectName("SSCommand2");
    connect(SSCommand1, &QPushButton::clicked, this, [this] { ResetShown(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { ResetAll(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SSCommand1);
    buttons->addWidget(SSCommand2);
    column->addLayout(buttons);
}

// Makes q the quantity that the sliders, labels, title and reset button stand for. A number
// without a definition clears the choice and returns early, which leaves Combo1Tag and the slider
// positions as they were.
void Seq_Cnt::ChooseQuantity(int q) {
    const SongQuantityDef* def = SongQuantityOf(q);
    if (Combo1->currentIndex() != (def ? q : -1)) Combo1->setCurrentIndex(def ? q : -1);
    quantity_ = def ? q : -1;
    if (!def) return;
    // While this is set, moved() ignores the sliders, so filling them from the setup cannot send
    // or store values.
    filling_ = true;
    Combo1Tag = QString::fromLatin1(def->Tag);
    const auto quantity = static_cast<SongQuantity>(q);
    for (int ch = 0; ch < SongTrackCount; ++ch) {
        const int value = links_.Song->CurSongSetup.Value(quantity, ch);
        VS[static_cast<std::size_t>(ch)]->ShowValue(value);
        InsVol[static_cast<std::size_t>(ch)]->setText(Latin1(SongValueText(quantity, value)));
    }
    setWindowTitle(def->ListText);
    SSCommand1->setText(QString("Reset ") + def->Tag);
    filling_ = false;
}

// A visible window gets no new show event from show(), so the quantity is switched here. A hidden
// one keeps the tag in Combo1Tag, and showEvent picks it up.
void Seq_Cnt::Open(const QString& tag) {
    Combo1Tag = tag;
    if (isVisible()) ChooseQuantity(SongQuantityOfTag(tag.toStdString()));
    show();
    raise();
    activateWindow();
}

void Seq_Cnt::moved(int ch, int value) {
    // Without a chosen quantity there is no controller to send and no place to store the value.
    if (filling_ || quantity_ < 0) return;
    const auto quantity = static_cast<SongQuantity>(quantity_);
    if (links_.Transmit) links_.Transmit->SendShortMsg(0xB0 + ch, SongQuantityOf(quantity_)->Controller, value);
    InsVol[static_cast<std::size_t>(ch)]->setText(Latin1(SongValueText(quantity, value)));
    links_.Song->CurSongSetup.Value(quantity, ch) = value;
    // Called last, so a listener that reads the setup finds the new value.
    if (Changed) Changed(quantity_, ch);
}

// Works on the quantity now chosen and does nothing without one.
void Seq_Cnt::ResetShown() {
    const SongQuantityDef* def = SongQuantityOf(quantity_);
    if (!def) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // filling_ is off here, so a move the slider reports goes through moved() and is sent, stored
    // and shown like one made by hand.
    for (ParamSlider* slider : VS) slider->setValue(def->ResetValue);
    QApplication::restoreOverrideCursor();
}

// Steps through the quantities because ResetShown and moved() both go by quantity_. The window is
// left on the last quantity of the list.
void Seq_Cnt::ResetAll() {
    ChooseQuantity(-1);
    for (int q = 0; q < SongQuantityCount; ++q) {
        ChooseQuantity(q);
        ResetShown();
    }
}

void Seq_Cnt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    links_.Song->SongWinOpen[1] = 1;
    // Clearing the choice keeps Combo1Tag, so the next line can still choose by it. A tag that
    // leads to no quantity leaves the box empty.
    ChooseQuantity(-1);
    ChooseQuantity(SongQuantityOfTag(Combo1Tag.toStdString()));
}

void Seq_Cnt::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    links_.Song->SongWinOpen[1] = 0;
}

}  // namespace velmoray
