// The effect-system library: entries and their texts, the .lfx file, the
// editing of the list, the source list from banks and older effect files.

#include "library/effect_library.h"

#include <gtest/gtest.h>

#include "core/list_files.h"
#include "core/model.h"
#include "library/library_fixtures.h"

namespace velmoray {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A program or combination record named `name` whose other bytes follow `seed`,
// with the three effect type bytes given.
Bytes Record(std::size_t size, const std::string& name, int t0, int t1, int t2, int seed = 0) {
    Bytes r(size);
    // The pattern steps by 5 from one byte to the next, so blocks taken from different offsets
    // differ; seed 0 gives 85 at position 17. Name and types are written after it and stay intact.
    for (std::size_t p = 1; p <= size; ++p) r.set(p, static_cast<int>((p * 5 + seed) & 0xFF));
    std::string n = name;
    n.resize(16, ' ');
    r.put(1, Bytes::fromText(n));
    // The type bytes lie 24 apart, at 33, 57 and 81, one in each of the effect blocks that start
    // at 17, 41 and 65.
    r.set(33, t0);
    r.set(57, t1);
    r.set(81, t2);
    return r;
}

// A library entry whose text is `text` and whose effect part follows `seed`.
Bytes Entry(const std::string& text, int seed = 0) {
    // Entry bytes 1 to 80 are text and the record's bytes from 17 on follow, so record position p
    // lands at p + 64 in the entry: the first type byte moves from 33 to 97.
    return Bytes::fromText(EntryText(text)) + Record(PcmProgramSize, "x", 1, 2, 3, seed).mid(17, EffectPartSize);
}

std::vector<std::string> Texts(const EffectLibrary& lib) {
    std::vector<std::string> out;
    for (const Bytes& e : lib.Entries()) out.push_back(e.text(1, 2));
    return out;
}

TEST(EffectEntry, ABankSlotGivesItsHeadNameAndTypesIn80CharactersThenItsEffectPart) {
    // Types count by their low seven bits: 0xE6 shows as 102 and 0xFF as 127.
    const Bytes combi = Record(CombiSize, "Galaxy Strings", 0xE6, 16, 0xFF);
    const Bytes entry = EffectEntryOf(combi, true, 5);
    ASSERT_EQ(entry.size(), EffectEntrySize);
    const std::string text = entry.text(1, 80);
    // The 49 characters are the head (9), the name filled to 16, a blank, FXi: with its number and
    // name (18), and a blank with the label FX1: (5).
    EXPECT_EQ(text.substr(0, 49), "FXC: 05  Galaxy Strings   FXi:102 Hold Delay FX1:");
    EXPECT_EQ(text.substr(49, 14), "016 St. Chorus");
    EXPECT_EQ(entry.mid(81, EffectPartSize), combi.mid(17, EffectPartSize));
    const auto labels = Show_FXLab(entry);
    EXPECT_EQ(labels[0], " 102 Hold Delay");
    EXPECT_EQ(labels[1], " 016 St. Chorus");
    EXPECT_EQ(labels[2], " 127 ");  // no type past 102 has a name

    // Slot 2's type is record byte 81 in the row text too; the text is cut at 80.
    EXPECT_EQ(FX_Text(combi).substr(FX_Text(combi).size() - 9), " FX2:127 ");
}

TEST(EffectEntry, RowHeadsKeepTheNamesInOneColumn) {
    struct Case {
        bool combination;
        int slot;
        const char* head;
    };
    // The slot has at least two digits. A program head stays nine characters long by giving up one
    // blank from slot 100 on, while the combination head for slot 127 keeps both and has ten.
    const Case cases[] = {{false, 0, "FXP: 00  "},   {false, 7, "FXP: 07  "},   {false, 10, "FXP: 10  "},
                          {false, 99, "FXP: 99  "},  {false, 100, "FXP: 100 "}, {false, 127, "FXP: 127 "},
                          {true, 5, "FXC: 05  "},    {true, 42, "FXC: 42  "},   {true, 127, "FXC: 127  "}};
    for (const Case& c : cases) {
        EXPECT_EQ(EffectRowHead(c.combination, c.slot), c.head) << c.slot;
        const Bytes e = EffectEntryOf(Record(c.combination ? CombiSize : PcmProgramSize, "Big Pad", 16, 0, 0), c.combination, c.slot);
        // The compared part is the head, sixteen characters of name and the eight of " FXi:016".
        EXPECT_EQ(e.text(1, 80).substr(0, std::string(c.head).size() + 16 + 8),
                  std::string(c.head) + "Big Pad          FXi:016") << c.slot;
    }
}

TEST(EffectEntry, ARecordTooShortGivesItsHeadAndBlanksAndCannotBeUsed) {
    // 83 bytes is one short of the whole effect part, which runs from 17 to 84. Size 40 does reach
    // the name and the first type byte, yet its text shows only the head.
    for (std::size_t size : {std::size_t{0}, std::size_t{16}, std::size_t{40}, std::size_t{83}}) {
        const Bytes entry = EffectEntryOf(Bytes(size, 0x41), false, 3);
        EXPECT_EQ(entry.text(1, 80), EntryText("FXP: 03  ")) << size;
        EXPECT_FALSE(IsWholeEffectEntry(entry)) << size;
        EXPECT_EQ(Show_FXLab(entry), (std::array<std::string, 3>{})) << size;
        EXPECT_FALSE(EffectToApply(entry, 1).ok) << size;
        EffectLibrary lib;
        // An unusable entry is turned away with -1 and, unlike a refused paste in the category
        // library, does not set the changed mark.
        EXPECT_EQ(lib.AddToLib(entry, 0), -1);
        EXPECT_EQ(lib.Count(), 0u);
        EXPECT_EQ(lib.FXLibChanged(), 0);
    }
    // 84 bytes hold the whole effect part.
    EXPECT_TRUE(IsWholeEffectEntry(EffectEntryOf(Bytes(84, 0), false, 3)));
}

TEST(EffectEntry, TheSendDestinationChoosesTheBytesAndTheSlot) {
    const Bytes entry = EffectEntryOf(Record(PcmProgramSize, "Pad", 1, 2, 3, 9), false, 0);
    const Bytes part = entry.mid(81, EffectPartSize);
    struct Case {
        int dest;
        std::size_t from;
        int slot;
        const char* panel;
    };
    // The destinations run over three sources by three targets: with d = dest - 1, the block
    // starts at 1 + 24 * (d / 3) and the slot is d % 3. Destination 6 gives d = 5, start 25, slot
    // 2.
    const Case cases[] = {{1, 1, 0, " MFX ins -> MFX Ins"}, {2, 1, 1, " MFX ins -> MFX 1"},
                          {3, 1, 2, " MFX ins -> MFX 2"},   {4, 25, 0, " MFX 1 -> MFX ins"},
                          {6, 25, 2, " MFX 1 -> MFX 2"},    {7, 49, 0, " MFX 2 -> MFX ins"},
                          {9, 49, 2, " MFX 2 -> MFX 2"}};
    for (const Case& c : cases) {
        const EffectApply a = EffectToApply(entry, c.dest);
        ASSERT_TRUE(a.ok) << c.dest;
        // Only 20 of the 24 bytes between block starts are sent; the last block ends at 49 + 19 =
        // 68, the end of the effect part.
        EXPECT_EQ(a.block, part.mid(c.from, 20)) << c.dest;
        EXPECT_EQ(a.slot, c.slot) << c.dest;
        EXPECT_EQ(SendDestText(c.dest), c.panel);
    }
    // An older file's entry is never applied, and says why.
    const EffectApply old = EffectToApply(Bytes(OldEffectEntrySize, ' '), 1);
    EXPECT_FALSE(old.ok);
    EXPECT_NE(old.why.find("older effect file"), std::string::npos);
    // Destinations run from 1 to 9, so the numbers on either side are refused.
    EXPECT_FALSE(EffectToApply(entry, 0).ok);
    EXPECT_FALSE(EffectToApply(entry, 10).ok);
}

// ---- The .lfx file ----------------------------------------------------------------------

TEST(EffectLibraryFile, WholeEntriesLoadInFileOrderAndAnythingElseIsRefusedWithItsName) {
    TempFolder dir;
    Bytes three;
    for (int i = 0; i < 3; ++i) three.append(Entry("E" + std::to_string(i), i));
    WriteBytes(dir / "three.lfx", three);
    Bytes odd = three;
    // An entry is 148 bytes, 80 of text and 68 of effect data, so the file of three has 444 and
    // this extra byte makes it uneven.
    odd.append(0);
    WriteBytes(dir / "odd.lfx", odd);
    WriteBytes(dir / "empty.lfx", Bytes{});

    EffectLibrary lib;
    std::string message;
    ASSERT_TRUE(lib.Load_Lib_Files(dir / "three.lfx", message));
    EXPECT_EQ(Texts(lib), (std::vector<std::string>{"E0", "E1", "E2"}));
    EXPECT_EQ(lib.JoinAll(), three);
    EXPECT_EQ(lib.Caption(), "Karma Effect System Library - " + (dir / "three.lfx").string());
    // Set by hand so that a refused load that cleared the mark would be noticed.
    lib.SetFXLibChanged(1);

    // 445 bytes: a message naming the file, nothing else changes.
    EXPECT_FALSE(lib.Load_Lib_Files(dir / "odd.lfx", message));
    EXPECT_NE(message.find((dir / "odd.lfx").string()), std::string::npos);
    EXPECT_EQ(lib.Count(), 3u);
    EXPECT_EQ(lib.FXLibPath(), (dir / "three.lfx").string());
    EXPECT_EQ(lib.FXLibChanged(), 1);
    // Nor does a file that cannot be read.
    message.clear();
    // The folder itself serves as a file that cannot be read; the message was cleared just before,
    // so any text in it comes from this call.
    EXPECT_FALSE(lib.Load_Lib_Files(dir.path(), message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(lib.Count(), 3u);

    // 0 bytes: an empty library that takes the path and the caption.
    ASSERT_TRUE(lib.Load_Lib_Files(dir / "empty.lfx", message));
    // The three earlier entries are gone: a load replaces the list.
    EXPECT_EQ(lib.Count(), 0u);
    EXPECT_EQ(lib.FXLibPath(), (dir / "empty.lfx").string());
    EXPECT_EQ(lib.Caption(), "Karma Effect System Library - " + (dir / "empty.lfx").string());
}

TEST(EffectLibraryFile, DamagedTypeBytesShowTheirNumberAndNoName) {
    Bytes e = Entry("Damaged");
    // These are the type bytes at record positions 33, 57 and 81, each moved up by 64 in the
    // entry.
    for (std::size_t pos : {97u, 121u, 145u}) e.set(pos, 0xFF);
    EXPECT_EQ(Show_FXLab(e), (std::array<std::string, 3>{" 127 ", " 127 ", " 127 "}));
    // Numbers past 102 keep the blank after the number but have no name; bit 7 is dropped first,
    // so 0x80 + 16 reads as 16.
    EXPECT_EQ(EffectTypeText(103), "103 ");
    EXPECT_EQ(EffectTypeText(0x80 + 16), "016 St. Chorus");
}

TEST(EffectLibraryFile, SaveWritesEveryEntryOnlyToAFittingNameAndNeverReportsAFailureAsDone) {
    TempFolder dir;
    struct Case {
        std::string path;
        bool fits;
    };
    const Case cases[] = {{"a.lfx", true}, {"/x/Y.LFX", true}, {"b.Lfx", true}, {"c.lf", false},
                          {"alfx", false},  {"", false},        {"lib.klp", false}};
    // Case does not matter but the dot does: alfx ends in the right letters and is still refused.
    for (const Case& c : cases) EXPECT_EQ(EffectLibrary::NameFits(c.path), c.fits) << c.path;

    EffectLibrary lib;
    EXPECT_EQ(lib.Save().kind, LibraryOutcome::NeedsSaveAs);  // no path yet
    for (int i = 0; i < 4; ++i) lib.AddToLib(Entry("S" + std::to_string(i), i), 1);
    const std::string path = (dir / "four.LFX").string();
    ASSERT_EQ(lib.SaveAs(path).kind, LibraryOutcome::Done);
    EXPECT_EQ(ReadBytes(path).size(), 4 * EffectEntrySize);
    EXPECT_EQ(ReadBytes(path), lib.JoinAll());
    EXPECT_EQ(lib.FXLibChanged(), 0);
    EXPECT_EQ(lib.Caption(), "Karma Effect System Library - " + path);

    // Save As with a name that does not fit changes nothing.
    EXPECT_EQ(lib.SaveAs((dir / "four.lf").string()).kind, LibraryOutcome::NeedsSaveAs);
    EXPECT_EQ(lib.FXLibPath(), path);

    // A failed write (a full disk): old file, mark, path and caption kept, a message.
    lib.Delete(1, 1);
    const FileWriter full = [](const std::filesystem::path&, const Bytes&) {
        return WriteResult{false, "No space left on device"};
    };
    const LibraryOutcome failed = lib.Save(full);
    EXPECT_EQ(failed.kind, LibraryOutcome::Failed);
    EXPECT_NE(failed.message.find("No space left on device"), std::string::npos);
    EXPECT_EQ(ReadBytes(path).size(), 4 * EffectEntrySize);
    EXPECT_EQ(lib.FXLibChanged(), 1);
    EXPECT_EQ(lib.FXLibPath(), path);
    EXPECT_EQ(lib.Caption(), "Karma Effect System Library - " + path);
    // Nor does a failed Save As take the new path.
    EXPECT_EQ(lib.SaveAs((dir / "other.lfx").string(), full).kind, LibraryOutcome::Failed);
    EXPECT_EQ(lib.FXLibPath(), path);

    // An empty library saves as an empty file.
    lib.New();
    // The path is the one already written, so the 0 bytes show that the old entries are
    // overwritten.
    ASSERT_EQ(lib.SaveAs(path).kind, LibraryOutcome::Done);
    EXPECT_EQ(ReadBytes(path).size(), 0u);
    EXPECT_EQ(lib.SaveQuestion(), "Save Effect System Library? \r\n" + path);
}

TEST(EffectLibraryFile, NewEmptiesTheLibraryAndTheIndexFileComesBackLineForLine) {
    TempFolder dir;
    EffectLibrary lib;
    // A library just made and one emptied by New carry different captions.
    EXPECT_EQ(lib.Caption(), "Karma MFX Library");
    lib.AddToLib(Entry("A"), 0);
    lib.New();
    EXPECT_EQ(lib.Count(), 0u);
    EXPECT_EQ(lib.FXLibPath(), "");
    EXPECT_EQ(lib.FXLibChanged(), 0);
    EXPECT_EQ(lib.Caption(), "Karma Effect System Library");

    // Missing: no lines, and written back as an empty file.
    lib.ReadIndex(dir.path());
    EXPECT_TRUE(lib.IndexLines().empty());
    ASSERT_TRUE(lib.WriteIndex(dir.path()).ok);
    EXPECT_TRUE(std::filesystem::exists(dir / "fx_lib.ini"));
    EXPECT_EQ(std::filesystem::file_size(dir / "fx_lib.ini"), 0u);
    WriteBytes(dir / "fx_lib.ini", Bytes::fromText("one\ntwo\r\n"));
    EffectLibrary again;
    again.ReadIndex(dir.path());
    // A line break at the end of the file does not make an extra empty line.
    EXPECT_EQ(again.IndexLines(), (std::vector<std::string>{"one", "two"}));
    ASSERT_TRUE(again.WriteIndex(dir.path()).ok);
    EXPECT_EQ(ReadBytes(dir / "fx_lib.ini"), Bytes::fromText("one\r\ntwo\r\n"));
}

// ---- Editing the list --------------------------------------------------------------------

TEST(EffectLibraryEdit, EntriesGoInBeforeTheCurrentRowInTheirOrder) {
    EffectLibrary lib;
    // Into an empty library: appended, the current row stays.
    EXPECT_EQ(lib.AddToLib(Entry("A"), 0), 0);
    EXPECT_EQ(lib.FXLibChanged(), 1);
    // The result follows the entry that was current: row 0 counts as row 1, A sits there, and B
    // going in before it moves A to row 2.
    EXPECT_EQ(lib.AddToLib(Entry("B"), 0), 2);  // heading current: before row 1
    EXPECT_EQ(Texts(lib), (std::vector<std::string>{"B ", "A "}));
    for (const char* t : {"C", "D", "E"}) lib.AddToLib(Entry(t), 5);  // past the end: row 1
    lib.New();
    std::vector<Bytes> six;
    for (const char* t : {"a", "b", "c", "d", "e", "f"}) six.push_back(Entry(t));
    lib.AddAll(six, 0);
    ASSERT_EQ(lib.Count(), 6u);
    EXPECT_EQ(lib.Entries(), six);

    // With entry 2 current, two pasted entries become entries 2 and 3.
    lib.SetFXLibChanged(0);
    // The entry b was row 2 and two entries go in before it, so it is row 4 afterwards.
    EXPECT_EQ(lib.AddAll({Entry("X"), Entry("Y")}, 2), 4);
    EXPECT_EQ(Texts(lib), (std::vector<std::string>{"a ", "X ", "Y ", "b ", "c ", "d ", "e ", "f "}));
    EXPECT_EQ(lib.FXLibChanged(), 1);

    // Older entries never enter the library, alone or among others.
    const std::size_t before = lib.Count();
    // Nothing is added, so the current row stays 1 for the list, while a single add reports the
    // refusal as -1.
    EXPECT_EQ(lib.AddAll({Bytes(OldEffectEntrySize, ' ')}, 1), 1);
    EXPECT_EQ(lib.AddToLib(Bytes(OldEffectEntrySize, ' '), 1), -1);
    EXPECT_EQ(lib.Count(), before);

    // The whole 128-entry source list into an empty library keeps its order.
    EffectLibrary empty;
    std::vector<Bytes> all;
    // Texts 1000 to 1127 differ for every entry, so the comparison would catch any change of
    // order.
    for (int i = 0; i < 128; ++i) all.push_back(Entry(std::to_string(1000 + i)));
    empty.AddAll(all, 0);
    ASSERT_EQ(empty.Count(), 128u);
    for (int i = 0; i < 128; ++i) EXPECT_EQ(empty.Entries()[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(i)]);
}

TEST(EffectLibraryEdit, DeleteSwapRenameAndSortMarkTheLibraryChanged) {
    EffectLibrary lib;
    std::vector<Bytes> six;
    for (const char* t : {"r1", "r2", "r3", "r4", "r5", "r6"}) six.push_back(Entry(t));
    lib.AddAll(six, 0);

    lib.SetFXLibChanged(0);
    // The ends may come in either order; rows 3 to 6 go, and the result is the number deleted.
    EXPECT_EQ(lib.Delete(6, 3), 4);
    EXPECT_EQ(Texts(lib), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(lib.FXLibChanged(), 1);
    lib.SetFXLibChanged(0);
    EXPECT_EQ(lib.Delete(0, 0), 0);  // the heading row never counts
    EXPECT_EQ(lib.FXLibChanged(), 0);

    EXPECT_FALSE(lib.Swap(1, 1));
    EXPECT_FALSE(lib.Swap(0, 2));
    // Only two rows are left after the delete, so row 3 does not exist; a refused swap also leaves
    // the mark alone.
    EXPECT_FALSE(lib.Swap(1, 3));
    EXPECT_EQ(lib.FXLibChanged(), 0);
    EXPECT_TRUE(lib.Swap(1, 2));
    EXPECT_EQ(Texts(lib), (std::vector<std::string>{"r2", "r1"}));
    EXPECT_EQ(lib.FXLibChanged(), 1);

    lib.SetFXLibChanged(0);
    // Kept to show that a rename touches only the first 80 bytes: a short text is filled, one of
    // 90 characters is cut, and the effect part stays.
    const Bytes effect = lib.Entry(1).mid(81, EffectPartSize);
    lib.Rename(1, "Short");
    EXPECT_EQ(lib.Entry(1).text(1, 80), EntryText("Short"));
    lib.Rename(1, std::string(90, 'L'));
    EXPECT_EQ(lib.Entry(1).text(1, 80), std::string(80, 'L'));
    EXPECT_EQ(lib.Entry(1).size(), EffectEntrySize);
    EXPECT_EQ(lib.Entry(1).mid(81, EffectPartSize), effect);
    EXPECT_EQ(lib.FXLibChanged(), 1);

    EffectLibrary one;
    one.AddToLib(Entry("only"), 0);
    one.SetFXLibChanged(0);
    EXPECT_FALSE(one.Swap(1, 2));
    EXPECT_EQ(one.FXLibChanged(), 0);
}

TEST(EffectLibraryEdit, SortOrdersByTheFirstTenCharactersCaseIgnoredAndKeepsEveryEntry) {
    EffectLibrary lib;
    std::vector<Bytes> list;
    // Positions 0..11: equal names order by their position as text (10, 11 before 2).
    for (int i = 0; i < 12; ++i) list.push_back(Entry(i == 0 ? "b" : i == 1 ? "A" : i == 4 ? "a" : "same", i));
    Bytes zero = Entry("z");
    zero.set(2, 0);  // a zero byte in the text
    list.push_back(zero);
    lib.AddAll(list, 0);
    lib.SetFXLibChanged(0);
    lib.Sort();
    ASSERT_EQ(lib.Count(), list.size());
    // Case is ignored, so "A" and "a" have equal names and their positions, 1 and 4, decide.
    EXPECT_EQ(lib.Entry(1), list[1]);  // "A", position 1
    EXPECT_EQ(lib.Entry(2), list[4]);  // "a", position 4
    EXPECT_EQ(lib.Entry(3), list[0]);  // "b"
    // "same" entries at positions 10, 11, 2, 3, 5, …
    EXPECT_EQ(lib.Entry(4), list[10]);
    EXPECT_EQ(lib.Entry(5), list[11]);
    EXPECT_EQ(lib.Entry(6), list[2]);
    // The nine equal names fill rows 4 to 12, which leaves row 13 for "z"; comparing whole entries
    // shows that the zero byte cut nothing off.
    EXPECT_EQ(lib.Entry(13), zero);
    EXPECT_EQ(lib.FXLibChanged(), 1);
}

// ---- The source list ---------------------------------------------------------------------

TEST(EffectSource, ABankListsItsSlotsUnderItsHeading) {
    std::vector<Bytes> bank;
    // n % 103 stays within 0 to 102, so no type here is past the last one that has a name.
    for (int n = 0; n < 128; ++n) bank.push_back(Record(CombiSize, "C" + std::to_string(n), n % 103, 0, 0));
    bank.push_back(Bytes{});  // the working set's spare slot past 127 is no sound
    bank[7] = Bytes(40, 'q');  // a damaged slot
    EffectSourceList src;
    EXPECT_EQ(src.Heading(), "Multi Effects:");
    src.ListBank(bank, true, "Combi Bank C");
    EXPECT_EQ(src.Heading(), "Effect Combi Bank C:");
    ASSERT_EQ(src.Count(), 128u);
    // The 13 characters compared end inside the name C127.
    EXPECT_EQ(src.Rows()[127].substr(0, 13), "FXC: 127  C12");
    EXPECT_EQ(src.Rows()[7], EntryText("FXC: 07  "));
    EXPECT_EQ(src.Entries()[3], EffectEntryOf(bank[3], true, 3));
}

TEST(EffectSource, OlderEffectFilesFillTheListOrLeaveIt) {
    TempFolder dir;
    // An older library: 109-byte items back to back.
    Bytes items;
    for (int i = 0; i < 3; ++i) {
        // An older item is the 80-character text and 29 effect bytes; the fill value is the item's
        // number, which tells the items apart.
        items.append(Bytes::fromText(EntryText("Old " + std::to_string(i))));
        items.append(Bytes(29, static_cast<std::uint8_t>(i)));
    }
    WriteBytes(dir / "old.lib", items);
    EffectSourceList src;
    std::string message;
    ASSERT_TRUE(src.Load_FX_Files(dir / "old.lib", message));
    ASSERT_EQ(src.Count(), 3u);
    // Positions count from 1, so the second item starts at 109 + 1 = 110.
    EXPECT_EQ(src.Entries()[1], items.mid(110, 109));
    EXPECT_EQ(src.Rows()[2], EntryText("Old 2"));
    EXPECT_EQ(src.Heading(), "Karma System Effect From File:");
    EXPECT_EQ(src.ToolTip(), (dir / "old.lib").string());
    EXPECT_FALSE(EffectToApply(src.Entries()[0], 1).ok);

    // 110 bytes: "No Effects Loaded!", the list kept.
    Bytes wrong = items.mid(1, 110);
    WriteBytes(dir / "wrong.lib", wrong);
    EXPECT_FALSE(src.Load_FX_Files(dir / "wrong.lib", message));
    EXPECT_EQ(message, "No Effects Loaded!");
    EXPECT_EQ(src.Count(), 3u);
    EXPECT_EQ(src.ToolTip(), (dir / "old.lib").string());
    // An unreadable file changes nothing either.
    EXPECT_FALSE(src.Load_FX_Files(dir.path(), message));
    EXPECT_EQ(src.Count(), 3u);

    // 0 bytes: an empty list under the file heading.
    WriteBytes(dir / "none.lib", Bytes{});
    ASSERT_TRUE(src.Load_FX_Files(dir / "none.lib", message));
    EXPECT_EQ(src.Count(), 0u);
    EXPECT_EQ(src.Heading(), "Karma System Effect From File:");
}

TEST(EffectSource, AnOlderAllDataFileGivesItsProgramsThenItsCombinations) {
    TempFolder dir;
    Bytes file(OldAllDataFileSize, 0x20);
    auto name = [](const std::string& n) {
        std::string s = n;
        s.resize(10, ' ');
        return Bytes::fromText(s);
    };
    for (int n = 0; n < 200; ++n) {
        // 200 program records of 164 bytes fill 1 to 32800, and the combinations follow from 32801
        // in steps of 136. The effect bytes sit at the very end of a program record, 135 to 163
        // from its start, but in a combination they come after the name and one more byte.
        const std::size_t prg = 1 + static_cast<std::size_t>(n) * 164;
        file.put(prg, name("P" + std::to_string(n)));
        file.put(prg + 135, Bytes(29, static_cast<std::uint8_t>(n)));
        const std::size_t cmb = 32801 + static_cast<std::size_t>(n) * 136;
        file.put(cmb, name("C" + std::to_string(n)));
        // n + 1 keeps a combination's bytes different from those of the program with the same
        // number.
        file.put(cmb + 11, Bytes(29, static_cast<std::uint8_t>(n + 1)));
    }
    WriteBytes(dir / "old.all", file);
    EffectSourceList src;
    std::string message;
    ASSERT_TRUE(src.Load_FX_Files(dir / "old.all", message));
    ASSERT_EQ(src.Count(), 400u);
    EXPECT_EQ(src.Rows()[0].substr(0, 12), "FXP: 00  P0 ");
    EXPECT_EQ(src.Rows()[150].substr(0, 14), "FXP: 150 P150 ");
    EXPECT_EQ(src.Rows()[200].substr(0, 12), "FXC: 00  C0 ");
    EXPECT_EQ(src.Rows()[399].substr(0, 15), "FXC: 199  C199 ");
    for (const Bytes& e : src.Entries()) EXPECT_EQ(e.size(), OldEffectEntrySize);
    EXPECT_EQ(src.Entries()[150].mid(81, 29), Bytes(29, 150));
    // Entry 205 is combination 205 - 200 = 5, filled with 5 + 1 = 6.
    EXPECT_EQ(src.Entries()[205].mid(81, 29), Bytes(29, 6));
}

}  // namespace
}  // namespace velmoray
