/*
 * Checks a library that files fixed-size sound records into sixteen categories, for the program,
 * combination and MOSS kinds. Records enter through file loads, pastes or SortItOut, and the low
 * four bits of one byte in each record pick the list it joins. Edits then act by row, counted from
 * 1, on the category being shown, so ShowCategory comes before them when that is not category 0.
 * Adding, renaming and sorting set a changed mark that saving and New clear; some tests reset it
 * by hand to see which call sets it again.
 */
#include "library/category_library.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/app_state.h"
#include "library/library_fixtures.h"

namespace velmoray {
namespace {

using testing::JoinRecords;
using testing::LibRecord;
using testing::ReadBytes;
using testing::SysExBank;
using testing::TempFolder;
using testing::WriteBytes;

// Stands in for a window: it counts the notices and keeps only the last text of each kind, so an
// empty status means that no message with text has arrived last.
struct Recorder : CategoryLibraryListener {
    int added = 0, changed = 0;
    std::string status, caption;
    void EntryAdded(int) override { ++added; }
    void LibraryChanged() override { ++changed; }
    void StatusChanged(const std::string& t) override { status = t; }
    void CaptionChanged(const std::string& t) override { caption = t; }
};

// The names have to be set for the expected status texts, where category 2 appears as "Cat 2"
// filled with blanks to sixteen characters.
CategoryLibrary MakeLibrary(const LibraryKind& kind) {
    CategoryLibrary lib(kind);
    lib.SetCategoryNames(testing::TestCategoryNames());
    return lib;
}

// ---- Reading files, a table over the three libraries ----------------------------

struct FileCase {
    const LibraryKind* kind;
    std::size_t rawBank;
    std::size_t sysexBank;
    std::uint8_t function;
};

class LoadLibFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(LoadLibFiles, BanksAndRecordFilesAddByCategoryAndWrongLengthsChangeNothing) {
    const FileCase c = GetParam();
    const LibraryKind& kind = *c.kind;
    TempFolder dir;
    std::vector<Bytes> bank;
    // The category is i % 16 and the names differ, so every category gets eight distinct records
    // and none is dropped as a duplicate.
    for (int i = 0; i < 128; ++i) bank.push_back(LibRecord(kind, "Sound " + std::to_string(i), i % 16, i));
    const Bytes raw = JoinRecords(bank);
    ASSERT_EQ(raw.size(), c.rawBank);
    const Bytes sysex = SysExBank(raw, c.function);
    ASSERT_EQ(sysex.size(), c.sysexBank);

    // k records, a raw bank and a system-exclusive bank: each record under its category.
    for (const Bytes& file : {JoinRecords({bank[0], bank[17], bank[34]}), raw, sysex}) {
        CategoryLibrary lib = MakeLibrary(kind);
        WriteBytes(dir / "in.bin", file);
        std::string message;
        ASSERT_TRUE(lib.Load_Lib_Files(dir / "in.bin", true, message)) << message;
        const std::size_t expected = file.size() == 3 * kind.RecordSize ? 3 : 128;
        EXPECT_EQ(lib.TotalCount(), expected);
        for (int cat = 0; cat < 16; ++cat)
            for (const Bytes& r : lib.List(cat)) EXPECT_EQ(lib.CategoryOf(r), cat);
        EXPECT_EQ(lib.LibFile(), (dir / "in.bin").string());
        // Every record whole and in its place, across the file's reads.
        if (expected == 128)
            for (int cat = 0; cat < 16; ++cat) {
                std::vector<Bytes> want, got;
                for (int i = cat; i < 128; i += 16) want.push_back(bank[static_cast<std::size_t>(i)]);
                for (const Bytes& r : lib.List(cat)) got.push_back(r);
                EXPECT_EQ(got, want) << "category " << cat;
            }
    }

    // One byte off either way: a message naming the file; nothing changes.
    for (const Bytes& file : {raw.mid(1, raw.size() - 1), sysex + Bytes{0x00}, sysex.mid(1, sysex.size() - 1)}) {
        CategoryLibrary lib = MakeLibrary(kind);
        // One record is pasted and the mark it sets is cleared, so an unwanted addition, emptying
        // or marking would each be visible below.
        lib.PasteAdd(bank[5]);
        lib.SetLibChanged(0);
        const std::string captionBefore = lib.Caption();
        // mid counts from 1, so mid(1, size - 1) drops the last byte. None of the three lengths is
        // a whole number of records or the exact system-exclusive length.
        WriteBytes(dir / "bad.bin", file);
        std::string message;
        EXPECT_FALSE(lib.Load_Lib_Files(dir / "bad.bin", true, message));
        EXPECT_NE(message.find((dir / "bad.bin").string()), std::string::npos) << message;
        EXPECT_EQ(lib.TotalCount(), 1u);
        EXPECT_EQ(lib.LibFile(), "");
        EXPECT_EQ(lib.Caption(), captionBefore);
        EXPECT_EQ(lib.LibChanged(), 0);
        // Load Library checks before it empties the library.
        EXPECT_FALSE(lib.LoadLibrary(dir / "bad.bin", message));
        EXPECT_EQ(lib.TotalCount(), 1u);
    }
}

// Each raw size is 128 records: 812 bytes for a program, 1024 for a combination, 876 for MOSS. The
// system-exclusive sizes add one byte for each started group of seven, plus nine more: 103936 +
// 14848 + 9 = 118793, and for combinations 131072 + 18725 + 9 = 149806.
INSTANTIATE_TEST_SUITE_P(
    AllThree, LoadLibFiles,
    ::testing::Values(FileCase{&ProgramLibraryKind, 103936, 118793, 0x72},
                      FileCase{&CombiLibraryKind, 131072, 149806, 0x73},
                      FileCase{&MossLibraryKind, 112128, 128156, 0x72}));

TEST(CategoryLibraryFiles, DuplicateInAFileIsAddedOnceAndNamedInTheStatus) {
    TempFolder dir;
    CategoryLibrary lib = MakeLibrary(ProgramLibraryKind);
    const Bytes a = LibRecord(ProgramLibraryKind, "Piano 1", 2, 1);
    const Bytes b = LibRecord(ProgramLibraryKind, "Strings 4", 2, 2);
    WriteBytes(dir / "dup.klp", JoinRecords({a, b, a}));
    std::string message;
    ASSERT_TRUE(lib.Load_Lib_Files(dir / "dup.klp", true, message));
    EXPECT_EQ(lib.Count(2), 2u);
    EXPECT_EQ(lib.Status(), " Program: Piano 1          exists already in Cat 2           !");
    EXPECT_EQ(lib.Caption(), "Karma Program Library - " + (dir / "dup.klp").string());
}

TEST(CategoryLibraryFiles, ImportAddsButKeepsFileAndCaptionAndAnEmptyFileIsAnEmptyLibrary) {
    TempFolder dir;
    CategoryLibrary lib = MakeLibrary(ProgramLibraryKind);
    WriteBytes(dir / "empty.klp", Bytes{});
    std::string message;
    ASSERT_TRUE(lib.LoadLibrary(dir / "empty.klp", message));
    EXPECT_EQ(lib.TotalCount(), 0u);
    EXPECT_EQ(lib.LibFile(), (dir / "empty.klp").string());

    WriteBytes(dir / "other.klp", LibRecord(ProgramLibraryKind, "Bass", 4));
    const std::string caption = lib.Caption();
    // With false the records are added to what is there, but the library stays tied to empty.klp;
    // with true, as in the earlier tests, the library takes the path of the loaded file.
    ASSERT_TRUE(lib.Load_Lib_Files(dir / "other.klp", false, message));
    EXPECT_EQ(lib.Count(4), 1u);
    EXPECT_EQ(lib.LibFile(), (dir / "empty.klp").string());
    EXPECT_EQ(lib.Caption(), caption);

    EXPECT_FALSE(lib.Load_Lib_Files(dir / "missing.klp", true, message));
    EXPECT_NE(message.find("missing.klp"), std::string::npos);
    EXPECT_EQ(lib.Count(4), 1u);
}

// ---- Adding and categories -------------------------------------------------------

TEST(CategoryLibraryAdd, CategoriesAreTheLowFourBitsAndOnlyThoseChange) {
    CategoryLibrary cmb = MakeLibrary(CombiLibraryKind);
    Bytes combi = LibRecord(CombiLibraryKind, "Combi", 0);
    // The category is the low nibble: 0x35 belongs to category 5, and the high 3 has to survive
    // the move, giving 0x32. The byte is set before the paste because pasting files the record by
    // it.
    combi.set(789, 0x35);
    cmb.PasteAdd(combi);
    ASSERT_EQ(cmb.Count(5), 1u);
    // ChangeCategory takes a row of the shown list, so category 5 must be shown before row 1 means
    // this record.
    cmb.ShowCategory(5);
    cmb.ChangeCategory(1, 5);  // already there: nothing
    EXPECT_EQ(cmb.Count(5), 1u);
    cmb.ChangeCategory(1, 2);
    ASSERT_EQ(cmb.Count(2), 1u);
    EXPECT_EQ(cmb.Count(5), 0u);
    EXPECT_EQ(cmb.List(2)[0].at(789), 0x32);

    CategoryLibrary prg = MakeLibrary(ProgramLibraryKind);
    Bytes program = LibRecord(ProgramLibraryKind, "Prog", 0);
    program.set(479, 0x23);
    prg.PasteAdd(program);
    ASSERT_EQ(prg.Count(3), 1u);
    prg.ShowCategory(3);
    prg.ChangeCategory(1, 5);
    ASSERT_EQ(prg.Count(5), 1u);
    EXPECT_EQ(prg.List(5)[0].at(479), 0x25);
    EXPECT_EQ(prg.Status(), " Adding: Prog             -> Cat 5           ");
}

TEST(CategoryLibraryAdd, RecordsOfTheWrongSizeAreRefusedButMarkTheLibrary) {
    struct Case {
        const LibraryKind* kind;
        std::size_t size;
    } cases[] = {{&ProgramLibraryKind, 876}, {&ProgramLibraryKind, 0}, {&MossLibraryKind, 812},
                 {&CombiLibraryKind, 812}};
    for (const auto& c : cases) {
        CategoryLibrary lib = MakeLibrary(*c.kind);
        Recorder rec;
        lib.SetListener(&rec);
        // 812 and 876 bytes are each right for one kind and wrong for another, so the check has to
        // go by the library's own kind.
        EXPECT_EQ(lib.PasteAdd(Bytes(c.size, 0x41)), AddOutcome::Refused);
        EXPECT_EQ(lib.TotalCount(), 0u);
        EXPECT_EQ(lib.LibChanged(), 1);
        EXPECT_EQ(rec.status, "");
    }
}

TEST(CategoryLibraryAdd, SortItOutReturnsTheLastCategoryAndListenersHearEachAdd) {
    CategoryLibrary lib = MakeLibrary(MossLibraryKind);
    Recorder rec;
    lib.SetListener(&rec);
    // No records means no last category, reported as -1, and the mark stays clear, unlike after a
    // refused paste.
    EXPECT_EQ(lib.SortItOut({}), -1);
    EXPECT_EQ(lib.LibChanged(), 0);
    EXPECT_EQ(lib.SortItOut({LibRecord(MossLibraryKind, "A", 1), LibRecord(MossLibraryKind, "B", 9)}), 9);
    EXPECT_EQ(rec.added, 2);
}

// The duplicate check after every kind of change to the lists. The library
// starts with A and B in category 2 (shown) and C in category 5; each case
// changes it, offers one record and expects an outcome and a status.
TEST(CategoryLibraryAdd, DuplicatesAreFoundAfterEveryChangeToTheLists) {
    const LibraryKind& kind = ProgramLibraryKind;
    const Bytes a = LibRecord(kind, "Piano 1", 2, 1);
    const Bytes b = LibRecord(kind, "Piano 1", 2, 2);  // A's name, other bytes
    const Bytes c = LibRecord(kind, "Strings", 5, 3);
    Bytes aIn7 = a;
    // Only the low nibble is replaced, by 7; the high nibble keeps what A had, so moving A to
    // category 7 gives these same bytes.
    aIn7.set(kind.CategoryPos, (a.at(kind.CategoryPos) & 0xF0) | 7);  // A's bytes but its category
    Bytes aRenamed = a;
    // The name is filled to sixteen characters so that it covers the old one whole, as RenameEntry
    // does when it fills a short name.
    aRenamed.put(1, Bytes::fromText("Grand           "));
    const std::string added = " Adding: Piano 1          -> Cat 2           ";
    const std::string aExists = " Program: Piano 1          exists already in Cat 2           !";

    // The outcome rests on whole-record equality within a category, not on the name: B shares A's
    // name and is still added once its own entry is deleted. The delete and swap cases move
    // entries to other rows, so a check that remembered old row numbers would fail here. After A
    // is moved to category 7, its old bytes are free again in 2, while the same bytes with nibble
    // 7 are found in 7.
    struct Case {
        const char* what;
        std::function<void(CategoryLibrary&)> change;
        Bytes offered;
        AddOutcome outcome;
        std::string status;
    } cases[] = {
        {"same bytes, same category", [](CategoryLibrary&) {}, a, AddOutcome::Duplicate, aExists},
        {"same bytes but the category", [](CategoryLibrary&) {}, aIn7, AddOutcome::Added,
         " Adding: Piano 1          -> Cat 7           "},
        {"a record in a category not shown", [](CategoryLibrary&) {}, c, AddOutcome::Duplicate,
         " Program: Strings          exists already in Cat 5           !"},
        {"same name, other bytes", [](CategoryLibrary& l) { l.DeleteEntries(2, 2); }, b, AddOutcome::Added,
         added},
        {"after its delete", [](CategoryLibrary& l) { l.DeleteEntries(1, 1); }, a, AddOutcome::Added, added},
        {"after a delete before it", [](CategoryLibrary& l) { l.DeleteEntries(1, 1); }, b,
         AddOutcome::Duplicate, " Program: Piano 1          exists already in Cat 2           !"},
        {"after a sort", [](CategoryLibrary& l) { l.SortShown(); }, a, AddOutcome::Duplicate, aExists},
        {"after a swap", [](CategoryLibrary& l) { l.SwapEntries(1, 2); }, a, AddOutcome::Duplicate, aExists},
        {"after its category change, in the old category",
         [](CategoryLibrary& l) { l.ChangeCategory(1, 7); }, a, AddOutcome::Added, added},
        {"after its category change, in the new one", [](CategoryLibrary& l) { l.ChangeCategory(1, 7); },
         aIn7, AddOutcome::Duplicate, " Program: Piano 1          exists already in Cat 7           !"},
        {"after its rename, the old bytes", [](CategoryLibrary& l) { l.RenameEntry(1, "Grand"); }, a,
         AddOutcome::Added, added},
        {"after its rename, the new bytes", [](CategoryLibrary& l) { l.RenameEntry(1, "Grand"); }, aRenamed,
         AddOutcome::Duplicate, " Program: Grand            exists already in Cat 2           !"},
        {"after New", [](CategoryLibrary& l) { l.New(); }, a, AddOutcome::Added, added},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CategoryLibrary lib = MakeLibrary(kind);
        lib.SortItOut({a, b, c});
        lib.ShowCategory(2);
        k.change(lib);
        // Counted after the change, because the deletes and New shrink the library. The total over
        // all categories is used, as an offer may land in one that is not shown.
        const std::size_t before = lib.TotalCount();
        EXPECT_EQ(lib.PasteAdd(k.offered), k.outcome);
        EXPECT_EQ(lib.Status(), k.status);
        EXPECT_EQ(lib.TotalCount(), before + (k.outcome == AddOutcome::Added ? 1 : 0));
        // A second offer of the same record is always a duplicate now.
        EXPECT_EQ(lib.PasteAdd(k.offered), AddOutcome::Duplicate);
    }
}

// Two entries a rename made equal: deleting one leaves the other found.
TEST(CategoryLibraryAdd, ARenameThatMakesTwoEntriesEqualKeepsBothAndTheCheckHoldsAfterDeletingOne) {
    CategoryLibrary lib = MakeLibrary(CombiLibraryKind);
    const Bytes x = LibRecord(CombiLibraryKind, "Pad", 0, 9);
    Bytes y = x;
    y.put(1, Bytes::fromText("Other pad       "));
    lib.SortItOut({x, y});
    // Renaming makes y equal to x in every byte; the rename goes through without the duplicate
    // check that an add gets.
    lib.RenameEntry(2, "Pad");
    ASSERT_EQ(lib.Count(0), 2u);
    EXPECT_EQ(lib.List(0)[0], lib.List(0)[1]);
    // One of the equal entries goes and the other must still answer for those bytes, which a
    // lookup holding each distinct record just once would get wrong.
    lib.DeleteEntries(1, 1);
    EXPECT_EQ(lib.PasteAdd(x), AddOutcome::Duplicate);
    EXPECT_EQ(lib.Status(), " Combination: Pad              exists already in Cat 0           !");
}

// ---- Editing the shown list --------------------------------------------------------

TEST(CategoryLibraryEdit, RenameCutsOrFillsToSixteenAndMarksTheLibrary) {
    CategoryLibrary lib = MakeLibrary(ProgramLibraryKind);
    lib.PasteAdd(LibRecord(ProgramLibraryKind, "Old", 0));
    lib.SetLibChanged(0);
    lib.RenameEntry(1, "A name of twenty ch");
    EXPECT_EQ(CategoryLibrary::EntryName(lib.List(0)[0]), "A name of twenty");
    EXPECT_EQ(lib.LibChanged(), 1);
    lib.RenameEntry(1, "a/b");
    EXPECT_EQ(CategoryLibrary::EntryName(lib.List(0)[0]), "a/b             ");
    EXPECT_EQ(lib.List(0)[0].size(), 812u);
}

TEST(CategoryLibraryEdit, SortOrdersByTenCharactersThenPositionAsTextKeepingEveryEntry) {
    CategoryLibrary lib = MakeLibrary(ProgramLibraryKind);
    // Positions 0..11; 2 and 10 share their first ten characters.
    std::vector<std::string> names = {"zeta", "Beta", "Same name A", "delta", "gamma", "eps",
                                      "iota", "kappa", "lambda", "mu", "Same name B", std::string("nu\0x", 4)};
    for (std::size_t i = 0; i < names.size(); ++i) lib.PasteAdd(LibRecord(ProgramLibraryKind, names[i], 0, int(i)));
    lib.SetLibChanged(0);
    lib.SortShown();
    ASSERT_EQ(lib.Count(0), 12u);
    std::vector<std::string> got;
    // Eleven characters are read, one past the ten that are sorted by, so that the names ending in
    // A and B can be told apart.
    for (const auto& r : lib.List(0)) got.push_back(r.text(1, 11));
    EXPECT_EQ(got[0], "Beta       ");
    // "Same name " + "10" sorts before "Same name " + "2".
    const auto b = std::find(got.begin(), got.end(), "Same name B");
    const auto a = std::find(got.begin(), got.end(), "Same name A");
    ASSERT_NE(a, got.end());
    // B was at position 10 and A at 2, so as text B sorts first. B needs no check of its own: if
    // it were missing, b would be the end and the comparison would fail.
    EXPECT_LT(b, a);
    EXPECT_EQ(got.back(), "zeta       ");
    // The explicit lengths, 4 above and 11 here, carry the zero byte into the string; without them
    // the literal would stop at it. The name must come through the sort uncut.
    EXPECT_NE(std::find(got.begin(), got.end(), std::string("nu\0x       ", 11)), got.end());
    EXPECT_EQ(lib.LibChanged(), 1);
}

TEST(CategoryLibraryEdit, DeleteSwapAndCopyFollowTheRowsAndTheClipboardLimit) {
    AppState app;
    CategoryLibrary lib = MakeLibrary(ProgramLibraryKind);
    // 600 distinct records, more than the 513 the clipboard takes, fill category 0; row n holds P
    // followed by n - 1.
    for (int i = 0; i < 600; ++i) lib.PasteAdd(LibRecord(ProgramLibraryKind, "P" + std::to_string(i), 0, i));
    lib.SetLibChanged(0);

    EXPECT_FALSE(lib.SwapEntries(2, 2));
    EXPECT_FALSE(lib.SwapEntries(0, 2));
    EXPECT_TRUE(lib.SwapEntries(2, 5));
    EXPECT_EQ(lib.List(0)[1].text(1, 2), "P4");
    EXPECT_EQ(lib.List(0)[2].text(1, 2), "P2");
    EXPECT_EQ(lib.List(0)[4].text(1, 2), "P1");

    bool truncated = false;
    // The range may be given from either end. Rows 1 to 600 are asked for and 513 are taken, with
    // the flag raised.
    EXPECT_EQ(lib.CopyEntries(app, 600, 1, truncated), 513);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(app.Clips.PrgClipboard.Count, 513);
    // Rows 2 and 3 hold P4 and P2 after the swap. The smaller copy replaces the clipboard's
    // contents and lowers the flag.
    EXPECT_EQ(lib.CopyEntries(app, 3, 2, truncated), 2);
    EXPECT_FALSE(truncated);
    EXPECT_EQ(app.Clips.PrgClipboard.Items[0], lib.List(0)[1]);

    // Rows 3 to 10 are eight entries, P2 among them, which leaves 592.
    lib.DeleteEntries(10, 3);
    EXPECT_EQ(lib.Count(0), 592u);
    lib.DeleteEntries(0, 0);
    EXPECT_EQ(lib.Count(0), 592u);

    // Paste adds the clipboard's items; both are already there.
    lib.DeleteEntries(1, 2);
    // P2 went with the earlier range and P4 with rows 1 and 2, which brought the count to 590.
    // Both clipboard items are therefore added again, giving 592.
    EXPECT_TRUE(lib.PasteClipboard(app));
    EXPECT_EQ(lib.Count(0), 592u);
    AppState empty;
    EXPECT_FALSE(lib.PasteClipboard(empty));
}

TEST(CategoryLibraryEdit, MossAndCombinationCopiesGoToTheirOwnClipboards) {
    AppState app;
    CategoryLibrary moss = MakeLibrary(MossLibraryKind);
    moss.PasteAdd(LibRecord(MossLibraryKind, "Moss", 0));
    bool truncated = false;
    moss.CopyEntries(app, 1, 1, truncated);
    EXPECT_EQ(app.Clips.MossClipboard.Count, 1);
    EXPECT_FALSE(app.Clips.PrgClipboard.HoldsData);
    CategoryLibrary cmb = MakeLibrary(CombiLibraryKind);
    cmb.PasteAdd(LibRecord(CombiLibraryKind, "Combi", 0));
    cmb.CopyEntries(app, 1, 1, truncated);
    EXPECT_EQ(app.Clips.CmbClipboard.Count, 1);
}

// ---- Saving, New and the index file ------------------------------------------------

TEST(CategoryLibrarySave, WritesCategoriesInOrderOnlyToFittingNames) {
    TempFolder dir;
    CategoryLibrary lib = MakeLibrary(ProgramLibraryKind);
    const Bytes c3 = LibRecord(ProgramLibraryKind, "Three", 3);
    const Bytes c0a = LibRecord(ProgramLibraryKind, "Zero a", 0);
    const Bytes c0b = LibRecord(ProgramLibraryKind, "Zero b", 0);
    // The category 3 record is added first and category 3 is shown, yet the file must hold
    // category 0 in its order of adding, then category 3.
    lib.SortItOut({c3, c0a, c0b});
    lib.ShowCategory(3);

    EXPECT_EQ(lib.Save().kind, SaveOutcome::NeedsSaveAs);  // no file yet
    // A name that does not fit asks for another one and writes nothing; the upper-case .KLP below
    // is accepted.
    EXPECT_EQ(lib.SaveAs((dir / "lib.txt").string()).kind, SaveOutcome::NeedsSaveAs);
    EXPECT_FALSE(std::filesystem::exists(dir / "lib.txt"));
    EXPECT_EQ(lib.SaveAs((dir / "lib.KLP").string()).kind, SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(dir / "lib.KLP"), JoinRecords({c0a, c0b, c3}));
    EXPECT_EQ(lib.LibChanged(), 0);
    EXPECT_EQ(lib.Caption(), "Karma Program Library - " + (dir / "lib.KLP").string());

    // A failed write keeps the old file, the mark and the caption.
    lib.PasteAdd(LibRecord(ProgramLibraryKind, "More", 1));
    const std::string caption = lib.Caption();
    const SaveOutcome failed =
        lib.Save([](const std::filesystem::path&, const Bytes&) { return WriteResult{false, "disk full"}; });
    EXPECT_EQ(failed.kind, SaveOutcome::Failed);
    EXPECT_NE(failed.message.find("disk full"), std::string::npos);
    EXPECT_EQ(lib.LibChanged(), 1);
    EXPECT_EQ(lib.Caption(), caption);
    EXPECT_EQ(ReadBytes(dir / "lib.KLP").size(), 3 * 812u);

    // The MOSS library keeps a name ending "_ml" as it is.
    CategoryLibrary moss = MakeLibrary(MossLibraryKind);
    moss.PasteAdd(LibRecord(MossLibraryKind, "Pad", 7));
    EXPECT_EQ(moss.SaveAs((dir / "Pads.klp").string()).kind, SaveOutcome::NeedsSaveAs);
    EXPECT_EQ(moss.SaveAs((dir / "Pads_ml").string()).kind, SaveOutcome::Saved);
    EXPECT_EQ(ReadBytes(dir / "Pads_ml").size(), 876u);
}

TEST(CategoryLibrarySave, NewEmptiesAndTheQuestionNamesTheFile) {
    CategoryLibrary lib = MakeLibrary(CombiLibraryKind);
    lib.PasteAdd(LibRecord(CombiLibraryKind, "C", 4));
    lib.ShowCategory(4);
    // No file has been chosen, so nothing follows the line break.
    EXPECT_EQ(lib.SaveQuestion(), "Save Combination Library? \r\n");
    lib.New();
    EXPECT_EQ(lib.TotalCount(), 0u);
    EXPECT_EQ(lib.LibChanged(), 0);
    EXPECT_EQ(lib.ShownCat(), 4);
    EXPECT_EQ(lib.Caption(), "Karma Combination Library");
}

TEST(CategoryLibrarySave, IndexFileLinesAreWrittenBackAsReadAndCreatedWhenMissing) {
    TempFolder dir;
    WriteBytes(dir / "tpr_lib.ini", Bytes::fromText("one\r\ntwo\nthree"));
    CategoryLibrary prg = MakeLibrary(ProgramLibraryKind);
    prg.ReadIndex(dir.path());
    // Both line endings, and a last line without one, read as plain lines. Writing ends every line
    // with CR LF, so the file can change in bytes but not in its lines.
    EXPECT_EQ(prg.IndexLines(), (std::vector<std::string>{"one", "two", "three"}));
    ASSERT_TRUE(prg.WriteIndex(dir.path()).ok);
    EXPECT_EQ(ReadBytes(dir / "tpr_lib.ini"), Bytes::fromText("one\r\ntwo\r\nthree\r\n"));

    CategoryLibrary moss = MakeLibrary(MossLibraryKind);
    // The folder already holds the program library's index, but MOSS looks under its own name and
    // finds no lines; writing then creates a file of 0 bytes.
    moss.ReadIndex(dir.path());
    EXPECT_TRUE(moss.IndexLines().empty());
    ASSERT_TRUE(moss.WriteIndex(dir.path()).ok);
    EXPECT_TRUE(std::filesystem::exists(dir / "tpm_libm.ini"));
    EXPECT_EQ(std::filesystem::file_size(dir / "tpm_libm.ini"), 0u);
}

}  // namespace
}  // namespace velmoray
