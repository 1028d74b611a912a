// The category library windows, driven offscreen against the simulated instrument.

#include "library/ui/library_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QApplication>
#include <QDropEvent>
#include <QTest>
#include <QUrl>

#include "core/clipboards.h"
#include "library/library_fixtures.h"
#include "midi/fake_instrument.h"
#include "widgets/window_release.h"
#include "widgets/answer_in_turn.h"
#include "widgets/file_dialog.h"
#include "transfer/receive_fakes.h"

namespace velmoray {
namespace {

using testing::LibRecord;
using testing::TempFolder;

// Drives the category library windows through their own methods and through Qt key and mouse
// events, then checks the stored records, the grids, the files written and the MIDI heard. The rig
// builds one window of a given kind and replaces its links to the outside: dialog answers come
// from a queue, questions and messages are collected, and files live in a temporary folder. A test
// queues its answers before the call that opens the dialog. Where it expects a reply from the
// instrument, it calls Pump before looking at the library.
struct LibRig : testing::InstrumentRig {
    testing::RecordingProgram program{app};
    TempFolder dir;
    // Stands before dialog because members are built in the order of their declaration and dialog
    // is built from this one.
    std::filesystem::path lastFolder;
    FileDialog dialog{lastFolder};
    std::vector<std::optional<QString>> answers;  // file dialog answers, in order
    std::vector<std::string> questions;
    // One flag answers both kinds of question: false makes AskConfirm return false and AskSave
    // return Discard, true gives true and Save. Tests switch it just before the call that asks.
    bool confirm = false;
    std::vector<Bytes> dragBuffer;
    // Declared last, so it is destroyed first, while the dialog, the drag buffer and the base's
    // app and transmitter that it was given still exist.
    std::unique_ptr<Lib_PRG> window;

    explicit LibRig(const LibraryKind& kind) {
        receive.Links.Program = &program;
        app.PrgCategoryNames = testing::TestCategoryNames();
        app.CmbCategoryNames = testing::TestCategoryNames();
        dialog.Chooser = testing::AnswerInTurn(answers);
        LibraryWindowLinks links;
        links.Transmit = &tx;
        links.Dialog = &dialog;
        links.DataDir = dir.path();
        links.AskConfirm = [this](const std::string& q) {
            questions.push_back(q);
            return confirm;
        };
        links.AskSave = [this](const std::string& q) {
            questions.push_back(q);
            return confirm ? SaveAnswer::Save : SaveAnswer::Discard;
        };
        links.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        links.GetCurrentData = [this] { return program.Record; };
        // The pending mark is set before the request goes out, so it is already there when the
        // reply comes, whenever that is.
        links.RequestCurrentProgram = [this] {
            rx.PendingAction = PendingMossLibrary;
            tx.RequestDump(Request::CurrentProgram, app.CurPrgBank, app.CurPrgNo);
        };
        // Clears the mark only if it is still the library's own; a different action that has
        // become pending since is left alone.
        links.DropCurrentProgramRequest = [this] {
            if (rx.PendingAction == PendingMossLibrary) rx.PendingAction = PendingNothing;
        };
        links.DragBuffer = &dragBuffer;
        // links is moved away here, so what the window is to be given must be set above. Its
        // pointers and lambdas lead back into this rig, which therefore has to stay where it was
        // built.
        window = std::make_unique<Lib_PRG>(kind, app, std::move(links));
        // Carries a received MOSS program back to the window, the second half of
        // RequestCurrentProgram. The lambda looks up window when it is called, so it follows the
        // pointer's present value.
        receive.Links.MossLibraryPasteAdd = [this](const Bytes& p) { window->PasteAdd(p); };
    }
    CategoryLibrary& lib() { return window->Library(); }
    // The text the entry grid shows in a cell.
    QString Cell(int row, int col) const { return window->GridX->text(row, col); }
};

// A record that the MOSS window accepts as a MOSS program: LibRecord's bytes with the value 3 put
// at MossMarkPos. Use it wherever a MOSS record passes through the clipboard or the receiver.
Bytes Moss(const std::string& name, int category, int seed = 0) {
    Bytes r = LibRecord(MossLibraryKind, name, category, seed);
    r.set(MossMarkPos, 3);
    return r;
}

TEST(LibraryWindow, SendWritesTheCurrentSlotOrTheEditBuffer) {
    LibRig rig(ProgramLibraryKind);
    // Bank and program are set before show, because the caption of the Auto write box is made from
    // them. Bank 1 appears as the letter B and program 12 as 012.
    rig.app.CurPrgBank = 1;
    rig.app.CurPrgNo = 12;
    const Bytes rec = LibRecord(ProgramLibraryKind, "Send me", 0, 4);
    rig.lib().PasteAdd(rec);
    rig.window->show();
    EXPECT_EQ(rig.window->AutoWrite->text(), "Auto write to Bn: B Pr: 012");
    rig.window->AutoWrite->setChecked(true);
    rig.window->ClickEntry(1, 3);
    rig.Pump();
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    // Byte positions count from 1, so mid(1, 8) starts at the F0h. The last two bytes are the
    // target: bank 1 gives 21h and program 12 gives 0Ch.
    EXPECT_EQ(rig.karma.HeardSysex()[0].mid(1, 8), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72, 0x00, 0x21, 0x0C}));
    EXPECT_EQ(rig.karma.HeardSysex()[0].size(), 937u);
    // A slot write also updates the program's own copy of that slot, so memory and instrument
    // agree afterwards.
    EXPECT_EQ(rig.app.WorkingSet.PrgData[1][12], rec);

    // The GM bank: the box is disabled and the edit buffer gets the program.
    rig.app.CurPrgBank = GMBankIndex;
    // Activate makes the window read the current bank again; changing CurPrgBank alone does not
    // refresh the caption or the box.
    rig.window->Activate();
    EXPECT_EQ(rig.window->AutoWrite->text(), "Auto write to Bn: GM Pr: 012");
    EXPECT_FALSE(rig.window->AutoWrite->isEnabled());
    // The tick survives while the box is disabled, so the send cannot go by the tick alone. The
    // click below goes to the edit buffer although the box is still checked.
    EXPECT_TRUE(rig.window->AutoWrite->isChecked());
    rig.window->ClickEntry(1, 3);
    rig.Pump();
    ASSERT_EQ(rig.karma.HeardSysex().size(), 2u);
    EXPECT_EQ(rig.karma.HeardSysex()[1].at(5), 0x40);
    // Two bytes shorter than the 937 of the slot write, which names a bank and a program.
    EXPECT_EQ(rig.karma.HeardSysex()[1].size(), 935u);
}

TEST(LibraryWindow, GridsFollowTheStoreAndCategoriesAreChosenByName) {
    LibRig rig(ProgramLibraryKind);
    rig.window->show();
    EXPECT_EQ(rig.window->windowTitle(), "Karma Program Library");
    EXPECT_EQ(rig.window->CatGrid->item(0, 1)->text(), " Program Category:");
    EXPECT_EQ(rig.Cell(0, 1), "Karma Programs");
    // Each record is filed by the category it carries: One goes to 0 and Two to 3. Category c sits
    // in row c + 1 of the category grid, hence rows 1 and 4 below.
    rig.window->SortItOut({LibRecord(ProgramLibraryKind, "One", 0), LibRecord(ProgramLibraryKind, "Two", 3)});
    EXPECT_EQ(rig.window->CatGrid->item(1, 2)->text(), "1");
    EXPECT_EQ(rig.window->CatGrid->item(4, 2)->text(), "1");
    // The count column was current: the shown category stays 0.
    EXPECT_EQ(rig.lib().ShownCat(), 0);
    // Two rows are the heading and the single entry of category 0; Two was filed elsewhere and is
    // not shown.
    ASSERT_EQ(rig.window->GridX->rowCount(), 2);
    EXPECT_EQ(rig.Cell(1, 1), "One             ");
    // A current cell in the name column changes the shown category. Row 4 stands for category 3,
    // and its bold name marks it as the one shown.
    rig.window->CatGrid->setCurrentCell(4, 1);
    EXPECT_EQ(rig.lib().ShownCat(), 3);
    EXPECT_EQ(rig.Cell(1, 1), "Two             ");
    EXPECT_TRUE(rig.window->CatGrid->item(4, 1)->font().bold());
}

// The entry grid reads the shown list as it is after every change to it: its
// rows, numbers and names, and a current row that stays on the grid.
TEST(LibraryWindow, EntryGridFollowsEveryChangeOfTheShownList) {
    LibRig rig(ProgramLibraryKind);
    // The names run backwards, from Pad 6 down to Pad 1, so that the sort step has something to
    // reorder. The seeds differ, so no two records are alike.
    for (int i = 0; i < 6; ++i) rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Pad " + std::to_string(6 - i), 0, i));
    rig.window->show();
    // Compares the grid with the list the library holds at this moment, not with fixed names, so
    // it serves after whatever step. ASSERT_EQ leaves just this lambda when the row count is
    // wrong; the steps after it still run.
    const auto expectGridShowsList = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const auto& list = rig.lib().ShownList();
        ASSERT_EQ(rig.window->GridX->rowCount(), static_cast<int>(list.size()) + 1);
        EXPECT_EQ(rig.Cell(0, 1), "Karma Programs");
        EXPECT_EQ(rig.Cell(0, 3), "Send");
        for (std::size_t n = 0; n < list.size(); ++n) {
            EXPECT_EQ(rig.Cell(static_cast<int>(n) + 1, 0), QString::number(n + 1));
            EXPECT_EQ(rig.Cell(static_cast<int>(n) + 1, 1).toStdString(), CategoryLibrary::EntryName(list[n]));
        }
        EXPECT_LT(rig.window->GridX->currentRow(), rig.window->GridX->rowCount());
    };
    // The steps share one library and each starts from what the one before left, so their order
    // matters. Six pads and the first add make seven entries, which is why the delete can take
    // rows 5 to 7, and the swap needs three of those that remain.
    struct Step {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"an add to the shown category", [&] { rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Added", 0, 9)); }},
        {"an add to another category", [&] { rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Elsewhere", 5)); }},
        {"a delete of the last three rows",
         [&] {
             rig.window->GridX->setCurrentCell(7, 1);
             rig.window->GridX->selectCells(5, 1, 7, 1);
             rig.window->DeleteEntries();
         }},
        {"a rename", [&] { rig.lib().RenameEntry(2, "Renamed"); }},
        {"a sort", [&] { rig.window->SortEntries(); }},
        {"a swap", [&] { rig.lib().SwapEntries(1, 3); }},
        {"a change of category", [&] {
             // Entry 1 is made current first, since changecategory works on the selection. It then
             // joins Elsewhere in category 5, which the next step shows through row 6.
             rig.window->GridX->setCurrentCell(1, 1);
             rig.window->changecategory(5);
         }},
        {"another category shown", [&] { rig.window->CatGrid->setCurrentCell(6, 1); }},
        {"a list added at once", [&] {
             rig.window->SortItOut({LibRecord(ProgramLibraryKind, "Bulk 1", 5), LibRecord(ProgramLibraryKind, "Bulk 2", 5)});
         }},
        {"New", [&] { rig.window->NewLibrary(); }},
    };
    for (const Step& step : steps) {
        step.run();
        expectGridShowsList(step.what);
    }
    // New empties the library but leaves the shown category where the steps had put it.
    EXPECT_EQ(rig.lib().ShownCat(), 5);
}

// A library file larger than 128 banks (here 20,000 programs in one category)
// loads whole; the status shows the last add.
TEST(LibraryWindow, ALibraryOfTwentyThousandProgramsLoadsWhole) {
    LibRig rig(ProgramLibraryKind);
    std::vector<Bytes> records;
    // 128 banks of 128 programs are 16,384, so 20,000 goes past that bound. The file is the bare
    // records one after another, 812 bytes each.
    for (int i = 0; i < 20000; ++i) records.push_back(LibRecord(ProgramLibraryKind, "Sound " + std::to_string(i), 0));
    testing::WriteBytes(rig.dir / "large.klp", testing::JoinRecords(records));
    rig.window->show();
    rig.answers = {QString::fromStdString((rig.dir / "large.klp").string())};
    rig.window->LoadLibrary();
    EXPECT_TRUE(rig.messages.empty());
    EXPECT_EQ(rig.lib().Count(0), 20000u);
    ASSERT_EQ(rig.window->GridX->rowCount(), 20001);
    // Names are counted from 0 and rows from 1, so the last row, 20000, holds Sound 19999. Names
    // fill 16 characters: its 11 are followed by 5 blanks, which the status line below shows too.
    EXPECT_EQ(rig.Cell(20000, 1), "Sound 19999     ");
    EXPECT_EQ(rig.window->Stat->currentMessage().toStdString(), " Adding: Sound 19999      -> " + rig.lib().CategoryNames()[0]);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of AddressSanitizer through __has_feature. The two conditions are nested because a
// preprocessor that does not know __has_feature could not parse the call, even behind a defined()
// test on the same line.
#define LIBRARY_TEST_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro instead. Should both branches apply, the second
// definition is identical to the first, which the language allows.
#define LIBRARY_TEST_SANITIZER_HEAP 1
#endif

// What the process holds in memory now, in kB.
long ResidentKb() {
    // Linux keeps this file for the running process. The wanted line looks like "VmRSS:   12345
    // kB": substr(6) drops the label, and stol skips the blanks and stops before the unit, giving
    // 12345.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    // Reached where the file cannot be opened or has no such line. The test below then fails at
    // its last check, since -1 is not less than -1 - 24576, instead of passing without having
    // measured.
    return -1;
}

// A library loaded again is held once: the one it replaced goes back to the
// system a moment after the load, as does a library emptied by New.
TEST(LibraryWindow, ALibraryLoadedAgainIsHeldOnce) {
#ifdef LIBRARY_TEST_SANITIZER_HEAP
    GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
#endif
    LibRig rig(ProgramLibraryKind);
    // 40,000 records of 812 bytes are 32,480,000 bytes, about 31,700 kB; the limits below are set
    // against that.
    constexpr int count = 40000;  // about 33 MB of records
    {
        // The inner block frees these records before the window loads its own, so that the
        // fixture's copy does not count in the first reading.
        std::vector<Bytes> records;
        for (int i = 0; i < count; ++i)
            records.push_back(LibRecord(ProgramLibraryKind, "Sound " + std::to_string(i), i % 16, i));
        testing::WriteBytes(rig.dir / "large.klp", testing::JoinRecords(records));
    }
    rig.window->show();
    const auto loaded = [&rig] {
        rig.answers = {QString::fromStdString((rig.dir / "large.klp").string())};
        rig.window->LoadLibrary();
        // The heap is trimmed by a delayed action, so the reading waits twice the delay. qWait
        // keeps the event loop running, which a plain sleep would not, and timers need it to fire.
        QTest::qWait(2 * HeapTrimDelayMs);
        return ResidentKb();
    };
    const long first = loaded();
    ASSERT_EQ(rig.lib().TotalCount(), static_cast<std::size_t>(count));
    const long second = loaded();
    ASSERT_EQ(rig.lib().TotalCount(), static_cast<std::size_t>(count));
    // A second copy left in memory would add about 31,700 kB, far above the 8,192 kB allowed for
    // ordinary variation.
    EXPECT_LT(second - first, 8 * 1024) << "kB more after the second load";
    rig.window->NewLibrary();
    QTest::qWait(2 * HeapTrimDelayMs);
    // After New at least 24,576 of the roughly 31,700 kB must be gone; the rest is slack for what
    // the allocator keeps.
    EXPECT_LT(ResidentKb(), first - 24 * 1024) << "kB after New";
}

TEST(LibraryWindow, EditMenuCaptionAndShortcutLetters) {
    LibRig rig(ProgramLibraryKind);
    rig.window->SetEditMenuStates();
    // The text after the tab is the shortcut, so section() cuts the caption off before it.
    EXPECT_EQ(rig.window->mnuPA->text().section('\t', 0, 0), "&Paste");
    EXPECT_FALSE(rig.window->mnuPA->isEnabled());
    // The last argument is the place in the clipboard. Places 0 and 1 make two items, and the
    // caption names the first and the last of them.
    CopyProgram(rig.app, LibRecord(ProgramLibraryKind, "Piano 1", 0, 1), 0);
    CopyProgram(rig.app, LibRecord(ProgramLibraryKind, "Strings 4", 0, 2), 1);
    rig.window->SetEditMenuStates();
    EXPECT_EQ(rig.window->mnuPA->text().section('\t', 0, 0), "&Paste Piano 1...Strings 4");
    EXPECT_TRUE(rig.window->mnuPA->isEnabled());

    // Paste letters per window: "v" in the program library, "p" in the others.
    struct Case {
        const LibraryKind* kind;
        int pastes, ignored;
    } cases[] = {{&ProgramLibraryKind, 'V', 'P'}, {&CombiLibraryKind, 'P', 'V'}, {&MossLibraryKind, 'P', 'V'}};
    // The ignored letter is pressed first, while the library is empty, so that a total of 0 proves
    // it did nothing. The pasting letter must then add the clip under its category 2.
    for (const auto& c : cases) {
        LibRig r(*c.kind);
        const Bytes item = c.kind == &MossLibraryKind ? Moss("Clip", 2) : LibRecord(*c.kind, "Clip", 2);
        // Combinations have a clipboard of their own, while the program and MOSS windows both
        // paste from the program clipboard.
        if (c.kind->Combination) CopyCombi(r.app, item, 0);
        else CopyProgram(r.app, item, 0);
        r.window->MENUSHORT(c.ignored);
        EXPECT_EQ(r.lib().TotalCount(), 0u) << c.kind->WindowName;
        r.window->MENUSHORT(c.pastes);
        EXPECT_EQ(r.lib().Count(2), 1u) << c.kind->WindowName;
    }
}

TEST(LibraryWindow, CopyCutAndShiftDeleteOnTheSelection) {
    LibRig rig(ProgramLibraryKind);
    for (int i = 0; i < 4; ++i) rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "E" + std::to_string(i), 0, i));
    rig.window->show();
    rig.window->GridX->setCurrentCell(2, 1);
    // Rows 2 and 3 hold E1 and E2, since E0 is in row 1. The arguments are top, left, bottom and
    // right.
    rig.window->GridX->selectCells(2, 1, 3, 1);
    // Shift+Delete must leave the entries alone; the cut comes from the letter X below, which
    // removes both rows and puts E1 first on the clipboard.
    QTest::keyClick(rig.window->GridX, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rig.lib().Count(0), 4u);
    rig.window->MENUSHORT('X');
    EXPECT_EQ(rig.lib().Count(0), 2u);
    EXPECT_EQ(rig.app.Clips.PrgClipboard.Count, 2);
    EXPECT_EQ(rig.app.Clips.PrgClipboard.Items[0].text(1, 2), "E1");
}

TEST(LibraryWindow, DragInTheNumberColumnSwapsTwoEntries) {
    LibRig rig(ProgramLibraryKind);
    for (int i = 1; i <= 6; ++i) rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "N" + std::to_string(i), 0, i));
    rig.window->show();
    QWidget* vp = rig.window->GridX->viewport();
    // The number column is column 0. The window has to be shown before this, because the cell
    // rectangles come from the laid out grid.
    auto center = [&](int row) { return rig.window->GridX->visualRect(rig.window->GridX->model()->index(row, 0)).center(); };
    QTest::mousePress(vp, Qt::LeftButton, {}, center(2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, center(5));
    std::vector<std::string> names;
    for (const auto& r : rig.lib().List(0)) names.push_back(r.text(1, 2));
    // Only the two ends change places: N2 and N5 swap, N3 and N4 stay. The phantom bank windows
    // differ here, as a drag there shifts the slots in between.
    EXPECT_EQ(names, (std::vector<std::string>{"N1", "N5", "N3", "N4", "N2", "N6"}));
    EXPECT_EQ(rig.Cell(2, 1).left(2), "N5");
}

TEST(LibraryWindow, RenameKeepsSixteenCharactersAndMarksTheLibrary) {
    LibRig rig(ProgramLibraryKind);
    rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Old", 0));
    // Clears the change mark after the add, so that the 1 at the end can come only from the
    // rename.
    rig.lib().SetLibChanged(0);
    rig.window->show();
    rig.window->OpenRename(1);
    ASSERT_TRUE(rig.window->ReText->isVisible());
    rig.window->ReText->clear();
    // Nineteen characters are typed and the first 16 are kept, which ends the name after
    // "character". The slash is an ordinary character in a name.
    QTest::keyClicks(rig.window->ReText, "Twenty/characters!!");
    QTest::keyClick(rig.window->ReText, Qt::Key_Return);
    EXPECT_FALSE(rig.window->ReText->isVisible());
    EXPECT_EQ(CategoryLibrary::EntryName(rig.lib().List(0)[0]), "Twenty/character");
    EXPECT_EQ(rig.Cell(1, 1), "Twenty/character");
    EXPECT_EQ(rig.lib().LibChanged(), 1);
}

TEST(LibraryWindow, DropsFromTheBankWindowAndTheDesktop) {
    LibRig rig(ProgramLibraryKind);
    rig.window->show();
    rig.dragBuffer = {LibRecord(ProgramLibraryKind, "Dragged", 6)};
    auto drop = [&](QMimeData* mime) { rig.window->DropOnEntries(mime); };
    // The mime data merely says that slots are being dragged; the records themselves come from
    // dragBuffer. Taking them empties the buffer, so the second drop of the same data adds
    // nothing.
    QMimeData slot;
    slot.setData("application/x-velmoray-slots", "1");
    drop(&slot);
    EXPECT_EQ(rig.lib().Count(6), 1u);
    EXPECT_TRUE(rig.dragBuffer.empty());
    drop(&slot);
    EXPECT_EQ(rig.lib().TotalCount(), 1u);

    // A desktop file becomes the library's file; an unreadable one changes nothing.
    testing::WriteBytes(rig.dir / "desk.klp", LibRecord(ProgramLibraryKind, "Desk", 1));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString((rig.dir / "desk.klp").string()))});
    drop(&file);
    EXPECT_EQ(rig.lib().Count(1), 1u);
    EXPECT_EQ(rig.lib().LibFile(), (rig.dir / "desk.klp").string());
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(QString::fromStdString((rig.dir / "gone.klp").string()))});
    drop(&missing);
    // Dragged in category 6 and Desk in category 1: the desktop file was added to what the library
    // held, and the file that does not exist changed neither the count nor LibFile.
    EXPECT_EQ(rig.lib().TotalCount(), 2u);
    EXPECT_EQ(rig.lib().LibFile(), (rig.dir / "desk.klp").string());
}

TEST(LibraryWindow, ProgramAndMossLibrariesHideForTheOtherBankAndCloseOnlyHides) {
    for (const LibraryKind* kind : {&ProgramLibraryKind, &MossLibraryKind, &CombiLibraryKind}) {
        LibRig rig(*kind);
        for (int bank : {0, 5}) {
            rig.app.CurPrgBank = bank;
            rig.window->show();
            rig.window->Activate();  // what the window's activation does
            // Bank 5 is the MOSS bank. The program library shows on the others and the MOSS
            // library on bank 5: with the program kind and bank 5 the comparison is true == false,
            // so it hides. Combinations show on both.
            const bool shown = kind == &CombiLibraryKind || ((bank == 5) == (kind == &MossLibraryKind));
            EXPECT_EQ(rig.window->isVisible(), shown) << kind->WindowName << " bank " << bank;
        }
        // Picks a bank on which this kind stays visible, or the window would hide itself before
        // close could be tried.
        rig.app.CurPrgBank = kind == &MossLibraryKind ? 5 : 0;
        rig.window->show();
        rig.window->close();
        EXPECT_FALSE(rig.window->isVisible());
        EXPECT_TRUE(rig.window->LibLoaded);
    }
}

TEST(LibraryWindow, MossAddCurrentProgramTakesOnlyTheAnsweredMossProgram) {
    {
        LibRig rig(MossLibraryKind);
        rig.app.CurPrgBank = 5;
        rig.karma.CurrentProgram = Moss("Moss current", 4, 3);
        QTest::mouseClick(rig.window->mnpFile[1], Qt::LeftButton);
        // Checked before Pump: the request is already out, but the reply has not been handled, so
        // the library cannot hold the program yet.
        ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
        EXPECT_EQ(rig.karma.HeardSysex()[0], (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7}));
        rig.Pump();
        EXPECT_EQ(rig.lib().Count(4), 1u);
        EXPECT_FALSE(rig.window->AddPending());
    }
    {
        LibRig rig(MossLibraryKind);
        // The reply is an ordinary program this time. It answers the request but must not enter
        // the MOSS library.
        rig.karma.CurrentProgram = LibRecord(ProgramLibraryKind, "PCM current", 4);
        rig.window->AddCurrent();
        rig.Pump();
        EXPECT_EQ(rig.lib().TotalCount(), 0u);
    }
    {
        // The instrument stays silent: after 5 s the ask is dropped, and a late
        // MOSS dump adds nothing.
        LibRig rig(MossLibraryKind);
        rig.karma.Answers = false;
        rig.window->AddCurrent();
        EXPECT_TRUE(rig.window->AddPending());
        // The 300 ms on top let the window's timer fire first; the wait also runs the event loop
        // that the timer depends on.
        QTest::qWait(Lib_PRG::PendingAddMs + 300);
        EXPECT_FALSE(rig.window->AddPending());
        EXPECT_EQ(rig.rx.PendingAction, PendingNothing);
        // Handed to the window directly, as the receiver would do. With no add pending any more,
        // the window's PasteAdd ignores the record, whereas the library's own PasteAdd would store
        // it.
        rig.window->PasteAdd(Moss("Late", 1));
        EXPECT_EQ(rig.lib().TotalCount(), 0u);
    }
}

TEST(LibraryWindow, SaveNewAndShutdownQuestions) {
    LibRig rig(ProgramLibraryKind);
    rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Keep", 2));
    // Save without a file runs Save As; a wrong ending asks again; Cancel writes nothing.
    rig.answers = {QString::fromStdString((rig.dir / "lib.txt").string()), std::nullopt};
    EXPECT_FALSE(rig.window->Save());
    EXPECT_TRUE(rig.answers.empty());
    EXPECT_FALSE(std::filesystem::exists(rig.dir / "lib.txt"));
    rig.answers = {QString::fromStdString((rig.dir / "lib.klp").string())};
    EXPECT_TRUE(rig.window->Save());
    // One record and nothing around it, so the file is 812 bytes long.
    EXPECT_EQ(std::filesystem::file_size(rig.dir / "lib.klp"), 812u);

    // After a Sort, New asks first; shutdown asks once and writes the index file.
    rig.window->SortEntries();
    rig.window->NewLibrary();
    ASSERT_EQ(rig.questions.size(), 1u);
    EXPECT_EQ(rig.questions[0], "Save Program Library? \r\n" + (rig.dir / "lib.klp").string());
    // New left an empty library, so these two lines make it changed again and give the shutdown
    // something to ask about.
    rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Again", 2));
    rig.lib().RenameEntry(1, "Renamed");
    EXPECT_TRUE(rig.window->AskSaveBeforeClose());
    EXPECT_EQ(rig.window->Unload(), "");
    // One question from New and one from AskSaveBeforeClose; Unload asked nothing further. Both
    // were answered Discard, which still lets the shutdown go on.
    EXPECT_EQ(rig.questions.size(), 2u);
    EXPECT_FALSE(rig.window->LibLoaded);
    EXPECT_TRUE(std::filesystem::exists(rig.dir / "tpr_lib.ini"));

    LibRig cmb(CombiLibraryKind);
    cmb.lib().PasteAdd(LibRecord(CombiLibraryKind, "C", 1));
    EXPECT_TRUE(cmb.window->AskSaveBeforeClose());
    ASSERT_EQ(cmb.questions.size(), 1u);
    // This library has no file yet, so nothing follows the line break where the program library's
    // question had its path.
    EXPECT_EQ(cmb.questions[0], "Save Combination Library? \r\n");
}

// A library file of `count` programs over the first three categories, one of
// them twice (read, it is kept once).
std::vector<Bytes> ClosingFixture(LibRig& rig, const std::string& file, int count, int seed = 0) {
    std::vector<Bytes> records;
    for (int i = 0; i < count; ++i)
        records.push_back(LibRecord(ProgramLibraryKind, "Sound " + std::to_string(i), i % 3, i + seed));
    // Needs a count of at least 5, as entry 4 is repeated. With 30 the file holds 31 records, of
    // which 30 are kept, 10 in each of the three categories. A different seed gives other records
    // under the same names.
    records.push_back(records[4]);
    testing::WriteBytes(rig.dir / file, testing::JoinRecords(records));
    return records;
}

// What a person sees of a library window: caption, status, counts, the shown
// category, the current cell, the selection and every name of the shown list.
std::vector<std::string> Seen(LibRig& rig) {
    Lib_PRG& w = *rig.window;
    // Turning the values into text lets one comparison cover the whole window and show where two
    // states differ. The selection enters as its number of cells.
    std::vector<std::string> seen{w.windowTitle().toStdString(), w.Stat->currentMessage().toStdString(),
                                  std::to_string(rig.lib().LibChanged()), std::to_string(rig.lib().ShownCat()),
                                  std::to_string(w.GridX->currentRow()) + "," + std::to_string(w.GridX->currentColumn()),
                                  std::to_string(w.GridX->selectionModel()->selectedIndexes().size())};
    for (int k = 1; k <= 16; ++k) seen.push_back(w.CatGrid->item(k, 2)->text().toStdString());
    for (int r = 1; r < w.GridX->rowCount(); ++r) seen.push_back(rig.Cell(r, 1).toStdString());
    return seen;
}

// Closing a library window lets go of a library its file holds as it is (loaded
// or saved, nothing done since): shown again, it is read back as it was, down to
// the shown category and the selection. A library with changes, or whose file
// was written or replaced while the window was open, stays in memory.
TEST(LibraryWindow, ClosingLetsGoOfALibraryItsFileHolds) {
    struct Case {
        const char* what;
        std::function<void(LibRig&)> after;  // after the load, before the close
        bool released;
    };
    // A library is let go only where its file still holds exactly what is in memory, which is so
    // for the first two cases. The others change the library, or change the file behind it.
    const Case cases[] = {
        {"loaded", [](LibRig&) {}, true},
        {"saved after an edit",
         [](LibRig& rig) {
             rig.lib().RenameEntry(2, "Renamed");
             EXPECT_TRUE(rig.window->Save());
         },
         true},
        {"renamed entry", [](LibRig& rig) { rig.lib().RenameEntry(2, "Renamed"); }, false},
        {"sorted", [](LibRig& rig) { rig.window->SortEntries(); }, false},
        {"entry added", [](LibRig& rig) { rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "New one", 1, 99)); }, false},
        {"file imported", [](LibRig& rig) {
             // The import makes the library larger than its own file, although that file was not
             // touched.
             ClosingFixture(rig, "more.klp", 6, 50);
             std::string problem;
             rig.lib().Load_Lib_Files(rig.dir / "more.klp", false, problem);
         }, false},
        {"file written meanwhile", [](LibRig& rig) { ClosingFixture(rig, "lib.klp", 20, 7); }, false},
        {"file replaced meanwhile",
         [](LibRig& rig) {
             ClosingFixture(rig, "other.klp", 30, 7);
             // rename puts a different file in place of the old one, while the case before writes
             // into the existing file. Both must be noticed.
             std::filesystem::rename(rig.dir / "other.klp", rig.dir / "lib.klp");
         },
         false},
        {"file removed", [](LibRig& rig) { std::filesystem::remove(rig.dir / "lib.klp"); }, false},
        {"New", [](LibRig& rig) { rig.window->NewLibrary(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibRig rig(ProgramLibraryKind);
        ClosingFixture(rig, "lib.klp", 30);
        rig.window->show();
        rig.answers = {QString::fromStdString((rig.dir / "lib.klp").string())};
        rig.window->LoadLibrary();
        ASSERT_EQ(rig.lib().TotalCount(), 30u);
        c.after(rig);
        // The second category, its entries 3 to 5 selected.
        rig.window->CatGrid->setCurrentCell(2, 1);
        rig.window->GridX->setCurrentCell(3, 1);
        rig.window->GridX->selectCells(3, 1, 5, 1);
        const std::vector<std::string> before = Seen(rig);
        const std::size_t count = rig.lib().TotalCount();

        rig.window->close();
        EXPECT_FALSE(rig.window->isVisible());
        EXPECT_EQ(rig.lib().Released(), c.released);
        // Let go means that no record remains in memory, so the total falls to 0 until the window
        // is shown again.
        EXPECT_EQ(rig.lib().TotalCount(), c.released ? 0u : count);

        rig.window->show();
        EXPECT_FALSE(rig.lib().Released());
        EXPECT_EQ(rig.lib().TotalCount(), count);
        // The status text is part of this comparison, so reading the library back must not leave a
        // message of its own there.
        EXPECT_EQ(Seen(rig), before);
        EXPECT_TRUE(rig.messages.empty());
    }
}

// A library let go at the close is the file's as it was read: removing or
// replacing the file does not change it, the save question at shutdown writes
// it whole, and so does every command that reads or changes it while the window
// is closed. Only a file written over in place is read as it is now, and the
// status says so.
TEST(LibraryWindow, ALibraryLetGoIsTheFileAsItWasRead) {
    // The library as loaded: what is seen of it and the bytes Save writes.
    struct Loaded {
        std::vector<std::string> seen;
        Bytes joined;
    };
    const auto closedAfterLoad = [](LibRig& rig) {
        rig.window->show();
        rig.answers = {QString::fromStdString((rig.dir / "lib.klp").string())};
        rig.window->LoadLibrary();
        const Loaded loaded{Seen(rig), rig.lib().JoinAll()};
        rig.window->close();
        EXPECT_TRUE(rig.lib().Released());
        return loaded;
    };
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "replaced");
        LibRig rig(ProgramLibraryKind);
        ClosingFixture(rig, "lib.klp", 30);
        const Loaded loaded = closedAfterLoad(rig);
        if (removed) {
            std::filesystem::remove(rig.dir / "lib.klp");
        } else {
            // The new file has 5 programs instead of 30. Reading it by its path would show those,
            // so the comparison below proves that it was not read.
            ClosingFixture(rig, "other.klp", 5, 7);
            std::filesystem::rename(rig.dir / "other.klp", rig.dir / "lib.klp");
        }
        rig.window->show();
        EXPECT_EQ(Seen(rig), loaded.seen);
        rig.window->close();
        EXPECT_FALSE(rig.lib().Released()) << "the file is no longer the one read";
        // The shutdown's question, answered Save, writes the library whole.
        rig.confirm = true;
        EXPECT_TRUE(rig.window->AskSaveBeforeClose());
        EXPECT_EQ(rig.questions.size(), 1u);
        // In the first case this creates the file again; in the second it overwrites the 5
        // programs that had taken its place.
        EXPECT_EQ(testing::ReadBytes(rig.dir / "lib.klp"), loaded.joined);
    }
    {
        SCOPED_TRACE("saved at shutdown while let go");
        LibRig rig(ProgramLibraryKind);
        ClosingFixture(rig, "lib.klp", 30);
        const Loaded loaded = closedAfterLoad(rig);
        rig.confirm = true;
        EXPECT_TRUE(rig.window->AskSaveBeforeClose());
        // The fixture file had 31 records and the library keeps 30, so equality shows that the
        // file was really written anew.
        EXPECT_EQ(testing::ReadBytes(rig.dir / "lib.klp"), loaded.joined);
        EXPECT_EQ(rig.lib().TotalCount(), 30u);
    }
    {
        SCOPED_TRACE("commands while closed");
        LibRig rig(ProgramLibraryKind);
        ClosingFixture(rig, "lib.klp", 30);
        closedAfterLoad(rig);
        rig.window->SortItOut({LibRecord(ProgramLibraryKind, "From Genetics", 0, 77)});
        EXPECT_EQ(rig.lib().TotalCount(), 31u);
        // The 30 programs give category 0 ten entries, and the one added while the window is
        // closed makes 11. The library was therefore read back before the add, not started empty.
        EXPECT_EQ(rig.lib().Count(0), 11u);
        rig.window->close();
        EXPECT_FALSE(rig.lib().Released()) << "a changed library stays";
    }
    {
        SCOPED_TRACE("written over in place");
        LibRig rig(ProgramLibraryKind);
        ClosingFixture(rig, "lib.klp", 30);
        closedAfterLoad(rig);
        ClosingFixture(rig, "lib.klp", 5, 7);
        rig.window->show();
        EXPECT_EQ(rig.lib().TotalCount(), 5u);
        EXPECT_EQ(rig.window->Stat->currentMessage().toStdString(),
                  " The library file " + (rig.dir / "lib.klp").string() +
                      " was written by another program while its window was closed: it is shown as it is now.");
        EXPECT_EQ(rig.window->GridX->rowCount(), static_cast<int>(rig.lib().ShownList().size()) + 1);
    }
}

TEST(LibraryWindow, ARefusedLibraryFileIsNamedAndChangesNothing) {
    LibRig rig(ProgramLibraryKind);
    rig.lib().PasteAdd(LibRecord(ProgramLibraryKind, "Stay", 0));
    rig.lib().SetLibChanged(0);
    // One byte short of a whole record, so the file is refused.
    testing::WriteBytes(rig.dir / "short.klp", Bytes(811));
    rig.answers = {QString::fromStdString((rig.dir / "short.klp").string())};
    rig.window->LoadLibrary();
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_NE(rig.messages[0].find("short.klp"), std::string::npos);
    EXPECT_EQ(rig.lib().TotalCount(), 1u);
    EXPECT_EQ(rig.window->windowTitle(), "Karma Program Library");
}


// Pictures of the three windows for a person to look at: written only when
// VELMORAY_SCREENSHOTS names a folder.
TEST(LibraryScreenshots, EachWindowFilled) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    const char* names[] = {"Acoustic Piano", "Warm Pad Layer", "Slap Bass", "Brass Section", "Lead Sync"};
    for (const LibraryKind* kind : {&ProgramLibraryKind, &CombiLibraryKind, &MossLibraryKind}) {
        LibRig rig(*kind);
        rig.app.PrgCategoryNames = testing::ScreenshotCategoryNames();
        rig.app.CmbCategoryNames = testing::ScreenshotCategoryNames();
        // Without the MOSS bank as the current one the MOSS window would hide itself instead of
        // being shown.
        if (kind == &MossLibraryKind) rig.app.CurPrgBank = 5;
        rig.app.CurPrgNo = 12;
        for (int i = 0; i < 40; ++i) {
            // Each third program goes to category 0 and the others to i % 16, so the category
            // shown is well filled: 14 from the first rule, and programs 16 and 32 from the
            // second.
            Bytes r = LibRecord(*kind, std::string(names[i % 5]) + " " + std::to_string(i), i % 3 == 0 ? 0 : i % 16, i);
            rig.lib().PasteAdd(r);
        }
        rig.window->show();
        rig.window->CatGrid->setCurrentCell(1, 1);
        rig.window->GridX->setCurrentCell(3, 1);
        // Lets the pending layout and painting happen before the window is grabbed.
        QApplication::processEvents();
        rig.window->grab().save(folder + "/" + kind->WindowName + ".png");
    }
}

}  // namespace
}  // namespace velmoray
