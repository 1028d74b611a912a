/*
 * Drives the main window as a user would and checks its menus, toolbar, piano panel, status line,
 * help, dropped files and receive timers. Most tests build a WindowRig, whose window sends to a
 * loopback port and whose actions only write down their calls. A test sets a starting mode in the
 * shared state, triggers an item, button or key, and compares the recorded calls, the bytes at the
 * port and the state of the widgets. Received messages go the other way: a receiver queues them,
 * the window's timers apply them and the labels echo them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <map>
#include <string>
#include <vector>

#include "core/model.h"
#include "midi/transmit_fixture.h"
#include "shell/help_window.h"
#include "shell/main_window.h"

using namespace velmoray;
using velmoray::testing::TransmitRig;

namespace {

// A main window wired to the loopback port, with every action recorded.
struct WindowRig : TransmitRig {
    // Declared before window, so both lists exist when the window is built and are still there
    // while it is destroyed; the actions write to them through this. links() runs while window is
    // initialised, which works because state and tx belong to the base.
    std::vector<std::string> calls;
    std::vector<QUrl> opened;
    MainWindow window{state, links()};

    MainWindowLinks links() {
        MainWindowLinks l;
        l.Transmit = &tx;
        MainWindowActions& a = l.Actions;
        auto record = [this](std::string what) { return [this, what] { calls.push_back(what); }; };
        a.LoadAllData = record("load all");
        a.SaveAllData = record("save all");
        a.BankManager = record("bank manager");
        a.ReceiveAllData = record("receive all");
        a.TransmitAllData = record("transmit all");
        a.WriteDialog = record("write");
        a.Shutdown = record("shutdown");
        // Answers true after noting the bank and kind, so a test can see what the window does
        // next: Open in Program mode with bank 2 leaves "load 2 kind 5" followed by "names prg 2".
        a.AskLoadSetPart = [this](int bank, int kind) {
            calls.push_back("load " + std::to_string(bank) + " kind " + std::to_string(kind));
            return true;
        };
        a.SaveToFile = [this](int bank, int kind) {
            calls.push_back("save " + std::to_string(bank) + " kind " + std::to_string(kind));
        };
        a.RefreshProgramBankNames = [this](int bank) { calls.push_back("names prg " + std::to_string(bank)); };
        a.RefreshCombiBankNames = [this](int bank) { calls.push_back("names cmb " + std::to_string(bank)); };
        a.OpenDroppedDataFile = [this](const QString& path, int kind) {
            calls.push_back("dropped " + path.toStdString() + " " + std::to_string(kind));
        };
        a.OpenUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        return l;
    }
    // With this attribute a shown window counts as visible to Qt, so isVisible works, but nothing
    // appears on the screen. Tests that need real activation switch it off first.
    WindowRig() { window.setAttribute(Qt::WA_DontShowOnScreen); }

    // The tool windows the menus show, registered as plain windows.
    std::map<QString, QWidget*> registerTools() {
        std::map<QString, QWidget*> tools;
        for (const char* n : {"MIDI_IO", "A_Cnt_Glb", "Cnt_PCG", "PatchView", "CntCnt", "jsk", "Seq_Main"}) {
            // The Qt::Window flag keeps each tool a separate top-level window although it has a
            // parent. The parent deletes it, so the pointers in the returned map must not be used
            // once the rig is gone.
            auto* w = new QWidget(&window, Qt::Window);
            w->setAttribute(Qt::WA_DontShowOnScreen);
            window.Windows().Add(n, w);
            tools[n] = w;
        }
        return tools;
    }
    std::vector<Bytes> sent() const { return port.SysexSent(); }
    // Emits the signal a menu sends before it opens, so handlers that refresh captions and check
    // marks run without a popup.
    void openMenu(QMenu* menu) { emit menu->aboutToShow(); }
};

// Captions and shortcuts of a menu's items, separators left out.
std::vector<std::string> Items(QMenu* menu) {
    std::vector<std::string> items;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        std::string item = a->text().toStdString();
        // The shortcut is written in Qt's portable form, so the expected text does not depend on
        // the platform: "E&xit" with Ctrl+Q becomes "E&xit | Ctrl+Q", and an item without a
        // shortcut stays the bare caption.
        if (!a->shortcut().isEmpty()) item += " | " + a->shortcut().toString().toStdString();
        items.push_back(item);
    }
    return items;
}

}  // namespace

TEST(MainWindow, FrameHasItsCaptionPartsAndPianoPanel) {
    WindowRig rig;
    MainWindow& w = rig.window;
    EXPECT_EQ(w.windowTitle(), "Karma Orbisande");
    for (const char* name : {"MDIArea", "Toolbar1", "SSPanel1", "StatA", "StatB", "pbar", "FLY", "VPiano", "VolS",
                             "VolP", "MidS", "MidP", "PiLab", "ParTmr", "DmParTmr"})
        EXPECT_NE(w.findChild<QObject*>(name), nullptr) << name;
    EXPECT_EQ(w.centralWidget()->findChild<QMdiArea*>("MDIArea"), w.MDIArea);
    EXPECT_EQ(w.ParTmr->interval(), 1);
    EXPECT_EQ(w.DmParTmr->interval(), 1);
    EXPECT_FALSE(w.ParTmr->isActive());
    EXPECT_FALSE(w.DmParTmr->isActive());

    // The piano starts hidden; its 128 keys are made when it first shows.
    EXPECT_TRUE(w.VPiano->isHidden());
    EXPECT_TRUE(w.PianoG.isEmpty());
    w.ToggleVPiano();
    // isHidden is asked rather than isVisible because the window itself is not shown here:
    // isVisible would be false in either state, while isHidden tells whether the panel itself was
    // hidden.
    EXPECT_FALSE(w.VPiano->isHidden());
    ASSERT_EQ(w.PianoG.size(), 128);
    for (int note = 0; note < 128; ++note) {
        const int pc = note % 12;
        // The remainder by 12 is the place of the note in its octave, with C at 0. Note 61 gives
        // 1, a black key; note 60 gives 0 and note 64 gives 4, both white. The size is asserted
        // first because the loop indexes PianoG up to 127.
        const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        EXPECT_EQ(w.PianoG[note]->property("black").toBool(), black) << note;
        EXPECT_FALSE(w.PianoG[note]->pixmap().isNull());
        EXPECT_EQ(w.PianoG[note]->parentWidget(), w.VPiano);
    }
    w.ToggleVPiano();
    EXPECT_TRUE(w.VPiano->isHidden());
    w.ToggleVPiano();
    EXPECT_EQ(w.PianoG.size(), 128) << "the keys were made twice";
    w.ToggleVPiano();
    EXPECT_EQ(w.VolS->maximum(), 127);
    EXPECT_EQ(w.VolS->toolTip(), "Note Velocity");
    EXPECT_EQ(w.MidS->maximum(), 15);
    EXPECT_EQ(w.MidS->toolTip(), "Midi Channel");
    EXPECT_EQ(w.MidP->text(), "Ch. 1");
    EXPECT_EQ(w.PiLab->text(), "Key");
    EXPECT_EQ(w.PiLab->toolTip(), "Piano Mode");
    EXPECT_EQ(w.pbar->maximum(), 127);
}

TEST(MainWindow, MenusCarryTheirCaptionsAndShortcuts) {
    WindowRig rig;
    MainWindow& w = rig.window;
    std::vector<std::string> titles;
    for (QAction* a : w.menuBar()->actions()) titles.push_back(a->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Mode", "M&idi", "&Options", "&Tools", "&Help"}));

    const std::vector<std::pair<QMenu*, std::vector<std::string>>> menus = {
        {w.FileMenu,
         {"&Load All Karma Data | Ctrl+L", "&Save All Karma Data | Ctrl+S", "&Karma Banks Manager | Ctrl+B",
          "Import &PCG | Ctrl+W", "P&atch Viewer", "E&xit | Ctrl+Q"}},
        {w.ModeMenu, {"&PROGRAM | F3", "&COMBINATION | F4", "&SEQUENCER | F5"}},
        {w.MidiMenu,
         {"&Midi Setup | F2", "&Global Settings | Ctrl+G", "&Receive All Data", "&Transmit All Data"}},
        {w.OptionsMenu, {"OFF-LINE Editing"}},
        {w.ToolsMenu, {"&V-Piano | F6", "&Triton CC | Ctrl+F6", "CC &Joystick | Shift+F6"}},
        {w.HelpMenu, {"Help Tips ON/OFF", "&Help Contents | F1", "Keyboard Assignment", "Ver. "}},
    };
    for (const auto& [menu, items] : menus) EXPECT_EQ(Items(menu), items) << menu->title().toStdString();

    // The version item still reads "Ver. " in the list above and gets its number only when the
    // Help menu is about to open, so the list has to be compared before this line.
    rig.openMenu(w.HelpMenu);
    EXPECT_EQ(w.VersionItem->text(), "Version 0.1.0");
}

TEST(MainWindow, ToolbarHasTwentyEntriesWithTheirKeysTooltipsAndPictures) {
    WindowRig rig;
    // An empty key stands for a separator, and a null tooltip for a button whose tooltip depends
    // on the mode and is left to the next test. Six separators and fourteen buttons make the
    // twenty entries.
    const std::vector<std::pair<const char*, const char*>> layout = {
        {"", ""}, {"PRGmode", "Change to Program Mode"}, {"CMBmode", "Change to Combination Mode"},
        {"SEQmode", "Sequencer Mode"}, {"DRMmode", "Edit Drum Kits"}, {"", ""}, {"Open", nullptr},
        {"Save", nullptr}, {"", ""}, {"GETdump", nullptr}, {"SENDdump", nullptr}, {"", ""},
        {"FX", "Edit Effects"}, {"Write", "Write Sound To Karma"}, {"", ""},
        {"globalPL", "Karma Global Settings"}, {"midisetPL", "Editor's Midi Setup and Test"}, {"", ""},
        {"joystick", "Continuous Controllers  & PC Joystick"}, {"piano", "Virtual Mouse Piano"}};
    const QList<QAction*> entries = rig.window.ToolbarEntries();
    ASSERT_EQ(entries.size(), 20);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& [key, tooltip] = layout[i];
        EXPECT_EQ(entries[i]->isSeparator(), *key == 0);
        if (!*key) continue;
        EXPECT_EQ(entries[i]->data().toString(), key);
        EXPECT_FALSE(entries[i]->icon().isNull());
        if (tooltip) { EXPECT_EQ(entries[i]->toolTip(), tooltip); }
    }
}

TEST(MainWindow, ToolbarTooltipsAndModeChecksFollowEachMode) {
    struct Case {
        int mode;
        const char* pressed;
        std::vector<const char*> tooltips;  // Open, Save, GETdump, SENDdump
        // Index into ModeItem: 0 for Program, 1 for Combination, 2 for Sequencer. An edit mode
        // checks the same item and presses the same button as its base mode; in this table only
        // the tooltips tell them apart.
        int checkedItem;
    };
    const std::vector<Case> cases = {
        {ModeProgram, "PRGmode",
         {"Load Program Bank from Disk", "Save Program Bank to Disk", "Receive Program Bank",
          "Transmit Program Bank"}, 0},
        {ModeProgramEdit, "PRGmode",
         {"Load Program from Disk", "Save Program to Disk", "Receive Current Program from EDIT BUFFER",
          "Dump Current Program to EDIT BUFFER"}, 0},
        {ModeCombi, "CMBmode",
         {"Load Combi Bank from Disk", "Save Combi Bank to Disk", "Receive Combi Bank", "Transmit Combi Bank"}, 1},
        {ModeCombiEdit, "CMBmode",
         {"Load Combi from Disk", "Save Combi to Disk", "Receive Current Combi from EDIT BUFFER",
          "Dump Current Combi to EDIT BUFFER"}, 1},
        {ModeSequencer, "SEQmode",
         {"Load Song Setup from Disk", "Save Song Setup to Disk", "Receive Song Setup", "Dump Song Setup"}, 2},
    };
    // One window serves all the cases, so each change must also take back what the one before it
    // pressed and checked. The run ends in Sequencer, which the checks after Global rely on.
    WindowRig rig;
    MainWindow& w = rig.window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        w.Modes().ChangeMode(c.mode);
        for (const char* key : {"PRGmode", "CMBmode", "SEQmode", "DRMmode"})
            EXPECT_EQ(w.Button(key)->isChecked(), std::string(key) == c.pressed) << key;
        const char* keys[] = {"Open", "Save", "GETdump", "SENDdump"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Button(keys[i])->toolTip(), c.tooltips[i]) << keys[i];
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w.ModeItem[i]->isChecked(), i == c.checkedItem) << i;
    }
    // Global leaves the toolbar and the menu as they were.
    w.Modes().ChangeMode(ModeGlobal);
    EXPECT_TRUE(w.Button("SEQmode")->isChecked());
    EXPECT_TRUE(w.ModeItem[2]->isChecked());
}

TEST(MainWindow, ModeMenuAndButtonsSwitchTheMode) {
    WindowRig rig;
    MainWindow& w = rig.window;
    // Gives the Sequencer item a "Seq_Main" window to show. The mode is then written straight into
    // the state, so the port holds no earlier mode message when the first item is triggered.
    rig.registerTools();
    rig.state.CurrentMode = ModeProgram;
    w.ModeItem[2]->trigger();  // "&SEQUENCER"
    EXPECT_EQ(rig.state.CurrentMode, ModeSequencer);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 4E 04 F7")});
    EXPECT_TRUE(w.Windows().Get("Seq_Main")->isVisible());
    EXPECT_TRUE(w.ModeItem[2]->isChecked());

    w.Button("CMBmode")->trigger();
    EXPECT_EQ(rig.state.CurrentMode, ModeCombi);
    EXPECT_TRUE(w.Button("CMBmode")->isChecked());
    EXPECT_FALSE(w.Button("SEQmode")->isChecked());
    // Clicking the pressed button again changes nothing and leaves it pressed.
    rig.port.Clear();
    // Triggering a checkable action can flip its own mark whatever the mode is, so the mark has to
    // be right afterwards even though the mode stays the same. The port was cleared so that a
    // message found below could only come from these repeats.
    w.Button("CMBmode")->trigger();
    EXPECT_TRUE(w.Button("CMBmode")->isChecked());
    w.ModeItem[1]->trigger();
    EXPECT_TRUE(w.ModeItem[1]->isChecked());
    EXPECT_TRUE(rig.sent().empty());
    // The drum kit button has no action and never stays pressed.
    w.Button("DRMmode")->trigger();
    EXPECT_FALSE(w.Button("DRMmode")->isChecked());
    EXPECT_EQ(rig.state.CurrentMode, ModeCombi);
}

TEST(MainWindow, DumpButtonsActOnlyInProgramAndCombinationModes) {
    struct Case {
        int mode;
        const char* get;  // the request sent by "GETdump", "" for none
        bool sends;       // "SENDdump" sends the edit buffer
    };
    const Case cases[] = {
        {ModeProgram, "F0 42 30 5D 10 00 F7", true},  {ModeProgramEdit, "F0 42 30 5D 10 00 F7", true},
        {ModeCombi, "F0 42 30 5D 19 00 F7", true},    {ModeCombiEdit, "F0 42 30 5D 19 00 F7", true},
        {ModeSequencer, "", false},                   {ModeGlobal, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WindowRig rig;
        rig.tx.Hooks.GetProgramData = [] { return Bytes(PcmProgramSize); };
        rig.tx.Hooks.GetCombiData = [] { return Bytes(CombiSize); };
        // Written directly, since a change through the switcher could put a mode message in the
        // port and upset the counts. A new rig for each case keeps the records apart.
        rig.state.CurrentMode = c.mode;
        rig.window.ButtonClick("GETdump");
        // The request depends only on program or combination: 10 follows 5D in both Program modes
        // and 19 in both Combination modes. In Sequencer and Global the port must stay empty.
        if (*c.get) EXPECT_EQ(rig.sent(), std::vector<Bytes>{Bytes::fromHex(c.get)});
        else EXPECT_TRUE(rig.sent().empty());
        rig.port.Clear();
        rig.window.ButtonClick("SENDdump");
        EXPECT_EQ(rig.sent().size(), c.sends ? 1u : 0u);
    }
}

TEST(MainWindow, FileButtonsAndWriteFollowTheMode) {
    struct Case {
        int mode;
        // Starting value of CurPrgBank, which matters only to the Program cases. The combination
        // bank is fixed at 4, a number no program case uses, so a mix-up of the two banks would
        // show in the recorded text.
        int prgBank;
        std::vector<std::string> calls;
    };
    // In Program with bank 2, Open records the load and the refresh of the names, Save the save
    // and Write the write, while FX and DRMmode add nothing. Programs load as kind 5 and save as
    // kind 6, combinations as 7 and 8.
    const std::vector<Case> cases = {
        {ModeProgram, 2, {"load 2 kind 5", "names prg 2", "save 2 kind 6", "write"}},
        {ModeProgramEdit, GMBankIndex, {"save 6 kind 6", "write"}},  // the GM bank is never loaded
        {ModeCombiEdit, 0, {"load 4 kind 7", "names cmb 4", "save 4 kind 8", "write"}},
        {ModeSequencer, 0, {}},
        {ModeGlobal, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WindowRig rig;
        rig.state.CurrentMode = c.mode;
        rig.state.CurPrgBank = c.prgBank;
        rig.state.CurCmbBank = 4;
        for (const char* key : {"Open", "Save", "Write", "FX", "DRMmode"}) rig.window.ButtonClick(key);
        EXPECT_EQ(rig.calls, c.calls);
    }
}

TEST(MainWindow, OffLineCheckMarkAlwaysShowsTheFlag) {
    WindowRig rig;
    QAction* item = rig.window.OffLineItem;
    rig.openMenu(rig.window.OptionsMenu);
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(rig.state.OffLineEditing);
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(rig.state.OffLineEditing);
    EXPECT_FALSE(item->isChecked());
    // Raised elsewhere (the port opening): the menu shows it when it opens.
    rig.state.OffLineEditing = true;
    rig.openMenu(rig.window.OptionsMenu);
    EXPECT_TRUE(item->isChecked());
    rig.state.OffLineEditing = false;
    rig.openMenu(rig.window.OptionsMenu);
    EXPECT_FALSE(item->isChecked());
}

namespace {

// Program and combination editors that note each change and whether IsUpdating
// was raised while it was applied.
struct WatchingEditors : ProgramEditor, CombiEditor {
    // Must point to the rig's state before the first change arrives, because note reads IsUpdating
    // through it.
    AppState* state = nullptr;
    std::vector<Bytes> changes;
    std::vector<bool> updating;
    void UnpackProgram(const Bytes&) override {}
    void UpdateProgram(const Bytes& body) override { note(body); }
    Bytes GetProgramData() override { return Bytes(PcmProgramSize); }
    void UnpackCombi(const Bytes&) override {}
    void UpdateCombi(const Bytes& body) override { note(body); }
    Bytes GetCombiData() override { return Bytes(CombiSize); }
    // Both Update methods end here, so program and combination changes land in one list and their
    // order across the two editors can be compared. The flag is read during the call, since it is
    // down again afterwards.
    void note(const Bytes& body) {
        changes.push_back(body);
        updating.push_back(state->IsUpdating);
    }
};

}  // namespace

TEST(MainWindow, TimersApplyReceivedChangesInArrivalOrder) {
    WindowRig rig;
    ReceiveState received;
    MIDI_Receive rx(rig.state, received, rig.window);
    WatchingEditors editors;
    editors.state = &rig.state;
    rx.Links.Program = &editors;
    rx.Links.Combi = &editors;
    rx.Links.Timers = &rig.window;
    // Starts from the links the window already has and adds the receiver, so the sender and the
    // recorded actions stay in place. The receiver was built with the window, so this link back
    // can only be made afterwards.
    MainWindowLinks links = rig.window.links();
    links.Receive = &rx;
    rig.window.SetLinks(links);

    const std::vector<Bytes> burst = {Bytes::fromHex("F0 42 30 5D 41 03 00 02 00 05 00 10 F7"),
                                      Bytes::fromHex("F0 42 30 5D 41 03 00 00 01 01 7F 7F F7"),
                                      Bytes::fromHex("F0 42 30 5D 41 01 00 0B 00 03 00 01 F7")};
    for (const Bytes& m : burst) rx.Receive(m);
    // A 53 message goes to the drum queue and its own timer, DmParTmr, while the three 41 messages
    // wait in ParChangeQueue for ParTmr. Receive only queues them and starts the timers, which
    // cannot fire until the event loop runs, so the next checks find nothing applied.
    rx.Receive(Bytes::fromHex("F0 42 30 5D 53 05 3C 00 02 00 40 F7"));
    EXPECT_TRUE(editors.changes.empty());  // nothing is applied before the tick
    EXPECT_TRUE(rig.window.ParTmr->isActive());
    EXPECT_TRUE(rig.window.DmParTmr->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.ParChangeQueue.empty() && received.DrumParChangeQueue.empty(); }, 2000));

    // The editors get each 41 message without its first five bytes and the closing F7, which
    // leaves seven bytes; the drum change is not among them. IsUpdating is up during all three
    // changes, and both timers stop once their queues are empty.
    EXPECT_EQ(editors.changes, (std::vector<Bytes>{Bytes::fromHex("03 00 02 00 05 00 10"),
                                                  Bytes::fromHex("03 00 00 01 01 7F 7F"),
                                                  Bytes::fromHex("01 00 0B 00 03 00 01")}));
    EXPECT_EQ(editors.updating, std::vector<bool>(3, true));
    EXPECT_FALSE(rig.state.IsUpdating);
    EXPECT_FALSE(rig.window.ParTmr->isActive());
    EXPECT_FALSE(rig.window.DmParTmr->isActive());
    EXPECT_EQ(rig.window.StatA->text(), "F0,42,30,5D,53,5,3C,0,2,0,40,F7");
}

// A text that says something was not done, or that the editor waits, stays on
// its label against the echoes of what comes and goes (a received size, a
// message in hexadecimal), on either label, until a text that is not an echo
// replaces it or its teller ends it; the label then shows the latest echo.
TEST(MainWindow, ATextThatStaysOutlivesTheEchoesUntilReplacedOrEnded) {
    WindowRig rig;
    ReceiveState received;
    MIDI_Receive rx(rig.state, received, rig.window);
    const Bytes change = Bytes::fromHex("F0 42 30 5D 53 05 3C 00 02 00 40 F7");
    const std::string waiting = "MIDI port connected again: KARMA; the editor waits for the instrument's answer";
    const std::string stopped = "Transmit stopped: Program INT-A4 X and 123 more not sent";
    rig.window.KeepStatB(waiting);
    rig.window.KeepStatA(stopped);
    rx.Receive(change);
    EXPECT_EQ(rig.window.StatB->text().toStdString(), waiting);
    EXPECT_EQ(rig.window.StatA->text().toStdString(), stopped);
    rig.window.ParTmr_Timer();  // the queued change is shown as it is applied: an echo too
    EXPECT_EQ(rig.window.StatA->text().toStdString(), stopped);

    // Its teller ends the wait: the latest size shows. A text that stays only
    // leaves when it is the one shown.
    rig.window.EndStatus("another text");
    EXPECT_EQ(rig.window.StatB->text().toStdString(), waiting);
    // EndStatus takes the text to end, so a teller can end only its own: the call with another
    // text left the label alone. The size shown now is the one that arrived while the text was
    // kept.
    rig.window.EndStatus(waiting);
    EXPECT_EQ(rig.window.StatB->text().toStdString(), " SYSEX SIZE: 12");
    rx.Receive(change);
    EXPECT_EQ(rig.window.StatB->text().toStdString(), " SYSEX SIZE: 12");

    // A text that is not an echo replaces it, and echoes show again after it.
    rig.window.SetStatA("Written to A003.");
    EXPECT_EQ(rig.window.StatA->text().toStdString(), "Written to A003.");
    rx.Receive(change);
    EXPECT_EQ(rig.window.StatA->text().toStdString(), "F0,42,30,5D,53,5,3C,0,2,0,40,F7");
    // The newest text comes first. The ended text and the replaced one are both still listed, so
    // leaving the label does not take a text out of the history.
    EXPECT_EQ(rig.window.StatusHistory(),
              (QStringList{"Written to A003.", QString::fromStdString(stopped), QString::fromStdString(waiting)}))
        << "the list holds no echo";
}

// At 1366x768 a text longer than its label shows cut at its end with "…", and
// reads whole in the label's tooltip and in the list of recent texts a click on
// the status line opens, wrapped inside the screen.
TEST(MainWindow, ALongStatusTextReadsWholeInTheTooltipAndTheRecentList) {
    WindowRig rig;
    rig.window.resize(1366, 768);
    rig.window.show();
    QTest::qWait(20);
    const std::string text = NotSentToAnotherSlotText(SlotRef{0, 47}, SlotRef{0, 48});
    rig.window.SetStatA("Written to A003.");
    rig.window.KeepStatB(text);
    StatusLineLabel* label = rig.window.StatB;
    const QString whole = QString::fromStdString(text);
    EXPECT_EQ(label->text(), whole);
    EXPECT_EQ(label->toolTip(), whole);
    ASSERT_TRUE(label->Elided()) << "the label is " << label->width() << " px wide";
    const QString shown = label->ShownText();
    // chopped(1) takes off the last character, the "…" (U+2026), and what remains must be the
    // beginning of the whole text.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_FALSE(rig.window.StatA->Elided());

    QTest::mouseClick(label, Qt::LeftButton);
    QListWidget* list = rig.window.StatusList;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), whole);
    EXPECT_EQ(list->item(1)->text(), "Written to A003.");
    const QRect room = rig.window.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(list->frameGeometry())) << "the list runs off the screen";
    // The first line holds the whole text, wrapped to the list's width.
    const QRect line = list->visualItemRect(list->item(0));
    // Measures the height the wrapped text needs at the line's width less 8 pixels. The 10000 is
    // only a height large enough not to limit the result; a line at least as tall as the result
    // shows the text uncut.
    const QRect needed = list->fontMetrics().boundingRect(QRect(0, 0, line.width() - 8, 10000),
                                                          Qt::TextWordWrap, whole);
    EXPECT_LE(line.right(), list->viewport()->width());
    EXPECT_GE(line.height(), needed.height()) << "the line is cut";
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
}

TEST(MainWindow, CollaboratorsGivenAfterTheWindowReachEveryPart) {
    AppState state;
    // Built with the state alone, and the menus are made at once, so they exist before there is a
    // sender. SetLinks therefore has to reach parts already made, not only those made later.
    MainWindow window(state);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.Menus();  // made before the sender is known
    LoopbackMidi port;
    RecordingReceiveRoad road;
    MIDI_Transmit tx(state, port, road, window);
    MainWindowLinks links;
    links.Transmit = &tx;
    window.SetLinks(links);

    state.CurrentMode = ModeProgram;
    // Two routes to the sender are tried, the mode switch and a menu made earlier. The button adds
    // nothing in Sequencer, so exactly two messages are expected, in this order.
    window.ModeItem[2]->trigger();
    window.Menus().FiltType->actions()[0]->trigger();
    window.ButtonClick("GETdump");  // Sequencer: nothing
    EXPECT_EQ(port.SysexSent(), (std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 4E 04 F7"),
                                                   Bytes::fromHex("F0 42 30 5D 41 03 00 06 00 00 00 00 F7")}));
    EXPECT_EQ(window.StatA->text(), "F0,42,30,5D,41,3,0,6,0,0,0,0,F7");  // the sender's status line
}

TEST(MainWindow, AModeChangeFromTheInstrumentSendsNothingBack) {
    WindowRig rig;
    ReceiveState received;
    MIDI_Receive rx(rig.state, received, rig.window);
    // Leads a received mode into the same switcher the menus use. The receiver raises IsUpdating
    // while it handles the message, which holds the reply back; otherwise the instrument would be
    // sent the change it has just reported.
    rx.Links.ChangeMode = [&](int mode) { rig.window.Modes().ChangeMode(mode); };
    rig.state.CurrentMode = ModeCombi;
    rx.Receive(Bytes::fromHex("F0 42 30 5D 4E 02 F7"));
    EXPECT_EQ(rig.state.CurrentMode, ModeProgram);
    EXPECT_TRUE(rig.window.Button("PRGmode")->isChecked());
    EXPECT_TRUE(rig.sent().empty());
}

TEST(MainWindow, PianoSlidersSetChannelAndVelocity) {
    WindowRig rig;
    rig.window.MidS->setValue(5);
    rig.window.VolS->setValue(64);
    // The channel is stored from 0 and shown from 1, so 5 reads "Ch. 6"; the velocity is shown as
    // it is stored.
    EXPECT_EQ(rig.window.MidP->text(), "Ch. 6");
    EXPECT_EQ(rig.state.PlayChannel, 5);
    EXPECT_EQ(rig.window.VolP->text(), "64");
    EXPECT_EQ(rig.state.PlayVelocity, 64);

    rig.window.Button("piano")->trigger();
    EXPECT_FALSE(rig.window.VPiano->isHidden());
    rig.window.ToolsMenu->actions()[0]->trigger();  // "&V-Piano"
    EXPECT_TRUE(rig.window.VPiano->isHidden());

    rig.window.Menus().ShowPiano->actions()[3]->trigger();
    EXPECT_EQ(rig.window.PiLab->text(), "Major(2)");
    rig.window.Menus().ShowPiano->actions()[0]->trigger();
    EXPECT_EQ(rig.window.PiLab->text(), "Key");
}

TEST(MainWindow, MainWindowShortcutLettersAndMenus) {
    struct Case {
        int key;
        std::vector<std::string> calls;
    };
    // Letters work here in either case, 'L' as well as 's', while 'X' and 'G' run none of the
    // recorded actions. Each letter gets a new rig, so a list holds the calls of that letter
    // alone.
    const std::vector<Case> cases = {
        {'L', {"load all"}}, {'s', {"save all"}}, {'B', {"bank manager"}}, {'Q', {"shutdown"}}, {'X', {}}, {'G', {}},
    };
    for (const Case& c : cases) {
        WindowRig rig;
        rig.window.MENUSHORT(c.key);
        EXPECT_EQ(rig.calls, c.calls) << char(c.key);
    }
    WindowRig rig;
    auto tools = rig.registerTools();
    rig.window.MENUSHORT('w');
    EXPECT_TRUE(tools["Cnt_PCG"]->isVisible());
    // The index counts separators too, so it holds only while none stands before this item in the
    // File menu. Items skips separators and would not notice one.
    rig.window.FileMenu->actions()[4]->trigger();  // "P&atch Viewer"
    EXPECT_TRUE(tools["PatchView"]->isVisible());
    rig.window.Button("midisetPL")->trigger();
    EXPECT_TRUE(tools["MIDI_IO"]->isVisible());
    rig.window.Button("globalPL")->trigger();
    EXPECT_TRUE(tools["A_Cnt_Glb"]->isVisible());
    rig.window.Button("joystick")->trigger();
    EXPECT_TRUE(tools["jsk"]->isVisible());
    for (QAction* a : rig.window.MidiMenu->actions())
        if (a->text().contains("All Data")) a->trigger();
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"receive all", "transmit all"}));
}

TEST(MainWindow, FunctionKeysInTheMainWindowRunItsMenus) {
    WindowRig rig;
    auto tools = rig.registerTools();
    // Keyboard shortcuts need an active window, so the main window is really shown here. The tools
    // keep the attribute and still open unseen.
    rig.window.setAttribute(Qt::WA_DontShowOnScreen, false);
    rig.window.show();
    rig.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    QTest::keyClick(&rig.window, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(tools["CntCnt"]->isVisible());
    QTest::keyClick(&rig.window, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(tools["jsk"]->isVisible());
    QTest::keyClick(rig.window.MidS, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(tools["A_Cnt_Glb"]->isVisible());
    rig.window.close();
}

TEST(MainWindow, HelpOpensTheTutorialOrTheBuiltInPages) {
    WindowRig rig;
    QAction* contents = rig.window.HelpMenu->actions()[1];
    QAction* keyboard = rig.window.HelpMenu->actions()[2];
    contents->trigger();  // no address set: the built-in contents
    ASSERT_NE(rig.window.Help(), nullptr);
    EXPECT_EQ(rig.window.Help()->Context(), HelpContents);
    EXPECT_TRUE(rig.opened.empty());

    rig.window.TutorialAddress = "https://tutorial.example.org/karma";
    contents->trigger();
    EXPECT_EQ(rig.opened, std::vector<QUrl>{QUrl("https://tutorial.example.org/karma")});

    // The keyboard page is built in and opens that way even with a tutorial address set; the
    // address only redirects the Contents item.
    keyboard->trigger();
    EXPECT_EQ(rig.window.Help()->Context(), HelpKeyboardAssignment);
    const QString page = rig.window.Help()->Text->toPlainText();
    for (const char* text : {"Z", "X", "'", "Keypad *", "Ctrl+F6", "Shift+F6", "Ctrl+G", "Q W E R T Y U I O"})
        EXPECT_TRUE(page.contains(text)) << text;
}

TEST(MainWindow, TipsPanelFollowsItsCheckMark) {
    WindowRig rig;
    EXPECT_TRUE(rig.window.FLY->isHidden());
    rig.window.TipsItem->trigger();
    EXPECT_FALSE(rig.window.FLY->isHidden());
    rig.window.TipsItem->trigger();
    EXPECT_TRUE(rig.window.FLY->isHidden());
}

TEST(MainWindow, DroppedFileGoesToTheBankManagerAndActivationOpensSetupOnce) {
    WindowRig rig;
    // A web address is refused and records nothing. With two local files the answer is true, but
    // only the first is passed on, with kind 29.
    EXPECT_FALSE(rig.window.FilesDropped({QUrl("https://example.org/all.krm")}));
    EXPECT_TRUE(rig.window.FilesDropped({QUrl::fromLocalFile("/tmp/all.krm"), QUrl::fromLocalFile("/tmp/b.pcg")}));
    EXPECT_EQ(rig.calls, std::vector<std::string>{"dropped /tmp/all.krm 29"});

    auto tools = rig.registerTools();
    // The channel is set before the window is shown, since activation copies it to the MidS
    // slider. SetupShown at 0 means the setup window has not been opened yet; the first activation
    // opens MIDI_IO and moves it to 1.
    rig.state.PlayChannel = 9;
    rig.window.SetupShown = 0;
    rig.window.setAttribute(Qt::WA_DontShowOnScreen, false);
    rig.window.show();
    rig.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    EXPECT_TRUE(tools["MIDI_IO"]->isVisible());
    EXPECT_EQ(rig.window.SetupShown, 1);
    EXPECT_EQ(rig.window.MidS->value(), 9);
    // Hidden by hand before the window is activated again: SetupShown is 1 by now, so MIDI_IO must
    // stay hidden. The short wait lets the event loop deliver what is pending before the check.
    tools["MIDI_IO"]->hide();
    rig.window.activateWindow();
    QTest::qWait(10);
    EXPECT_FALSE(tools["MIDI_IO"]->isVisible());
    rig.window.close();
}
