/*
 * Drives the drum kit window and its sample picker by clicks, keys and menu actions, with a fake
 * instrument at the other end. The fixture ties both windows to one DrumKitModel, one AppState and
 * one DrumState. What they send is recorded in rig.karma.Heard; what the instrument sends goes to
 * the model, which updates the kits window. rig.Pump lets incoming messages through, so a test
 * that depends on them calls it before checking. Sent empties the record, and tests call it after
 * opening a kit to drop the opening traffic. File choices and questions are answered from fixture
 * fields.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/clipboards.h"
#include "core/records.h"
#include "core/working_store.h"
#include "global/drum_bindings.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "global/drum_sample_naming.h"
#include "global/ui/drum_kits_window.h"
#include "global/ui/drum_sample_picker.h"
#include "midi/fake_instrument.h"
#include "shell/file_commands.h"
#include "widgets/file_dialog.h"
#include "widgets/window_registry.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

Bytes Msg(std::initializer_list<int> bytes) {
    Bytes b;
    for (int v : bytes) b.append(static_cast<std::uint8_t>(v));
    return b;
}

// A kit's display name: its number and its 16 name bytes.
std::string KitName(int kit, const std::string& name) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d ", kit);
    return number + name + std::string(16 - name.size(), ' ');
}

// The drum windows on the fake instrument, as the composition root binds them.
class DrumWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder this test's own, so runs side by side cannot
        // clear each other's files.
        dir = fs::temp_directory_path() /
              ("velmoray-drm-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        rig.app.DataDir = dir;
        rig.app.CurrentMode = ModeProgramEdit;
        for (int k = 0; k <= rig.app.WorkingSet.LastKit; ++k) kit(k) = InitialDrumKit();
        MarkWorkingSetPresent(rig.app.WorkingSet);
        for (int k = 64; k <= 72; ++k) {
            kit(k) = FakeRecord(DrumKitSize, "ROM " + std::to_string(k), 200 + k);
        }
        BuildSampleNames(samples, dir);
        BuildEXBSampleNames(samples);
        // The receiving side hands kits and changes from the instrument to the model through this
        // link; without it nothing that comes back would be stored or shown.
        rig.receive.Links.Drums = &model;
        model.Links().store = &store;

        // Answers the dialog with the next queued path and treats an empty queue as a cancelled
        // dialog. A path serves once, so a test queues one for each file command.
        dialog.Chooser = [this](const FileDialogRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            if (paths.empty()) return std::nullopt;
            const std::string p = paths.front();
            paths.pop_front();
            return QString::fromStdString(p);
        };
        files.Drums = &model;
        files.ShowMessage = [this](const std::string& text) { messages.push_back(text); };

        DrumKitsLinks links;
        links.Model = &model;
        links.Sender = &sender;
        links.Transmit = &rig.tx;
        links.Naming = &naming;
        links.Samples = &samples;
        links.Windows = &windows;
        links.Files = &files;
        links.Write = [this](const fs::path& path, const Bytes& bytes) {
            if (failWrite) return WriteResult{false, path.filename().string() + " could not be written"};
            return WriteWholeFile(path, bytes);
        };
        links.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        // The question is kept before the answer is given, so a test can check its wording whether
        // the answer is yes or no.
        links.Confirm = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        links.SendDatas = [this](const std::string& mode) { SendDrumKitDatas(rig.app, rig.tx, mode); };
        links.TransmitJob = [this](int job) { transmitJobs.push_back(job); };
        links.LoadDrumKitBank = [this] { return loadBank(); };

        picker = std::make_unique<A_Drm_Voice>(rig.app, drums, links);
        kits = std::make_unique<BANKS_Drm>(rig.app, drums, links);
        // The model is a member and exists before the window does, so its view can be set only
        // here.
        model.Links().view = kits.get();
        windows.Add("A_Drm_Voice", picker.get());
        windows.Add("BANKS_Drm", kits.get());
        programWindow.setObjectName("BANKS_Prg");
        RegisteredWindow& prg = windows.Add("BANKS_Prg", &programWindow);
        prg.showForMode = [this](int) { programWindow.show(); };
        programWindow.show();
    }
    void TearDown() override {
        // The windows go before the folder and before the members they were given pointers to.
        kits.reset();
        picker.reset();
        fs::remove_all(dir);
    }

    Bytes& kit(int k) { return rig.app.WorkingSet.DrumKits[static_cast<std::size_t>(k)]; }
    // Returns what was heard since the last call and clears it. HeardShort reads the same record,
    // so a call here also drops earlier notes from it.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> s = rig.karma.Heard;
        rig.karma.Heard.clear();
        return s;
    }
    // The drum parameter changes heard, as (parameter, value).
    std::vector<std::pair<int, int>> DrumChanges(const std::vector<Bytes>& heard) {
        std::vector<std::pair<int, int>> out;
        // A change is 12 bytes long with 0x53 in fifth place; the parameter is byte 9 and the
        // value is byte 10 * 128 + byte 11. The value stays unsigned, so -12 appears as 16372.
        for (const Bytes& m : heard)
            if (m.size() == 12 && m.at(5) == 0x53) out.push_back({m.at(9), m.at(10) * 128 + m.at(11)});
        return out;
    }
    // The kit number must be set before opening, which works on the current kit; Pump then lets
    // the instrument's answer arrive.
    void OpenWithKit(int k) {
        rig.app.CurDrumKit = k;
        kits->OpenFromProgram();
        rig.Pump();
    }
    // Asks for a path but does not read it: kits 0 to 63 are filled with records named BANK 0 to
    // BANK 63, so the chosen file need not exist. A cancelled dialog leaves the kits alone.
    bool loadBank() {
        std::string name;
        if (!files.Dialog().ShowFileDialog(27, name, "open")) return false;
        for (int k = 0; k <= 63; ++k) kit(k) = FakeRecord(DrumKitSize, "BANK " + std::to_string(k), k);
        return true;
    }

    fs::path dir;
    InstrumentRig rig;
    DrumState drums;
    SampleNames samples;
    SampleTableNaming naming{samples};
    TransmitDrumSender sender{rig.tx};
    WorkingDrumKitStore store{rig.app};
    // Members are built in the order they are declared, so the sender and the naming must come
    // before the model that takes their addresses. SetUp adds the store and the view, which are
    // null at first.
    DrumKitModel model{rig.app, drums, DrumLinks{&sender, nullptr, &naming, nullptr, nullptr, nullptr}};
    fs::path lastFolder;
    FileDialog dialog{lastFolder};
    FileCommands files{rig.app, dialog};
    WindowRegistry windows;
    QWidget programWindow;
    std::unique_ptr<A_Drm_Voice> picker;
    std::unique_ptr<BANKS_Drm> kits;
    std::deque<std::string> paths;
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<int> transmitJobs;
    bool answer = true;
    bool failWrite = false;
};

}  // namespace

// --- opening, kits and the bank lists ------------------------------------------------

TEST_F(DrumWindowsTest, OpeningWithAUserKitFetchesStoresAndShowsIt) {
    OpenWithKit(5);
    const std::vector<Bytes> heard = Sent();
    ASSERT_FALSE(heard.empty());
    // The first message asks the instrument for a kit; byte 7 is the kit number, 5.
    EXPECT_EQ(heard.front(), Msg({0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 0x05, 0x00, 0xF7}));
    EXPECT_EQ(kit(5), rig.karma.Kits[5]);
    EXPECT_EQ(fs::file_size(DrumKitStorePath(rig.app)), DrumKitBankSize);
    EXPECT_EQ(kits->Desc->text().toStdString(), KitName(5, "KIT 5"));
    EXPECT_TRUE(kits->Karma_Drm->Enabled());
    EXPECT_FALSE(programWindow.isVisible());
    EXPECT_EQ(kits->pos(), QPoint(0, 0));
    const QRect editor = kits->Karma_Drm->geometry();
    EXPECT_EQ(kits->width(), editor.x() + editor.width());
    EXPECT_EQ(kits->height(), editor.y() + editor.height());
    EXPECT_TRUE(messages.empty());

    // Each activation puts the instrument in Global mode; the editor's mode stays.
    kits->Activated();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Msg({0xF0, 0x42, 0x30, 0x5D, 0x4E, 0x07, 0xF7})});
    EXPECT_EQ(rig.app.CurrentMode, ModeProgramEdit);
    EXPECT_EQ(kits->BanksDrmVisible, -1);
}

TEST_F(DrumWindowsTest, OpeningWithAGMKitAsksNothingAndLocksTheEditor) {
    // Kit 67 is one of the GM kits 64 to 72, so nothing is fetched and the user gets a message and
    // a locked editor.
    OpenWithKit(67);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Current Drum Kit is ROM Drumkit!\r\nSelect User Drum Kit to edit.");
    EXPECT_FALSE(kits->Karma_Drm->isEnabled());
}

TEST_F(DrumWindowsTest, BankButtonsToggleTheirListAndKitsAreChosenFromIt) {
    OpenWithKit(5);
    Sent();
    // The same button shows and hides its list. The other button, pressed while the list is open,
    // keeps it open and refills it with the nine GM kits.
    QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
    EXPECT_TRUE(kits->BNList->isVisible());
    EXPECT_EQ(kits->BNList->count(), 64);
    QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
    EXPECT_FALSE(kits->BNList->isVisible());
    QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
    QTest::mouseClick(kits->PBnCom[1], Qt::LeftButton);
    EXPECT_TRUE(kits->BNList->isVisible());
    ASSERT_EQ(kits->BNList->count(), 9);
    EXPECT_EQ(kits->BNList->item(0)->text().toStdString(), "64 (GM) STANDARD");

    // Row 3 of the GM list is kit 64 + 3 = 67, sent as 0x43. There is one message only: the kit is
    // selected but not fetched.
    kits->ChooseKit(3);
    rig.Pump();
    EXPECT_EQ(rig.app.CurDrumKit, 67);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Msg({0xF0, 0x42, 0x30, 0x5D, 0x41, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x43, 0xF7})});
    EXPECT_FALSE(kits->Karma_Drm->isEnabled());
    EXPECT_FALSE(kits->BNList->isVisible());

    QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
    // A user kit is selected first and then fetched, so two messages are heard. No Pump is needed,
    // since the checks do not depend on the answer.
    kits->ChooseKit(0);
    const std::vector<Bytes> heard = Sent();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], Msg({0xF0, 0x42, 0x30, 0x5D, 0x41, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(heard[1], Msg({0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 0x00, 0x00, 0xF7}));
    EXPECT_TRUE(kits->Karma_Drm->isEnabled());
    EXPECT_FALSE(rig.app.IsUpdating);
}

TEST_F(DrumWindowsTest, ClicksWaitWhileDataIsBeingShown) {
    OpenWithKit(5);
    Sent();
    QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
    drums.AuditionOctave = 0;
    {
        // While this scope keeps the updating flag up, a kit choice and a grid click must have no
        // effect: kit, key and message record stay as they were.
        UpdatingScope updating(rig.app);
        kits->ChooseKit(2);
        const QRect cell = kits->RKGrid->visualItemRect(kits->RKGrid->item(3, 2));
        QTest::mouseClick(kits->RKGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    EXPECT_EQ(rig.app.CurDrumKit, 5);
    EXPECT_EQ(drums.CurDrumKey, 0);
    EXPECT_TRUE(Sent().empty());
}

// --- the key grid ----------------------------------------------------------------------

TEST_F(DrumWindowsTest, AuditionCellPlaysWhileHeldAndLeavesTheKey) {
    OpenWithKit(5);
    Sent();
    rig.app.PlayChannel = 9;
    rig.app.PlayVelocity = 100;
    drums.AuditionOctave = 1;
    kits->Select_Drum(40);
    // The row must be scrolled into view, or the centre of the cell could lie outside the viewport
    // and the click would miss it.
    kits->RKGrid->scrollToItem(kits->RKGrid->item(36, 4));
    const QPoint at = kits->RKGrid->visualItemRect(kits->RKGrid->item(36, 4)).center();
    QTest::mousePress(kits->RKGrid->viewport(), Qt::LeftButton, {}, at);
    // Row 36 one octave up is 36 + 12 = 48. 0x99 is note on for channel 9 counted from 0, and
    // letting go sends the matching note off, 0x89.
    EXPECT_EQ(rig.karma.HeardShort(), std::vector<Bytes>{Msg({0x99, 48, 100})});
    QTest::mouseRelease(kits->RKGrid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(rig.karma.HeardShort(), (std::vector<Bytes>{Msg({0x99, 48, 100}), Msg({0x89, 48, 0})}));
    EXPECT_EQ(drums.CurDrumKey, 40);

    rig.karma.Heard.clear();
    // Two octaves down, rows 0 and 23 give -24 and -1, which are not MIDI notes, so nothing is
    // played.
    drums.AuditionOctave = -2;
    for (int row : {0, 23}) {
        kits->RKGrid->scrollToItem(kits->RKGrid->item(row, 4));
        const QPoint p = kits->RKGrid->visualItemRect(kits->RKGrid->item(row, 4)).center();
        QTest::mouseClick(kits->RKGrid->viewport(), Qt::LeftButton, {}, p);
    }
    EXPECT_TRUE(rig.karma.HeardShort().empty());
}

TEST_F(DrumWindowsTest, ChoosingARowMakesItsKeyCurrentWithoutSending) {
    OpenWithKit(5);
    Sent();
    kits->RKGrid->scrollToItem(kits->RKGrid->item(0, 2));
    QTest::mouseClick(kits->RKGrid->viewport(), Qt::LeftButton, {},
                      kits->RKGrid->visualItemRect(kits->RKGrid->item(0, 2)).center());
    kits->RKGrid->scrollToItem(kits->RKGrid->item(38, 2));
    QTest::mouseClick(kits->RKGrid->viewport(), Qt::LeftButton, {},
                      kits->RKGrid->visualItemRect(kits->RKGrid->item(38, 2)).center());
    EXPECT_EQ(drums.CurDrumKey, 38);
    EXPECT_EQ(kits->Karma_Drm->KeyL->text(), "D2");
    EXPECT_EQ(kits->Karma_Drm->HighlightedKey(), 38);
    EXPECT_EQ(kits->RKGrid->item(38, 2)->background().color(), QColor(128, 64, 0));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(rig.app.IsUpdating);
}

TEST_F(DrumWindowsTest, RenamingStoresSixteenLatin1BytesInMemoryOnly) {
    OpenWithKit(5);
    Sent();
    QTest::mouseClick(kits->Desc, Qt::LeftButton);
    ASSERT_TRUE(kits->ReText->isVisible());
    EXPECT_EQ(kits->ReText->text().toStdString(), KitName(5, "KIT 5").substr(4));
    kits->ReText->setText("Kick");
    QTest::keyClick(kits->ReText, Qt::Key_Return);
    // The four letters are padded with blanks to the full 16 bytes, and Return stores them without
    // a message to the instrument.
    EXPECT_EQ(kit(5).text(1, 16), "Kick            ");
    EXPECT_EQ(kits->Desc->text().toStdString(), KitName(5, "Kick"));
    EXPECT_FALSE(kits->ReText->isVisible());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DrumWindowsTest, EscHidesAndGivesTheInstrumentItsModeBack) {
    OpenWithKit(5);
    Sent();
    kits->Select_Drum(36);
    QTest::keyClick(kits.get(), Qt::Key_Escape);
    EXPECT_FALSE(kits->isVisible());
    // Mode byte 0x03 goes out because CurrentMode stayed at ModeProgramEdit while the window was
    // open; activating the window had sent 0x07.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Msg({0xF0, 0x42, 0x30, 0x5D, 0x4E, 0x03, 0xF7})});

    // The opener shows it again as it was.
    kits->OpenFromProgram();
    EXPECT_TRUE(kits->isVisible());
    EXPECT_EQ(drums.CurDrumKey, 36);
    EXPECT_EQ(rig.app.CurDrumKit, 5);

    // A mode change hides it without a word to the instrument.
    rig.Pump();
    // Reopening caused traffic of its own; it is dropped so that the last check sees only what
    // hiding sends.
    Sent();
    picker->show();
    for (const char* name : {"A_Drm_Voice", "BANKS_Drm"}) windows.HideIfOpen(name);
    EXPECT_FALSE(kits->isVisible());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DrumWindowsTest, InTheWorkAreaTheWindowOpensJustHoldingTheKeyEditor) {
    // A child of the main window's work area, as the editor makes it.
    QWidget area;
    area.resize(1350, 620);
    area.show();
    kits->setParent(&area);
    OpenWithKit(5);
    const QRect editor = kits->Karma_Drm->geometry();
    EXPECT_EQ(kits->pos(), QPoint(0, 0));
    // QRect's right and bottom are the last pixels inside the rectangle, so 1 is added to get the
    // size measured from the origin.
    EXPECT_EQ(kits->size(), QSize(editor.right() + 1, editor.bottom() + 1));
    EXPECT_GE(kits->width(), kits->minimumSizeHint().width());
    EXPECT_GE(kits->height(), kits->minimumSizeHint().height());
    // A parent widget deletes its children, and area goes at the end of this test while the
    // unique_ptr still owns the window; detaching it here prevents a double delete.
    kits->setParent(nullptr);
}

TEST_F(DrumWindowsTest, EscAndExitShowTheProgramWindowAgain) {
    // The work area is never left empty when the kits go.
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "Exit Drum Edit Mode");
        OpenWithKit(5);
        // Hidden here so that finding it visible afterwards proves that leaving the kits showed
        // it.
        programWindow.hide();
        Sent();
        if (esc) QTest::keyClick(kits.get(), Qt::Key_Escape);
        else QTest::mouseClick(kits->WinM, Qt::LeftButton);
        EXPECT_FALSE(kits->isVisible());
        EXPECT_TRUE(programWindow.isVisible());
        EXPECT_EQ(Sent(), std::vector<Bytes>{Msg({0xF0, 0x42, 0x30, 0x5D, 0x4E, 0x03, 0xF7})});
    }
}

// --- the key editor ------------------------------------------------------------------

TEST_F(DrumWindowsTest, ShowDrumSendsTheShownSwitchesOnlyWithTheFlagDown) {
    OpenWithKit(5);
    Sent();
    TritonLE_Drm* editor = kits->Karma_Drm;
    Bytes block(DrumSoundBlockSize);
    block.set(2, 0x02);   // high Reverse
    block.set(14, 0x01);  // low Start Offset
    block.set(30, 0x05);  // Voice Assign, Receive Note ON
    block.set(5, 200);    // level -56
    {
        // With the flag up the block is shown but nothing is sent. Level 200 reads as 200 - 256 =
        // -56, and bit 1 of byte 2 turns on switch 3.
        UpdatingScope updating(rig.app);
        editor->Show_Drum(block);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(editor->DrmP[4]->text(), "-56");
    EXPECT_EQ(editor->DrmS[3]->Shown(), 1);

    Bytes other = block;
    other.set(5, 10);
    editor->Show_Drum(other);
    // Changes of other parameters are filtered out. A switch value is 0 or 1, so p * 10 + v packs
    // both into one number: 31 is parameter 3 on, 140 is parameter 14 off.
    std::vector<int> switches;
    for (auto [p, v] : DrumChanges(Sent()))
        if (p == 2 || p == 3 || p == 13 || p == 14 || (p >= 27 && p <= 30)) switches.push_back(p * 10 + v);
    EXPECT_EQ(switches, (std::vector<int>{20, 31, 131, 140, 271, 280, 291, 300}));
}

TEST_F(DrumWindowsTest, UpdateShowsAppliedChangesAndSelectsTheirKey) {
    OpenWithKit(5);
    Sent();
    TritonLE_Drm* editor = kits->Karma_Drm;
    kits->Select_Drum(36);
    {
        UpdatingScope updating(rig.app);
        // 0x7F and 0x7F are 14 one bits, which is -1 in two's complement; the text and the value
        // of DrmV must both show it.
        editor->Update_Drm(5, 36, 4, 0x7F, 0x7F);
    }
    EXPECT_EQ(editor->DrmP[4]->text(), "-1");
    EXPECT_EQ(editor->DrmV[4]->value(), -1);
    editor->Update_Drm(5, 36, 4, 0, 63);
    EXPECT_EQ(editor->DrmP[4]->text(), "63");

    // This change comes from the instrument, so Pump has to run before it is applied. It names key
    // 40 while key 36 is current, and the windows follow it. The value 64 is shown as CNT and
    // lands in byte 25 of the key's block.
    rig.karma.InjectDrumParChange(5, 40, 22, 64);
    rig.Pump();
    EXPECT_EQ(drums.CurDrumKey, 40);
    EXPECT_EQ(editor->DrmP[22]->text(), "CNT");
    EXPECT_EQ(kit(5).at(DrumSoundPos(40) + 24), 64);

    const int before = editor->KeyP->value();
    editor->Up_KeyP(10);
    EXPECT_EQ(editor->KeyP->value(), before);
    EXPECT_EQ(editor->HighlightedKey(), 40);
}

TEST_F(DrumWindowsTest, SwitchClicksSendTheOtherValueAndTheChangeComesBack) {
    OpenWithKit(5);
    kits->Select_Drum(36);
    Sent();
    TritonLE_Drm* editor = kits->Karma_Drm;
    // No Pump is run: by the time the click returns, the change has been sent and the switch
    // already shows it. The second click therefore sends 0.
    QTest::mouseClick(editor->DrmS[14], Qt::LeftButton);
    EXPECT_EQ(DrumChanges(Sent()), (std::vector<std::pair<int, int>>{{14, 1}}));
    EXPECT_EQ(editor->DrmS[14]->Shown(), 1);
    QTest::mouseClick(editor->DrmS[14], Qt::LeftButton);
    EXPECT_EQ(DrumChanges(Sent()), (std::vector<std::pair<int, int>>{{14, 0}}));
    EXPECT_EQ(editor->DrmS[14]->Shown(), 0);
}

TEST_F(DrumWindowsTest, SlidersPianoAndAuditionOfTheKeyEditor) {
    OpenWithKit(5);
    kits->Select_Drum(36);
    Sent();
    TritonLE_Drm* editor = kits->Karma_Drm;
    editor->DrmH[5]->setValue(-12);
    // -12 travels as 16384 - 12 = 16372, the bytes 0x7F and 0x74, and is read back from the kit as
    // -12.
    EXPECT_EQ(DrumChanges(Sent()), (std::vector<std::pair<int, int>>{{5, 16384 - 12}}));
    EXPECT_EQ(editor->DrmP[5]->text(), "-12");
    EXPECT_EQ(DrumParValue(DrumSoundBlockOf(kit(5), 36), 5), -12);

    QTest::mousePress(editor->PianoG[48], Qt::LeftButton);
    EXPECT_EQ(drums.CurDrumKey, 48);
    EXPECT_EQ(editor->HighlightedKey(), 48);
    EXPECT_EQ(kits->RKGrid->currentColumn(), 2);
    // The right button over a key sends nothing.
    QTest::mouseClick(editor->PianoG[50], Qt::RightButton);
    EXPECT_TRUE(Sent().empty());

    rig.app.PlayChannel = 9;
    // One octave down from the current key 48 is 36, so that is the note expected from BeatMe.
    editor->HSlider1->setValue(-1);
    EXPECT_EQ(drums.AuditionOctave, -1);
    QTest::mousePress(editor->BeatMe, Qt::LeftButton);
    QTest::mouseRelease(editor->BeatMe, Qt::LeftButton);
    EXPECT_EQ(rig.karma.HeardShort(), (std::vector<Bytes>{Msg({0x99, 36, rig.app.PlayVelocity}), Msg({0x89, 36, 0})}));
}

// --- the sample picker ---------------------------------------------------------------

TEST_F(DrumWindowsTest, PickerSetsTheBankThenTheSampleOfTheTaggedLayer) {
    OpenWithKit(5);
    kits->Select_Drum(36);
    Sent();
    // Parameter 12 is the low layer's sample number, so the picker opens for LOW, and key 36 is
    // C2. The 413 lines are ROM samples 0 to 412.
    QTest::mouseClick(kits->Karma_Drm->DrmP[12], Qt::LeftButton);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), "Drum Voice C2 [LOW]");
    ASSERT_EQ(picker->oscList->count(), 413);
    picker->PickLine(412);
    const std::vector<Bytes> heard = Sent();
    ASSERT_EQ(heard.size(), 2u);
    // Both changes are for key 0x24, which is 36: parameter 11 sets bank 0, then parameter 12 sets
    // sample 412, split into 3 and 28 because 3 * 128 + 28 = 412.
    EXPECT_EQ(heard[0], Msg({0xF0, 0x42, 0x30, 0x5D, 0x53, 0x05, 0x24, 0x00, 0x0B, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(heard[1], Msg({0xF0, 0x42, 0x30, 0x5D, 0x53, 0x05, 0x24, 0x00, 0x0C, 0x03, 0x1C, 0xF7}));
    EXPECT_EQ(kits->RKGrid->item(36, 3)->text().toStdString(), " ROM:" + samples.DrumSampleNames.name(412, 0));
    EXPECT_EQ(kits->Karma_Drm->DrmP[12]->text(), kits->RKGrid->item(36, 3)->text());

    // This column lists the samples alphabetically with the number in brackets, so a line's row is
    // not its sample number; picking this line must still send sample 0.
    picker->ListColumn(1);
    const auto found = picker->oscList->findItems("BD-Dry 1 [000 ]", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    picker->PickLine(picker->oscList->row(found[0]));
    EXPECT_EQ(DrumChanges(Sent()), (std::vector<std::pair<int, int>>{{11, 0}, {12, 0}}));
}

TEST_F(DrumWindowsTest, BoardsAndCategoriesOfThePicker) {
    OpenWithKit(5);
    kits->Select_Drum(36);
    // Opened for parameter 1, the high layer's sample number, so the pick below sends parameters 0
    // and 1 and not 11 and 12.
    kits->OpenSamplePicker(1);
    Sent();
    QTest::mouseClick(picker->SSRec[5], Qt::LeftButton);
    EXPECT_TRUE(picker->EXBList->isVisible());
    EXPECT_FALSE(picker->SSRec[4]->isEnabled());
    picker->PickBoard(3);  // Piano
    EXPECT_EQ(picker->Column(), 9);
    ASSERT_EQ(picker->oscList->count(), 4);
    picker->PickLine(2);
    EXPECT_EQ(DrumChanges(Sent()), (std::vector<std::pair<int, int>>{{0, 9}, {1, 2}}));
    picker->PickBoard(1);  // Orchestral S
    EXPECT_EQ(picker->oscList->count(), 0);
    picker->ClickSSRec(3);  // the file dialog, cancelled
    EXPECT_FALSE(picker->SSRec[4]->isEnabled());
    QTest::mouseClick(picker->SSRec[0], Qt::LeftButton);
    EXPECT_TRUE(picker->SSRec[4]->isEnabled());
    EXPECT_EQ(picker->oscList->count(), 413);

    picker->ListColumn(1);
    // The category item leaves the alphabetical order for the numbered one, whose first line
    // begins with 000.
    picker->mnuINS[1]->trigger();  // Snare
    EXPECT_FALSE(picker->Alphabetical());
    EXPECT_EQ(picker->oscList->item(0)->text().left(3), "000");
}

TEST_F(DrumWindowsTest, SampleNameFileReplacesTheUserListOnlyWhenWritten) {
    OpenWithKit(5);
    const fs::path source = dir / "names.txt";
    std::ofstream(source, std::ios::binary) << "Kick A\r\nSnare B\r\n";
    failWrite = true;
    paths = {source.string()};
    picker->ClickSSRec(3);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("samples.txt could not be written"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "samples.txt"));

    failWrite = false;
    // Queued again, because the failed try used the path up.
    paths = {source.string()};
    picker->ClickSSRec(3);
    EXPECT_TRUE(fs::exists(dir / "samples.txt"));
    EXPECT_NE(samples.DrumSampleNames.name(0, 1).find("Kick A"), std::string::npos);
    EXPECT_EQ(picker->oscList->count(), 413);

    // A file that cannot be read leaves the names loaded before it in place.
    paths = {(dir / "missing.txt").string()};
    picker->ClickSSRec(3);
    EXPECT_NE(samples.DrumSampleNames.name(0, 1).find("Kick A"), std::string::npos);
}

// --- the kit menus ------------------------------------------------------------------

TEST_F(DrumWindowsTest, EditMenuOfAGMKitOnlyCopiesTheSound) {
    OpenWithKit(70);
    // Called directly in place of opening the menu; it sets the text and the enabled state of the
    // items for the current kit.
    picker->PrepareEditMenu();
    EXPECT_TRUE(picker->mnuCopy->isEnabled());
    EXPECT_TRUE(picker->mnuCopy->text().startsWith("Copy <"));
    for (QAction* a : {picker->mnuPaste, picker->mnuCopyDK, picker->mnuPasteDK, picker->mnuCopyR})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    picker->PrepareMidiMenu();
    EXPECT_FALSE(picker->mnuRecSng->isEnabled());
    EXPECT_FALSE(picker->mnuTrnSng->isEnabled());
    // Invoked anyway, the kit-changing items change nothing.
    const Bytes gm = kit(70);
    picker->mnuROM[0]->trigger();
    picker->mnuPasteDK->trigger();
    EXPECT_EQ(kit(70), gm);
    picker->mnuCopy->trigger();
    EXPECT_TRUE(rig.app.Clips.DrumSoundClipFilled);
}

TEST_F(DrumWindowsTest, RomKitCopyAsksBeforeItIsSent) {
    OpenWithKit(5);
    Sent();
    answer = false;
    picker->mnuROM[0]->trigger();
    // The copy into the kit happens whatever the answer is; the question decides only whether the
    // kit is sent.
    EXPECT_EQ(kit(5), kit(64));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Send Drum Kit " + KitName(5, "ROM 64") + " to Karma?");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(kits->Desc->text().toStdString(), KitName(5, "ROM 64"));

    answer = true;
    picker->mnuROM[1]->trigger();
    rig.Pump();
    const std::vector<Bytes> heard = Sent();
    ASSERT_EQ(heard.size(), 1u);
    // A kit of 4112 bytes packed seven to eight takes 587 * 8 + 4 = 4700 bytes, and nine more
    // frame the message.
    EXPECT_EQ(heard[0].size(), 4709u);
    EXPECT_EQ(rig.karma.Kits[5], kit(65));
    Bytes file;
    ASSERT_TRUE(ReadSizedFile(DrumKitStorePath(rig.app), file, DrumKitBankSize));
    // Kits lie back to back in the file, so kit 5 starts at 1 + 5 * 4112 = 20561, counted from 1.
    EXPECT_EQ(file.mid(1 + 5 * DrumKitSize, DrumKitSize), kit(65));
}

TEST_F(DrumWindowsTest, SoundAndKitClipboardsOfTheEditMenu) {
    OpenWithKit(5);
    // Keys 36 and 37 hold sounds the editor can show (the fake's kit is noise).
    for (int key : {36, 37}) kit(5).put(DrumSoundPos(key), DrumSoundBlockOf(InitialDrumKit(), key));
    // DrumSoundPos gives the first byte of the block, so + 4 is byte 5 and + 3 is byte 4. The two
    // edits make key 36 differ from key 37, or the paste would prove nothing.
    kit(5).set(DrumSoundPos(36) + 4, 50);  // the level of key 36
    kit(5).set(DrumSoundPos(36) + 3, 100);  // its high sample
    kits->Select_Drum(36);
    picker->mnuCopy->trigger();
    kits->Select_Drum(37);
    Sent();
    picker->PrepareEditMenu();
    ASSERT_TRUE(picker->mnuPaste->isEnabled());
    picker->mnuPaste->trigger();
    const auto changes = DrumChanges(Sent());
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].first, 0);
    // Plain number order would make the fourth change parameter 3; here it is 12, the low layer's
    // sample number, ahead of the remaining settings.
    EXPECT_EQ(changes[3].first, 12);
    EXPECT_EQ(DrumSoundBlockOf(kit(5), 37), DrumSoundBlockOf(kit(5), 36));
    EXPECT_EQ(kits->Karma_Drm->DrmP[4]->text(), "50");

    picker->mnuCopyDK->trigger();
    OpenWithKit(6);
    Sent();
    picker->PrepareEditMenu();
    ASSERT_TRUE(picker->mnuPasteDK->isEnabled());
    answer = false;
    picker->mnuPasteDK->trigger();
    // Answering no holds back the sending but not the paste itself.
    EXPECT_EQ(kit(6), kit(5));
    // Searching backwards from position 0 tests whether the text starts this way. The question
    // must name the target kit 006, not the kit copied from.
    EXPECT_EQ(questions.back().rfind("Send Drum Kit 006 ", 0), 0u);
}

TEST_F(DrumWindowsTest, SingleKitAndBankFiles) {
    OpenWithKit(5);
    const fs::path single = dir / "one.t_d";
    const Bytes other = FakeRecord(DrumKitSize, "FROM FILE", 77);
    std::ofstream(single, std::ios::binary).write(reinterpret_cast<const char*>(other.data()), other.size());
    const fs::path shorter = dir / "short.t_d";
    // One byte too short for a kit: the load must be refused and the kit left as it was.
    std::ofstream(shorter, std::ios::binary) << std::string(DrumKitSize - 1, 'x');

    const Bytes before = kit(5);
    paths = {shorter.string()};
    picker->mnuLoadSng->trigger();
    EXPECT_EQ(kit(5), before);
    paths = {single.string()};
    picker->mnuLoadSng->trigger();
    EXPECT_EQ(kit(5), other);
    EXPECT_EQ(kits->Desc->text().toStdString(), KitName(5, "FROM FILE"));

    paths = {(dir / "saved.t_d").string()};
    picker->mnuSaveSng->trigger();
    EXPECT_EQ(fs::file_size(dir / "saved.t_d"), DrumKitSize);
    paths = {(dir / "bank.dkb").string()};
    picker->mnuSave->trigger();
    ASSERT_TRUE(fs::exists(dir / "bank.dkb")) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(fs::file_size(dir / "bank.dkb"), DrumKitBankSize);

    // A GM kit is not replaced by a file.
    rig.app.CurDrumKit = 66;
    const Bytes gm = kit(66);
    paths = {single.string()};
    picker->mnuLoadSng->trigger();
    EXPECT_EQ(kit(66), gm);
    EXPECT_EQ(messages.back(), NotUserKitMessage);

    rig.app.CurDrumKit = 5;
    // This file is never created, since loadBank needs no more than a path. After the answer no,
    // the loaded kits stay in memory, as the name BANK 5 shows, but no transmit job is started.
    paths = {(dir / "any.dkb").string()};
    answer = false;
    picker->mnuLoad->trigger();
    EXPECT_EQ(questions.back(), "Send Loaded bank to Karma?");
    EXPECT_TRUE(transmitJobs.empty());
    EXPECT_EQ(kits->Desc->text().toStdString(), KitName(5, "BANK 5"));
    answer = true;
    paths = {(dir / "any.dkb").string()};
    picker->mnuLoad->trigger();
    EXPECT_EQ(transmitJobs, std::vector<int>{82});
}

TEST_F(DrumWindowsTest, MidiMenuNamesTheKitAndAsksForIt) {
    OpenWithKit(5);
    Sent();
    picker->PrepareMidiMenu();
    // The ampersand marks the shortcut letter and is part of the item's text; the kit name keeps
    // its padding to 16 characters.
    EXPECT_EQ(picker->mnuTrnSng->text().toStdString(), "&Transmit " + KitName(5, "KIT 5") + " Drum Kit");
    EXPECT_FALSE(picker->mnuRec->isEnabled());  // no Receive window bound
    picker->mnuRecSng->trigger();
    EXPECT_EQ(Sent(), std::vector<Bytes>{Msg({0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 0x05, 0x00, 0xF7})});
}

// Pictures of the windows for a person to look at, when VELMORAY_SCREENSHOTS
// names a folder.
TEST_F(DrumWindowsTest, Screenshots) {
    const char* folder = std::getenv("VELMORAY_SCREENSHOTS");
    if (!folder) GTEST_SKIP() << "VELMORAY_SCREENSHOTS not set";
    OpenWithKit(5);
    // The kit fetched from the fake instrument is noise, so a plain one takes its place for the
    // pictures.
    kit(5) = InitialDrumKit();
    RenameDrumKit(rig.app.WorkingSet, 5, "Studio Kit");
    for (int key = 36; key < 60; ++key) {
        kit(5).set(DrumSoundPos(key) + 3, (key - 36) * 9);  // high sample number
        kit(5).set(DrumSoundPos(key) + 15, key * 5);        // low sample number
    }
    {
        // The redraw runs with the flag up, because showing a sound with it down sends its
        // switches to the instrument.
        UpdatingScope updating(rig.app);
        model.ShowDrumKit();
    }
    kits->Select_Drum(36);
    kits->RKGrid->scrollToItem(kits->RKGrid->item(30, 0), QAbstractItemView::PositionAtTop);
    QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
    // Pending layout and paint events are handled first, or the picture could show an unfinished
    // window.
    QApplication::processEvents();
    kits->grab().save(QString(folder) + "/drum_kits.png");
    kits->BNList->hide();
    kits->grab().save(QString(folder) + "/drum_kits_plain.png");
    kits->OpenSamplePicker(12);
    picker->resize(640, 320);
    QApplication::processEvents();
    picker->grab().save(QString(folder) + "/drum_picker.png");
    picker->ClickSSRec(5);
    QApplication::processEvents();
    picker->grab().save(QString(folder) + "/drum_picker_exb.png");
}
