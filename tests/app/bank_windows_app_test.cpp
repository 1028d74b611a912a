// The bank windows' commands as the editor binds them: bank files through the
// shared dialog, single sounds, the properties windows, receive and transmit,
// files for the Bank Manager and the drag buffer the libraries read.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "app/application.h"
#include "core/records.h"
#include "editor_folder.h"
#include "library/ui/library_window.h"
#include "midi/loopback_midi.h"
#include "program/ui/prop_prg.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "transfer/ui/bulk_windows.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// Runs a whole Application against loopback MIDI ports and a data folder of its own, with message
// boxes and the file dialog replaced by callbacks that record into the fixture. Start has to come
// first in a test, because it creates the application and fills the port pointers that the other
// helpers read. A test then sets the dialog's answer, triggers a menu or popup item, and checks
// the working set, the recorded messages and requests, or what reached the output port. The
// callbacks hold the fixture's address, so they are usable only while the fixture lives.
class BankWindowsApp : public EditorFolderTest {
protected:
    Application& Start() {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = [this](AppState& state, StatusSink& status) {
            auto loop = std::make_unique<LoopbackMidi>();
            // The raw pointer is taken before the loopback is moved away. MidiRoad receives the
            // ownership, so this pointer and the one for the input are good only while those ports
            // exist.
            out = loop.get();
            auto instrument = std::make_unique<LoopbackMidiIn>();
            in = instrument.get();
            return std::make_unique<MidiRoad>(state, status, std::move(instrument),
                                              std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(loop));
        };
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        // Each request is kept before the answer goes back, so a test can check the title and
        // direction even of a dialog that was cancelled.
        o.ChooseFile = [this](const FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        };
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        // The splash stages are stepped by hand, 1 to 8 in order, so that no test has to wait for
        // the start to play out.
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->Midi->Rx.MossBoard = true;
        return *app;
    }
    // Yields null when the registered window is of another class, hence the null check in the
    // first test.
    BankWindow* Window(const char* name) { return qobject_cast<BankWindow*>(app->Window->Windows().Get(name)); }
    QString Put(const std::string& name, const Bytes& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its path is returned. Binary mode keeps bytes equal to a line
        // end unchanged.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString((dir / name).string());
    }
    // A file that cannot be opened reads as an empty string, so a save that never happened fails
    // the comparison instead of stopping the test.
    std::string Read(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Collects the fifth byte of each message that begins F0 42, starting at index `from` so that
    // earlier traffic is left out. Bytes counts positions from 1: in F0 42 30 5D 40 the value
    // collected is 40.
    std::vector<int> SentFunctions(std::size_t from) const {
        std::vector<int> f;
        for (std::size_t i = from; i < out->Sent.size(); ++i)
            if (out->Sent[i].at(1) == 0xF0 && out->Sent[i].at(2) == 0x42) f.push_back(out->Sent[i].at(5));
        return f;
    }
    // Builds `count` records end to end, each filled with its own index and named by prefix and
    // index. Record i starts at position 1 + i * size, which is how the tests cut the expected
    // slot out of the file.
    static Bytes Records(std::size_t size, int count, const std::string& prefix) {
        Bytes all;
        for (int i = 0; i < count; ++i) {
            Bytes r(size, static_cast<std::uint8_t>(i));
            Bytes name = Bytes::fromText(prefix + std::to_string(i));
            // The name field is exactly 16 characters: "Loaded 9" gets eight blanks, and the
            // expected list texts carry those blanks too.
            name.resize(16, ' ');
            r.put(1, name);
            all += r;
        }
        return all;
    }

    LoopbackMidi* out = nullptr;
    LoopbackMidiIn* in = nullptr;  // the instrument's input
    std::vector<std::string> messages;
    std::vector<FileDialogRequest> requests;
    // Empty means that the user cancelled the dialog, which is also the state a test starts in.
    std::optional<QString> answer;
};

}  // namespace

TEST_F(BankWindowsApp, BankFilesLoadAndSaveThroughTheSharedDialog) {
    Application& a = Start();
    BankWindow* p = Window("BANKS_Prg");
    ASSERT_NE(p, nullptr);
    // The menu is never opened on screen, so its signal is sent by hand before the state of its
    // items is checked.
    emit p->FileMenu->aboutToShow();
    ASSERT_TRUE(p->LoadBankItems[1]->isEnabled());

    const Bytes bank = Records(812, 128, "Loaded ");
    answer = Put("b.kpb", bank);
    p->LoadBankItems[1]->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Title, "Load Program Bank [Karma]");
    // Slot 9 occupies positions 7309 to 8120 of the file: 1 + 9 * 812, for 812 bytes.
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][9], bank.mid(1 + 9 * 812, 812));
    EXPECT_EQ(p->PrGrid[1]->item(9, 1)->text(), "Loaded 9        ");
    EXPECT_EQ(a.State.WorkingSet.PrgBankFile, answer->toStdString());
    EXPECT_TRUE(messages.empty());

    // Another size: the bank stays.
    answer = Put("short.kpb", Bytes(1000, 1));
    p->LoadBankItems[2]->trigger();
    EXPECT_EQ(messages, std::vector<std::string>{"Error: Nothing Loaded!"});
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][9], bank.mid(1 + 9 * 812, 812));
    // Cancel: nothing.
    answer.reset();
    // Cleared so that the next check concerns the cancelled dialog alone, not the error before it.
    messages.clear();
    p->LoadBankItems[2]->trigger();
    EXPECT_TRUE(messages.empty());

    // Bank F loads MOSS banks; a program bank there is refused, another instrument's dump is named.
    const Bytes moss = Records(876, 128, "Moss ");
    answer = Put("f.kmb", moss);
    p->LoadBankItems[MossBankIndex]->trigger();
    EXPECT_EQ(requests.back().Title, "Load Moss Program Bank [Karma]");
    // The last slot is compared: it starts at 1 + 127 * 876 = 111253 and ends at 112128, so a load
    // that stopped early would show here.
    EXPECT_EQ(a.State.WorkingSet.PrgData[MossBankIndex][127], moss.mid(1 + 127 * 876, 876));
    EXPECT_EQ(p->PrGrid[MossBankIndex]->item(127, 1)->text(), "Moss 127        ");
    // Copied before the refused loads, to prove afterwards that neither of them touched the slot.
    const Bytes f127 = a.State.WorkingSet.PrgData[MossBankIndex][127];
    answer = Put("other.kpb", Bytes(64960, 2));
    p->LoadBankItems[MossBankIndex]->trigger();
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "This is not a MOSS bank File.\r\nIt is a regular Program bank file and it cannot be loaded here.",
                            "Error: Nothing Loaded!"}));
    messages.clear();
    answer = Put("pcm.kpb", bank);
    p->LoadBankItems[MossBankIndex]->trigger();
    // Only the last message is pinned down; one that comes before it would not fail the test.
    EXPECT_EQ(messages.back(), "Error: Nothing Loaded!");
    EXPECT_EQ(a.State.WorkingSet.PrgData[MossBankIndex][127], f127);

    // Saves: bank F as a MOSS bank, 112128 bytes.
    answer = QString::fromStdString((dir / "saved.kmb").string());
    p->SaveBankItems[MossBankIndex]->trigger();
    EXPECT_EQ(requests.back().Title, "Save Moss Program Bank [Karma]");
    EXPECT_FALSE(requests.back().Open);
    EXPECT_EQ(Read(*answer).size(), MossBankSize);

    // The combination window: kind 7 into the bank chosen.
    BankWindow* c = Window("BANKS_Cmb");
    emit c->FileMenu->aboutToShow();
    const Bytes combis = Records(1024, 128, "Cmb ");
    answer = Put("c.kcb", combis);
    c->LoadBankItems[3]->trigger();
    EXPECT_EQ(requests.back().Title, "Load Combi Bank [Karma]");
    EXPECT_EQ(a.State.WorkingSet.CmbData[3][64], combis.mid(1 + 64 * 1024, 1024));
    EXPECT_EQ(c->PrGrid[3]->item(64, 1)->text(), "Cmb 64          ");
    EXPECT_EQ(a.State.WorkingSet.CmbBankFile, answer->toStdString());
}

TEST_F(BankWindowsApp, SingleSoundsAndProperties) {
    Application& a = Start();
    BankWindow* p = Window("BANKS_Prg");
    // The current slot is set directly in the state. It is bank 2, slot 4, the same slot that is
    // filled below and expected in the saved file.
    a.State.CurPrgBank = 2;
    a.State.CurPrgNo = 4;
    Bytes stored(812, 7);
    stored.put(1, Bytes::fromText("Stored slot     "));
    a.State.WorkingSet.PrgData[2][4] = stored;
    emit p->FileMenu->aboutToShow();
    emit p->EditMenu->aboutToShow();
    // "Save Single Program" writes the stored slot, not the edited buffer.
    answer = QString::fromStdString((dir / "one.kpr").string());
    p->Item("Save Single Program")->trigger();
    EXPECT_EQ(Read(*answer), stored.text());

    // A program loaded from the GM slot's popup reaches the edit buffer only.
    Bytes loaded(812, 9);
    loaded.put(1, Bytes::fromText("From a file     "));
    answer = Put("two.kpr", loaded);
    p->OpenSlotPopup(GMBankIndex, 3, {}, false);
    a.State.WorkingSet.PrgData[GMBankIndex][3] = Records(812, 1, "GM ");
    // Opened a second time because the slot was filled after the first opening; the enabled state
    // checked next is then that of a slot with a program in it.
    p->OpenSlotPopup(GMBankIndex, 3, {}, false);
    ASSERT_TRUE(p->PopLoad->isEnabled());
    const std::size_t before = out->Sent.size();
    p->PopLoad->trigger();
    QTest::qWait(50);
    // A single 40 and no 72: the sound went to the edit buffer and no slot was written. The load
    // into bank B further down expects both.
    EXPECT_EQ(SentFunctions(before), std::vector<int>{0x40});
    EXPECT_EQ(a.State.WorkingSet.PrgData[GMBankIndex][3], Records(812, 1, "GM "));
    // The instrument answers each dump and write with its data-load reply;
    // the next one waits for it.
    const Bytes taken = Bytes::fromHex("F0 42 30 5D 23 F7");
    in->Inject(taken);
    QTest::qWait(20);
    // The same file from bank B's popup is also written into the slot.
    p->OpenSlotPopup(1, 3, {}, false);
    const std::size_t before2 = out->Sent.size();
    p->PopLoad->trigger();
    (void)QTest::qWaitFor([&] { return SentFunctions(before2).size() == 1u; }, 2000);
    QTest::qWait(20);
    in->Inject(taken);
    (void)QTest::qWaitFor([&] { return SentFunctions(before2).size() == 2u; }, 2000);
    EXPECT_EQ(SentFunctions(before2).size(), 2u);
    // The order matters as well as the count: the edit buffer's dump goes first, and the slot
    // write follows once the reply has been injected.
    EXPECT_EQ(SentFunctions(before2), (std::vector<int>{0x40, 0x72}));
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][3], loaded);

    // Program Property: nothing for bank F, the properties window otherwise.
    a.State.CurPrgBank = MossBankIndex;
    p->Item("Pr&ogram Property")->trigger();
    EXPECT_FALSE(a.Window->Windows().IsOpen("PROP_PRG"));
    // Looks the window up with Find, so a missing entry, an entry without a widget and a hidden
    // window all pass as "not shown".
    auto* prop = qobject_cast<PROP_PRG*>(a.Window->Windows().Find("PROP_PRG") ? a.Window->Windows().Find("PROP_PRG")->widget.data() : nullptr);
    EXPECT_TRUE(prop == nullptr || !prop->isVisible());
    p->OpenSlotPopup(MossBankIndex, 1, {}, false);
    p->PopProperty->trigger();
    prop = qobject_cast<PROP_PRG*>(a.Window->Windows().Find("PROP_PRG") ? a.Window->Windows().Find("PROP_PRG")->widget.data() : nullptr);
    EXPECT_TRUE(prop == nullptr || !prop->isVisible());
    p->OpenSlotPopup(1, 3, {}, false);
    p->PopProperty->trigger();
    prop = qobject_cast<PROP_PRG*>(a.Window->Windows().Get("PROP_PRG"));
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->isVisible());
}

TEST_F(BankWindowsApp, ReceiveAndTransmitItemsSetTheJob) {
    Application& a = Start();
    BankWindow* p = Window("BANKS_Prg");
    BankWindow* c = Window("BANKS_Cmb");
    // Closes whichever of the two windows is there after each case, so the visibility check of the
    // next case cannot be met by a window left over from the last one.
    const auto closeAll = [&] {
        for (const char* name : {"M_REC", "M_TRN"})
            if (QWidget* w = a.Window->Windows().Find(name) ? a.Window->Windows().Find(name)->widget.data() : nullptr) w->close();
    };
    // `bank` and `all` are compared only for receive cases, and `tag` only for transmit cases
    // where it is not empty. The zeros and blanks in the other rows are fillers, not expectations.
    struct Case {
        BankWindow* w;
        QAction* item;
        bool receive;
        int job, bank;
        bool all;
        std::string tag;
    };
    // Receiving one bank and receiving all share a job and differ in the bank and the flag:
    // program bank 2 is job 28 with bank 2, all banks job 28 with the flag on. Transmitting one
    // bank has a job of its own and carries the bank as text, so program bank 2 is job 114 with
    // tag "2".
    const Case cases[] = {
        {p, p->ReceiveItems[2], true, 28, 2, false, ""},
        {p, p->ReceiveAllBanksItem, true, 28, 0, true, ""},
        {p, p->TransmitItems[2], false, 114, 0, false, "2"},
        {p, p->TransmitAllBanksItem, false, 28, 0, false, ""},
        {c, c->ReceiveItems[4], true, 29, 4, false, ""},
        {c, c->ReceiveAllBanksItem, true, 29, 0, true, ""},
        {c, c->TransmitItems[4], false, 115, 0, false, "4"},
        {c, c->TransmitAllBanksItem, false, 29, 0, false, ""},
        {p, p->Item("Receive &All Data"), true, 35, 0, false, ""},
        {c, c->Item("Transmit All &Data"), false, 35, 0, false, ""},
        {p, p->Item("Receive &GE User Data"), true, 58, 0, false, ""},
        {p, p->Item("Transmit G&E User Data"), false, 113, 0, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item->text().toStdString() + " job " + std::to_string(k.job));
        emit k.w->MidiMenu->aboutToShow();
        ASSERT_TRUE(k.item->isEnabled());
        k.item->trigger();
        const char* name = k.receive ? "M_REC" : "M_TRN";
        QWidget* shown = a.Window->Windows().Get(name);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        if (k.receive) {
            EXPECT_EQ(a.Midi->BulkRx.ReceiveJob, k.job);
            EXPECT_EQ(a.Midi->BulkRx.RecBank, k.bank);
            EXPECT_EQ(a.Midi->BulkRx.AllBanksOn(), k.all);
        } else {
            EXPECT_EQ(a.Midi->BulkTx.TransmitJob, k.job);
            if (!k.tag.empty()) { EXPECT_EQ(a.Midi->BulkTx.Tag, k.tag); }
        }
        closeAll();
    }
}

// A file that is no bank goes to the Bank Manager once it is there; a dragged
// slot reaches a library through the drag buffer.
TEST_F(BankWindowsApp, DataFilesGoToTheBankManagerAndDraggedSlotsToTheLibraries) {
    Application& a = Start();
    BankWindow* p = Window("BANKS_Prg");
    const QString kar = Put("all.kar", Bytes(4000, 3));
    p->DropFilesOnList(0, {QUrl::fromLocalFile(kar)});  // no Bank Manager yet: nothing
    std::vector<std::pair<int, std::string>> loads;
    // Installed only after the first drop. The single load expected below therefore also shows
    // that the earlier drop was not kept and delivered late.
    a.BankManagerAutoLoad = [&](int kind, const std::string& path) { loads.push_back({kind, path}); };
    p->DropFilesOnList(0, {QUrl::fromLocalFile(kar)});
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].first, 29);
    EXPECT_EQ(loads[0].second, kar.toStdString());

    // A drag from bank B ends over the program library, which adds the program.
    auto* library = qobject_cast<Lib_PRG*>(a.Window->Windows().Get("Lib_PRG"));
    ASSERT_NE(library, nullptr);
    Bytes program = Records(812, 1, "Dragged ");
    a.State.WorkingSet.PrgData[1][6] = program;
    // Takes the place of the real drag loop, which would wait for a mouse. The buffer must already
    // hold the program here, and the drop is made from inside the callback, as it would be during
    // a drag.
    p->ExecDrag = [&](QDrag*) {
        EXPECT_EQ(a.State.PrgDragBuffer, std::vector<Bytes>{program});
        QMimeData mime;
        mime.setData("application/x-velmoray-bank-slot", "B006");
        library->DropOnEntries(&mime);
    };
    ASSERT_TRUE(p->StartSlotDrag(1, 6));
    p->ExecDrag(nullptr);
    // The buffer was full when the callback began, so the drop has to have emptied it; a program
    // left there could be added again by a later drop.
    EXPECT_TRUE(a.State.PrgDragBuffer.empty());
    const QAbstractItemModel* grid = library->GridX->model();
    // Searches column 1 from row 1 downwards without wrapping, so row 0 is not looked at. Matching
    // the start of the text allows for the blanks that pad the name.
    EXPECT_FALSE(grid->match(grid->index(1, 1), Qt::DisplayRole, "Dragged 0", 1, Qt::MatchStartsWith).isEmpty());
}
