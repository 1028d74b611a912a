/*
 * Runs the whole editor against loopback MIDI ports and a folder of its own, and checks what the
 * parts do together: the start, the shutdown, the files, the windows and the messages to the
 * instrument. Most tests call Make, then Main(false), then RunStages, and only then act, because
 * the window and the open ports exist only after the splash stages. The hooks given to the
 * application record each file write, message box and file dialog in the fixture, and the answers
 * a user would give are set there beforehand. Messages are checked through the list the loopback
 * output keeps, mostly as a difference from its length before the action.
 */
#include <gtest/gtest.h>

#include "bankmanager/all_data_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMenu>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QPointer>
#include <QTableWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/records.h"
#include "core/sample_names.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "midi/sysex_messages.h"
#include "app/application.h"
#include "editor_folder.h"
#include "bankmanager/ui/zod_load.h"
#include "export/ui/cub_drm_map.h"
#include "export/ui/patch_view.h"
#include "genetics/ui/gene_window.h"
#include "library/ui/library_window.h"
#include "combination/combi_load.h"
#include "combination/combi_record.h"
#include "core/records.h"
#include "global/ui/drum_kits_window.h"
#include "global/ui/drum_library_window.h"
#include "global/ui/global_settings_window.h"
#include "library/ui/effect_library_window.h"
#include "program/program_pack.h"
#include "program/ui/prg_windows.h"
#include "program/ui/tritonle_prg.h"
#include "widgets/category_menus.h"
#include "program/ui/a_snd_voice.h"
#include "program/ui/prop_prg.h"
#include "combination/ui/prop_cmb.h"
#include "bankmanager/ui/zod_prop.h"
#include <QListWidget>
#include "program/ui/snap.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "library/ui/phantom_window.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_prog_edit.h"
#include "effects/effect_block.h"
#include "effects/ui/effect_windows.h"
#include "effects/ui/zod_mfx.h"
#include "moss/ui/moss_cnt.h"
#include "moss/ui/moss_eg_view.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// Holds the application's surroundings for one test. The hooks installed by Make capture `this`
// and write into the fields below, so a test sets an answer or a failure first, triggers the
// action, then reads what was recorded.
class ApplicationTest : public EditorFolderTest {
protected:
    // An editor on loopback ports whose file writes and messages are recorded.
    Application& Make() {
        // Each hook takes the place of something that would need hardware or a person: MIDI ports,
        // message boxes and file dialogs. File writes still reach the disk through WriteWholeFile,
        // so tests can check the files themselves.
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        // The raw pointers are taken before the unique_ptrs are moved into MidiRoad, which owns
        // both ports from then on. They are good for looking and injecting while the application
        // lives, and must not be deleted here. The second input, tagged KeyboardInTag, is not kept
        // because no test plays on it.
        o.MakeMidi = [this](AppState& state, StatusSink& status) {
            auto loop = std::make_unique<LoopbackMidi>();
            loop->Close();  // closed until the ports are opened
            out = loop.get();
            auto instrument = std::make_unique<LoopbackMidiIn>();
            in = instrument.get();
            return std::make_unique<MidiRoad>(state, status, std::move(instrument),
                                              std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(loop));
        };
        // The record is made before the write, so it shows how many messages had gone out and
        // whether the port was open at that moment. `out` is null until MakeMidi has run, hence
        // the two guards. A simulated failure returns before the disk is touched, so an existing
        // velmoray.ini keeps its content.
        o.Write = [this](const fs::path& path, const Bytes& bytes) {
            writes.push_back({path.filename().string(), out ? out->Sent.size() : 0, out && out->IsOpen()});
            if (failSettingsWrite && path.filename() == "velmoray.ini")
                return WriteResult{false, "velmoray.ini could not be written"};
            return WriteWholeFile(path, bytes);
        };
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        // This dialog is the one the patch viewer and the Cubase drum map use; its requests go to
        // `dialogs`. An unset dialogAnswer is returned as it is, which stands for Cancel.
        o.SaveDialog = [this](const SaveDialogRequest& request, QWidget*) {
            dialogs.push_back(request);
            return dialogAnswer;
        };
        // This is the shared file dialog for loading and saving banks, settings and all-data
        // files; its requests go to `fileRequests`. The answer stays set between calls, so a test
        // that wants Cancel after a choice has to reset it.
        o.ChooseFile = [this](const FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileAnswer;
        };
        // The reference returned belongs to `app` and is good until `app` is replaced. The fixture
        // holds one application at a time, with `out` and `in` pointing into it.
        app = std::make_unique<Application>(std::move(o));
        return *app;
    }

    // The splash stages; what the start sent (the instrument put on the
    // header's slot) is kept apart in `started`.
    void RunStages(Application& a) {
        // All eight ticks are run in order, since later ones build on earlier ones: the store is
        // filled at 2, the window made at 3, the ports opened at 6 and the window shown at 8.
        // Clearing the list afterwards lets a test expect an empty Sent when its own action sends
        // nothing.
        for (int tick = 1; tick <= 8; ++tick) a.SplashStage(tick);
        if (!out) return;
        started = out->Sent;
        out->Clear();
    }
    std::vector<Bytes> started;

    // Reads in binary mode, so the CR LF line ends reach SplitTextLines unchanged and a space at
    // the end of a line survives to be compared. The local `in` hides the MIDI input of the same
    // name.
    std::vector<std::string> IniLines() const {
        std::ifstream in(dir / "velmoray.ini", std::ios::binary);
        return SplitTextLines(std::string(std::istreambuf_iterator<char>(in), {}));
    }

    // One file write as the Write hook saw it. sentBefore is the count of messages already sent at
    // that moment, which lets a test place a write between two messages without any clock.
    struct Write {
        std::string file;
        std::size_t sentBefore;
        bool portOpen;
    };

    // Borrowed from the MidiRoad that Make creates; null before that. Its Sent list is the main
    // evidence in the tests below.
    LoopbackMidi* out = nullptr;
    LoopbackMidiIn* in = nullptr;  // the instrument's input
    std::vector<Write> writes;
    std::vector<std::string> messages;
    // Makes the write of velmoray.ini fail and leaves the other files alone. It is read at each
    // write, so it may be set before or after Make.
    bool failSettingsWrite = false;
    std::vector<SaveDialogRequest> dialogs;
    // Empty means the user cancels. The two answers are separate because the two dialogs have
    // separate hooks: setting this one has no effect on a shared file dialog.
    std::optional<QString> dialogAnswer;
    std::vector<FileDialogRequest> fileRequests;
    std::optional<QString> fileAnswer;
};

}  // namespace

// Drives the ticks by hand instead of through RunStages, so that the state between two ticks can
// be checked and the start messages are still in Sent at the end.
TEST_F(ApplicationTest, FirstStartRunsItsStagesInOrder) {
    Application& a = Make();
    a.Main(false);
    EXPECT_EQ(a.State.PlayVelocity, 100);
    EXPECT_EQ(a.State.CurrentMode, 0);
    // An entry without a name shows just its number in three digits. After a text list is
    // imported, such an entry reads like "000 First", as the test of the program windows shows.
    EXPECT_EQ(a.Samples.MultisampleNames.name(7, 1), "007");
    EXPECT_EQ(a.Samples.DrumSampleNames.name(0, 0), "000 BD-Dry 1");
    EXPECT_EQ(a.Samples.MultisampleNames.name(0, 13), "000 Concert Grand-L");
    EXPECT_EQ(a.KarmaNameIDs.at(5), "5 ID");
    EXPECT_EQ(a.State.WorkingSet.GENames[0], "Arp Model 01 Up/Dn");
    // Finding no character other than a blank accepts both an empty name and one made of spaces.
    EXPECT_EQ(a.State.WorkingSet.GENames[1190].find_first_not_of(' '), std::string::npos);
    EXPECT_TRUE(a.State.WorkingSet.PrgBankPresent[0]);

    // Nothing of the store before tick 2, no window before tick 3, no ports before tick 6.
    a.SplashStage(1);
    EXPECT_TRUE(a.State.WorkingSet.PrgData[0][0].empty());
    a.SplashStage(2);
    // Positions in a record count from 1, so text(1, 16) is the name at its very start, padded
    // with blanks to sixteen characters.
    EXPECT_EQ(a.State.WorkingSet.PrgData[0][0].text(1, 16), "KARMA PROGRAM   ");
    // Bank 5 is the MOSS bank, whose records have their own size; the check makes sure they were
    // not filled with records of the PCM kind.
    EXPECT_EQ(a.State.WorkingSet.PrgData[5][0].size(), 876u);
    EXPECT_EQ(a.Window, nullptr);
    a.SplashStage(3);
    ASSERT_NE(a.Window, nullptr);
    EXPECT_FALSE(a.Window->isVisible());
    EXPECT_EQ(a.Window->Piano().OctaveBase, 48);
    EXPECT_FALSE(out->IsOpen());
    a.SplashStage(4);
    a.SplashStage(5);
    a.SplashStage(6);
    EXPECT_TRUE(out->IsOpen());
    EXPECT_FALSE(a.State.OffLineEditing);
    a.SplashStage(7);
    EXPECT_FALSE(a.Window->isVisible());
    a.SplashStage(8);
    EXPECT_TRUE(a.Window->isVisible());
    // The instrument is put in the editor's mode (Combination) and on the slot
    // the header names, and asked for its sound; nothing else is sent.
    EXPECT_EQ(out->Sent, (std::vector<Bytes>{{0xF0, 0x42, 0x30, 0x5D, 0x4E, 0x00, 0xF7},
                                             {0xB0, 0x00, 0x3F},
                                             {0xB0, 0x20, 0x00},
                                             {0xC0, 0x00},
                                             {0xF0, 0x42, 0x30, 0x5D, 0x19, 0x00, 0xF7}}));
    EXPECT_TRUE(messages.empty());
}

// Checks the order of the shutdown by counting: each recorded write carries the number of messages
// sent before it, so notes off, writes and the closing of the ports can be put in sequence.
TEST_F(ApplicationTest, ShutdownRunsInItsOrder) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    QApplication::setActiveWindow(a.Window.get());  // the first activation offers the MIDI setup
    QApplication::processEvents();
    // The setup window asked who is there as it came up.
    const std::size_t before = out->Sent.size();
    ASSERT_GE(before, 1u);
    // This is the universal MIDI device inquiry, with 0x7F addressing any device. It is counted in
    // `before`, so the notes off are looked for behind it.
    EXPECT_EQ(out->Sent[0], (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    // Closing the window runs the shutdown to its end before it returns, so Ended and the files
    // can be checked right after it without waiting.
    a.Window->close();
    ASSERT_TRUE(a.Ended());

    // All notes off on all sixteen channels first.
    ASSERT_GE(out->Sent.size(), before + 16);
    // Controller 123 is All Notes Off, and the channel sits in the low four bits of the status
    // byte: channel index 0 gives 0xB0 and index 15 gives 0xBF.
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(out->Sent[before + ch], (Bytes{static_cast<std::uint8_t>(0xB0 + ch), 123, 0}));

    // Then what the folder does not hold as the editor does (here, all of it): the
    // settings, the program banks, the combination banks, the drum kits and the
    // global block, with the ports still open.
    std::vector<std::string> order;
    // With `before` messages sent earlier, a count of before + 16 at each write means that the
    // sixteen notes off had all gone and that nothing was sent between the files. A write that
    // came too early would carry a smaller number.
    for (const Write& w : writes) {
        order.push_back(w.file);
        EXPECT_EQ(w.sentBefore, before + 16) << w.file;
        EXPECT_TRUE(w.portOpen) << w.file;
    }
    // The whole list is compared, so a missing file, one written twice or one out of place fails
    // as well. That gives fifteen names: the settings, six program banks, six combination banks,
    // the kits and the global block.
    EXPECT_EQ(order, (std::vector<std::string>{"velmoray.ini", "tkbprg0.dat", "tkbprg1.dat", "tkbprg2.dat",
                                               "tkbprg3.dat", "tkbprg4.dat", "tkbprg5.dat", "tkbcmb0.dat",
                                               "tkbcmb1.dat", "tkbcmb2.dat", "tkbcmb3.dat", "tkbcmb4.dat",
                                               "tkbcmb5.dat", "tkbdrk.dat", "tkbglb.dat"}));
    // The ports close last.
    EXPECT_FALSE(out->IsOpen());

    const auto ini = IniLines();
    // The settings are known by their line position, counted here from 0, so the number of lines
    // must stay 53. Adding or removing a line in the middle would shift the meaning of those
    // behind it for files already on disk.
    ASSERT_EQ(ini.size(), 53u);
    EXPECT_EQ(ini[0], "[Karma-Quorvane]");
    EXPECT_EQ(ini[21], "");
    for (int i = 44; i <= 50; ++i) EXPECT_EQ(ini[i], "'(x)");
    EXPECT_EQ(ini[24], "100");
    EXPECT_EQ(ini[33], "1") << "the setup has been offered once";
    EXPECT_FALSE(fs::exists(dir / "geuser.dat")) << "the user GEs are written once they change";
}

// Writes a settings file by hand, starts and ends the editor, and reads the file again. It covers
// values that are taken over, one that is ignored at the start, and text that is carried through
// unchanged.
TEST_F(ApplicationTest, SettingsComeBackAndVelocityStartsAt100) {
    std::vector<std::string> lines(53, "0");
    // The blank at the end is deliberate: the line must come back exactly as it was, so neither
    // reading nor writing may trim it.
    lines[1] = "carried line one ";
    lines[24] = "64";
    lines[26] = "3";
    lines[27] = "2";
    lines[36] = "/home/me/cubase.txt";
    {
        std::ofstream f(dir / "velmoray.ini", std::ios::binary);
        for (const auto& l : lines) f << l << "\r\n";
    }
    Application& a = Make();
    a.Main(false);
    // The file says 64, but the velocity begins at 100 whatever was saved. The value is still
    // written at exit, as the 90 further down shows.
    EXPECT_EQ(a.State.PlayVelocity, 100);
    EXPECT_EQ(a.State.GlobalChannel, 3);
    // The channel goes into the low bits of the third byte: 0x30 + 3 = 0x33. Messages sent and
    // expected by the editor carry this header, so tests build theirs from SysExHeader instead of
    // fixed bytes.
    EXPECT_EQ(a.State.SysExHeader(), (Bytes{0xF0, 0x42, 0x33, 0x5D}));
    EXPECT_EQ(a.State.CurrentMode, 2);
    RunStages(a);
    a.State.PlayVelocity = 90;
    a.Window->close();
    const auto ini = IniLines();
    EXPECT_EQ(ini[1], "carried line one ");
    EXPECT_EQ(ini[24], "90");
    EXPECT_EQ(ini[26], "3");
    EXPECT_EQ(ini[27], "2");
    EXPECT_EQ(ini[36], "/home/me/cubase.txt");
}

TEST_F(ApplicationTest, ProblemsAreToldWhenTheWindowShowsAndAtExit) {
    {
        std::ofstream f(dir / "tkbprg2.dat", std::ios::binary);
        // One byte more than the 103936 the editor itself writes for this bank, which is enough
        // for the file to be refused.
        f << std::string(103937, '\0');
    }
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("tkbprg2.dat"), std::string::npos);
    // The refused file is renamed, not deleted. This is what allows the save at exit to write a
    // good tkbprg2.dat under the old name without losing the user's data.
    EXPECT_TRUE(fs::exists(dir / "tkbprg2.dat.bad"));
    a.Window->close();
    EXPECT_EQ(fs::file_size(dir / "tkbprg2.dat"), 103936u);
    EXPECT_EQ(fs::file_size(dir / "tkbprg2.dat.bad"), 103937u) << "the set-aside file is kept";
}

TEST_F(ApplicationTest, AFailedSettingsWriteKeepsTheOldFileAndSaysSo) {
    {
        std::ofstream f(dir / "velmoray.ini", std::ios::binary);
        f << "[Karma-Quorvane]\r\nold carried\r\n";
    }
    failSettingsWrite = true;
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.Window->close();
    // Just the two old lines are there, neither emptied nor filled up to 53. So the editor must
    // not remove or shorten the old file before the new one has been written.
    EXPECT_EQ(IniLines(), (std::vector<std::string>{"[Karma-Quorvane]", "old carried"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("velmoray.ini"), std::string::npos);
    // The settings are the first file of the shutdown and this bank comes much later, so its
    // presence shows that the shutdown went on after the failed write.
    EXPECT_TRUE(fs::exists(dir / "tkbcmb5.dat")) << "the banks are still saved";
}

TEST_F(ApplicationTest, ThePatchViewerOpensFromTheFileMenuAndItsChoicesAreSavedAtExit) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // Menu items are found by their text, including the "&" of the mnemonic, so a changed caption
    // breaks this test. If nothing matched, nothing would be triggered, and the visibility check
    // below would fail.
    for (QAction* item : a.Window->FileMenu->actions())
        if (item->text() == "P&atch Viewer") item->trigger();
    auto* view = qobject_cast<PatchView*>(a.Window->Windows().Get("PatchView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->parentWidget(), a.Window.get());

    view->Check2->click();
    const std::string path = (dir / "Studio.txt").string();
    // The answer has to be in place before the menu item is triggered, because the dialog hook
    // returns at once and the file is written during the trigger.
    dialogAnswer = QString::fromStdString(path);
    view->mnuCCP->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Create Cubase Patchname File");
    EXPECT_TRUE(fs::exists(path));
    a.Window->close();
    const auto ini = IniLines();
    EXPECT_EQ(ini[36], path);
    EXPECT_EQ(ini[42], "1");
}

// Exports the same kit twice, first with the dialog cancelled and then with a file chosen. The
// kit's name holds a slash to show where it is kept and where it is dropped.
TEST_F(ApplicationTest, TheCakewalkDrumMapNamesTheKeysOfTheCurrentKit) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.State.CurDrumKit = 5;
    // The kit is copied, changed and put back. put overwrites the bytes from position 1 on, so a
    // name of exactly sixteen characters leaves the rest of the kit as it was.
    Bytes kit = a.State.WorkingSet.DrumKits[5];
    ASSERT_EQ(kit.size(), DrumKitSize);
    kit.put(1, Bytes::fromText("Rock/Kit        "));
    a.State.WorkingSet.DrumKits[5] = kit;

    a.WriteDrumMapIns();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(fileRequests[0].Open);
    EXPECT_EQ(fileRequests[0].Title, "Save Cakewalk Ins File");
    EXPECT_EQ(fileRequests[0].DefaultSuffix, "ins");
    // A slash cannot be part of a file name, so the proposal for "Rock/Kit" drops it. The text
    // inside the file, checked below, keeps the name with its slash.
    EXPECT_EQ(fileRequests[0].FileName, "005 RockKit");
    EXPECT_TRUE(writes.empty()) << "Cancel writes nothing";

    const fs::path file = dir / "rock.ins";
    fileAnswer = QString::fromStdString(file.string());
    a.WriteDrumMapIns();
    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // The file is read in binary mode so that the CR LF line ends can be checked. The heading of
    // the key names and the Key[*,*] line must carry the same text, because the second refers to
    // the first by name.
    EXPECT_NE(text.find("\r\n[Karma 005 Rock/Kit Drums]\r\n0="), std::string::npos);
    EXPECT_NE(text.find("Key[*,*]=Karma 005 Rock/Kit Drums\r\n"), std::string::npos);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ApplicationTest, TheEffectWindowsAreRegisteredAndFollowTheProgramEditor) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    // The seven windows share the id 22 and differ in the number at the end of their names, so
    // anything that looks one up by id alone cannot tell the slots apart.
    for (int slot = 0; slot < 7; ++slot) {
        const RegisteredWindow* entry = windows.Find(QString("FXWindows%1").arg(slot));
        ASSERT_TRUE(entry) << slot;
        EXPECT_EQ(entry->windowId, 22);
        EXPECT_FALSE(windows.IsOpen(entry->name));
    }
    ASSERT_TRUE(windows.Find("A_Cnt_EQ"));

    // The program editor tells the effect windows what it loads.
    a.State.CurrentMode = ModeProgramEdit;
    Bytes program = a.State.WorkingSet.PrgData[0][0];
    // The effect blocks of a program start at position 17 and are 24 bytes long, so slot 3 begins
    // at 17 + 72 = 89. Slots count from 0 and captions from 1, which is why slot 3 is titled
    // "MFX-Insert 4".
    program.put(17 + 24 * 3, MFXDefaultBlock(80));
    a.Midi->Receive.LoadCurrentProgram(program);
    // The program is loaded before the window is opened, so the window has to take its content
    // from the current program and not from a later change.
    a.Effects->OpenFXWindow(3, FXOpener::Program);
    EXPECT_TRUE(windows.IsOpen("FXWindows3"));
    auto* w = qobject_cast<ZOD_MFX*>(windows.Get("FXWindows3"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "MFX-Insert 4");
    EXPECT_EQ(w->MFXType->text(), "  080 OD/HG - Cho/Flng");
    EXPECT_EQ(w->parentWidget(), a.Window.get());

    // Leaving Program Edit hides it.
    a.Window->Modes().ChangeMode(ModeCombi);
    // Hidden, not destroyed: `w` is still used on the next line.
    EXPECT_FALSE(windows.IsOpen("FXWindows3"));
    EXPECT_FALSE(w->isVisible());
}

// Checks the KARMA windows from three sides: a received program fills them, a change of mode puts
// them away, and a menu choice goes to the module they show.
TEST_F(ApplicationTest, TheKarmaWindowsFollowTheProgramAndTheModes) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.State.CurrentMode = ModeProgramEdit;
    WindowRegistry& windows = a.Window->Windows();
    for (const char* name : {"Krm_Sw", "Krm_Com", "Krm_Mod", "Krm_GE", "KDial", "Krmc_Chord"})
        EXPECT_NE(windows.Find(name), nullptr) << name;
    ASSERT_TRUE(windows.ShowRestored("Krm_Sw"));
    QWidget* sw = windows.Find("Krm_Sw")->widget;
    EXPECT_EQ(sw->windowTitle(), "Karma Switch Setup");
    EXPECT_EQ(sw->parentWidget(), a.Window.get());

    // A program that arrives fills the open window.
    Bytes program = InitialPcmPrg();
    program.set(193, 133);
    // The dump goes in through the same entry as bytes from the instrument and is built with the
    // editor's own header, so it is taken as coming from the instrument the editor talks to. Byte
    // 193 holds the tempo shown, here 133.
    a.Midi->Receive.ReceiveSysex(BuildProgramDump(a.State.SysExHeader(), program));
    EXPECT_EQ(sw->findChild<QLabel*>("TPv_1")->text(), "133 bpm");

    // A mode change hides it and unloads the dial.
    ASSERT_TRUE(windows.Get("KDial"));
    windows.Get("KDial")->show();
    a.Window->Modes().ChangeMode(ModeCombi);
    EXPECT_FALSE(sw->isVisible());
    // No event loop runs in the test body, so objects marked with deleteLater stay until their
    // deferred delete events are sent by hand. Without this line the dial's widget pointer would
    // not be null yet.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.Find("KDial")->widget, nullptr);

    // The controller menu's combination picks go to the module the KARMA windows show.
    a.State.CurrentMode = ModeCombiEdit;
    a.Karma.CurCmbModule = 2;
    MENUS& menus = a.Window->Menus();
    // The menu takes its target from the tags set before the click, as the button that opens it
    // would do. KNAssignTag is decimal text: "29" appears in the message as 0x1D.
    menus.Tag = "KC";
    menus.KNAssignTag = "29";
    const std::size_t before = out->Sent.size();
    menus.KNAssign_Click(0);
    ASSERT_EQ(out->Sent.size(), before + 1);
    EXPECT_EQ(out->Sent.back(), Bytes::fromHex("F0 42 30 5D 41 01 00 0C 00 1D 7F 7F F7"));
}

TEST_F(ApplicationTest, GlobalSettingsOpensFromTheMenuCtrlGAndTheToolbarAndOnlyHides) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    // Find only looks up the registered entry, whose widget stays null until the window is made.
    // Get makes the window when needed, so a test of first use has to ask with Find.
    EXPECT_EQ(windows.Find("A_Cnt_Glb")->widget, nullptr) << "made on first use";

    QAction* item = nullptr;
    for (QAction* action : a.Window->MidiMenu->actions())
        if (action->text() == "&Global Settings") item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* global = qobject_cast<A_Cnt_Glb*>(windows.Find("A_Cnt_Glb")->widget.data());
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->isVisible());
    EXPECT_EQ(global->windowTitle(), "Global Settings");

    // Esc hides it; the same window comes back with what it showed.
    QTest::keyClick(global->TPs[0], Qt::Key_Home);
    QTest::keyClick(global, Qt::Key_Escape);
    EXPECT_FALSE(global->isVisible());
    a.Window->Button("globalPL")->trigger();
    EXPECT_TRUE(global->isVisible());
    // The same pointer means that the window was hidden and shown again. A window made anew would
    // have lost the edit.
    EXPECT_EQ(windows.Find("A_Cnt_Glb")->widget, global);
    EXPECT_EQ(global->TPv[0]->text(), "-12");

    // "Done" hides it; Ctrl+G from the main window shows it again.
    QTest::mouseClick(global->SSCommand2, Qt::LeftButton);
    EXPECT_FALSE(global->isVisible());
    QTest::keyClick(a.Window->MidS, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(global->isVisible());
    EXPECT_TRUE(out->Sent.empty()) << "opening and editing send nothing";

    // "Save Global Settings" goes through the shared dialog and writes the block as it stands.
    fileAnswer = QString::fromStdString((dir / "mine.gbl").string());
    ASSERT_TRUE(global->SaveItem->isEnabled());
    global->SaveItem->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].Title, "Save Global Settings [Karma]");
    // The keeper's thread writes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.SavePending(); }, 10000));
    ASSERT_TRUE(fs::exists(dir / "mine.gbl"));
    EXPECT_EQ(fs::file_size(dir / "mine.gbl"), 850u);
    // The value is stored as a signed byte: -12 becomes 256 - 12 = 244, which is 0xF4.
    EXPECT_EQ(a.State.WorkingSet.GlobalData.at(2), 0xF4);

    // Shutdown really closes it: received blocks have nowhere to go any more.
    QPointer<A_Cnt_Glb> alive(global);
    // The shutdown may delete the window, so it is watched through a QPointer, which becomes null
    // by itself. Either outcome is accepted: the window is gone, or it no longer counts as loaded.
    a.Window->close();
    EXPECT_TRUE(alive.isNull() || !alive->GlobalWinLoaded);
    // A callback that still pointed to the closed window would be called for the next global block
    // received, so it has to be empty by now.
    EXPECT_FALSE(static_cast<bool>(a.State.DisplayGlobals));
}

// Covers the three ways a choice can go, by the menu's Tag: without a Tag to the sound being
// edited, with a known Tag to that library, and with an unknown Tag nowhere.
TEST_F(ApplicationTest, CategoryMenusChangeTheCurrentSoundsCategoryBitsOnly) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    Bytes program = InitialPcmPrg();
    // The category is the low half of this byte. With 0xA5 as the start, choosing category 3 must
    // give 0xA3: the A of the high half belongs to something else and has to stay. The combination
    // goes from 0x70 to 0x7C in the same way for category 12.
    program.set(PrgCategoryPos, 0xA5);
    // The context gathers references to the state's parts, so it sees later changes;
    // GetProgramData puts the record together again from them after the menu has acted.
    ProgramContext context{a.State, a.Program, a.Karma, a.Moss};
    ASSERT_TRUE(UnpackProgram(context, program));
    Bytes combi = InitialCmb();
    combi.set(CmbCategoryPos, 0x70);
    ASSERT_TRUE(UnpackCombi(CombiContext{a.State, a.Combi, a.Karma}, combi));

    // The bank windows pop the menus up without a Tag; the window is made, not shown.
    WindowRegistry& windows = a.Window->Windows();
    ASSERT_TRUE(PopupCategoryMenu(windows, CategoryKind::Program, "", QPoint(10, 10)));
    auto* global = qobject_cast<A_Cnt_Glb*>(windows.Find("A_Cnt_Glb")->widget.data());
    ASSERT_NE(global, nullptr);
    EXPECT_FALSE(global->isVisible());
    global->PrgCat->Items[3]->trigger();
    global->PrgCat->hide();
    EXPECT_EQ(GetProgramData(context).at(PrgCategoryPos), 0xA3);
    EXPECT_EQ(CurrentPrgCategory(context), 3);

    CategoryMenu* cmbCat = FindCategoryMenu(windows, CategoryKind::Combi);
    cmbCat->Items[12]->trigger();
    EXPECT_EQ(GetCombiData(a.Combi.CmbRec).at(CmbCategoryPos), 0x7C);

    // A library's Tag goes to that library; none is there yet, so nothing changes.
    std::vector<int> library;
    // Handlers are found by Tag, and this one just notes the category it is given. The Tag must be
    // empty again after one use, or the next choice meant for the edited sound would go to the
    // library.
    a.Categories.ProgramTags["l"] = [&](int k) { library.push_back(k); };
    global->PrgCat->Tag = "l";
    global->PrgCat->Items[9]->trigger();
    EXPECT_EQ(library, std::vector<int>{9});
    EXPECT_TRUE(global->PrgCat->Tag.isEmpty());
    // No handler is registered for this Tag. The choice must then be dropped, not fall back to the
    // edited program, whose category stays 3.
    global->PrgCat->Tag = "moss";
    global->PrgCat->Items[1]->trigger();
    EXPECT_EQ(CurrentPrgCategory(context), 3);
    EXPECT_TRUE(out->Sent.empty()) << "a category choice sends nothing";
}

// The bank windows' "P&hantom" items open the phantom banks of the current kind;
// the category menus reach them by their Tags and Copy To Bank rewrites the
// bank window's names.
TEST_F(ApplicationTest, ThePhantomBanksOpenFromTheBankWindowsAndReachTheCategoryMenus) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    auto* banks = qobject_cast<BankWindow*>(windows.Get("BANKS_Prg"));
    ASSERT_NE(banks, nullptr);
    QAction* phantom = banks->Item("P&hantom Program Banks");
    ASSERT_NE(phantom, nullptr);
    // The items are enabled when the menu is about to show. The test never opens the menu on
    // screen, so it raises the signal itself before reading isEnabled.
    banks->FileMenu->aboutToShow();
    EXPECT_TRUE(phantom->isEnabled());

    // The current bank decides which window the item opens: with a PCM bank it is Phan_PRG, with
    // the MOSS bank Phan_MOSS. The bank is therefore set before each trigger.
    a.State.CurPrgBank = 0;
    phantom->trigger();
    auto* prg = qobject_cast<Phan_PRG*>(windows.Find("Phan_PRG")->widget.data());
    ASSERT_NE(prg, nullptr);
    EXPECT_TRUE(prg->isVisible());
    EXPECT_EQ(windows.Find("Phan_PRG")->windowId, 17);

    // Genetics' Top Offspring fill the selected bank from slot 0.
    a.Genetics.TopOffspring = {InitialPcmPrg()};
    // Whether Top Offspring can be taken over is decided while the File menu is prepared, so the
    // list has to be filled before this call.
    prg->PrepareFileMenu();
    ASSERT_TRUE(prg->mnuGTO->isEnabled());
    prg->SelectBank(4);
    prg->mnuGTO->trigger();
    EXPECT_EQ(prg->Banks().Slot(4, 0), InitialPcmPrg());
    // Back to bank 0, since the category choice below applies to the current slot of the selected
    // bank. The offspring stay in bank 4, which makes it the second changed bank at shutdown.
    prg->SelectBank(0);

    // A category chosen with the Tag "p" re-files the current slot.
    Bytes program = InitialPcmPrg();
    // 0x23 is category 3 with a 2 in the high half. After category 5 is chosen it must read 0x25,
    // the high half unchanged.
    program.set(PrgCategoryPos, 0x23);
    prg->Banks().StorePhantomSlot(0, 0, program);
    prg->SetCurrentSlot(0);
    ASSERT_TRUE(PopupCategoryMenu(windows, CategoryKind::Program, "p", QPoint(10, 10)));
    CategoryMenu* prgCat = FindCategoryMenu(windows, CategoryKind::Program);
    prgCat->Items[5]->trigger();
    prgCat->hide();
    EXPECT_EQ(prg->Banks().Slot(0, 0).at(PrgCategoryPos), 0x25);

    // Copy To Bank A rewrites the bank window's list of bank A.
    program.put(1, Bytes::fromText("Phantom copy    "));
    // Slot 1 of bank A is shown in row 1 of the bank window's first grid, with the name in column
    // 1. The copy has to refresh that grid, not just the stored bank.
    prg->Banks().StorePhantomSlot(0, 1, program);
    prg->CopyToBank(0);
    EXPECT_EQ(banks->PrGrid[0]->item(1, 1)->text(), "Phantom copy    ");

    // Bank F: the MOSS phantom banks instead.
    prg->hide();
    a.State.CurPrgBank = MossBankIndex;
    phantom->trigger();
    auto* moss = qobject_cast<Phan_PRG*>(windows.Find("Phan_MOSS")->widget.data());
    ASSERT_NE(moss, nullptr);
    EXPECT_TRUE(moss->isVisible());
    EXPECT_FALSE(prg->isVisible());
    EXPECT_EQ(moss->windowTitle(), "Program Phantom MOSS  Banks");

    // At shutdown each changed bank (0 and 4) asks whether to save it: Don't Save.
    std::vector<std::string> asked;
    // The question is answered here so that the shutdown does not stop for a person. The closure
    // refers to the local `asked`, so the shutdown has to run while this test body is still
    // active.
    prg->Links().AskSave = [&](const std::string& q) {
        asked.push_back(q);
        return SaveAnswer::Discard;
    };
    a.Shutdown();
    EXPECT_EQ(asked.size(), 2u);
}

// ---- what is still going out at shutdown ------------------------------------------------------

namespace {

// A clean system-exclusive message of `size` bytes.
Bytes LongSysex(std::size_t size) {
    // Data bytes inside a system-exclusive message must stay below 0x80, which the mask sees to:
    // position 20 gives 140 and 0x7F = 12. The values differ from byte to byte, so a lost byte
    // shifts what follows and shows in the comparison. The header and the closing F7 are put over
    // the pattern last.
    Bytes m(size);
    for (std::size_t i = 1; i <= size; ++i) m.set(i, static_cast<int>((i * 7) & 0x7F));
    m.put(1, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72});
    m.set(size, 0xF7);
    return m;
}

// Puts the first `count` pieces together again, or as many as there are, so a short list gives a
// short result and a failed comparison instead of a read past the end.
Bytes Joined(const std::vector<Bytes>& pieces, std::size_t count) {
    Bytes all;
    for (std::size_t i = 0; i < count && i < pieces.size(); ++i) all += pieces[i];
    return all;
}

}  // namespace

// A long message goes out on the window's timer, its progress on the main
// window's bar; closing the editor meanwhile waits until its last piece has left.
TEST_F(ApplicationTest, ALongMessageShowsItsProgressAndShutdownWaitsForIt) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // Without this the setup window would come up and send its inquiry, and the exact count of
    // messages at the end would be off by one.
    a.Window->SetupShown = 1;  // the MIDI setup (and its device inquiry) was offered before
    // Pieces of 256 bytes, fast enough for a short test but slow enough that the message is still
    // on its way when the window is closed.
    out->Outgoing().SetPace({256, 200000.0});  // about 0.6 s for this message
    const Bytes bank = LongSysex(PrgBankDumpSize);
    ASSERT_TRUE(a.Midi->Transmit.SendSysex(bank));
    EXPECT_EQ(out->Sent.size(), 1u) << "the first piece goes at once";
    ASSERT_TRUE(a.OutputTimer()->isActive());
    // The remaining pieces go out on a timer, which needs the event loop; qWaitFor runs it and
    // stops at the first progress, so the bar is caught part of the way.
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.Window->pbar->value() > 0; }, 2000));
    EXPECT_EQ(a.Window->pbar->maximum(), static_cast<int>(PrgBankDumpSize));
    EXPECT_LT(a.Window->pbar->value(), static_cast<int>(PrgBankDumpSize));

    a.Window->close();
    ASSERT_TRUE(a.Ended());
    // Divides and rounds up, because the last piece may be shorter: 10000 bytes, for example,
    // would take (10000 + 255) / 256 = 40 pieces.
    const std::size_t pieces = (bank.size() + 255) / 256;
    // Exactly the pieces and sixteen notes off: nothing may slip in between, since a message sent
    // inside a system-exclusive one would break it for the receiver.
    ASSERT_EQ(out->Sent.size(), pieces + 16);
    EXPECT_EQ(Joined(out->Sent, pieces), bank);
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(out->Sent[pieces + ch], (Bytes{static_cast<std::uint8_t>(0xB0 + ch), 123, 0}));
    EXPECT_EQ(a.Window->pbar->value(), 0) << "the bar is cleared when the message is out";
}

// Stopping the wait ends the message early: the receiver sees it closed, the
// notes still go off, and the status line names the transfer that did not complete.
TEST_F(ApplicationTest, StoppingTheWaitAtShutdownSaysWhichTransferDidNotComplete) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // MIDI carries 31250 bits a second at ten bits a byte, so about 3125 bytes a second. After the
    // 300 ms below, a little over 900 bytes have gone, a few pieces of 256 and far from the end.
    out->Outgoing().SetPace(OutPace::Wire());  // 10,000 bytes take three seconds
    const Bytes dump = LongSysex(10000);
    ASSERT_TRUE(a.Midi->Transmit.SendSysex(dump));
    bool pressed = false;
    // close does not return while it waits for the output, so the click has to be arranged
    // beforehand; the timer fires inside the wait's own event loop. A failed ASSERT leaves just
    // this lambda, which is why `pressed` is checked again after close.
    QTimer::singleShot(300, [&] {
        auto* wait = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->objectName(), "OutputWait");
        EXPECT_TRUE(wait->labelText().startsWith("Still sending to the instrument:\n"));
        auto* stop = wait->findChild<QPushButton*>();
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->text(), "Stop");
        pressed = true;
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    a.Window->close();
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(a.Ended());

    // Some pieces, the closing F7, then the sixteen notes off.
    ASSERT_GT(out->Sent.size(), 17u);
    // The 17 are the closing F7 and the sixteen notes off. With 21 messages in the list, for
    // example, 4 pieces and so 1024 bytes of the dump had gone.
    const std::size_t pieces = out->Sent.size() - 17;
    EXPECT_GE(pieces, 2u);
    EXPECT_LT(pieces * 256, dump.size());
    // What went out must be the unbroken beginning of the dump. mid counts from 1, so this is its
    // first pieces * 256 bytes.
    EXPECT_EQ(Joined(out->Sent, pieces), dump.mid(1, pieces * 256));
    // A system-exclusive message cut off without its F7 would leave the receiver waiting for more
    // data, so it is closed before the notes off are sent.
    EXPECT_EQ(out->Sent[pieces], Bytes{0xF7});
    EXPECT_EQ(out->Sent.back(), (Bytes{0xBF, 123, 0}));
    const std::string said = a.Window->StatA->text().toStdString();
    // The text names the whole message but counts just the bytes that left, without the F7 added
    // at the end.
    EXPECT_EQ(said, "Transfer not completed: " + SysexHexText(dump) + " (" + std::to_string(pieces * 256) +
                        " of 10000 bytes sent)");
}

// The toolbar's "Save" writes the current bank through the shared dialog, which
// starts in the folder of the last file chosen.
TEST_F(ApplicationTest, TheToolbarSavesTheCurrentBankThroughTheSharedDialog) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);

    // The mode chooses between program and combination bank, and CurPrgBank or CurCmbBank which
    // one is saved.
    a.State.CurrentMode = ModeProgram;
    a.State.CurPrgBank = 2;
    fileAnswer = QString::fromStdString((dir / "bank c.SYX").string());
    a.Window->ButtonClick("Save");
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].Title, "Save Program Bank [Karma]");
    EXPECT_FALSE(fileRequests[0].Open);
    // The extension decides the format: .SYX, here in capitals, gives a dump for the instrument,
    // while .kcb below gives the plain bank, hence the two different sizes.
    EXPECT_EQ(fs::file_size(dir / "bank c.SYX"), PrgBankDumpSize);
    EXPECT_EQ(a.LastFolder, dir);

    a.State.CurrentMode = ModeCombiEdit;
    a.State.CurCmbBank = 4;
    fileAnswer = QString::fromStdString((dir / "combis.kcb").string());
    a.Window->ButtonClick("Save");
    ASSERT_EQ(fileRequests.size(), 2u);
    // The first save set LastFolder, and the second request starts there although it is for
    // another kind of file.
    EXPECT_EQ(fileRequests[1].Folder.toStdString(), dir.string());
    EXPECT_EQ(fs::file_size(dir / "combis.kcb"), CmbBankSize);
    EXPECT_TRUE(messages.empty());
}

// The shared dialog pauses the instrument's input while it is up, and the input
// resumes after, whatever the answer.
TEST_F(ApplicationTest, TheSharedDialogPausesTheInstrumentsInput) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // Delivery is started explicitly, so that the check after the dialog shows it resumed and not
    // merely that it was never stopped.
    a.Midi->In().StartDelivery();
    for (bool choose : {true, false}) {
        // Starts as true, so the check below fails if the chooser is never called as well as when
        // the input keeps running.
        bool delivering = true;
        // The chooser is set anew for each turn because it refers to this turn's locals; it must
        // not be called once the turn is over.
        a.Dialog->Chooser = [&](const FileDialogRequest&) {
            delivering = a.Midi->In().Delivering();
            return choose ? std::optional<QString>(QString::fromStdString((dir / "x.k_p").string())) : std::nullopt;
        };
        std::string name;
        a.Dialog->ShowFileDialog(1, name, "open");
        EXPECT_FALSE(delivering) << choose;
        EXPECT_TRUE(a.Midi->In().Delivering()) << choose;
    }
}

// "&Save All Karma Data" writes the working set as one all-data file, proposing
// its file; Cancel writes nothing.
TEST_F(ApplicationTest, SaveAllKarmaDataWritesTheWorkingSet) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    ASSERT_TRUE(a.Window->SaveAllItem->isEnabled());
    // The name of the last all-data file is what the dialog proposes. The folder is the test's
    // own, so the check that Cancel wrote nothing looks at exactly this path.
    a.State.WorkingSet.AllDataFile = (dir / "before.kar").string();
    fileAnswer.reset();
    a.Window->SaveAllItem->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].Title, "Save All Data [Karma]");
    EXPECT_EQ(fileRequests[0].FileName.toStdString(), (dir / "before.kar").string());
    EXPECT_FALSE(fs::exists(dir / "before.kar"));

    fileAnswer = QString::fromStdString((dir / "all.kar").string());
    a.Window->SaveAllItem->trigger();
    ASSERT_TRUE(fs::exists(dir / "all.kar"));
    std::ifstream in(dir / "all.kar", std::ios::binary);
    const std::string file(std::istreambuf_iterator<char>(in), {});
    // The mark at the start and the one at the end frame the file; finding both shows that it was
    // written through to its end.
    EXPECT_EQ(file.substr(0, 12), "Zandolique ]");
    EXPECT_EQ(file.substr(file.size() - 8), "EndDataI");
    BankSet back;
    // Reading into an empty set checks the file by its meaning instead of byte for byte. The
    // presence flags are compared for the six banks, and one record of bank 5 because its size
    // differs from the others.
    ASSERT_TRUE(ReadDataFileIntoSet(back, Bytes::fromText(file), a.State.WorkingSet, nullptr));
    for (int b = 0; b < 6; ++b) EXPECT_EQ(back.PrgBankPresent[b], a.State.WorkingSet.PrgBankPresent[b]) << b;
    EXPECT_EQ(back.PrgData[5][0], a.State.WorkingSet.PrgData[5][0]);
    EXPECT_TRUE(messages.empty());
}

// The program bank window's "&Save All Karma Data" goes the same way.
TEST_F(ApplicationTest, TheProgramBankWindowSavesAllKarmaDataToo) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    auto* banks = qobject_cast<BankWindow*>(a.Window->Windows().Get("BANKS_Prg"));
    ASSERT_NE(banks, nullptr);
    // The item's enabled state is set when the menu is about to show, so the signal is raised
    // before the item is checked.
    emit banks->FileMenu->aboutToShow();
    QAction* saveAll = nullptr;
    for (QAction* item : banks->FileMenu->actions())
        if (item->text() == "&Save All Karma Data") saveAll = item;
    ASSERT_NE(saveAll, nullptr);
    ASSERT_TRUE(saveAll->isEnabled());
    a.State.WorkingSet.AllDataFile = (dir / "proposed.kar").string();
    fileAnswer.reset();
    saveAll->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].FileName.toStdString(), (dir / "proposed.kar").string());
    EXPECT_FALSE(fs::exists(dir / "proposed.kar"));
    fileAnswer = QString::fromStdString((dir / "from banks.kar").string());
    saveAll->trigger();
    EXPECT_TRUE(fs::exists(dir / "from banks.kar"));
}

// The property windows on a Bank Manager set: its file in the caption, owned by
// the Bank Manager window (modal for set 0), the category from the Bank
// Manager's list while it is shown, the combinations searched in that set, GM
// names from the editor's own set. The contents window lists the current set.
TEST_F(ApplicationTest, PropertiesAndContentsOfABankManagerSet) {
    // Sets up the same names differently in the Bank Manager's set and in the working set, so that
    // each text in the windows tells which of the two it was read from.
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    QWidget bankManager;  // stands for the Bank Manager window
    windows.Add("Zod_Load", &bankManager);

    // Pads or cuts to exactly sixteen characters: "Manager A005" has twelve and gets four blanks.
    // The record is taken by value, so the caller's original stays as it was.
    const auto named = [](Bytes record, const std::string& name) {
        record.put(1, Bytes::fromText((name + std::string(16, ' ')).substr(0, 16)));
        return record;
    };
    a.State.PrgCategoryNames[3] = "Editor Cat 3";
    a.State.CmbCategoryNames[4] = "Editor Combi 4";
    a.State.WorkingSet.PrgData[GMBankIndex][0] = named(InitialPcmPrg(), "Working GM Piano");
    BankSet& set = a.BankManager.Sets[1];
    set.AllDataFile = "/gig/set one.kar";
    Bytes program = named(InitialPcmPrg(), "Manager A005");
    // Byte 479 carries the category of a program, here 3. It shows as "Editor Cat 3" for set 1 and
    // through the Bank Manager's list for set 0.
    program.set(479, 3);
    set.PrgData[0][5] = program;
    set.PrgBankPresent[0] = true;
    Bytes combi = named(InitialCmb(), "Uses A005");
    // Each timbre takes 28 bytes, with the program number at 801 and its bank at 802. For t = 2
    // that is 801 + 56 = 857 and 858.
    for (int t : {0, 2}) {  // timbres 1 and 3 on A005
        combi.set(801 + 28 * t, 5);
        combi.set(802 + 28 * t, 0);
    }
    combi.set(801 + 28 * 1, 0);  // timbre 2 on GM program 0
    combi.set(802 + 28 * 1, GMBankIndex);
    combi.set(789, 4);
    // The other timbres are moved to another bank so that none of them can refer to A005 by chance
    // and add to the hits.
    for (int t = 3; t < 8; ++t) combi.set(802 + 28 * t, 1);  // the rest on bank B
    set.CmbData[2][7] = combi;
    set.CmbBankPresent[2] = true;
    a.BankManager.BankMgrSet = 1;

    // Set 1: modeless over the Bank Manager; its list hidden, the editor's names.
    ASSERT_TRUE(a.ShowProgramProperty(set, 0, 5, 1));
    auto* prop = qobject_cast<PROP_PRG*>(windows.Find("PROP_PRG")->widget.data());
    ASSERT_NE(prop, nullptr);
    // The caption is the sixteen-character name, three blanks and the file, which gives seven
    // blanks after the twelve characters of "Manager A005".
    EXPECT_EQ(prop->windowTitle(), "Manager A005       /gig/set one.kar");
    EXPECT_EQ(prop->parentWidget(), &bankManager);
    EXPECT_EQ(prop->windowModality(), Qt::NonModal);
    EXPECT_EQ(prop->Cat->text(), "Editor Cat 3");
    EXPECT_EQ(prop->ProP_TYPE, 1);

    // "Used in Combinations:" searches the Bank Manager's set, not the working set.
    a.State.WorkingSet.CmbData[0][0] = combi;
    QTest::mouseClick(prop->SSComb, Qt::LeftButton);
    ASSERT_EQ(prop->List1->count(), 1);
    // Bank index 2 is written as C and the slot as three digits counted from 0, so CmbData[2][7]
    // appears as C007.
    EXPECT_EQ(prop->List1->item(0)->text(), "C007 Uses A005        Chn . 1 . 3");
    EXPECT_EQ(prop->InCmb->text(), "1");

    // Set 0: modal; with the Bank Manager's category list shown, its cell.
    a.BankManager.Sets[0] = set;
    a.BankManager.BankMgrSet = 0;
    std::vector<int> rows;
    // Records the rows asked for. Category 3 of the program asks for row 4 and category 4 of the
    // combination for row 23, so programs and combinations have separate stretches in the one
    // list.
    a.BankManager.CategoryList = [&rows](int row) {
        rows.push_back(row);
        return std::optional<std::string>("Set Row " + std::to_string(row));
    };
    ASSERT_TRUE(a.ShowProgramProperty(a.BankManager.Sets[0], 0, 5, 1));
    EXPECT_EQ(prop->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(prop->Cat->text(), "Set Row 4");

    ASSERT_TRUE(a.ShowCombiProperty(a.BankManager.Sets[0], 2, 7, 1));
    auto* cmb = qobject_cast<PROP_CMB*>(windows.Find("PROP_CMB")->widget.data());
    ASSERT_NE(cmb, nullptr);
    EXPECT_EQ(cmb->windowTitle(), "Uses A005          /gig/set one.kar");
    // Bank A counts its programs from 0, so program 5 is 005, while GM counts from 1 and program 0
    // is 001. The first name comes from the Bank Manager's set, the second from the editor's own.
    EXPECT_EQ(cmb->CMBLab[0]->text(), "A:005 Manager A005    ");
    EXPECT_EQ(cmb->CMBLab[1]->text(), "GM:001 Working GM Piano");
    EXPECT_EQ(cmb->Cat->text(), "Set Row 23");
    EXPECT_EQ(cmb->parentWidget(), &bankManager);
    EXPECT_EQ(cmb->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(rows, (std::vector<int>{4, 23}));

    // The working set's properties go back to the main window, modeless, and
    // never ask the Bank Manager's list.
    a.BankManager.CategoryList = {};
    a.State.WorkingSet.CmbData[0][0].set(789, 4);
    ASSERT_TRUE(a.ShowCombiProperty(a.State.WorkingSet, 0, 0, 0));
    // The same window is used again with another owner, so both the parent and the modality have
    // to be set on each call; a modality left over from set 0 would block the main window.
    EXPECT_EQ(cmb->parentWidget(), a.Window.get());
    EXPECT_EQ(cmb->windowModality(), Qt::NonModal);
    EXPECT_EQ(cmb->Cat->text(), "Editor Combi 4");
    EXPECT_EQ(cmb->windowTitle().left(16), "Uses A005       ");

    // The contents window, as the Bank Manager opens it from its menu.
    auto* contents = qobject_cast<ZOD_Prop*>(windows.Get("ZOD_Prop"));
    ASSERT_NE(contents, nullptr);
    // The current set is 0, a copy of set 1, so the labels show its single program bank and
    // combination bank and the copied file name.
    contents->ShowContents(&bankManager, false);
    EXPECT_EQ(contents->windowTitle(), "Karma Bank Manager Contents");
    EXPECT_EQ(contents->Label1->text(), "Program Bank INT-A\n\n");
    EXPECT_EQ(contents->Label2->text(), "Combi Bank INT-C\n");
    EXPECT_EQ(contents->Label3->text(), "/gig/set one.kar");

    // Pictures for a person to look at (VELMORAY_SCREENSHOTS names a folder).
    if (const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS"); !folder.isEmpty()) {
        a.State.PrgCategoryNames[3] = "Editor Cat 3";
        ASSERT_TRUE(a.ShowProgramProperty(a.BankManager.Sets[0], 0, 5, 1));
        QTest::mouseClick(prop->SSComb, Qt::LeftButton);
        BankSet& full = a.BankManager.Sets[0];  // the tallest contents: every part
        for (int b = 0; b < 6; ++b) full.PrgBankPresent[b] = full.CmbBankPresent[b] = true;
        full.KitsPresent = full.GlobalPresent = true;
        contents->ShowContents(&bankManager, false);
        for (QWidget* w : {static_cast<QWidget*>(prop), static_cast<QWidget*>(contents)}) {
            w->adjustSize();
            QApplication::processEvents();
            w->grab().save(folder + "/" + w->objectName() + ".png");
        }
    }
    // The registered widget is a local of this test, so its entry is taken out before the widget
    // goes.
    windows.Remove("Zod_Load");
}

// The toolbar's "Open" loads a bank file into the current bank of the working set
// (a MOSS bank while bank F is current); a refused file says nothing was loaded.
// The drum sample picker's "&Load Drum Kit Bank" fills the user kits.
TEST_F(ApplicationTest, TheToolbarOpensBankFilesIntoTheWorkingSet) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // The stream is a temporary that is closed at the end of its statement, so the file is
    // complete on disk before its path is returned and used.
    const auto put = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString((dir / name).string());
    };
    a.State.CurrentMode = ModeProgram;
    a.State.CurPrgBank = 1;
    fileAnswer = put("b.kpb", Bytes(PrgBankSize, 0x21));
    a.Window->ButtonClick("Open");
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].Title, "Load Program Bank [Karma]");
    EXPECT_TRUE(fileRequests[0].Open);
    // The last slot is checked, since a bank read with a wrong record size or cut short would go
    // wrong there first.
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][127], Bytes(PcmProgramSize, 0x21));
    EXPECT_EQ(a.State.WorkingSet.PrgBankFile, (dir / "b.kpb").string());

    a.State.CurPrgBank = MossBankIndex;
    fileAnswer = put("f.kmb", Bytes(MossBankSize, 0x22));
    a.Window->ButtonClick("Open");
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].Title, "Load Moss Program Bank [Karma]");
    EXPECT_EQ(fileRequests[1].FileName.toStdString(), (dir / "b.kpb").string()) << "the last bank file is proposed";
    EXPECT_EQ(a.State.WorkingSet.PrgData[5][0], Bytes(MossProgramSize, 0x22));
    EXPECT_TRUE(messages.empty());

    a.State.CurrentMode = ModeCombi;
    a.State.CurCmbBank = 2;
    const Bytes before = a.State.WorkingSet.CmbData[2][0];
    // Far too short for a combination bank. The refusal must come before anything is stored, so
    // slot 0 still holds what it held, and the user gets one message.
    fileAnswer = put("short.kcb", Bytes(1000, 0x23));
    a.Window->ButtonClick("Open");
    EXPECT_EQ(messages, std::vector<std::string>{"Error: Nothing Loaded!"});
    EXPECT_EQ(a.State.WorkingSet.CmbData[2][0], before);
    fileAnswer.reset();
    a.Window->ButtonClick("Open");
    EXPECT_EQ(messages.size(), 1u) << "Cancel says nothing";

    // The file holds two kits, and two are enough: kits from the start of the list are replaced as
    // far as the file goes, so kit 1 is new and kit 2 is still the initial one.
    fileAnswer = put("kits.dkb", Bytes(DrumKitSize * 2, 0x24));
    EXPECT_TRUE(a.LoadDrumKitBank());
    EXPECT_EQ(fileRequests.back().Title, "Load Drum Kit Bank [Karma]");
    EXPECT_EQ(a.State.WorkingSet.DrumKits[1], Bytes(DrumKitSize, 0x24));
    EXPECT_EQ(a.State.WorkingSet.DrumKits[2], InitialDrumKit());
    // A flag left on after a load would keep later edits from being treated as the user's own, so
    // loading has to switch it off again.
    EXPECT_FALSE(a.State.IsUpdating);
}

// Copying the current program of bank F asks the instrument for it.
TEST_F(ApplicationTest, TheClipboardsReachTheInstrument) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.State.CurPrgBank = MossBankIndex;
    const std::size_t before = out->Sent.size();
    // No data is handed in, so the copy cannot be completed here: a request goes out, and
    // PendingAction notes that the program in the reply belongs on the clipboard.
    CopyProgram(a.State, Bytes{}, 0);
    ASSERT_EQ(out->Sent.size(), before + 1);
    EXPECT_EQ(out->Sent.back(), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7}));
    EXPECT_EQ(a.Midi->Rx.PendingAction, PendingMossClipboard);
}

TEST_F(ApplicationTest, TheDrumMapEditorReadsTheCurrentKitAndSavesThroughTheShortcutDispatcher) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.State.CurDrumKit = 2;
    a.State.WorkingSet.DrumKits[2].put(1, Bytes::fromText("Jazz Brushes    "));
    a.ShowDrumMapEditor();
    auto* map = qobject_cast<CubDrmMap*>(a.Window->Windows().Get("CubDrmMap"));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(a.Window->Windows().Find("CubDrmMap")->windowId, 10);
    map->mnuCM[2]->trigger();
    EXPECT_EQ(map->Grid->rowCount(), 128);

    const fs::path file = dir / "jazz.drm";
    dialogAnswer = QString::fromStdString(file.string());
    QTest::keyClick(map->Grid, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.size(), 1u);
    // The number of the kit in three digits and its name without the blanks that fill it up to
    // sixteen characters.
    EXPECT_EQ(dialogs[0].proposed, "002 Jazz Brushes");
    EXPECT_EQ(fs::file_size(file), 3230u);
}

TEST_F(ApplicationTest, TheOverviewPanelReachesTheProgramWindowsAndTheKitRequest) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    for (const char* name : {"Prg_Common", "Prg_PitchEG", "Prg_Out"}) EXPECT_TRUE(windows.Find(name)) << name;
    a.State.CurrentMode = ModeProgramEdit;
    QWidget bankWindow;
    TritonLE_Prg* panel = a.MakeProgramOverview(nullptr, &bankWindow);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(a.Program.Overview, panel);

    // The fourth button of the row opens the Pitch EG window. It belongs to the main window and
    // not to the local bank window, so it can be put away when the mode changes.
    QTest::mouseClick(panel->GrpBM[3], Qt::LeftButton);
    EXPECT_TRUE(windows.IsOpen("Prg_PitchEG"));
    EXPECT_EQ(windows.Get("Prg_PitchEG")->parentWidget(), a.Window.get());
    a.Window->Modes().ChangeMode(ModeCombi);  // leaving Program Edit puts it away
    EXPECT_FALSE(windows.IsOpen("Prg_PitchEG"));
    a.State.CurrentMode = ModeProgramEdit;

    // The drum kit editor of a user kit asks the instrument for it through the
    // one-kit popup.
    QWidget drums;
    (new QWidget(&drums))->setObjectName("Karma_Drm");
    // A plain widget registered under the Drum Kits window's name is enough here, as the test is
    // about the request; it has the child named Karma_Drm made above.
    windows.Add("BANKS_Drm", &drums);
    panel->PROGRAMMODE(2);
    // Kit 3 is chosen after the mode has been set to 2, and its number appears as the seventh byte
    // of the request.
    panel->oVoiceH(0, 3);
    const Bytes request{0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 3, 0x00, 0xF7};
    const auto requested = [&] { return std::count(out->Sent.begin(), out->Sent.end(), request); };
    QTest::mouseClick(panel->SSEdit, Qt::LeftButton);
    EXPECT_TRUE(windows.IsOpen("RPQ"));
    // The popup sends its request a little later, so the test waits for the first one; the count
    // after it makes sure that it was not sent twice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return requested() > 0; }, 2000));
    EXPECT_EQ(requested(), 1);
    windows.Remove("BANKS_Drm");
}

TEST_F(ApplicationTest, ProgramEditShowsTheOverviewAboveTheOscillatorPanelInTheProgramWindow) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // The window is made large enough for the list, the overview and the panel below it; the
    // checks on the positions depend on there being room.
    a.Window->resize(1400, 1000);
    a.Window->Modes().ChangeMode(ModeProgram);
    auto* banks = qobject_cast<BankWindow*>(a.Window->Windows().Get("BANKS_Prg"));
    ASSERT_NE(banks, nullptr);
    EXPECT_EQ(banks->windowTitle(), "Program");
    banks->showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(banks->PrGrid[0]->isVisible());

    banks->PlaceBanks(ModeProgramEdit);
    QApplication::processEvents();
    EXPECT_EQ(a.State.CurrentMode, ModeProgramEdit);
    auto* overview = dynamic_cast<TritonLE_Prg*>(a.Program.Overview);
    auto* detail = dynamic_cast<X_ProgEdit*>(a.Program.Detail);
    ASSERT_NE(overview, nullptr);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(banks->PrGrid[1]->isVisible());
    EXPECT_TRUE(banks->VScroll1->isVisible());
    // Side by side with the bank list, the detail panel under the overview, none over another.
    const QRect list = banks->PrGrid[0]->geometry();
    EXPECT_GE(overview->x(), list.right());
    EXPECT_GE(detail->y(), overview->geometry().bottom());
    const int top = detail->y();
    // Ten steps of the scroll bar move the panel up by 20, two pixels for each step.
    banks->VScroll1->setValue(banks->VScroll1->value() + 10);
    EXPECT_EQ(detail->y(), top - 20);
    if (const char* folder = std::getenv("VELMORAY_SCREENSHOTS"))
        a.Window->grab().save(QString(folder) + "/program_edit.png");

    // Bank F is the MOSS bank: the overview hides the PCM panel there.
    banks->OpenBankChooser();
    // The entries count from 0 in the order of the banks, so 5 is bank F. Choosing it switches
    // three things together: the current bank, IsMossProgram and the panel shown under the
    // overview.
    banks->ChooseBankEntry(5);
    EXPECT_EQ(a.State.CurPrgBank, 5);
    EXPECT_TRUE(a.State.IsMossProgram);
    EXPECT_FALSE(detail->isVisible());
    ASSERT_NE(banks->Moss(), nullptr);
    EXPECT_TRUE(banks->Moss()->isVisible());
    EXPECT_GE(banks->Moss()->y(), overview->geometry().bottom());
    banks->OpenBankChooser();
    banks->ChooseBankEntry(0);
    EXPECT_FALSE(a.State.IsMossProgram);
    EXPECT_TRUE(detail->isVisible());

    // The category panel shows the overview's category.
    Bytes program = InitialPcmPrg();
    a.Midi->Receive.ReceiveSysex(BuildProgramDump(a.State.SysExHeader(), program));
    EXPECT_FALSE(banks->Cat->text().isEmpty());
}

TEST_F(ApplicationTest, TheProgramWindowsAnswerTheKeysTheHooksAndTheSharedDialog) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.State.CurrentMode = ModeProgramEdit;
    a.Midi->Receive.LoadCurrentProgram(InitialPcmPrg());
    // 118 and 119 are the key codes of F7 and F8. F7 pressed twice keeps two snapshots although
    // the program did not change between them; F8 shows them.
    a.Window->Piano().FunctionKey(118);  // F7
    a.Window->Piano().FunctionKey(118);
    EXPECT_EQ(a.Program.Snapshots.Count(), 2);
    a.Window->Piano().FunctionKey(119);  // F8
    auto* snap = qobject_cast<SNAP*>(a.Window->Windows().Find("SNAP")->widget.data());
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->isVisible());
    EXPECT_EQ(snap->SnGrid->rowCount(), 2);
    snap->SnGrid->selectRow(0);
    QTest::keyClick(snap->SnGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(a.State.Clips.PrgClipboard.HoldsData);

    // The properties window follows every received current program while it is open.
    ASSERT_TRUE(a.ShowProgramProperty(a.State.WorkingSet, -1, 0, 0));
    auto* prop = qobject_cast<PROP_PRG*>(a.Window->Windows().Find("PROP_PRG")->widget.data());
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->ParV[10]->text(), "SINGLE");
    Bytes doubleMode = InitialPcmPrg();
    // Byte 477 switches the program to two oscillators. The window is not touched in between, so
    // the new text can only come from the load.
    doubleMode.set(477, 1);
    a.Midi->Receive.LoadCurrentProgram(doubleMode);
    EXPECT_EQ(prop->ParV[10]->text(), "DOUBLE");

    // The chooser's " File" goes through the shared dialog into the data folder.
    const fs::path list = dir / "import.txt";
    { std::ofstream(list, std::ios::binary) << "First\r\n"; }
    fileAnswer = QString::fromStdString(list.string());
    auto* chooser = qobject_cast<A_Snd_Voice*>(a.Window->Windows().Get("A_Snd_Voice"));
    ASSERT_NE(chooser, nullptr);
    chooser->SSRec_Click(SampleChooser::File);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].Title, "Load Text File");
    // The imported name takes the first entry of the column that held bare numbers at the start,
    // with the number still in front.
    EXPECT_EQ(a.Samples.MultisampleNames.name(0, 1), "000 First");
    // The list is copied into the data folder in the background, so the test waits for the file
    // instead of expecting it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(dir / "mltsampl.txt"); }, 5000));

    // The overview panel's multisample labels aim the chooser, and a click on
    // the Pitch EG window's background opens its block edit menu on block 489.
    QWidget bankWindow;
    TritonLE_Prg* panel = a.MakeProgramOverview(nullptr, &bankWindow);
    ASSERT_NE(panel, nullptr);
    panel->PROGRAMMODE(1);
    // Index 1 is the second oscillator, and the label decides which part of it the chooser edits;
    // the chooser's title shows both.
    QTest::mouseClick(panel->VoiceL[1], Qt::LeftButton);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->windowTitle(), "Oscillator 2 Multisound [LOW]");
    chooser->hide();
    QTest::mouseClick(panel->GrpBM[3], Qt::LeftButton);
    QWidget* pitchEG = a.Window->Windows().Get("Prg_PitchEG");
    ASSERT_NE(pitchEG, nullptr);
    // The children must be laid out before childAt can tell where they are.
    QApplication::processEvents();
    QPoint background;
    // Steps over the window in a grid of 3 pixels until a point has no child on it. Starting at 1
    // matters: QPoint(0, 0) counts as null, which is the sign for "not found yet" in both loop
    // conditions.
    for (int y = 1; y < pitchEG->height() && background.isNull(); y += 3)
        for (int x = 1; x < pitchEG->width() && background.isNull(); x += 3)
            if (!pitchEG->childAt(x, y)) background = QPoint(x, y);
    ASSERT_FALSE(background.isNull());
    QTest::mouseClick(pitchEG, Qt::LeftButton, {}, background);
    EXPECT_EQ(a.Program.CurBlockStart, 489);
    EXPECT_TRUE(chooser->mnuEdit->isVisible());
    chooser->mnuEdit->hide();

    // Shutdown closes the chooser for good, though a close only hides it.
    chooser->ShowFor(2, 1);
    QPointer<A_Snd_Voice> alive = chooser;
    a.Window->close();
    // While the editor runs, closing the chooser just hides it for the next use; after the
    // shutdown it must be deleted or at least no longer on screen.
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_F(ApplicationTest, TheMossPanelStandsOnTheProgramBankWindowAndTheValueMenuReachesIt) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.State.CurrentMode = ModeProgramEdit;
    QWidget bankWindow;  // where the Program bank window puts it
    MossCnt* panel = a.PlaceMossPanel(&bankWindow);
    ASSERT_NE(panel, nullptr);
    // A second call returns the existing panel, so the menus and the MOSS state never have two
    // panels to choose from.
    EXPECT_EQ(a.PlaceMossPanel(&bankWindow), panel);
    EXPECT_EQ(panel->geometry(), QRect(162, 276, 828, 533));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(a.Window->Menus().Links.Moss, panel);
    EXPECT_EQ(a.Moss.Panel, panel);

    // The oscillator button of OSC 2 shows its model; a value chosen from a
    // menu there goes out for OSC 2.
    a.ShowMossOscPage(1);
    // isHidden is asked instead of isVisible because the bank window around it is never shown:
    // isVisible would be false however the panel itself is set.
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(a.Moss.MossPageShown, 100);
    const std::size_t before = out->Sent.size();
    panel->ShowPopUp(412);  // the Standard model's "AMS"
    a.Window->Menus().MossMenu->hide();
    a.Window->Menus().MossMenu_Click(3);
    ASSERT_GT(out->Sent.size(), before);
    // The fourth entry of the menu, index 3, goes out as the value 3. Just the first new message
    // is compared, since more may follow it.
    EXPECT_EQ(out->Sent[before], BuildParChange(a.State.SysExHeader(), ModeProgramEdit, 62, 31, 3));

    // The overview's buttons reach the panel through the composition root.
    TritonLE_Prg* overview = a.MakeProgramOverview(nullptr, &bankWindow);
    ASSERT_NE(overview, nullptr);
    overview->ShowMossPage(7);
    EXPECT_EQ(a.Moss.MossPageShown, 7);
    EXPECT_FALSE(panel->EGEV[0]->isHidden());
    const std::size_t sentBefore = out->Sent.size();
    // Showing a page while a program loads must leave the flag as it was found. If the page
    // switched it off, the rest of the load would look like edits and go out to the instrument.
    a.State.IsUpdating = true;  // a MOSS program load showing its page
    overview->ShowMossPage(101);
    EXPECT_TRUE(a.State.IsUpdating);
    a.State.IsUpdating = false;
    EXPECT_EQ(a.Moss.MossPageShown, 101);
    EXPECT_EQ(out->Sent.size(), sentBefore);
    delete overview;

    // Other parts hold plain pointers to the panel, so its destruction has to clear them;
    // otherwise the next menu choice would use a deleted object.
    delete panel;
    EXPECT_EQ(a.Window->Menus().Links.Moss, nullptr);
    EXPECT_EQ(a.Moss.Panel, nullptr);
}

TEST_F(ApplicationTest, CombinationEditShowsTheEditorPageBesideOneBank) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.Window->resize(1400, 1000);
    a.Window->Modes().ChangeMode(ModeCombi);
    auto* banks = qobject_cast<BankWindow*>(a.Window->Windows().Get("BANKS_Cmb"));
    ASSERT_NE(banks, nullptr);
    EXPECT_EQ(banks->windowTitle(), "Combi Banks");
    banks->showMaximized();
    banks->PlaceBanks(ModeCombiEdit);
    QApplication::processEvents();
    // The page is made on the way into Combination Edit and kept afterwards: leaving the mode
    // hides it, and the pointer is used once more for that check.
    QWidget* page = banks->Overview();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_GE(page->x(), banks->PrGrid[0]->geometry().right());
    if (const char* folder = std::getenv("VELMORAY_SCREENSHOTS"))
        a.Window->grab().save(QString(folder) + "/combi_edit.png");
    banks->PlaceBanks(ModeCombi);
    EXPECT_FALSE(page->isVisible());
}

TEST_F(ApplicationTest, TheDrumKitEditButtonOpensTheDrumWindowsInTheWorkArea) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    a.State.CurrentMode = ModeProgramEdit;
    QWidget bankWindow;
    TritonLE_Prg* panel = a.MakeProgramOverview(nullptr, &bankWindow);
    ASSERT_NE(panel, nullptr);
    panel->PROGRAMMODE(2);
    panel->oVoiceH(0, 5);
    ASSERT_EQ(a.State.CurDrumKit, 5);
    QTest::mouseClick(panel->SSEdit, Qt::LeftButton);
    auto* kits = qobject_cast<BANKS_Drm*>(windows.Get("BANKS_Drm"));
    ASSERT_NE(kits, nullptr);
    EXPECT_TRUE(kits->isVisible());
    // The window is a child of the work area's viewport, so its position (0, 0) is the upper left
    // corner of the area and not of the screen.
    EXPECT_EQ(kits->parentWidget(), a.Window->MDIArea->viewport());
    EXPECT_EQ(kits->pos(), QPoint(0, 0));
    const QRect editor = kits->Karma_Drm->geometry();
    // The size follows from the editor's far edges. x + width is used because QRect::right() is
    // one pixel less.
    EXPECT_EQ(kits->size(), QSize(editor.x() + editor.width(), editor.y() + editor.height()));
    EXPECT_TRUE(kits->Karma_Drm->isEnabled());
    EXPECT_TRUE(windows.IsOpen("RPQ"));
    const Bytes request{0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 5, 0x00, 0xF7};
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::count(out->Sent.begin(), out->Sent.end(), request) > 0; }, 2000));

    // The library opens from the tool bar, owned by the main window; Ctrl+Delete
    // reaches it as window 19.
    QTest::mouseClick(kits->mnpFile[1], Qt::LeftButton);
    auto* library = qobject_cast<PhanDrm*>(windows.Get("PhanDrm"));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->parentWidget(), a.Window.get());
    // The entry is put straight into the data, so the grid has to be filled again before a row can
    // be selected. Its first entry stands in row 1.
    a.DrumSounds.Items.push_back(Bytes(112, ' '));
    library->FillDrumLibGrid();
    library->GridX->setCurrentCell(1, 1);
    // 46 is the code of the Delete key. The call must return true, which tells the dispatcher that
    // the window took the shortcut.
    EXPECT_TRUE(windows.MenuShort(19, 46));
    EXPECT_TRUE(a.DrumSounds.Items.empty());

    // Leaving Program Edit hides the Drum Kits window.
    a.Window->Modes().ChangeMode(ModeCombi);
    EXPECT_FALSE(kits->isVisible());
}

TEST_F(ApplicationTest, GeneticsOpensFromTheProgramBankWindowAndHandsKidsToTheLibrary) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    a.Window->Modes().ChangeMode(ModeProgram);
    auto* banks = qobject_cast<BankWindow*>(a.Window->Windows().Get("BANKS_Prg"));
    ASSERT_NE(banks, nullptr);
    QAction* item = nullptr;
    for (QAction* action : banks->OptionsMenu->actions())
        if (action->text().startsWith("&PROGRAM GENETICS")) item = action;
    ASSERT_NE(item, nullptr);
    emit banks->OptionsMenu->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    auto* gene = qobject_cast<GENE*>(a.Window->Windows().Find("GENE")->widget.data());
    ASSERT_NE(gene, nullptr);
    EXPECT_TRUE(gene->isVisible());
    EXPECT_EQ(a.Window->Windows().Find("GENE")->windowId, 11);

    // Ctrl+T through the shortcut dispatcher: the selected kid goes to the
    // program library, which is loaded for it without being shown.
    QTest::mouseClick(gene->GenR[0], Qt::LeftButton);
    gene->Kids->setCurrentRow(3);
    QTest::keyClick(gene->Kids, Qt::Key_T, Qt::ControlModifier);
    auto* lib = qobject_cast<Lib_PRG*>(a.Window->Windows().Find("Lib_PRG")->widget.data());
    ASSERT_NE(lib, nullptr);
    EXPECT_FALSE(lib->isVisible());
    // The library files programs by category, so the kid is looked for in the list of its own
    // category. The library window stays hidden because it was made just to take it.
    const auto& filed = lib->Library().List(PrgCategory(a.Genetics.KidsList[3]));
    EXPECT_NE(std::find(filed.begin(), filed.end(), a.Genetics.KidsList[3]), filed.end());

    // Leaving Program mode hides the window; the kept kids outlive it.
    gene->Kids->setCurrentRow(5);
    // Keeps the selected kid in the Top Offspring. They live in a.Genetics and not in the window,
    // so they are still there after the window has been deleted.
    gene->SSPanel3->click();
    a.Window->Modes().ChangeMode(ModeCombi);
    EXPECT_FALSE(gene->isVisible());
    // The mode change only hid the window; it is shown again so that Esc can reach it, and Esc
    // deletes it for good.
    a.Window->Windows().ShowRestored("GENE");
    QPointer<GENE> alive(gene);
    QTest::keyClick(gene->Kids, Qt::Key_Escape);
    // Esc schedules the deletion; sending the deferred delete events carries it out, so that the
    // QPointer can show it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "Esc unloads the window";
    ASSERT_EQ(a.Genetics.TopOffspring.size(), 1u);
    a.Window->Windows().ShowRestored("GENE");
    auto* again = qobject_cast<GENE*>(a.Window->Windows().Find("GENE")->widget.data());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TopList->count(), 1);
}

TEST_F(ApplicationTest, TheEffectLibraryAppliesItsEntriesToTheEditedSoundAndAnswersItsKeys) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    WindowRegistry& windows = a.Window->Windows();
    ASSERT_TRUE(windows.Find("PhanFX"));
    EXPECT_EQ(windows.Find("PhanFX")->windowId, 20);
    ASSERT_TRUE(windows.ShowRestored("PhanFX"));
    auto* fx = qobject_cast<PhanFX*>(windows.Get("PhanFX"));
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parentWidget(), a.Window.get());

    // One entry whose three blocks are effects 16, 80 and 52.
    Bytes source = a.State.WorkingSet.CmbData[0][0];
    source.put(17, MFXDefaultBlock(16));
    source.put(41, MFXDefaultBlock(80));
    source.put(65, MFXDefaultBlock(52));
    const Bytes entry = EffectEntryOf(source, true, 0);
    const Bytes part = entry.mid(81, EffectPartSize);
    fx->Library().AddToLib(entry, 0);
    // The added entry marked the library as changed. The mark is cleared here so that the check
    // after the loop can show that applying an entry does not count as a change.
    fx->Library().SetFXLibChanged(0);
    fx->ShowLibrary();
    auto clickSend = [&] {
        // The click goes to the viewport, which is the widget that receives mouse events inside a
        // table, and the cell's place is asked for each time because filling the grid may move it.
        const QRect cell = fx->GridX->visualRect(fx->GridX->model()->index(1, 2));
        QTest::mouseClick(fx->GridX->viewport(), Qt::LeftButton, {}, cell.center());
    };

    // `source` is the block inside the entry, `slot` the place in the edited sound, and `from`
    // where that block begins in the effect part: 1 + 24 * source, so 1, 25 or 49.
    struct Case {
        int mode, source, slot;
        std::size_t from;
        std::uint8_t dump;  // 0: nothing is sent
    };
    const Case cases[] = {{ModeProgramEdit, 0, 0, 1, 0x40},
                          {ModeCombiEdit, 0, 0, 1, 0x49},
                          {ModeProgramEdit, 2, 2, 49, 0x40},
                          {ModeCombiEdit, 1, 2, 25, 0x49},
                          {ModeGlobal, 0, 0, 1, 0}};
    // Both the program and the combination are loaded anew in each turn, so that a block applied
    // in an earlier case cannot make a later one pass.
    for (const Case& c : cases) {
        a.State.CurrentMode = c.mode;
        a.Midi->Receive.LoadCurrentProgram(a.State.WorkingSet.PrgData[0][1]);
        a.Midi->Receive.LoadCurrentCombi(a.State.WorkingSet.CmbData[1][1]);
        const Bytes prgBefore = a.Program.PrgRec.FX[static_cast<std::size_t>(c.slot)];
        const Bytes cmbBefore = a.Combi.CmbRec.MFX[static_cast<std::size_t>(c.slot)];
        fx->ChooseDest(c.source, c.slot);
        const std::size_t sent = out->Sent.size();
        clickSend();
        const bool program = c.mode == ModeProgramEdit;
        const Bytes& after = program ? a.Program.PrgRec.FX[static_cast<std::size_t>(c.slot)]
                                     : a.Combi.CmbRec.MFX[static_cast<std::size_t>(c.slot)];
        const Bytes& before = program ? prgBefore : cmbBefore;
        if (c.dump == 0) {
            EXPECT_EQ(out->Sent.size(), sent);
            EXPECT_EQ(a.Program.PrgRec.FX[0], prgBefore);
            EXPECT_EQ(a.Combi.CmbRec.MFX[0], cmbBefore);
            continue;
        }
        ASSERT_EQ(out->Sent.size(), sent + 1) << c.mode << c.source << c.slot;
        // at counts from 1, so position 5 is the first byte after the four-byte header. It tells a
        // program dump (0x40) from a combination dump (0x49).
        EXPECT_EQ(out->Sent.back().at(5), c.dump);
        // Of the 24 bytes of a block just the first 20, the effect itself, are replaced. The last
        // four hold the routing and belong to the sound, so they keep their old values.
        EXPECT_EQ(after.mid(1, 20), part.mid(c.from, 20));
        EXPECT_EQ(after.from(21), before.from(21));  // the routing bytes stay
        // The instrument takes the dump: the next one goes at once.
        QTest::qWait(20);
        // This reply from the instrument confirms the dump. Without it the next case's dump would
        // be held back and its count of sent messages would not match. The waits around it let the
        // queued events run.
        in->Inject(Bytes::fromHex("F0 42 30 5D 23 F7"));
        QTest::qWait(20);
    }
    EXPECT_EQ(fx->Library().FXLibChanged(), 0);

    // Ctrl+Delete deletes through the shortcut dispatcher; Ctrl+N does nothing.
    fx->Library().AddToLib(entry, 1);
    fx->ShowLibrary();
    fx->GridX->setCurrentCell(1, 1);
    QTest::keyClick(fx->GridX, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(fx->Library().Count(), 2u);
    QTest::keyClick(fx->GridX, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(fx->Library().Count(), 1u);
    // Without "Play Computer Keyboard " the shortcuts and Esc stop for this window.
    fx->Check4->setChecked(false);
    fx->GridX->setCurrentCell(1, 1);
    QTest::keyClick(fx->GridX, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(fx->Library().Count(), 1u);
    QTest::keyClick(fx->GridX, Qt::Key_Escape);
    EXPECT_TRUE(fx->isVisible());
    fx->Check4->setChecked(true);
    QTest::keyClick(fx->GridX, Qt::Key_Escape);
    EXPECT_FALSE(fx->isVisible());

    // Leaving Program mode hides it when it was shown.
    windows.ShowRestored("PhanFX");
    fx->PhanFXVisible = true;
    // The mode is set by hand so that the change below counts as leaving Program mode; before this
    // it was still the global mode of the last case.
    a.State.CurrentMode = ModeProgram;
    a.Window->Modes().ChangeMode(ModeCombi);
    EXPECT_FALSE(fx->isVisible());
}

TEST_F(ApplicationTest, TheEffectLibraryWritesItsIndexFileAtShutdown) {
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    // Get makes the window and so loads the library, which is what puts it into the shutdown. The
    // library is empty, so the file is created with 0 bytes.
    ASSERT_NE(a.Window->Windows().Get("PhanFX"), nullptr);
    EXPECT_FALSE(fs::exists(dir / "fx_lib.ini"));
    a.Shutdown();
    EXPECT_TRUE(fs::exists(dir / "fx_lib.ini"));
    EXPECT_EQ(fs::file_size(dir / "fx_lib.ini"), 0u);
}

// The Bank Manager opens from the main window's items and from a data file dropped
// on the main window; shutdown lets it close for good.
TEST_F(ApplicationTest, TheBankManagerOpensFromTheMainWindowAndFromADroppedDataFile) {
    // Opens the same window in two ways: by the menu it is modeless on set 1, by a dropped file
    // modal on set 0.
    Application& a = Make();
    a.Main(false);
    RunStages(a);
    ASSERT_TRUE(a.Window->links().Actions.BankManager);
    ASSERT_TRUE(a.Window->links().Actions.LoadAllData);
    a.Window->links().Actions.BankManager();
    auto* w = qobject_cast<Zod_Load*>(a.BankManagerWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(a.BankManager.BankMgrSet, 1);

    BankSet source;
    // The file is built with a single combination bank at index 2, so the flag checked after the
    // drop can only come from that file.
    ASSERT_TRUE(StoreSetCombiBank(source, 2, Bytes(CmbBankSize, 0x41)).stored);
    const fs::path kar = dir / "dropped.kar";
    {
        const Bytes bytes = BuildAllDataFile(source, AllDataStamp{});
        std::ofstream out(kar, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Forgets the earlier writes, so a files.log found at the end was written because of the drop.
    writes.clear();
    // The contents window comes first (modal); the user closes it.
    int contentsShown = 0;
    // FilesDropped does not return while the contents window is up, so something has to close that
    // window from inside its event loop. The timer looks every 10 ms; the count of 1 shows that
    // the window came up a single time, with the Bank Manager still hidden behind it.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        const RegisteredWindow* entry = a.Window->Windows().Find("ZOD_Prop");
        QWidget* contents = entry ? entry->widget.data() : nullptr;
        if (contents && contents->isVisible()) {
            ++contentsShown;
            EXPECT_FALSE(w->isVisible());
            contents->close();
        }
    });
    closer.start();
    EXPECT_TRUE(a.Window->FilesDropped({QUrl::fromLocalFile(QString::fromStdString(kar.string()))}));
    closer.stop();
    EXPECT_EQ(contentsShown, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isModal());
    EXPECT_EQ(a.BankManager.BankMgrSet, 0);
    EXPECT_TRUE(a.BankManager.Sets[0].CmbBankPresent[2]);
    EXPECT_TRUE(w->BnCom[0]->isChecked());
    ASSERT_FALSE(a.RecentFiles.empty());
    EXPECT_EQ(a.RecentFiles.front(), kar.string());
    EXPECT_TRUE(std::any_of(writes.begin(), writes.end(), [](const Write& x) { return x.file == "files.log"; }));
    w->close();
    EXPECT_FALSE(w->isVisible());
    // An ordinary close hides the window and keeps what it has loaded; only the shutdown may
    // unload it. The QPointer allows for the window being deleted on the way.
    EXPECT_TRUE(w->BankMgrLoaded());
    QPointer<Zod_Load> guard(w);
    a.Shutdown();
    EXPECT_TRUE(!guard || !guard->BankMgrLoaded());
}
