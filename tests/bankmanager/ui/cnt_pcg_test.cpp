// The PCG Manager and its contents window, driven offscreen against the
// simulated instrument, with PCG files built in code.

#include "bankmanager/ui/cnt_pcg.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "bankmanager/pcg_fixtures.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "midi/fake_instrument.h"
#include "widgets/file_dialog.h"
#include "widgets/window_registry.h"
#include "widgets/answer_in_turn.h"

namespace velmoray {
namespace {

namespace fs = std::filesystem;
using namespace velmoray::testing;

// The stream truncates and rewrites an existing file in place instead of putting a new one under
// its name, which the test of changed files relies on. The data is flushed when the stream closes
// on return.
void WriteAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A file that cannot be opened reads as empty Bytes, so a save that never happened shows up as a
// wrong size in the caller's check.
Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Bytes::fromText(s);
}

// Holds a PCG Manager window with its surroundings replaced by recorders. File dialogs are
// answered from a queue, questions get fixed answers, and messages, questions and transmit jobs
// are logged for comparison. Program and global dumps do go out through tx to the simulated
// instrument, so a test must call Pump before looking at what was heard.
struct PcgRig : InstrumentRig {
    // Scratch folder of one test; it is also the application's data folder, so files the window
    // writes there can be read back.
    fs::path dir;
    // Must stay declared before the dialog, which is constructed from it; members are initialised
    // in the order of declaration.
    std::filesystem::path lastFolder;
    FileDialog dialog{lastFolder};
    std::vector<std::optional<QString>> answers;  // file dialog answers, in order
    // What each dialog was opened with. A growing count shows that a dialog came up, an unchanged
    // one that none did.
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> questions;
    // The answer given to confirmation questions; a test sets it to false to play Cancel.
    bool confirm = true;
    // Pairs of job number and bank index as handed to Transmit. They are only noted here, so no
    // bulk transfer runs.
    std::vector<std::pair<int, int>> jobs;
    int kitShown = 0;
    PcgImages images;
    // Declared last and so destroyed first, while the images and the dialog it was given still
    // exist.
    std::unique_ptr<Cnt_PCG> window;

    PcgRig() {
        // Process id and test name make the folder unique between tests and between runs at the
        // same time. Leftovers under the same name are removed first.
        dir = fs::temp_directory_path() /
              ("cnt_pcg_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.DataDir = dir;
        // Tests change the answers after this point, so the chooser has to work from the rig's own
        // list and not from what it held at construction.
        dialog.Chooser = testing::AnswerInTurn(answers, &requests);
        PcgWindowLinks links;
        links.Dialog = &dialog;
        links.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        links.AskConfirm = [this](const std::string& q) {
            questions.push_back(q);
            return confirm;
        };
        // Saving is declined without changing anything, but the question still lands in the same
        // log as the confirmations, in the order asked.
        links.AskSave = [this](const std::string& q) {
            questions.push_back(q);
            return SaveAnswer::Discard;
        };
        links.Transmit = [this](int job, int bank) { jobs.push_back({job, bank}); };
        links.SendProgramDump = [this](const Bytes& p) { return tx.SendProgramDump(p); };
        links.SendGlobalDump = [this](const Bytes& g) { return tx.SendGlobalDump(g); };
        links.ShowDrumKit = [this] { ++kitShown; };
        // The links are moved into the window, and their callbacks hold the rig's address, so a
        // rig must stay where it was built.
        window = std::make_unique<Cnt_PCG>(app, images, std::move(links));
        window->show();
    }
    // This body runs before the members are destroyed, so the folder goes while the window still
    // exists. A second rig in the same test then starts with a new, empty folder under the same
    // name.
    ~PcgRig() { fs::remove_all(dir); }

    // Writes the file and returns its path for a dialog answer. Using a name again overwrites the
    // earlier file.
    QString File(const std::string& name, const Bytes& bytes) {
        WriteAll(dir / name, bytes);
        return QString::fromStdString((dir / name).string());
    }
    // Goes through the Load menu action, as a user would, and replaces answers still waiting with
    // this one path.
    void Open(const QString& path) {
        answers = {path};
        window->mnuLoad->trigger();
    }
    // Indexes as the tests use them: 0 programs, 1 combinations, 2 drum kits, 4 the category names
    // of the global block. PrepareMenu counts from 1 instead, so list 0 goes with PrepareMenu(1).
    PcgList* List(int i) { return window->PCGList[static_cast<std::size_t>(i)]; }
    QString Row(int list, int row) { return List(list)->item(row)->text(); }
    // A click on a row, with modifiers, as the user gives it.
    void ClickRow(int list, int row, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
        PcgList* l = List(list);
        // The click is aimed at the row's rectangle inside the viewport; a row scrolled out of
        // sight has its rectangle outside and would be missed.
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), button, mods, l->visualItemRect(l->item(row)).center());
    }
    // Keeps the order of the actions given, so a whole menu compares against one list of flags.
    std::vector<bool> Enabled(const std::vector<QAction*>& actions) {
        std::vector<bool> out;
        for (QAction* a : actions) out.push_back(a->isEnabled());
        return out;
    }
};

}  // namespace

TEST(PcgManager, OpeningShowsBankAAndTheCategories) {
    PcgRig rig;
    EXPECT_EQ(rig.window->windowTitle(), "PCG Manager");
    // A bank button before any file.
    QTest::mouseClick(rig.window->BnCom[1], Qt::LeftButton);
    EXPECT_EQ(rig.messages, std::vector<std::string>{"There is no PCG File Loaded!"});
    // A refused click must not leave the button pressed, or it would name a bank that is not
    // shown.
    EXPECT_FALSE(rig.window->BnCom[1]->isChecked());
    rig.messages.clear();

    const QString path = rig.File("karma.pcg", KarmaPcg());
    rig.Open(path);
    ASSERT_EQ(rig.requests.size(), 1u);
    EXPECT_EQ(rig.requests[0].Title, "Load PCG File - [Karma]");
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_EQ(rig.window->windowTitle(), "PCG Manager -" + path);
    EXPECT_EQ(rig.window->LastPcgPath, path.toStdString());
    EXPECT_TRUE(rig.window->BnCom[0]->isChecked());
    EXPECT_EQ(rig.window->PRGFrame->title(), "Program Bank A");
    EXPECT_EQ(rig.window->CMBFrame->title(), "Combination Bank A");
    ASSERT_EQ(rig.List(0)->count(), 128);
    // A row is the slot number, a blank and the name with its trailing blanks; the kit rows below
    // have two digits where programs and combinations have three.
    EXPECT_EQ(rig.Row(0, 0), "000 A000            ");
    EXPECT_EQ(rig.Row(1, 127), "127 cA127           ");
    EXPECT_EQ(rig.List(2)->count(), 40);
    EXPECT_EQ(rig.Row(2, 0), "00 Kit 000         ");
    EXPECT_EQ(rig.Row(2, 10), "10 Kit 010         ");
    // A heading, 16 program categories, an empty row, a second heading and 16 combination
    // categories: 1 + 16 + 1 + 1 + 16 = 35. Combination category n is therefore at row 19 + n, and
    // category 15 at row 34.
    ASSERT_EQ(rig.List(4)->count(), 35);
    EXPECT_EQ(rig.Row(4, 0), "  Program Category");
    EXPECT_EQ(rig.Row(4, 1).trimmed(), "CatP00");
    EXPECT_EQ(rig.Row(4, 16).trimmed(), "CatP15");
    EXPECT_EQ(rig.Row(4, 17), "");
    EXPECT_EQ(rig.Row(4, 18), "  Combi Category");
    EXPECT_EQ(rig.Row(4, 34).trimmed(), "CatC15");
    for (int i : {0, 1, 2, 4}) EXPECT_TRUE(rig.List(i)->isVisible()) << i;
    EXPECT_FALSE(rig.List(3)->isVisible());

    // Refused files leave caption, lists and image as they were.
    const PcgImage before = rig.images.Current();
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> messages;
    };
    // The empty file is refused with one message. The other two have content but the wrong kind,
    // and give two messages whose order is checked too.
    const std::vector<Case> cases = {
        {"empty", Bytes{}, {"This PCG File is Empty!\r\nThis file cannot be loaded."}},
        {"model byte 00h", PcgFile(0x00, {PcgChunk("PBK1", 128, 812, 0, PcgItems(812, "X", 1))}),
         {"This is not valid Triton/Karma PCG File!", "This PCG File is not supported!\r\nThis file cannot be loaded."}},
        {"no bank chunk", PcgFile(0x5D, {PcgGlobalChunk(PcgGlobalBlock("No"))}),
         {"This is not valid Triton/Karma PCG File!", "This PCG File is not supported!\r\nThis file cannot be loaded."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.messages.clear();
        // The same file name is written anew for each case, and the caption must go on naming the
        // file opened before it.
        rig.Open(rig.File("bad.pcg", c.file));
        EXPECT_EQ(rig.messages, c.messages);
        EXPECT_EQ(rig.window->windowTitle(), "PCG Manager -" + path);
        EXPECT_TRUE(rig.images.Current() == before);
        EXPECT_EQ(rig.Row(0, 0), "000 A000            ");
        EXPECT_EQ(rig.List(4)->count(), 35);
    }
    // A file larger than any PCG file is refused before it is read; a sparse 4 GB one at once.
    for (const std::uintmax_t size : {MaxPcgFileSize + 1, std::uintmax_t{4} << 30}) {
        SCOPED_TRACE(size);
        rig.messages.clear();
        const QString big = rig.File("bad.pcg", KarmaPcg());
        // Lengthening leaves the valid beginning of the file untouched, so its size is the one
        // thing that can get it refused.
        fs::resize_file(big.toStdString(), size);
        // The half second covers the whole trip through the menu, so reading gigabytes before
        // refusing would be likely to exceed it.
        const auto start = std::chrono::steady_clock::now();
        rig.Open(big);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(rig.messages, std::vector<std::string>{"This PCG File is not supported!\r\n" + big.toStdString() +
                                                         " is larger than any PCG file.\r\nThis file cannot be loaded."});
        EXPECT_EQ(rig.window->windowTitle(), "PCG Manager -" + path);
        EXPECT_TRUE(rig.images.Current() == before);
        // The file is deleted, yet its name is still the one proposed below.
        fs::remove(big.toStdString());
    }
    // The last path chosen is proposed again; Cancel changes nothing.
    rig.answers.clear();
    rig.window->OpenPCG();
    // The proposal follows the choice in the dialog and not the success of the load: bad.pcg was
    // refused, while the caption still names karma.pcg.
    EXPECT_EQ(rig.requests.back().FileName.toStdString().find("bad.pcg") != std::string::npos, true);
}

// What is no file is refused with its reason, at once, and what was open
// stays: a named pipe no writer opens, a device, a folder, a link to a pipe or
// to nothing. A link to a PCG file opens the file.
TEST(PcgManager, WhatIsNoFileIsRefusedWithItsReason) {
    PcgRig rig;
    const QString path = rig.File("karma.pcg", KarmaPcg());
    rig.Open(path);
    const PcgImage before = rig.images.Current();
    // The one path that each case fills with something different and that is then chosen in the
    // dialog.
    const fs::path odd = rig.dir / "odd";
    const auto notAFile = [](const fs::path& p) {
        return "This PCG File cannot be read!\r\n" + p.string() +
               " is not a file (a folder, a device or a named pipe).\r\nThis file cannot be loaded.";
    };
    // One case: a label for failures, a function that puts the object at the path, and one that
    // builds the message expected for it.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::function<std::string(const fs::path&)> told;
    };
    // ASSERT inside these functions leaves only the function itself, not the test; the checks
    // after the open still run.
    const std::vector<Case> cases = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, notAFile},
        {"a device",
         [](const fs::path& p) {
             // An endless one, as the machine's /dev/zero; a pipe where no device may be made.
             if (::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
                 ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
             }
         },
         notAFile},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside.pcg"); }, notAFile},
        {"a link to a named pipe",
         [&](const fs::path& p) {
             // The pipe gets a fixed name beside the link, so the loop can clear both and the
             // watcher can release either.
             ASSERT_EQ(::mkfifo((rig.dir / "pipe").c_str(), 0644), 0);
             fs::create_symlink(rig.dir / "pipe", p);
         },
         notAFile},
        {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(rig.dir / "gone.pcg", p); },
         [](const fs::path& p) {
             return "This PCG File cannot be read!\r\n" + p.string() + " could not be read.\r\nThis file cannot be loaded.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a link this removes the link and not its target, which is why the pipe is removed
        // separately.
        fs::remove_all(odd);
        fs::remove_all(rig.dir / "pipe");
        c.make(odd);
        rig.messages.clear();
        // A reader that waited for a writer would be let go after a while, and the case fail.
        std::atomic<bool> done{false}, released{false};
        // Opening a pipe for reading blocks until a writer appears, which would hang the test.
        // This thread waits up to 500 times 10 ms, about 5 seconds, and then plays the writer, so
        // that a hang becomes a failed check.
        std::thread watch([&] {
            for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done) return;
            released = true;
            for (const fs::path& pipe : {odd, rig.dir / "pipe"}) {
                // Without O_NONBLOCK the watcher could block here itself. With it the open fails
                // at once when nobody is reading, and the negative result is skipped. Closing
                // again gives a waiting reader its end of file.
                const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) ::close(writer);
            }
        });
        rig.Open(QString::fromStdString(odd.string()));
        done = true;
        // The thread uses variables of this loop pass by reference, so it has to end before they
        // go out of scope.
        watch.join();
        // Set only if the open was still running when the waiting time ran out.
        EXPECT_FALSE(released) << "the open waited for a writer";
        EXPECT_EQ(rig.messages, std::vector<std::string>{c.told(odd)});
        EXPECT_EQ(rig.window->windowTitle(), "PCG Manager -" + path);
        EXPECT_TRUE(rig.images.Current() == before);
        EXPECT_EQ(rig.Row(0, 0), "000 A000            ");
    }
    fs::remove_all(odd);
    // The link now leads to a real PCG file. The caption shows the path chosen, not the target of
    // the link.
    fs::create_symlink(path.toStdString(), odd);
    rig.messages.clear();
    rig.Open(QString::fromStdString(odd.string()));
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_EQ(rig.window->windowTitle(), "PCG Manager -" + QString::fromStdString(odd.string()));
    EXPECT_EQ(rig.images.Current().FileData, KarmaPcg());
}

// What was read is what the image holds, whatever another program does to the
// file afterwards: cut short or written over in place, its programs copy and
// its bank saves as they were read. Opened again, the file shows what it holds
// now. The file is large enough to be kept in memory of its own.
TEST(PcgManager, AFileChangedAfterItWasReadKeepsWhatWasRead) {
    const Bytes read = KarmaPcg({.kits = 513});
    // Guards the premise of the test: 2 << 20 is 2097152 bytes, and a smaller file might not be
    // kept in the way meant here.
    ASSERT_GT(read.size(), std::size_t{2} << 20);
    PcgLayout other;
    other.kits = 513;
    // A different number of program banks makes the second file differ from the first, so old and
    // new content cannot be confused.
    other.programBanks = 2;
    const Bytes written = KarmaPcg(other);
    // The three changes act on the existing file and do not put a new one in its place, so an
    // image still leaning on the file would see them.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"cut short", [](const fs::path& p) { fs::resize_file(p, 4096); }},
        {"written over", [&](const fs::path& p) { WriteAll(p, written); }},
        {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case: the one before has removed its folder by then, and no clipboard
        // or image carries over.
        PcgRig rig;
        const QString path = rig.File("big.pcg", read);
        rig.Open(path);
        ASSERT_EQ(rig.images.Current().FileData, read);
        // Program 5 of bank B, noted before the file changes and looked for later in the saved
        // bank.
        const Bytes program = rig.images.Current().PrgItems[1][5];
        ASSERT_EQ(program.size(), 812u);
        c.change(path.toStdString());

        rig.ClickRow(0, 5);
        // No right click opens the menu here, so the list is named by a direct call before Copy is
        // triggered.
        rig.window->ListPressed(0);
        rig.window->mnuCopy->trigger();
        ASSERT_EQ(rig.app.Clips.PrgClipboard.Count, 1);
        EXPECT_EQ(rig.app.Clips.PrgClipboard.Items[0], rig.images.Current().PrgItems[0][5]);
        // Bank B is shown before saving, since the save menu writes the bank on display.
        QTest::mouseClick(rig.window->BnCom[1], Qt::LeftButton);
        rig.answers = {QString::fromStdString((rig.dir / "b.kpb").string())};
        rig.window->PrepareMenu(1);
        rig.window->mnuPrgSave->trigger();
        const Bytes saved = ReadAll(rig.dir / "b.kpb");
        ASSERT_EQ(saved.size(), PrgBankSize);
        // Records lie end to end and positions count from 1, so program 5 starts at 5 * 812 + 1 =
        // 4061.
        EXPECT_EQ(saved.mid(5 * 812 + 1, 812), program);
        // The whole image is compared once more, after copying and saving have both used it.
        EXPECT_EQ(rig.images.Current().FileData, read);

        rig.messages.clear();
        rig.Open(path);
        if (std::string(c.what) == "written over") {
            EXPECT_TRUE(rig.messages.empty());
            // Opening the path again reads the file anew: the second content replaces the first
            // although the path is the same.
            EXPECT_EQ(rig.images.Current().FileData, written);
            EXPECT_EQ(rig.Row(0, 0), "000 A000            ");
            EXPECT_EQ(rig.List(0)->count(), 128);
        } else if (std::string(c.what) == "emptied") {
            EXPECT_EQ(rig.messages, std::vector<std::string>{"This PCG File is Empty!\r\nThis file cannot be loaded."});
            // The emptied file is refused like any empty one, and the image from the first reading
            // stays open.
            EXPECT_EQ(rig.images.Current().FileData, read);
        }
    }
}

// The memory of a file that is no longer open holds the next file read, and
// never the bytes of an image still held: a copy of the first image keeps its
// own bytes however many files are opened after it, and each open shows its file.
TEST(PcgManager, TheMemoryOfAClosedFileHoldsTheNextOne) {
    PcgRig rig;
    std::vector<Bytes> files;
    for (int f = 0; f < 5; ++f) {
        PcgLayout l;
        // Sizes grow from 400 kits and one program bank to 480 kits and five banks, so memory
        // fitted to one file would be too small for the next.
        l.kits = 400 + 20 * f;  // each a little larger than the one before
        l.programBanks = 1 + f;
        files.push_back(KarmaPcg(l));
        ASSERT_GT(files.back().size(), std::size_t{2} << 20);
    }
    // Holding this copy keeps the first file's bytes in use while four more files are opened.
    std::optional<PcgImage> first;
    for (std::size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE("file " + std::to_string(f));
        rig.Open(rig.File("f" + std::to_string(f) + ".pcg", files[f]));
        EXPECT_TRUE(rig.messages.empty());
        EXPECT_EQ(rig.images.Current().FileData, files[f]);
        EXPECT_EQ(rig.List(2)->count(), static_cast<int>(400 + 20 * f));
        if (!first) first = rig.images.Current();
        // Compared after each open, so memory handed on too early would show as soon as it was
        // overwritten.
        EXPECT_EQ(first->FileData, files[0]);
        EXPECT_EQ(first->Kits[0], rig.images.Current().Kits[0]);
        // From the third file on, the memory of the one before last waits for the next.
        if (f >= 2) {
            // At f = 2 the first file is still held by the copy and the third is open, which
            // leaves the second file's memory free. The amount kept must be at least that file's
            // size.
            EXPECT_GE(rig.images.Memory.KeptBytes(), files[f - 1].size());
        }
    }
}

TEST(PcgManager, BankButtonsAndMenusFollowWhatTheFileHolds) {
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg({.kits = 40, .combiF = true})));

    // H: no expansion banks; the kits and the global list stay.
    QTest::mouseClick(rig.window->BnCom[6], Qt::LeftButton);
    EXPECT_TRUE(rig.window->BnCom[6]->isChecked());
    EXPECT_FALSE(rig.window->BnCom[0]->isChecked());
    EXPECT_EQ(rig.window->PRGFrame->title(), "Program Bank H");
    EXPECT_EQ(rig.List(0)->count(), 0);
    EXPECT_FALSE(rig.List(0)->isVisible());
    EXPECT_FALSE(rig.List(1)->isVisible());
    EXPECT_TRUE(rig.List(2)->isVisible());
    EXPECT_TRUE(rig.List(4)->isVisible());
    rig.window->PrepareMenu(1);
    EXPECT_FALSE(rig.window->mnuPrgSave->isEnabled());
    EXPECT_FALSE(rig.window->mnuPrgSend->isEnabled());
    // The menu text follows the selected button even when the item is disabled.
    EXPECT_EQ(rig.window->mnuPrgSave->text(), "&Save PCG Bank H As...");
    rig.window->PrepareMenu(2);
    EXPECT_FALSE(rig.window->mnuCmbSave->isEnabled());
    rig.window->PrepareMenu(3);
    EXPECT_TRUE(rig.window->mnuDrmSave->isEnabled());
    rig.window->PrepareMenu(4);
    EXPECT_FALSE(rig.window->mnuPatSave->isEnabled());
    EXPECT_FALSE(rig.window->mnuPatSend->isEnabled());
    rig.window->PrepareMenu(5);
    // The global actions depend on the file holding a global block, not on the bank selected.
    EXPECT_EQ(rig.Enabled({rig.window->mnuGlbInsert, rig.window->mnuGlbLoad, rig.window->mnuGlbSave,
                           rig.window->mnuGlbSend}),
              (std::vector<bool>{true, true, true, true}));

    // B: A..E enabled, F not; F (the MOSS bank): only F.
    QTest::mouseClick(rig.window->BnCom[1], Qt::LeftButton);
    rig.window->PrepareMenu(1);
    EXPECT_TRUE(rig.window->mnuPrgSend->isEnabled());
    // The targets follow the record length: banks A to E hold 812-byte programs and F 876-byte
    // ones, so neither kind can go into the other's banks.
    EXPECT_EQ(rig.Enabled(rig.window->mnuPrgTo), (std::vector<bool>{true, true, true, true, true, false}));
    QTest::mouseClick(rig.window->BnCom[5], Qt::LeftButton);
    EXPECT_EQ(rig.Row(0, 0), "000 F000            ");
    EXPECT_EQ(rig.Row(1, 0), "000 cF000           ") << "a combination chunk of id 5 is bank F";
    rig.window->PrepareMenu(1);
    EXPECT_EQ(rig.Enabled(rig.window->mnuPrgTo), (std::vector<bool>{false, false, false, false, false, true}));
    rig.window->PrepareMenu(2);
    // Combinations have one length in the six banks, so F is as good a target as the others.
    EXPECT_EQ(rig.Enabled(rig.window->mnuCmbTo), (std::vector<bool>(6, true)));

    // A file without kits or global block.
    rig.Open(rig.File("bare.pcg", KarmaPcg({.kits = 0, .global = false})));
    EXPECT_FALSE(rig.List(2)->isVisible());
    EXPECT_FALSE(rig.List(4)->isVisible());
    rig.window->PrepareMenu(3);
    EXPECT_FALSE(rig.window->mnuDrmSend->isEnabled());
    rig.window->PrepareMenu(5);
    EXPECT_FALSE(rig.window->mnuGlbInsert->isEnabled());
}

TEST(PcgManager, CopyAndPasteThroughTheListMenu) {
    PcgRig rig;
    // Program 5 of bank A holds no data (as an item the file does not hold whole).
    rig.Open(rig.File("k.pcg", KarmaPcg()));
    // The item is emptied in the image itself, so the list has to be filled again before the row
    // shows its number without a name.
    rig.images.Current().PrgItems[0][5].clear();
    rig.window->ShowPcgPrograms(0);
    EXPECT_EQ(rig.Row(0, 5), "005 ");

    rig.ClickRow(0, 2);
    rig.ClickRow(0, 5, Qt::ControlModifier);
    rig.ClickRow(0, 9, Qt::ControlModifier);
    rig.ClickRow(0, 12, Qt::ControlModifier);
    rig.ClickRow(0, 9, {}, Qt::RightButton);  // on a selected row: the selection stays
    // The right click pops up the menu. It is hidden again because its actions are triggered
    // directly below.
    rig.window->mnuMenu->hide();
    EXPECT_EQ(rig.window->MenuList(), 0);
    // The text names the first and last selected rows only; the rows between them, 5 and 9, do not
    // appear.
    EXPECT_EQ(rig.window->mnuCopy->text(), "&Copy 002 A002...012 A012");
    EXPECT_EQ(rig.window->mnuPaste->text(), "&Paste");
    EXPECT_FALSE(rig.window->mnuPaste->isEnabled());
    rig.window->mnuCopy->trigger();
    const Clipboard& prg = rig.app.Clips.PrgClipboard;
    // Four rows are selected but the empty one is left out, and the others close up: slots 2, 9
    // and 12 become items 0, 1 and 2.
    ASSERT_EQ(prg.Count, 3);
    EXPECT_EQ(prg.Items[0], rig.images.Current().PrgItems[0][2]);
    EXPECT_EQ(prg.Items[1], rig.images.Current().PrgItems[0][9]);
    EXPECT_EQ(prg.Items[2], rig.images.Current().PrgItems[0][12]);
    // The copy comes from the image in memory, with no request over MIDI.
    EXPECT_TRUE(rig.karma.HeardSysex().empty()) << "nothing asked of the instrument";

    // Four programs pasted at row 126 of bank B replace 126 and 127 only.
    rig.ClickRow(0, 20);
    // Shift extends the selection from row 20 to row 23, four programs, and the copy replaces the
    // three held before.
    rig.ClickRow(0, 23, Qt::ShiftModifier);
    rig.window->ListPressed(0);
    rig.window->mnuCopy->trigger();
    ASSERT_EQ(prg.Count, 4);
    QTest::mouseClick(rig.window->BnCom[1], Qt::LeftButton);
    // Only two slots are left from 126 on. A020 and A021 fill them, and the other two programs in
    // the clipboard are dropped without a message.
    rig.ClickRow(0, 126, {}, Qt::RightButton);
    rig.window->mnuMenu->hide();
    EXPECT_EQ(rig.window->mnuPaste->text(), "&Paste A020");
    EXPECT_TRUE(rig.window->mnuPaste->isEnabled());
    rig.window->mnuPaste->trigger();
    EXPECT_EQ(rig.Row(0, 125), "125 B125            ");
    EXPECT_EQ(rig.Row(0, 126), "126 A020            ");
    EXPECT_EQ(rig.Row(0, 127), "127 A021            ");
    // The list is filled again after the paste, and the row pasted at must still be the current
    // one.
    EXPECT_EQ(rig.List(0)->currentRow(), 126);

    // On slot 5 the paste takes the MOSS clipboard.
    QTest::mouseClick(rig.window->BnCom[5], Qt::LeftButton);
    rig.ClickRow(0, 3, {}, Qt::RightButton);
    rig.window->mnuMenu->hide();
    // The program clipboard still holds four programs at this point, so Paste being disabled
    // proves that bank F looks at a clipboard of its own.
    EXPECT_FALSE(rig.window->mnuPaste->isEnabled()) << "the MOSS clipboard is empty";
    rig.window->mnuCopy->trigger();
    EXPECT_EQ(rig.app.Clips.MossClipboard.Count, 1);
    rig.ClickRow(0, 0, {}, Qt::RightButton);
    rig.window->mnuMenu->hide();
    EXPECT_EQ(rig.window->mnuPaste->text(), "&Paste F003");
    rig.window->mnuPaste->trigger();
    EXPECT_EQ(rig.Row(0, 0), "000 F003            ");

    // Kits: copy two, paste at 38 of 40.
    rig.ClickRow(2, 0);
    rig.ClickRow(2, 1, Qt::ShiftModifier);
    rig.ClickRow(2, 0, {}, Qt::RightButton);
    rig.window->mnuMenu->hide();
    EXPECT_EQ(rig.window->mnuCopy->text(), "&Copy 00 Kit 000...01 Kit 001");
    rig.window->mnuCopy->trigger();
    // Row 39 is the last one listed. The first kit lands there and the second at index 40, where
    // the image has room but the list has no row.
    rig.ClickRow(2, 39, {}, Qt::RightButton);
    rig.window->mnuMenu->hide();
    rig.window->mnuPaste->trigger();
    EXPECT_EQ(rig.Row(2, 39), "39 Kit 000         ");
    EXPECT_EQ(rig.List(2)->count(), 40) << "the kit pasted past the list is kept, not listed";
    EXPECT_EQ(rig.images.Current().Kits[40], rig.images.Current().Kits[1]);
    EXPECT_TRUE(rig.messages.empty());
}

TEST(PcgManager, AuditionOnlyInProgramMode) {
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg()));
    rig.app.CurrentMode = ModeProgram;
    // Changing the mode does not reach the window by itself here; Activate is called so that it
    // sets the box for the current mode.
    rig.window->Activate();
    ASSERT_TRUE(rig.window->AutoP->isEnabled());
    rig.ClickRow(0, 7);
    // Gives a message that might have been sent the chance to arrive, without which an empty log
    // would prove nothing.
    rig.Pump();
    EXPECT_TRUE(rig.karma.HeardSysex().empty()) << "the box is not checked";
    QTest::mouseClick(rig.window->AutoP, Qt::LeftButton);
    ASSERT_TRUE(rig.window->AutoP->isChecked());
    rig.ClickRow(0, 7);
    rig.Pump();
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    // The value at this position tells a program dump, 40h, from the global dump, 51h, checked the
    // same way in the saving test.
    EXPECT_EQ(rig.karma.HeardSysex()[0].at(5), 0x40);
    // An audition changes both sides: the working set's current program and the one the instrument
    // now holds.
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, rig.images.Current().PrgItems[0][7]);
    EXPECT_EQ(rig.karma.CurrentProgram, rig.images.Current().PrgItems[0][7]);

    // An empty item sends nothing and keeps the current program.
    rig.images.Current().PrgItems[0][8].clear();
    rig.ClickRow(0, 8);
    rig.Pump();
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, rig.images.Current().PrgItems[0][7]);

    rig.app.CurrentMode = ModeCombi;
    rig.window->Activate();
    EXPECT_FALSE(rig.window->AutoP->isEnabled());
    // The box was checked earlier and only the mode has changed, so the mode alone must stop the
    // sending: the count stays at 1.
    rig.ClickRow(0, 9);
    rig.Pump();
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
}

TEST(PcgManager, ContentsWindow) {
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg({.kits = 40, .combiF = true})));
    // One pass for each way to close the window: the OK button, Return and Escape. Opening it
    // again each time shows that closing leaves the menu action usable.
    for (int close = 0; close < 3; ++close) {
        SCOPED_TRACE(close);
        rig.window->mnuProps->trigger();
        // A guarded pointer, because closing may delete the window; it then reads as null instead
        // of dangling.
        QPointer<PCG_Prop> prop = rig.window->Properties;
        ASSERT_TRUE(prop);
        EXPECT_EQ(prop->windowTitle(), "PCG Contents");
        EXPECT_TRUE(prop->isVisible());
        EXPECT_EQ(prop->LabelP->text(),
                  "Program Bank A (128)\nProgram Bank B (128)\nProgram Bank C (128)\nProgram Bank D (128)\n"
                  "Program Bank E (128)\nProgram MOSS Bank  (128)");
        // Five line breaks make six lines, one for each combination bank A to F.
        EXPECT_EQ(prop->LabelC->text().count('\n'), 5);
        EXPECT_TRUE(prop->LabelC->text().endsWith("Combi Bank F (128)"));
        EXPECT_EQ(prop->LabelD->text(), "Drum Kit Bank A (40)");
        EXPECT_EQ(prop->LabelA->text(), "Global Data");
        EXPECT_EQ(prop->LabelF->text(), "-");
        if (close == 0) QTest::mouseClick(prop->OK, Qt::LeftButton);
        if (close == 1) QTest::keyClick(prop, Qt::Key_Return);
        if (close == 2) QTest::keyClick(prop, Qt::Key_Escape);
        QApplication::processEvents();
        // Gone or merely hidden both count as closed.
        EXPECT_TRUE(!prop || !prop->isVisible());
    }
    // A file of programs only: the other labels keep "-".
    rig.Open(rig.File("p.pcg", KarmaPcg({.programBanks = 1, .moss = false, .combiBanks = 0, .kits = 0, .global = false})));
    rig.window->mnuProps->trigger();
    ASSERT_TRUE(rig.window->Properties);
    EXPECT_EQ(rig.window->Properties->LabelP->text(), "Program Bank A (128)");
    for (QLabel* l : {rig.window->Properties->LabelC, rig.window->Properties->LabelD, rig.window->Properties->LabelA})
        EXPECT_EQ(l->text(), "-");
    rig.window->Properties->close();
}

TEST(PcgManager, SavingAndSendingFromTheMenus) {
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg({.kits = 40})));
    // A reference into the open image, good for the whole test because no other file is opened.
    const PcgImage& image = rig.images.Current();

    rig.answers = {QString::fromStdString((rig.dir / "a.kpb").string())};
    rig.window->PrepareMenu(1);
    rig.window->mnuPrgSave->trigger();
    EXPECT_EQ(rig.requests.back().Title, "Save Program Bank [Karma]");
    EXPECT_EQ(ReadAll(rig.dir / "a.kpb").size(), PrgBankSize);
    // The saved bank has no header: its first 812 bytes are program 0.
    EXPECT_EQ(ReadAll(rig.dir / "a.kpb").mid(1, 812), image.PrgItems[0][0]);

    // Program bank A into working bank C: stored even on Cancel; OK starts job 114 with Tag 2.
    rig.confirm = false;
    // The bank is copied into the working set before the question is asked, so Cancel holds back
    // the transfer but not the copy.
    rig.window->mnuPrgTo[2]->trigger();
    EXPECT_EQ(rig.app.WorkingSet.PrgData[2][64], image.PrgItems[0][64]);
    EXPECT_TRUE(rig.jobs.empty());
    rig.confirm = true;
    rig.window->mnuPrgTo[2]->trigger();
    EXPECT_EQ(rig.jobs, (std::vector<std::pair<int, int>>{{114, 2}}));
    // Both the cancelled and the confirmed attempt asked, in the same words.
    EXPECT_EQ(rig.questions, (std::vector<std::string>{"Send bank to Karma?", "Send bank to Karma?"}));

    // The MOSS bank goes to F with its own question.
    QTest::mouseClick(rig.window->BnCom[5], Qt::LeftButton);
    rig.window->PrepareMenu(1);
    rig.window->mnuPrgTo[5]->trigger();
    EXPECT_EQ(rig.questions.back(), "Send MOSS bank to Karma?");
    EXPECT_EQ(rig.jobs.back(), std::make_pair(114, 5));
    EXPECT_EQ(rig.app.WorkingSet.PrgData[5][0], image.PrgItems[5][0]);
    // Saving the MOSS bank: the message, no dialog.
    const std::size_t dialogs = rig.requests.size();
    rig.window->mnuPrgSave->trigger();
    EXPECT_EQ(rig.messages, std::vector<std::string>{"Moss in SYX format is not supported right now in PCG Manager!"});
    EXPECT_EQ(rig.requests.size(), dialogs);

    // Combinations C to E: job 115.
    QTest::mouseClick(rig.window->BnCom[2], Qt::LeftButton);
    // The source is the bank shown, C, and the target the menu entry, 4 for E. Slots keep their
    // number, so combination 3 stays at 3.
    rig.window->mnuCmbTo[4]->trigger();
    EXPECT_EQ(rig.jobs.back(), std::make_pair(115, 4));
    EXPECT_EQ(rig.app.WorkingSet.CmbData[4][3], image.CmbItems[2][3]);

    // The global block: one 51h, whose echo takes the categories.
    rig.window->mnuGlbSend->trigger();
    // The dump goes out and its echo comes back while pumping; the working block and the category
    // names are looked at only afterwards.
    rig.Pump();
    EXPECT_EQ(rig.questions.back(), "Send Global to Karma?");
    const auto sysex = rig.karma.HeardSysex();
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0].at(5), 0x51);
    EXPECT_EQ(rig.app.WorkingSet.GlobalData, PcgGlobalBlock());
    EXPECT_EQ(rig.app.PrgCategoryNames[3].substr(0, 6), "CatP03");

    // The kits: tkbdrk.dat rewritten even on Cancel, the Drum Kits window refreshed.
    rig.confirm = false;
    rig.window->mnuDrmSend->trigger();
    // The file has the size of a full kit bank although the PCG file holds only 40 kits.
    EXPECT_EQ(ReadAll(rig.dir / "tkbdrk.dat").size(), DrumKitBankSize);
    EXPECT_EQ(rig.kitShown, 1);
    // The last job is still the combination transfer from before, so Cancel started nothing.
    EXPECT_EQ(rig.jobs.back(), std::make_pair(115, 4));
    rig.confirm = true;
    rig.window->mnuDrmSend->trigger();
    // The kits go out as job 82, with 0 in place of a bank index.
    EXPECT_EQ(rig.jobs.back(), std::make_pair(82, 0));
}

TEST(PcgManager, InsertingGlobalAndBankFiles) {
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg()));
    // Noted so that replacing parts of the image can be shown to leave its length unchanged.
    const std::size_t length = rig.images.Current().FileData.size();

    // The working global block: with B selected nothing, with A the list shows it.
    rig.app.WorkingSet.GlobalData = PcgGlobalBlock("Work");
    QTest::mouseClick(rig.window->BnCom[1], Qt::LeftButton);
    // The same action is triggered twice and only the selected button differs; the unchanged row
    // after the first proves that it did nothing with B.
    rig.window->mnuGlbInsert->trigger();
    EXPECT_EQ(rig.Row(4, 1).trimmed(), "CatP00");
    QTest::mouseClick(rig.window->BnCom[0], Qt::LeftButton);
    rig.window->mnuGlbInsert->trigger();
    EXPECT_EQ(rig.Row(4, 1).trimmed(), "WorkP00");
    EXPECT_EQ(rig.images.Current().GlobalData, PcgGlobalBlock("Work"));

    // Load from File: another length opens the dialog again; a global file; a bank file.
    const QString odd = rig.File("odd.bin", Bytes(1000, 1));
    const QString gbl = rig.File("g.gbl", PcgGlobalBlock("File"));
    const QString kpb = rig.File("a.kpb", PcgItems(812, "Bank", 2));
    // Two answers are queued: the 1000-byte file is no length the loader takes, so it asks again
    // and gets the global file.
    rig.answers = {odd, gbl};
    const std::size_t before = rig.requests.size();
    rig.window->mnuGlbLoad->trigger();
    ASSERT_EQ(rig.requests.size(), before + 2);
    EXPECT_EQ(rig.requests.back().Title, "Load Global Settings [Karma]");
    // The second heading is at row 18, so the last combination category is 16 rows further down,
    // at 34.
    EXPECT_EQ(rig.Row(4, 18 + 16).trimmed(), "FileC15");
    rig.answers = {kpb};
    // The same menu action also takes a bank file. It goes by what the file holds, and here
    // replaces the programs of the bank shown.
    rig.window->mnuGlbLoad->trigger();
    EXPECT_EQ(rig.Row(0, 0), "000 Bank000         ");
    EXPECT_EQ(rig.Row(0, 127), "127 Bank127         ");
    // Programs are replaced record for record, so the file image neither grows nor shrinks.
    EXPECT_EQ(rig.images.Current().FileData.size(), length);

    // A Triton file's 540-byte programs take nothing.
    rig.Open(rig.File("t.pcg", PcgFile(0x50, {PcgChunk("PBK1", 128, 540, 0, PcgItems(540, "Tri", 1))})));
    const Bytes triton = rig.images.Current().FileData;
    rig.answers = {kpb};
    rig.window->mnuGlbLoad->trigger();
    // The bank file holds 812-byte records and this image 540-byte ones. Nothing is written, as a
    // longer record would run into its neighbour.
    EXPECT_EQ(rig.images.Current().FileData, triton);
    EXPECT_EQ(rig.Row(0, 0), "000 Tri000          ");
    // The whole bank that went in is told; the Triton file's bank takes nothing and says nothing.
    EXPECT_EQ(rig.messages, std::vector<std::string>{"128 of the 128 programs were written; none were left out."});
}

TEST(PcgManager, ClosingOnlyHidesWhileLoaded) {
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg()));
    // Escape hides the window but leaves it loaded; the Exit item below does the same.
    QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_TRUE(rig.window->PcgMgrLoaded);
    rig.window->show();
    rig.window->mnuExit->trigger();
    EXPECT_FALSE(rig.window->isVisible());
    rig.window->show();
    EXPECT_EQ(rig.Row(0, 0), "000 A000            ") << "the file stays open";
    // With this property off, closing is real and the loaded flag falls. The order matters: the
    // hiding cases must come first.
    rig.window->setProperty(HideOnCloseProperty, false);
    rig.window->close();
    EXPECT_FALSE(rig.window->PcgMgrLoaded);
}

// Pictures of both windows for a look by eye: written only when
// VELMORAY_SHOT_DIR names a folder.
TEST(PcgManager, Pictures) {
    const char* out = std::getenv("VELMORAY_SHOT_DIR");
    // The skip returns from the test at once, before a rig or a window is built.
    if (!out) GTEST_SKIP() << "VELMORAY_SHOT_DIR not set";
    PcgRig rig;
    rig.Open(rig.File("k.pcg", KarmaPcg({.kits = 40, .combiF = true})));
    rig.window->resize(rig.window->width(), 520);
    QApplication::processEvents();
    rig.window->grab().save(QString(out) + "/cnt_pcg.png");
    // In Program mode the audition box is enabled, so the second picture shows it in that state,
    // together with bank F.
    rig.app.CurrentMode = ModeProgram;
    rig.window->Activate();
    QTest::mouseClick(rig.window->BnCom[5], Qt::LeftButton);
    rig.window->grab().save(QString(out) + "/cnt_pcg_f.png");
    rig.window->mnuProps->trigger();
    // Lets the contents window be laid out and drawn before it is grabbed.
    QApplication::processEvents();
    rig.window->Properties->grab().save(QString(out) + "/pcg_prop.png");
    rig.window->Properties->close();
}

}  // namespace velmoray
