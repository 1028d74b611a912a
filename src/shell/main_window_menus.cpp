// The main window's menus, toolbar and their actions.
#include <QAction>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "transfer/sound_selection.h"
#include "widgets/shell_pictures.h"
#include "version.h"

namespace velmoray {

namespace {

// Appends one entry to `menu` and returns it so the caller can connect it. The menu owns the
// action, so nothing here has to delete it. An empty key sequence leaves the entry without a
// shortcut.
QAction* Item(QMenu* menu, const char* caption, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    if (!shortcut.isEmpty()) item->setShortcut(shortcut);
    return item;
}

// One row of the toolbar table. The key is more than a label: it picks the icon, becomes the
// object name and data of the button, indexes buttons_, and is the string ButtonClick compares.
// Renaming one means changing every place that spells it.
struct ToolbarEntry {
    const char* key;  // null: a separator
    const char* tooltip;
};

// The 20 entries of the toolbar; the tooltips of Open, Save, GETdump and
// SENDdump follow the mode.
constexpr ToolbarEntry ToolbarLayout[20] = {
    {nullptr, nullptr},
    {"PRGmode", "Change to Program Mode"},
    {"CMBmode", "Change to Combination Mode"},
    {"SEQmode", "Sequencer Mode"},
    {"DRMmode", "Edit Drum Kits"},
    {nullptr, nullptr},
    {"Open", ""},
    {"Save", ""},
    {nullptr, nullptr},
    {"GETdump", ""},
    {"SENDdump", ""},
    {nullptr, nullptr},
    {"FX", "Edit Effects"},
    {"Write", "Write Sound To Karma"},
    {nullptr, nullptr},
    {"globalPL", "Karma Global Settings"},
    {"midisetPL", "Editor's Midi Setup and Test"},
    {nullptr, nullptr},
    {"joystick", "Continuous Controllers  & PC Joystick"},
    {"piano", "Virtual Mouse Piano"},
};

}  // namespace

// Creates the six menus and wires their items. The handlers read links_ when an item is triggered,
// so an action supplied after construction still works. The enabled state of SaveAllItem is
// different: it is taken from links_ as it stands while this runs.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    FileMenu = bar->addMenu("&File");
    FileMenu->setObjectName("mnuFile");
    connect(Item(FileMenu, "&Load All Karma Data", QKeySequence(Qt::CTRL | Qt::Key_L)), &QAction::triggered, this,
            [this] { MENUSHORT('L'); });
    SaveAllItem = Item(FileMenu, "&Save All Karma Data", QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(SaveAllItem, &QAction::triggered, this, [this] { MENUSHORT('S'); });
    // Without an all-data writer the item (and Ctrl+S) stays disabled.
    SaveAllItem->setEnabled(static_cast<bool>(links_.Actions.SaveAllData));
    connect(Item(FileMenu, "&Karma Banks Manager", QKeySequence(Qt::CTRL | Qt::Key_B)), &QAction::triggered, this,
            [this] { MENUSHORT('B'); });
    connect(Item(FileMenu, "Import &PCG", QKeySequence(Qt::CTRL | Qt::Key_W)), &QAction::triggered, this,
            [this] { MENUSHORT('W'); });
    // The string is the name under which the window registry looks the window up, not a caption.
    connect(Item(FileMenu, "P&atch Viewer"), &QAction::triggered, this, [this] { windows_.ShowRestored("PatchView"); });
    FileMenu->addSeparator();
    connect(Item(FileMenu, "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this,
            [this] { MENUSHORT('Q'); });

    ModeMenu = bar->addMenu("&Mode");
    ModeMenu->setObjectName("mnuMode");
    const char* modeCaptions[3] = {"&PROGRAM", "&COMBINATION", "&SEQUENCER"};
    const Qt::Key modeKeys[3] = {Qt::Key_F3, Qt::Key_F4, Qt::Key_F5};
    for (int i = 0; i < 3; ++i) {
        // The index i is what ModeMenuItem expects: 0 for program, 1 for combination, 2 for
        // sequencer. ButtonClick maps its mode keys to the same numbers, so the order of both
        // arrays has to stay in step with it.
        ModeItem[i] = Item(ModeMenu, modeCaptions[i], QKeySequence(modeKeys[i]));
        // Qt flips the check of a checkable action before it emits triggered. That is why the
        // handler sets the checks again from the current mode instead of relying on the click.
        ModeItem[i]->setCheckable(true);
        connect(ModeItem[i], &QAction::triggered, this, [this, i] {
            modes_.ModeMenuItem(i);
            // A click that changed nothing leaves the check where the mode has it.
            if (const ModeLook* look = ModeLookOf(state_.CurrentMode)) ShowModeLook(*look);
            else for (QAction* m : ModeItem) m->setChecked(false);
        });
    }

    MidiMenu = bar->addMenu("M&idi");
    MidiMenu->setObjectName("mnuMidi");
    connect(Item(MidiMenu, "&Midi Setup", QKeySequence(Qt::Key_F2)), &QAction::triggered, this,
            [this] { windows_.ShowRestored("MIDI_IO"); });
    connect(Item(MidiMenu, "&Global Settings", QKeySequence(Qt::CTRL | Qt::Key_G)), &QAction::triggered, this,
            [this] { windows_.ShowRestored("A_Cnt_Glb"); });
    connect(Item(MidiMenu, "&Receive All Data"), &QAction::triggered, this, [this] {
        if (links_.Actions.ReceiveAllData) links_.Actions.ReceiveAllData();
    });
    connect(Item(MidiMenu, "&Transmit All Data"), &QAction::triggered, this, [this] {
        if (links_.Actions.TransmitAllData) links_.Actions.TransmitAllData();
    });

    OptionsMenu = bar->addMenu("&Options");
    OptionsMenu->setObjectName("mnuOptions");
    OffLineItem = Item(OptionsMenu, "OFF-LINE Editing");
    OffLineItem->setCheckable(true);
    // The new value comes from the state, not from the item's check, which Qt has already flipped.
    // SetOffLine then calls setChecked to bring the two together; that emits no triggered signal,
    // so the handler does not run itself again.
    connect(OffLineItem, &QAction::triggered, this, [this] { SetOffLine(!state_.OffLineEditing); });
    // The flag may change elsewhere (the port opening raises it): read it each time.
    connect(OptionsMenu, &QMenu::aboutToShow, this, [this] { OffLineItem->setChecked(state_.OffLineEditing); });

    ToolsMenu = bar->addMenu("&Tools");
    ToolsMenu->setObjectName("mnuTools");
    connect(Item(ToolsMenu, "&V-Piano", QKeySequence(Qt::Key_F6)), &QAction::triggered, this,
            [this] { ToggleVPiano(); });
    connect(Item(ToolsMenu, "&Triton CC", QKeySequence(Qt::CTRL | Qt::Key_F6)), &QAction::triggered, this,
            [this] { windows_.ShowOnTop("CntCnt"); });
    connect(Item(ToolsMenu, "CC &Joystick", QKeySequence(Qt::SHIFT | Qt::Key_F6)), &QAction::triggered, this,
            [this] { windows_.ShowRestored("jsk"); });

    HelpMenu = bar->addMenu("&Help");
    HelpMenu->setObjectName("mnuHelp");
    TipsItem = Item(HelpMenu, "Help Tips ON/OFF");
    TipsItem->setCheckable(true);
    // Connected to toggled, not triggered, so FLY also follows when code changes the check with
    // setChecked. FLY must exist before the first toggle.
    connect(TipsItem, &QAction::toggled, this, [this](bool on) { FLY->setVisible(on); });
    connect(Item(HelpMenu, "&Help Contents", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            [this] { helpContents(); });
    connect(Item(HelpMenu, "Keyboard Assignment"), &QAction::triggered, this,
            [this] { ShowHelp(HelpKeyboardAssignment); });
    // The caption is only a start value; helpAboutToShow replaces it whenever the Help menu is
    // about to open.
    VersionItem = Item(HelpMenu, "Ver. ");
    connect(HelpMenu, &QMenu::aboutToShow, this, [this] { helpAboutToShow(); });
}

// Turns ToolbarLayout into actions, in table order. Each button sends its own key to ButtonClick,
// so a new button needs a table row here and a branch there.
void MainWindow::buildToolbar() {
    Toolbar1 = addToolBar("Toolbar1");
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    for (const ToolbarEntry& entry : ToolbarLayout) {
        // The null test has to come before the key is used as a string. Separators are not entered
        // in buttons_, so Button() cannot return one.
        if (!entry.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = entry.key;
        QAction* button = Toolbar1->addAction(QIcon(ToolbarPicture(key)), key);
        button->setObjectName(key);
        button->setData(key);
        button->setToolTip(entry.tooltip);
        // The suffix matches PRGmode, CMBmode, SEQmode and DRMmode. ButtonClick uses the same test
        // to restore the checks after a click.
        if (key.endsWith("mode")) button->setCheckable(true);
        connect(button, &QAction::triggered, this, [this, key] { ButtonClick(key); });
        // The tooltip is read at the moment of hovering, so FLY shows the current text of buttons
        // whose tooltip follows the mode.
        connect(button, &QAction::hovered, this, [this, button] { FLY->setText(button->toolTip()); });
        buttons_[key] = button;
    }
}

// Uses find because indexing the map would insert an empty entry for an unknown key. Callers must
// expect null.
QAction* MainWindow::Button(const QString& key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

QList<QAction*> MainWindow::ToolbarEntries() const { return Toolbar1->actions(); }

void MainWindow::SetOffLine(bool on) {
    // Worked out before the flag is overwritten, since the old value is needed. Switching off what
    // is already off does not count as leaving, so nothing is sent to the instrument then.
    const bool leaving = state_.OffLineEditing && !on;
    // The flag must be cleared before InstrumentSlotUnknown runs, because that method sends
    // nothing while OffLineEditing is set.
    state_.OffLineEditing = on;
    OffLineItem->setChecked(on);
    // The instrument still plays what was chosen before going off-line, or
    // whatever was chosen on it meanwhile.
    if (leaving) InstrumentSlotUnknown();
}

bool MainWindow::InstrumentSlotUnknown() {
    // Both kinds are forgotten, but putInstrumentOnHeaderSlot marks only the kind of the current
    // mode as known again. In ModeCombi, for example, combiSlotKnown_ ends true and
    // programSlotKnown_ stays false.
    programSlotKnown_ = combiSlotKnown_ = false;
    // Its mode is unknown too: the selection lands in the kind the header
    // names only with the instrument in the editor's mode.
    MIDI_Transmit* transmit = links_.Transmit;
    // The null test stands first so that Port() is reached only with a transmitter present. The
    // later uses of transmit in this method rely on onLine for the same reason.
    const bool onLine = transmit && !state_.OffLineEditing && transmit->Port().IsOpen();
    if (onLine && (inProgramModes() || inCombiModes())) transmit->SendModeChange(state_.CurrentMode);
    const bool put = putInstrumentOnHeaderSlot();
    // While a drum kit is edited the instrument edits it in Global mode: it
    // goes back there once it is on its slot again.
    if (onLine && links_.Actions.KitsEdited && links_.Actions.KitsEdited()) {
        transmit->SendModeChange(ModeGlobal);
        if (links_.Actions.AskKitAgain) links_.Actions.AskKitAgain();
    }
    // The result tells only about the slot; the return to Global mode for a drum kit does not
    // alter it.
    return put;
}

// Repeats the on-line test itself, so it can be called without InstrumentSlotUnknown. In a mode
// that is neither program nor combination it sends nothing, leaves both flags alone and returns
// false.
bool MainWindow::putInstrumentOnHeaderSlot() {
    MIDI_Transmit* transmit = links_.Transmit;
    if (!transmit || state_.OffLineEditing || !transmit->Port().IsOpen()) return false;
    if (inProgramModes()) {
        PutInstrumentOnSlot(state_, *transmit, EditKind::Program, SlotRef{state_.CurPrgBank, state_.CurPrgNo});
        programSlotKnown_ = true;
        return true;
    }
    if (inCombiModes()) {
        PutInstrumentOnSlot(state_, *transmit, EditKind::Combi, SlotRef{state_.CurCmbBank, state_.CurCmbNo});
        combiSlotKnown_ = true;
        return true;
    }
    return false;
}

// Covers playing and editing alike. In the sequencer and global modes both this and inCombiModes
// are false, so code that tests the two in turn does nothing there.
bool MainWindow::inProgramModes() const {
    return state_.CurrentMode == ModeProgram || state_.CurrentMode == ModeProgramEdit;
}

bool MainWindow::inCombiModes() const {
    return state_.CurrentMode == ModeCombi || state_.CurrentMode == ModeCombiEdit;
}

void MainWindow::sendDump(EditKind kind) {
    MIDI_Transmit* transmit = links_.Transmit;
    // A true result from WaitForHeldSound means the send is put off, so this call ends. The
    // callback later starts sendDump afresh with the captured kind, whatever mode is current by
    // then, and the QPointer makes it harmless if the window has been destroyed meanwhile.
    if (!transmit) return;
    // While the chosen slot's own sound has not come, SENDdump waits for it.
    if (transmit->WaitForHeldSound(kind, "SENDdump", [self = QPointer(this), kind] {
            if (self) self->sendDump(kind);
        }))
        return;
    // The dump also stores the sound in the slot it came from: the list shows its name.
    const MainWindowActions& act = links_.Actions;
    // Read before the send, so the list refresh uses the slot as it stood when the dump began.
    // Without a slot the dump still goes out, but no bank list is refreshed.
    const std::optional<SlotRef> slot = state_.Edit.StoreSlot(kind);
    if (kind == EditKind::Program) {
        if (transmit->SendCurrentProgram() && slot && act.RefreshProgramBankNames)
            act.RefreshProgramBankNames(slot->Bank);
    } else if (transmit->SendCurrentCombi() && slot && act.RefreshCombiBankNames) {
        act.RefreshCombiBankNames(slot->Bank);
    }
}

// Carries out a toolbar button by its key. The early returns occur only for keys without the
// "mode" suffix, so they never skip the check repair at the end.
void MainWindow::ButtonClick(const QString& key) {
    MIDI_Transmit* transmit = links_.Transmit;
    const MainWindowActions& act = links_.Actions;
    if (key == "PRGmode" || key == "CMBmode" || key == "SEQmode") {
        modes_.ModeMenuItem(key == "PRGmode" ? 0 : key == "CMBmode" ? 1 : 2);
    } else if (key == "GETdump") {
        if (!transmit) return;
        if (inProgramModes()) transmit->RequestDump(16, state_.CurPrgBank, state_.CurPrgNo);
        else if (inCombiModes()) transmit->RequestDump(25, state_.CurCmbBank, state_.CurCmbNo);
    } else if (key == "SENDdump") {
        if (inProgramModes()) sendDump(EditKind::Program);
        else if (inCombiModes()) sendDump(EditKind::Combi);
    } else if (key == "Open") {
        if (!act.AskLoadSetPart) return;
        // In the GM bank the condition fails and the combination branch does not apply either, so
        // Open does nothing there.
        if (inProgramModes() && state_.CurPrgBank != GMBankIndex) {
            // The order of the operands matters: the file is loaded first, and the names are
            // refreshed only when loading returned true.
            if (act.AskLoadSetPart(state_.CurPrgBank, 5) && act.RefreshProgramBankNames)
                act.RefreshProgramBankNames(state_.CurPrgBank);
        } else if (inCombiModes()) {
            if (act.AskLoadSetPart(state_.CurCmbBank, 7) && act.RefreshCombiBankNames)
                act.RefreshCombiBankNames(state_.CurCmbBank);
        }
    } else if (key == "Save") {
        if (!act.SaveToFile) return;
        if (inProgramModes()) act.SaveToFile(state_.CurPrgBank, 6);
        else if (inCombiModes()) act.SaveToFile(state_.CurCmbBank, 8);
    } else if (key == "Write") {
        if ((inProgramModes() || inCombiModes()) && act.WriteDialog) act.WriteDialog();
    } else if (key == "joystick") {
        windows_.ShowRestored("jsk");
    } else if (key == "piano") {
        ToggleVPiano();
    } else if (key == "globalPL") {
        windows_.ShowRestored("A_Cnt_Glb");
    } else if (key == "midisetPL") {
        windows_.ShowRestored("MIDI_IO");
    }
    // "DRMmode" and "FX" have no action. A mode button shows the mode the editor
    // is in, whatever the click did.
    if (key.endsWith("mode")) {
        // The click has already toggled the button in Qt, so its look must be set back from the
        // mode. When the current mode has no look of its own, just the clicked button is
        // unchecked.
        if (const ModeLook* look = ModeLookOf(state_.CurrentMode)) ShowModeLook(*look);
        else if (QAction* b = Button(key)) b->setChecked(false);
    }
}

void MainWindow::MENUSHORT(int key) {
    const MainWindowActions& act = links_.Actions;
    // Lowercasing makes 'L' from the menu and 'l' from a key press take the same case. A character
    // outside Latin-1 becomes 0 and ends in the default branch.
    switch (QChar(key).toLower().toLatin1()) {
    case 'l':
        if (act.LoadAllData) act.LoadAllData();
        break;
    case 's':
        if (act.SaveAllData) act.SaveAllData();
        break;
    case 'b':
        if (act.BankManager) act.BankManager();
        break;
    case 'w':
        windows_.ShowRestored("Cnt_PCG");
        break;
    case 'q':
        // Going through close() lets closeEvent run, which can still refuse and keep the editor
        // open.
        close();
        break;
    default:
        break;
    }
}

void MainWindow::helpAboutToShow() {
    VersionItem->setText(QString("Version %1.%2.%3")
                             .arg(VELMORAY_VERSION_MAJOR)
                             .arg(VELMORAY_VERSION_MINOR)
                             .arg(VELMORAY_VERSION_PATCH));
}

void MainWindow::helpContents() {
    // An address of blanks alone counts as empty and opens the built-in contents.
    if (TutorialAddress.trimmed().isEmpty()) {
        ShowHelp(HelpContents);
        return;
    }
    // fromUserInput supplies a missing scheme, so an address typed without one still gives a
    // usable URL.
    const QUrl url = QUrl::fromUserInput(TutorialAddress.trimmed());
    if (links_.Actions.OpenUrl) links_.Actions.OpenUrl(url);
    else QDesktopServices::openUrl(url);
}

void MainWindow::ShowHelp(int context) {
    // help_ is a QPointer and turns null if the help window is deleted, so the next call makes a
    // new one. Otherwise the same window is reused, and raise() brings it forward when it is
    // already open behind others.
    if (!help_) help_ = new HelpWindow(this);
    help_->ShowContext(context);
    help_->show();
    help_->raise();
}

}  // namespace velmoray
