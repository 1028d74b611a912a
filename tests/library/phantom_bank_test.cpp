// Phantom banks: slots, sorts, moves, the clipboard and the bank files of the
// three kinds.

#include "library/phantom_bank.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/records.h"
#include "library/library_fixtures.h"

namespace velmoray {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// A record of the kind named `name` whose category byte is `catByte`.
Bytes Rec(const PhantomKind& kind, const std::string& name, int catByte = 0, int seed = 0) {
    return testing::PhantomRecord(kind, name, catByte, seed);
}

// Keeps the notifications in order, so a test can show that a refused or pointless command told
// the listener nothing. Tests attach it after their own setup stores, or those would be in the
// list.
struct PhantomRecorder : PhantomBanksListener {
    std::vector<std::pair<int, int>> slots;
    std::vector<int> tied;
    void SlotChanged(int bank, int slot) override { slots.emplace_back(bank, slot); }
    void BankTied(int bank) override { tied.push_back(bank); }
};

// Checks each kind's captions and labels at both ends of the range, then the difference between an
// empty slot in memory and what a saved image holds in its place.
TEST(PhantomBank, NewBanksAreEmptyAndCaptionedAndSaveInitialRecords) {
    struct Case {
        const PhantomKind* kind;
        std::string first, last, label0, label127;
        std::size_t saved;
        Bytes initial;
    };
    // The saved size is 128 records: 128 x 812 = 103936 for programs, 128 x 1024 = 131072 for
    // combinations and 128 x 876 = 112128 for MOSS.
    const std::vector<Case> cases = {
        {&ProgramPhantomKind, "Program Bank 000", "Program Bank 127", "P000", "P127", 103936, InitialPcmPrg()},
        {&CombiPhantomKind, "combi Bank 000", "combi Bank 127", "C000", "C127", 131072, InitialCmb()},
        {&MossPhantomKind, "Program Bank 000", "Program Bank 127", "P000", "P127", 112128, InitialMossPrg()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind->WindowName);
        PhantomBanks banks(*c.kind);
        EXPECT_EQ(banks.Bank(0).Caption, c.first);
        EXPECT_EQ(banks.Bank(127).Caption, c.last);
        EXPECT_EQ(banks.SlotLabel(0), c.label0);
        EXPECT_EQ(banks.SlotLabel(127), c.label127);
        for (int s = 0; s < 128; ++s) EXPECT_TRUE(banks.Slot(0, s).empty());
        EXPECT_TRUE(banks.ChangedBanks().empty());
        // The image has no gaps: an empty slot is written as the kind's initial record, while the
        // slot in the bank stays empty.
        const Bytes image = banks.BankImage(0);
        ASSERT_EQ(image.size(), c.saved);
        EXPECT_EQ(image.mid(1, c.kind->RecordSize), c.initial);
        // The last record starts one past the 127 before it, for programs at 103936 - 812 + 1 =
        // 103125.
        EXPECT_EQ(image.mid(c.saved - c.kind->RecordSize + 1, c.kind->RecordSize), c.initial);
        // Saving fills nothing in the window.
        EXPECT_TRUE(banks.Slot(0, 0).empty());
    }
}

// Saves bank 3 with its first and last slots filled, checks the file byte for byte at its edges,
// then loads it into bank 9 of a second object, so nothing can pass by still being in memory.
TEST(PhantomBank, FilesAreWrittenRawOrAsSystemExclusiveAndReadBack) {
    struct Case {
        const PhantomKind* kind;
        std::string name;
        std::size_t length;
        std::uint8_t function;  // 0: raw
        bool readsBack;
    };
    // The ending picks the format, whatever its case, and only the last ending counts, so
    // Bank.syx.kpb is raw. Seven data bytes become eight: 103936 / 7 = 14848 groups, 118784 bytes
    // encoded, plus 8 header bytes and 0xF7 makes 118793. For combinations 131072 leaves 4 over,
    // which take 5 bytes: 149792 + 5 + 9 = 149806. A MOSS .syx file is raw, and a combination .syx
    // file is written but refused on loading.
    const std::vector<Case> cases = {
        {&ProgramPhantomKind, "Bank.SYX", 118793, 0x72, true},
        {&ProgramPhantomKind, "Bank.syx.kpb", 103936, 0, true},
        {&ProgramPhantomKind, "Bank.kpb", 103936, 0, true},
        {&CombiPhantomKind, "Bank.syx", 149806, 0x73, false},
        {&CombiPhantomKind, "Bank.kcb", 131072, 0, true},
        {&MossPhantomKind, "Bank.syx", 112128, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind->WindowName) + " " + c.name);
        TempFolder dir;
        const std::string path = (dir / c.name).string();
        PhantomBanks banks(*c.kind);
        banks.StorePhantomSlot(3, 0, Rec(*c.kind, "Zero", 1, 1));
        banks.StorePhantomSlot(3, 127, Rec(*c.kind, "Last", 2, 2));
        // The third byte differs from the 0x30 used elsewhere, so the check below proves that the
        // caller's header reaches the file.
        const Bytes header{0xF0, 0x42, 0x35, 0x5D};
        ASSERT_TRUE(banks.SaveBank(3, path, header).saved);
        EXPECT_EQ(banks.Bank(3).BankFile, path);
        // Takes what lies between "Bank" and the last four characters: nothing for Bank.kpb,
        // giving "003 Bank", and ".syx" for Bank.syx.kpb, giving "003 Bank.syx".
        EXPECT_EQ(banks.Bank(3).Caption, "003 Bank" + c.name.substr(4, c.name.size() - 8));
        EXPECT_FALSE(banks.Bank(3).Changed);
        const Bytes file = ReadBytes(path);
        ASSERT_EQ(file.size(), c.length);
        if (c.function) {
            EXPECT_EQ(file.mid(1, 8), (Bytes{0xF0, 0x42, 0x35, 0x5D, c.function, 0x00, 0x01, 0x00}));
            EXPECT_EQ(file.at(file.size()), 0xF7);
        }
        PhantomBanks other(*c.kind);
        std::string message;
        EXPECT_EQ(other.Load_Phantom_Bank(path, 9, message), c.readsBack) << message;
        if (c.readsBack) {
            EXPECT_EQ(other.Slot(9, 0), banks.Slot(3, 0));
            EXPECT_EQ(other.Slot(9, 127), banks.Slot(3, 127));
            // Gaps do not survive a round trip: slot 5 was empty when saved and comes back as an
            // initial record.
            EXPECT_EQ(other.Slot(9, 5), banks.InitialRecord());
            EXPECT_EQ(other.Bank(9).BankFile, path);
        } else {
            EXPECT_NE(message.find(path), std::string::npos);
            EXPECT_TRUE(other.Slot(9, 0).empty());
        }
    }
}

// A load must judge the file before it touches the bank. The bank starts with one stored record
// and no file, so a half-done load would show in the slot, the caption, the file tie or the
// listener.
TEST(PhantomBank, RefusedFilesChangeNoSlotFileOrCaption) {
    struct Case {
        const PhantomKind* kind;
        std::size_t length;
    };
    // Mostly one byte either side of an accepted length, for raw and for system exclusive files.
    // The others are a combination bank's system exclusive length, a program bank's length offered
    // to MOSS, and an empty file.
    const std::vector<Case> cases = {
        {&ProgramPhantomKind, 103935}, {&ProgramPhantomKind, 103937}, {&ProgramPhantomKind, 118792},
        {&ProgramPhantomKind, 118794}, {&CombiPhantomKind, 131071},   {&CombiPhantomKind, 131073},
        {&CombiPhantomKind, 149806},   {&MossPhantomKind, 112127},    {&MossPhantomKind, 103936},
        {&MossPhantomKind, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind->WindowName) + " " + std::to_string(c.length));
        TempFolder dir;
        const std::string path = (dir / "odd.bin").string();
        WriteBytes(path, Bytes(c.length, 0x11));
        PhantomBanks banks(*c.kind);
        const Bytes kept = Rec(*c.kind, "Kept");
        banks.StorePhantomSlot(4, 7, kept);
        PhantomRecorder rec;
        banks.SetListener(&rec);
        std::string message;
        EXPECT_FALSE(banks.Load_Phantom_Bank(path, 4, message));
        EXPECT_NE(message.find(path), std::string::npos);
        EXPECT_EQ(banks.Slot(4, 7), kept);
        EXPECT_EQ(banks.Bank(4).BankFile, "");
        EXPECT_EQ(banks.Bank(4).Caption, std::string(c.kind->BankCaption) + "004");
        EXPECT_TRUE(rec.slots.empty());
        // Still set by the store above; a refused load must not clear it, as a successful one
        // does.
        EXPECT_TRUE(banks.Bank(4).Changed);
    }
    // A missing file: the same.
    PhantomBanks banks(ProgramPhantomKind);
    std::string message;
    EXPECT_FALSE(banks.Load_Phantom_Bank("/nonexistent/velmoray/x.kpb", 0, message));
    EXPECT_NE(message.find("/nonexistent/velmoray/x.kpb"), std::string::npos);
    EXPECT_EQ(banks.Bank(0).BankFile, "");
}

// Recognition goes by length alone: the eight header bytes and the end byte are overwritten, yet
// the record between them decodes unchanged. A stricter header check would make this fail.
TEST(PhantomBank, AForeignHeaderOfTheRightLengthIsReadAllTheSame) {
    TempFolder dir;
    PhantomBanks banks(ProgramPhantomKind);
    const Bytes one = Rec(ProgramPhantomKind, "Foreign", 3, 9);
    banks.StorePhantomSlot(0, 0, one);
    // FileBytes gives what a save under that name would write, here the encoded form, without
    // touching the disk.
    Bytes file = banks.FileBytes(0, "x.syx", Bytes{0xF0, 0x42, 0x30, 0x5D});
    for (std::size_t p = 1; p <= 8; ++p) file.set(p, 0x55);
    file.set(file.size(), 0x00);
    const std::string path = (dir / "foreign.syx").string();
    WriteBytes(path, file);
    PhantomBanks other(ProgramPhantomKind);
    std::string message;
    ASSERT_TRUE(other.Load_Phantom_Bank(path, 1, message)) << message;
    EXPECT_EQ(other.Slot(1, 0), one);
}

// A bank is tied to its new file and loses its changed mark only once the writer reports success;
// otherwise an unsaved edit would look saved.
TEST(PhantomBank, FailedSaveKeepsTheOldFileTieAndMark) {
    TempFolder dir;
    const std::string old = (dir / "old.kpb").string();
    PhantomBanks banks(ProgramPhantomKind);
    ASSERT_TRUE(banks.SaveBank(2, old, {}).saved);
    const Bytes before = ReadBytes(old);
    banks.StorePhantomSlot(2, 0, Rec(ProgramPhantomKind, "New"));
    // Stands in for the disk writer and reports failure without writing. If the old file still
    // changes, SaveBank itself has touched it outside the writer.
    const FileWriter full = [](const std::filesystem::path&, const Bytes&) {
        return WriteResult{false, "No space left on device"};
    };
    const PhantomSaveOutcome out = banks.SaveBank(2, old, {}, full);
    EXPECT_FALSE(out.saved);
    EXPECT_NE(out.message.find("No space left on device"), std::string::npos);
    EXPECT_EQ(ReadBytes(old), before);
    EXPECT_EQ(banks.Bank(2).BankFile, old);
    EXPECT_EQ(banks.Bank(2).Caption, "002 old");
    // The edit made after the first save is still unsaved, so the mark has to remain.
    EXPECT_TRUE(banks.Bank(2).Changed);
    // Another name that fails is not taken either.
    EXPECT_FALSE(banks.SaveBank(2, (dir / "other.kpb").string(), {}, full).saved);
    EXPECT_EQ(banks.Bank(2).BankFile, old);
}

// The caption is the bank number in three digits, a blank, and the part after the last slash
// without its last four characters.
TEST(PhantomBank, CaptionsComeFromTheFileNameOnly) {
    struct Case {
        int bank;
        std::string path, caption;
    };
    // Four characters go, whatever they are: Pads.kpb gives Pads, but a.b and ab are too short and
    // leave nothing after the blank. A backslash does not separate folders, so it stays in the
    // caption.
    const std::vector<Case> cases = {
        {5, "/home/me/Pads.kpb", "005 Pads"},
        {5, "my\\bank.kpb", "005 my\\bank"},
        {12, "/tmp/a.b", "012 "},
        {127, "/tmp/ab", "127 "},
        {0, "/x/Strings.syx.kpb", "000 Strings.syx"},
    };
    for (const auto& c : cases) EXPECT_EQ(PhantomBanks::CaptionFor(c.bank, c.path), c.caption) << c.path;
}

// A move takes the record out and closes the gap, so the slots between the two ends shift by one
// towards the old place, and those outside the range keep theirs. Empty slots travel like filled
// ones.
TEST(PhantomBank, MovingASlotShiftsTheOnesBetween) {
    struct Case {
        int from, to;
        std::vector<std::string> expect;  // slots 2..8 afterwards
    };
    // Slots 2..8 hold "2".."8"; slot 5 is empty ("").
    const std::vector<Case> cases = {
        {3, 7, {"2", "4", "", "6", "7", "3", "8"}},
        {7, 3, {"2", "7", "3", "4", "", "6", "8"}},
        {5, 2, {"", "2", "3", "4", "6", "7", "8"}},
        {4, 4, {"2", "3", "4", "", "6", "7", "8"}},
        {8, 127, {"2", "3", "4", "", "6", "7", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        PhantomBanks banks(ProgramPhantomKind);
        for (int s = 2; s <= 8; ++s)
            if (s != 5) banks.StorePhantomSlot(0, s, Rec(ProgramPhantomKind, std::to_string(s)));
        banks.MovePhantomSlot(0, c.from, c.to);
        for (int s = 2; s <= 8; ++s) {
            const Bytes& r = banks.Slot(0, s);
            // Each name is a single digit, so the first character identifies the record.
            const std::string name = r.empty() ? "" : r.text(1, 1);
            EXPECT_EQ(name, c.expect[static_cast<std::size_t>(s - 2)]) << "slot " << s;
        }
    }
}

// Both sorts pack the records from slot 0 up. The name sort ignores case, since "bass" comes
// before "Pad"; by plain character codes it would come last.
TEST(PhantomBank, SortsCompactFilledSlotsAndRefuseZeroBytes) {
    PhantomBanks banks(ProgramPhantomKind);
    banks.StorePhantomSlot(0, 2, Rec(ProgramPhantomKind, "Strings", 3));
    banks.StorePhantomSlot(0, 9, Rec(ProgramPhantomKind, "bass", 12));
    banks.StorePhantomSlot(0, 50, Rec(ProgramPhantomKind, "Pad", 100));
    banks.StorePhantomSlot(0, 60, Bytes{1, 2, 3});  // not a record: dropped by a sort
    ASSERT_TRUE(banks.SortByName(0));
    EXPECT_EQ(banks.Slot(0, 0).text(1, 4), "bass");
    EXPECT_EQ(banks.Slot(0, 1).text(1, 3), "Pad");
    EXPECT_EQ(banks.Slot(0, 2).text(1, 7), "Strings");
    for (int s = 3; s < 128; ++s) EXPECT_TRUE(banks.Slot(0, s).empty()) << s;

    // By a byte, as text: 100, 12, 3.
    banks.SortByByte(0, PrgCategoryPos);
    EXPECT_EQ(banks.Slot(0, 0).text(1, 3), "Pad");
    EXPECT_EQ(banks.Slot(0, 1).text(1, 4), "bass");
    EXPECT_EQ(banks.Slot(0, 2).text(1, 7), "Strings");

    // A zero byte in a name: refused, nothing changes, nothing marked.
    PhantomBanks zero(ProgramPhantomKind);
    Bytes bad = Rec(ProgramPhantomKind, "Bad");
    // Position 2 is the second letter of the name. One such record makes the whole sort refuse,
    // even though the other name is fine.
    bad.set(2, 0);
    zero.StorePhantomSlot(1, 4, bad);
    zero.StorePhantomSlot(1, 7, Rec(ProgramPhantomKind, "Good"));
    // A copy, so the comparison covers every slot of the bank and not just the two filled ones.
    const PhantomBank before = zero.Bank(1);
    PhantomRecorder rec;
    zero.SetListener(&rec);
    EXPECT_FALSE(zero.SortByName(1));
    EXPECT_EQ(zero.Bank(1).Slots, before.Slots);
    EXPECT_TRUE(rec.slots.empty());
}

// Runs the commands in turn on one bank; each step builds on the slots the one before it left.
TEST(PhantomBank, SlotCommandsTouchOnlyWhatTheySay) {
    PhantomBanks banks(MossPhantomKind);
    const Bytes kept = Rec(MossPhantomKind, "Kept");
    banks.StorePhantomSlot(0, 0, kept);
    banks.StorePhantomSlot(0, 1, Rec(MossPhantomKind, "Gone"));
    banks.DeleteSlot(0, 1);
    EXPECT_EQ(banks.Slot(0, 0), kept);
    EXPECT_TRUE(banks.Slot(0, 1).empty());

    // Fills empty slots only: slot 0 keeps its record while 1 to 127 receive the initial one.
    banks.InsertInitial(0);
    EXPECT_EQ(banks.Slot(0, 0), kept);
    for (int s = 1; s < 128; ++s) EXPECT_EQ(banks.Slot(0, s), InitialMossPrg()) << s;

    banks.ClearBank(0);
    for (int s = 0; s < 128; ++s) EXPECT_TRUE(banks.Slot(0, s).empty()) << s;

    // Renaming: 20 characters keep 16, a short name is blank-filled; an empty slot stays empty.
    banks.StorePhantomSlot(0, 3, kept);
    // The name field is 16 characters wide. Longer names are cut and shorter ones padded with
    // blanks, so the record's size never changes and no old letters remain behind "Hi".
    banks.RenameSlot(0, 3, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(PhantomBanks::NameOf(banks.Slot(0, 3)), "ABCDEFGHIJKLMNOP");
    banks.RenameSlot(0, 3, "Hi");
    EXPECT_EQ(PhantomBanks::NameOf(banks.Slot(0, 3)), "Hi              ");
    EXPECT_EQ(banks.Slot(0, 3).size(), MossProgramSize);
    banks.RenameSlot(0, 4, "Nobody");
    EXPECT_TRUE(banks.Slot(0, 4).empty());

    // Normalising empties what is not one record.
    banks.StorePhantomSlot(0, 5, Bytes(812));
    // Storing does not check the size, so a slot can hold 812 bytes, a program's size, in a MOSS
    // bank where records have 876. Normalise is what clears it, leaving slot 3 alone.
    banks.Normalise(0);
    EXPECT_TRUE(banks.Slot(0, 5).empty());
    EXPECT_EQ(banks.Slot(0, 3).size(), MossProgramSize);
}

// The category sits in the low four bits and the high four belong to something else, so 0xA4
// changed to category 1 must become 0xA1 and not 0x01.
TEST(PhantomBank, CategoryChangesOnlyTheLowBits) {
    struct Case {
        const PhantomKind* kind;
        int before, newCat, after;
    };
    const std::vector<Case> cases = {
        {&CombiPhantomKind, 0xA4, 1, 0xA1},  {&CombiPhantomKind, 0x37, 9, 0x39},
        {&CombiPhantomKind, 0x37, 7, 0x37},  {&ProgramPhantomKind, 0x23, 5, 0x25},
        {&ProgramPhantomKind, 0x23, 3, 0x23}, {&MossPhantomKind, 0x0F, 0, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind->WindowName) + " " + std::to_string(c.before));
        PhantomBanks banks(*c.kind);
        banks.StorePhantomSlot(0, 0, Rec(*c.kind, "Cat", c.before));
        EXPECT_EQ(banks.CategoryOf(banks.Slot(0, 0)), c.before & 0x0F);
        PhantomRecorder rec;
        banks.SetListener(&rec);
        banks.ChangeCategory(0, 0, c.newCat);
        EXPECT_EQ(banks.Slot(0, 0).at(c.kind->CategoryPos), c.after);
        // Choosing the category a record already has, such as 7 on 0x37, must not notify the
        // listener; every real change must.
        EXPECT_EQ(rec.slots.empty(), c.before == c.after);
    }
}

// An empty slot inside a copied range keeps its place in the clipboard as an empty item, and
// pasting skips it. Without the placeholder the records after the gap would land one slot too
// early.
TEST(PhantomBank, CopiedGapsStayGapsWhenPasted) {
    AppState app;
    // An older item that a gap must not bring back.
    CopyProgram(app, Rec(ProgramPhantomKind, "Older"), 1);
    // A second record that could wrongly end up in the gap, next to the older item; Items[1] has
    // to be empty in spite of both.
    app.Clips.Links.GetProgramData = [] { return Rec(ProgramPhantomKind, "Edited"); };
    PhantomBanks banks(ProgramPhantomKind);
    const Bytes ten = Rec(ProgramPhantomKind, "Ten"), twelve = Rec(ProgramPhantomKind, "Twelve");
    banks.StorePhantomSlot(0, 10, ten);
    banks.StorePhantomSlot(0, 12, twelve);
    // The ends are given in reverse, 13 before 10, and still mean slots 10 to 13. Slot 13 is empty
    // and is left off the end, so the count is 3 and not 4.
    ASSERT_TRUE(banks.CopySlots(app, 0, 13, 10));
    // A reference, so the later counts show the clipboard as it is at that point.
    const Clipboard& clip = app.Clips.PrgClipboard;
    EXPECT_EQ(clip.Count, 3);
    EXPECT_EQ(clip.Items[0], ten);
    EXPECT_TRUE(clip.Items[1].empty());
    EXPECT_EQ(clip.Items[2], twelve);

    const Bytes keep = Rec(ProgramPhantomKind, "Keep");
    // Lies exactly where the gap will fall, to show that pasting an empty item does not erase what
    // is there.
    banks.StorePhantomSlot(1, 101, keep);
    ASSERT_TRUE(banks.PasteSlots(app, 1, 100));
    EXPECT_EQ(banks.Slot(1, 100), ten);
    EXPECT_EQ(banks.Slot(1, 101), keep);
    EXPECT_EQ(banks.Slot(1, 102), twelve);

    // Past slot 127 the items are dropped.
    ASSERT_TRUE(banks.PasteSlots(app, 2, 126));
    EXPECT_EQ(banks.Slot(2, 126), ten);
    EXPECT_TRUE(banks.Slot(2, 127).empty());

    // A range with nothing filled copies nothing.
    EXPECT_FALSE(banks.CopySlots(app, 0, 20, 30));
    EXPECT_EQ(clip.Count, 3);

    // The MOSS and combination banks copy into their own clipboards.
    PhantomBanks moss(MossPhantomKind);
    moss.StorePhantomSlot(0, 0, Rec(MossPhantomKind, "Moss"));
    ASSERT_TRUE(moss.CopySlots(app, 0, 0, 0));
    EXPECT_EQ(app.Clips.MossClipboard.Count, 1);
    PhantomBanks combis(CombiPhantomKind);
    combis.StorePhantomSlot(0, 0, Rec(CombiPhantomKind, "Combi"));
    ASSERT_TRUE(combis.CopySlots(app, 0, 0, 0));
    EXPECT_EQ(app.Clips.CmbClipboard.Items[0].size(), CombiSize);
    // Still the three program items: neither of the two copies above may spill into the program
    // clipboard.
    EXPECT_EQ(clip.Count, 3);
}

// Covers the ways records enter or leave a bank in bulk, and how each treats empty or surplus
// entries.
TEST(PhantomBank, WorkingBanksDropsAndOffspring) {
    PhantomBanks banks(ProgramPhantomKind);
    std::vector<Bytes> working(257);
    working[0] = Rec(ProgramPhantomKind, "W0");
    working[2] = Rec(ProgramPhantomKind, "W2");
    banks.StorePhantomSlot(0, 1, Rec(ProgramPhantomKind, "Gone"));
    // Loading replaces the whole bank, gaps included: working[1] is empty, so slot 1 loses its
    // record.
    banks.LoadFromWorking(0, working);
    EXPECT_EQ(banks.Slot(0, 0), working[0]);
    EXPECT_TRUE(banks.Slot(0, 1).empty());
    EXPECT_EQ(banks.Slot(0, 2), working[2]);

    // Copy To Bank: only the filled slots.
    PhantomBanks two(ProgramPhantomKind);
    two.StorePhantomSlot(0, 0, Rec(ProgramPhantomKind, "P0"));
    two.StorePhantomSlot(0, 1, Rec(ProgramPhantomKind, "P1"));
    // Longer than a bank and filled throughout, so a copy that wrote empty slots, or ran past slot
    // 127, would show as a missing "Old".
    std::vector<Bytes> target(257, Rec(ProgramPhantomKind, "Old"));
    const std::vector<Bytes> before = target;
    two.CopyToWorking(0, target);
    EXPECT_EQ(target[0], two.Slot(0, 0));
    EXPECT_EQ(target[1], two.Slot(0, 1));
    for (std::size_t s = 2; s < target.size(); ++s) EXPECT_EQ(target[s], before[s]) << s;

    // Drops: only a record of the kind.
    EXPECT_FALSE(banks.DropRecord(0, 20, Rec(MossPhantomKind, "Moss")));
    EXPECT_TRUE(banks.Slot(0, 20).empty());
    EXPECT_TRUE(banks.DropRecord(0, 20, Rec(ProgramPhantomKind, "Drop")));

    // Offspring: 130 fill 0..127; fewer leave the later slots.
    std::vector<Bytes> kids;
    for (int i = 0; i < 130; ++i) kids.push_back(Rec(ProgramPhantomKind, "Kid" + std::to_string(i)));
    // Surplus records are dropped: kids 128 and 129 have no slot.
    banks.FillFrom(3, kids);
    EXPECT_EQ(banks.Slot(3, 127), kids[127]);
    banks.StorePhantomSlot(4, 5, Rec(ProgramPhantomKind, "Stays"));
    // Unlike LoadFromWorking, this writes just the slots it has records for, so slot 5 is kept.
    banks.FillFrom(4, {kids[0], kids[1]});
    EXPECT_EQ(banks.Slot(4, 1), kids[1]);
    EXPECT_EQ(PhantomBanks::NameOf(banks.Slot(4, 5)).substr(0, 5), "Stays");
}

// Follows one bank through edit, save, edit, load and sort. Saving and loading clear the mark
// because the bank then matches its file; editing sets it again.
TEST(PhantomBank, ChangedMarksFollowEditsLoadsAndSaves) {
    TempFolder dir;
    PhantomBanks banks(ProgramPhantomKind);
    banks.StorePhantomSlot(3, 0, Rec(ProgramPhantomKind, "B"));
    banks.StorePhantomSlot(3, 1, Rec(ProgramPhantomKind, "A"));
    const std::string path = (dir / "three.kpb").string();
    ASSERT_TRUE(banks.SaveBank(3, path, {}).saved);
    EXPECT_TRUE(banks.ChangedBanks().empty());
    banks.RenameSlot(3, 0, "C");
    EXPECT_EQ(banks.ChangedBanks(), std::vector<int>{3});
    std::string message;
    // Loading the same file throws the rename away: slot 0 is "B" again and slot 1 "A", so the
    // sort below really has something to reorder.
    ASSERT_TRUE(banks.Load_Phantom_Bank(path, 3, message));
    EXPECT_TRUE(banks.ChangedBanks().empty());
    ASSERT_TRUE(banks.SortByName(3));
    EXPECT_EQ(banks.ChangedBanks(), std::vector<int>{3});
}

}  // namespace
}  // namespace velmoray
