/*
 * Checks how the bytes of a PCG file become a PcgImage, what is refused and which messages are
 * told. Most tests join chunks into a file with Pcg, pass it to OpenPcgData through the fixture's
 * Open, and compare the image's items, flags and collected messages. The working set lends the
 * bytes that shorter Triton items lack, so its records are filled with recognisable ramps. One
 * image serves a whole test, so opening a second file also shows that nothing of the first
 * remains. Positions in Bytes count from 1 for mid, put, at and set, but from 0 through data().
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bankmanager/pcg_fixtures.h"
#include "bankmanager/pcg_image.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"
#include "core/working_store.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The length field is given apart from the data so that a test can claim more than it supplies, as
// with 850 claimed and 600 bytes present.
Bytes Global(std::uint32_t size, const Bytes& data) { return Bytes::fromText("GLB1") + Be32(size) + data; }

// "KORG", the model byte, then header bytes up to 32, then the chunks.
Bytes Pcg(std::uint8_t model, const std::vector<Bytes>& chunks) {
    Bytes out = Bytes::fromText("KORG");
    out.append(model);
    // Four letters, the model byte and 27 zeros make the 32 bytes after which the first chunk
    // starts.
    out.append(Bytes(27, 0));
    for (const Bytes& c : chunks) out.append(c);
    return out;
}

// The working set's templates: programs A000 and F000, combination F000.
BankSet Working() {
    BankSet w;
    // The three ramps start at different values, so a byte in a converted item shows which
    // template it came from. Byte 194 of A000 is (100 + 193) & 0xFF = 37.
    w.PrgData[0][0] = Ramp(812, 100);
    w.PrgData[5][0] = Ramp(876, 150);
    w.CmbData[5][0] = Ramp(1024, 200);
    return w;
}

// Holds one image and one list of messages per test. Unlike the commands' fixture, Open does not
// clear `shown`, so a test that opens several files clears it itself before checking texts.
class PcgReader : public ::testing::Test {
protected:
    void SetUp() override { sink = [this](const std::string& t) { shown.push_back(t); }; }
    bool Open(const Bytes& file) { return OpenPcgData(image, file, working, sink); }

    BankSet working = Working();
    PcgImage image;
    std::vector<std::string> shown;
    MessageSink sink;
};

// Pieces of the expected record: (source, from, length); a null source is the literal bytes.
struct Piece {
    // Points at the caller's bytes without owning them, so they must outlive the call to Assemble.
    // `from` counts from 1 and is ignored for literal pieces.
    const Bytes* source;
    std::size_t from, length;
    Bytes literal = {};
};
Bytes Assemble(const std::vector<Piece>& pieces) {
    Bytes out;
    for (const Piece& p : pieces) out.append(p.source ? p.source->mid(p.from, p.length) : p.literal);
    return out;
}

}  // namespace

// Gives each bank its own starting value, so an item read into the wrong slot, or at the wrong
// row, differs from the expected ramp.
TEST_F(PcgReader, BanksLandInTheirSlots) {
    std::vector<Bytes> chunks;
    for (std::uint32_t id = 0; id < 5; ++id) chunks.push_back(PcgChunk("PBK1", 128, 812, id, Items(812, 128, 10 * id)));
    // The MOSS chunk carries id 0 like program bank A, and its tag is what sends it to slot 5.
    chunks.push_back(PcgChunk("MBK1", 128, 876, 0, Items(876, 128, 77)));
    for (std::uint32_t id = 0; id < 6; ++id) chunks.push_back(PcgChunk("CBK1", 128, 1024, id, Items(1024, 128, 5 * id)));
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, chunks)));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(image.CurBank, 0) << "bank slot 0 is selected";
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(image.PrgPresent[s]);
        EXPECT_TRUE(image.CmbPresent[s]) << "a combination chunk of id 5 is bank F";
        image.CurBank = s;
        // Item k of a bank is a ramp starting at the bank's base plus k: program 127 of slot 2
        // starts at 20 + 127 = 147, that of the MOSS slot at 77 + 127 = 204.
        EXPECT_EQ(PcgProgramItem(image, 127), s == 5 ? Ramp(876, 77 + 127) : Ramp(812, 10 * s + 127));
        EXPECT_EQ(PcgCombiItem(image, 3), Ramp(1024, 5 * s + 3));
        EXPECT_TRUE(PcgProgramItem(image, 128).empty()) << "item 128 stays empty";
    }
    for (int s = 6; s < PcgSlotCount; ++s) EXPECT_FALSE(image.PrgPresent[s] || image.CmbPresent[s]) << s;
    EXPECT_EQ(image.CmbBankId[5], 5u);
    EXPECT_EQ(PcgBankLetter(PcgBankSlot(image.CmbBankId[5])), "F");
    // No global chunk is in this file, so 850 is the size the image has without one.
    EXPECT_EQ(image.GlobalSize, 850u);
}

TEST_F(PcgReader, ATagInsideItemDataIsNoChunk) {
    // Program 0 of bank A is named "PBK1" and followed by what would be a chunk of id 3.
    Bytes items = Items(812, 128);
    // Writes a complete 20-byte chunk header over the start of program 0. A reader that searched
    // for tags would take it for bank D; one that steps from chunk to chunk by the length field
    // passes over it.
    items.put(1, Bytes::fromText("PBK1") + Be32(0) + Be32(128) + Be32(812) + Be32(3));
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 812, 0, items)})));
    EXPECT_TRUE(image.PrgPresent[0]);
    EXPECT_FALSE(image.PrgPresent[3]);
    EXPECT_EQ(image.PrgItems[0][0], items.mid(1, 812));

    // A later chunk on the same slot replaces the earlier one.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 812, 2, Items(812, 128, 1)),
                                          PcgChunk("PBK1", 128, 812, 2, Items(812, 128, 9))})));
    // The ramp from 9 belongs to the second chunk, the one from 1 to the first.
    EXPECT_EQ(image.PrgItems[2][0], Ramp(812, 9));
}

TEST_F(PcgReader, TritonExpansionBanksAndLetters) {
    std::vector<Bytes> chunks;
    for (std::uint32_t n = 0; n <= 6; ++n) chunks.push_back(PcgChunk("PBK1", 128, 540, 0x20000 + n, Items(540, 128, n)));
    ASSERT_TRUE(Open(Pcg(PcgModelTriton, chunks)));
    // The items of id 0x20000 + n are kept in slot 6 + n, while PcgBankSlot, used for the letter,
    // returns 7 + n. Id 0x20000 is thus stored in slot 6 and lettered H, so the two numbers must
    // not be exchanged.
    for (int s = 6; s <= 12; ++s) {
        EXPECT_TRUE(image.PrgPresent[s]) << s;
        EXPECT_EQ(image.PrgItems[s][0].size(), 812u) << s;
    }
    EXPECT_EQ(PcgBankLetter(PcgBankSlot(0x20000)), "H");
    EXPECT_EQ(PcgBankLetter(PcgBankSlot(0x20006)), "N");
    // Ids 0 to 5 and 0x20000 to 0x20007 have slots of their own; the values just outside these
    // ranges, such as 6 and 0x20008, fall back to 0.
    const std::pair<std::uint32_t, int> slots[] = {{0, 0}, {4, 4}, {5, 5}, {6, 0}, {0x20000, 7}, {0x20007, 14},
                                                   {0x20008, 0}, {0x1FFFF, 0}};
    for (auto [id, slot] : slots) EXPECT_EQ(PcgBankSlot(id), slot) << id;
    const std::pair<int, const char*> letters[] = {{0, "A"}, {4, "E"}, {5, "F"}, {6, ""}, {7, "H"}, {20, "U"},
                                                   {21, ""}, {-1, ""}};
    for (auto [slot, letter] : letters) EXPECT_EQ(PcgBankLetter(slot), letter) << slot;
    // An id whose last byte puts it past slot 22 is not taken.
    ASSERT_TRUE(Open(Pcg(PcgModelTriton, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128)),
                                           PcgChunk("PBK1", 128, 812, 0x20011, Items(812, 128))})));
    // The last byte 0x11 is 17, and 6 + 17 = 23 lies past slot 22. No slot apart from bank A may
    // be marked, so the chunk is not moved to another place either.
    for (int s = 1; s < PcgSlotCount; ++s) EXPECT_FALSE(image.PrgPresent[s]) << s;
}

// Up to 128 items are cut from the chunk's own data, whatever its count says;
// bytes after the chunk belong to no item.
TEST_F(PcgReader, ItemsComeFromTheChunksOwnDataWhateverTheCount) {
    // The count field says 64, but the chunk's length covers 103936 bytes, and 103936 / 812 = 128
    // items. The length decides, and no message is told.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 64, 812, 1, Items(812, 128))})));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(image.PrgItems[1][63], Ramp(812, 63));
    EXPECT_EQ(image.PrgItems[1][64], Ramp(812, 64)) << "a count of 64 still gives the chunk's 128 items";
    EXPECT_EQ(image.PrgItems[1][127], Ramp(812, 127));

    // Here the chunk really ends after 64 items and the same kind of bytes follows it. Reading on
    // by item size alone would turn them into items 64 to 127.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 64, 812, 1, Items(812, 64)) + Items(812, 64, 50)})));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(image.PrgItems[1][63], Ramp(812, 63));
    EXPECT_TRUE(image.PrgItems[1][64].empty()) << "the bytes after the chunk are no item";
}

// The expected records are put together from pieces of the source item, the template and fixed
// bytes, so each conversion is checked in full and not just by its length.
TEST_F(PcgReader, ProgramConversionsByteForByte) {
    const Bytes& a = working.PrgData[0][0];
    const Bytes& f = working.PrgData[5][0];
    const Bytes i540 = Ramp(540, 1), i604 = Ramp(604, 2), i804 = Ramp(804, 3), i868 = Ramp(868, 4);
    const Bytes gap = Bytes::fromHex("80 00 00 00 00 00");
    const Bytes zz = Bytes::fromHex("00 00");
    // 193 bytes of the item, 283 of the template and 336 of the item make 812. Bytes 194 to 204 of
    // the short item are dropped, since its second part starts at 205.
    EXPECT_EQ(ConvertPcgProgram(i540, working), Assemble({{&i540, 1, 193}, {&a, 194, 283}, {&i540, 205, 336}}));
    // The same cut with a longer end: 193 + 283 + 400 = 876. The middle comes from F000, the
    // working set's record of that length.
    EXPECT_EQ(ConvertPcgProgram(i604, working), Assemble({{&i604, 1, 193}, {&f, 194, 283}, {&i604, 205, 400}}));
    // Nothing is taken from a template here: 2 bytes go in after byte 371 and 6 after byte 468, so
    // 804 + 8 = 812. The 868-byte form gets the same two gaps and reaches 876.
    EXPECT_EQ(ConvertPcgProgram(i804, working),
              Assemble({{&i804, 1, 371}, {nullptr, 0, 0, zz}, {&i804, 372, 97}, {nullptr, 0, 0, gap}, {&i804, 469, 336}}));
    EXPECT_EQ(ConvertPcgProgram(i868, working),
              Assemble({{&i868, 1, 371}, {nullptr, 0, 0, zz}, {&i868, 372, 97}, {nullptr, 0, 0, gap}, {&i868, 469, 400}}));
    EXPECT_EQ(ConvertPcgProgram(Ramp(812, 5), working), Ramp(812, 5));
    EXPECT_EQ(ConvertPcgProgram(Ramp(876, 5), working), Ramp(876, 5));
    // Lengths next to a known one give an empty item, not one padded or cut to fit.
    for (std::size_t n : {0, 539, 541, 813, 1024}) EXPECT_TRUE(ConvertPcgProgram(Ramp(n), working).empty()) << n;
    EXPECT_EQ(ConvertPcgProgram(i540, working).size(), 812u);
    EXPECT_EQ(ConvertPcgProgram(i604, working).size(), 876u);
    // Without a template of the right length the initial program lends its KARMA area.
    EXPECT_EQ(ConvertPcgProgram(i540, BankSet{}).mid(194, 283), InitialPcmPrg().mid(194, 283));
}

TEST_F(PcgReader, CombinationConversionsByteForByte) {
    const Bytes& t = working.CmbData[5][0];
    const Bytes i996 = Ramp(996, 7), i448 = Ramp(448, 9);
    const Bytes gap = Bytes::fromHex("80 00 00 00 00 00");
    const Bytes zz = Bytes::fromHex("00 00");
    // The gaps add 2 + 4 * 6 + 2 = 28 bytes, taking 996 to 1024. Four runs of 97 or 98 source
    // bytes are each followed by a 6-byte gap.
    const Bytes c996 = Assemble({{&i996, 1, 193},  {&i996, 194, 178}, {nullptr, 0, 0, zz},  {&i996, 372, 97},
                                 {nullptr, 0, 0, gap}, {&i996, 469, 98}, {nullptr, 0, 0, gap}, {&i996, 567, 98},
                                 {nullptr, 0, 0, gap}, {&i996, 665, 98}, {nullptr, 0, 0, gap}, {&i996, 763, 10},
                                 {nullptr, 0, 0, zz},  {&i996, 773, 224}});
    ASSERT_EQ(c996.size(), 1024u);
    EXPECT_EQ(ConvertPcgCombi(i996, working), c996);
    // The gaps start 104 positions apart, 98 source bytes plus the 6 inserted, which gives 471,
    // 575, 679 and 783.
    for (std::size_t pos : {471, 575, 679, 783}) EXPECT_EQ(c996.at(pos), 0x80) << pos;
    // 193 + 595 + 10 + 2 + 224 = 1024. The template fills positions 194 to 788, and bytes 194 to
    // 214 of the short item are dropped.
    const Bytes c448 = Assemble({{&i448, 1, 193}, {&t, 194, 595}, {&i448, 215, 10}, {nullptr, 0, 0, zz}, {&i448, 225, 224}});
    ASSERT_EQ(c448.size(), 1024u);
    EXPECT_EQ(ConvertPcgCombi(i448, working), c448);
    EXPECT_EQ(ConvertPcgCombi(Ramp(1024, 3), working), Ramp(1024, 3));
    for (std::size_t n : {0, 447, 995, 1023, 1025}) EXPECT_TRUE(ConvertPcgCombi(Ramp(n), working).empty()) << n;
}

// Runs global and kit chunks of several lengths and ids through the reader. The flag for a part
// and its data are checked apart, because kits can be read while the drum kit part counts as
// absent.
TEST_F(PcgReader, GlobalChunksAndDrumKits) {
    const Bytes kits = Items(DrumKitSize, 64, 3);
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        bool globalPresent;
        Bytes global;
        int kits;
        bool drumsPresent;
    };
    // Rows without a usable bank carry a program chunk with no items, because a file holding just
    // a global chunk is refused. 876 bytes give the first 850 and 851 give nothing. Kits with id 1
    // are read, yet part 28 is present only with id 0.
    const Case cases[] = {
        {"GLB1 876", {PcgChunk("PBK1", 0, 812, 0, {}), Global(876, Ramp(876, 1))}, true, Ramp(850, 1), 0, false},
        {"GLB1 850", {PcgChunk("PBK1", 0, 812, 0, {}), Global(850, Ramp(850, 2))}, true, Ramp(850, 2), 0, false},
        {"GLB1 851", {PcgChunk("PBK1", 0, 812, 0, {}), Global(851, Ramp(851, 1))}, false, {}, 0, false},
        {"DBK1 id 0", {PcgChunk("DBK1", 64, 4112, 0, kits)}, false, {}, 64, true},
        {"DBK1 id 1", {PcgChunk("DBK1", 64, 4112, 1, kits)}, false, {}, 64, false},
        {"DBK1 of another item size", {PcgChunk("PBK1", 0, 812, 0, {}), PcgChunk("DBK1", 64, 4000, 0, kits)}, false, {}, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(Pcg(PcgModelKarma, c.chunks)));
        EXPECT_EQ(image.GlobalPresent, c.globalPresent);
        EXPECT_EQ(image.GlobalData, c.global);
        EXPECT_EQ(PcgPartPresent(image, 18), c.globalPresent);
        EXPECT_EQ(image.KitCount, c.kits);
        EXPECT_EQ(PcgPartPresent(image, 28), c.drumsPresent);
        if (c.kits) {
            // Kit k is a ramp from 3 + k, so kit 63 starts at 66.
            EXPECT_EQ(PcgKitItem(image, 63), Ramp(DrumKitSize, 66));
            EXPECT_TRUE(PcgKitItem(image, 64).empty());
        }
    }
    // The next file without a global chunk empties the global block.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 0, 812, 0, {}), Global(870, Ramp(870))})));
    // Makes sure there is a global block to lose before the next file is opened; otherwise the
    // checks after it would prove nothing.
    ASSERT_EQ(image.GlobalData.size(), 850u);
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("CBK1", 0, 1024, 0, {})})));
    EXPECT_TRUE(image.GlobalData.empty());
    EXPECT_FALSE(image.GlobalPresent);
    EXPECT_FALSE(image.PrgPresent[0]) << "nothing of the previous file is left";
}

// The first round uses an image with no file opened, where each known part gives its own message;
// the second opens a file in which most parts exist.
TEST_F(PcgReader, PartChecksAndTheirMessages) {
    struct Case {
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {6, "There is no Program Bank C in current PCG!"},
        {8, "There is no Combination Bank C in  current PCG!"},
        {18, "There is no -Globals- Data in current PCG!"},
        {22, "There is no Arp Data in current PCG!"},
        {28, "There is no Drumkit Data in current PCG!"},
        {32, "There is no PCG File Loaded!"},
        {100, "SYX format is not supported right now in PCG Manager!"},
        {30, ""},
    };
    // The check takes its bank from CurBank, and slot 2 gives the letter C in the texts.
    image.CurBank = 2;
    for (const Case& c : cases) {
        shown.clear();
        // A refusal returns -1 and shows one message; 0 means the part may be used. Kind 30 has no
        // rule of its own and passes even without a file.
        const int r = PcgPartCheck(image, c.kind, sink);
        if (*c.message) {
            EXPECT_EQ(r, -1) << c.kind;
            EXPECT_EQ(shown, std::vector<std::string>{c.message});
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(shown.empty());
        }
    }
    // With a file open: its parts pass, the sysex form never does.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128)), PcgChunk("CBK1", 0, 1024, 0, {}),
                                          PcgChunk("DBK1", 1, 4112, 0, Bytes(4112, 1)), Global(850, Ramp(850))})));
    // Kind 8 passes although its chunk holds no items, so the chunk alone makes the bank present.
    // CurBank was 2 before opening and the file has banks in slot 0 alone, so opening must have
    // selected slot 0.
    for (int kind : {6, 8, 18, 28, 32}) EXPECT_EQ(PcgPartCheck(image, kind, sink), 0) << kind;
    EXPECT_EQ(PcgPartCheck(image, 100, sink), -1);
    EXPECT_FALSE(PcgPartPresent(image, 22));
    image.CurBank = 1;
    EXPECT_FALSE(PcgPartPresent(image, 6));
    EXPECT_TRUE(PcgProgramItem(image, 0).empty());
}

// ---- Bad input -----------------------------------------------------------------------

TEST_F(PcgReader, RefusedFilesLeaveTheImageAsItWas) {
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128))})));
    // A selection other than 0 lets the comparison catch a refused open that has already reset the
    // image.
    image.CurBank = 3;
    const PcgImage before = image;
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(40);
    Bytes noise(10 * 1024 * 1024);
    for (std::size_t i = 0; i < noise.size(); ++i) noise.data()[i] = static_cast<std::uint8_t>(random());
    // Position 5 is the model byte. Setting a value that is not accepted makes the noise a certain
    // refusal, whatever tags it happens to contain.
    noise.set(5, 0x11);
    Bytes glb = Pcg(PcgModelKarma, {Global(850, Ramp(850))});
    // Each entry fails for its own reason: no bytes, no room for a header, an unknown model byte,
    // noise, no chunks, a global block without any bank, and a chunk that is not a bank of items.
    const Bytes files[] = {Bytes{}, Bytes::fromText("KORG"), Pcg(0x00, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128))}),
                           noise, Pcg(PcgModelKarma, {}), glb, Pcg(PcgModelTriton, {PcgChunk("ABK1", 1, 10, 0, Bytes(10, 1))})};
    for (const Bytes& file : files) {
        shown.clear();
        EXPECT_FALSE(Open(file)) << file.size();
        EXPECT_EQ(shown, std::vector<std::string>{"This is not valid Triton/Karma PCG File!"}) << file.size();
        // Compares the whole image, so a reader that fills it step by step and then gives up would
        // be caught.
        EXPECT_TRUE(image == before) << file.size();
    }
}

// Bytes read for the image alone become its file data as they are, so a 4 MB file is not held twice; a
// refused file's bytes stay with the caller and the image keeps its own.
TEST_F(PcgReader, BytesHandedOverAreKeptUncopied) {
    Bytes file = Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128))});
    const Bytes original = file;
    // The address is noted before the move, because it is the only proof that the same memory, and
    // not an equal copy, ends up in the image.
    const std::uint8_t* const read = file.data();
    ASSERT_TRUE(OpenPcgData(image, std::move(file), working, sink));
    EXPECT_EQ(image.FileData.data(), read);
    EXPECT_EQ(image.FileData, original);
    EXPECT_EQ(PcgProgramItem(image, 5), Ramp(812, 5));

    Bytes refused = Pcg(0x00, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128))});
    const Bytes refusedCopy = refused;
    // std::move alone moves nothing; the reader must take the bytes only after accepting the file.
    // That is why `refused` may still be read afterwards.
    EXPECT_FALSE(OpenPcgData(image, std::move(refused), working, sink));
    EXPECT_EQ(refused, refusedCopy);
    EXPECT_EQ(image.FileData.data(), read);
}

// Items share the file's bytes: writing into the file (as an insert does) changes
// neither a copy of the image nor the items outside what was written over.
TEST_F(PcgReader, WritingIntoTheFileLeavesCopiesAndOtherItemsAsTheyWere) {
    const Bytes file = Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 812, 0, Items(812, 128)),
                                           PcgChunk("DBK1", 2, 4112, 0, Items(4112, 2, 50))});
    ASSERT_TRUE(OpenPcgData(image, file, working, sink));
    const PcgImage copy = image;
    // PrgDataPos is the position of program 0 in the file, so program 5 starts 5 * 812 = 4060
    // bytes further on.
    image.FileData.put(static_cast<std::size_t>(image.PrgDataPos[0] + 5 * 812), Bytes(812, 0xEE));
    // Cuts the items of slot 0 anew from the changed file, the same step an insert needs after
    // writing. The copy is not cut again and must still show the old program.
    PcgCutPrograms(image, 0, image.FileData, working);
    EXPECT_EQ(image.PrgItems[0][5], Bytes(812, 0xEE));
    EXPECT_EQ(image.PrgItems[0][6], Ramp(812, 6));
    EXPECT_EQ(image.Kits[1], Ramp(4112, 51));
    EXPECT_EQ(copy.PrgItems[0][5], Ramp(812, 5));
    EXPECT_EQ(copy.FileData, file);
    EXPECT_EQ(image.FileData.mid(1, 40), file.mid(1, 40));
}

// A file is read only when it is a regular file of the length measured before;
// otherwise the reason is given and what was read before stays.
TEST(PcgFileRead, ReadsARegularFileOfTheLengthMeasured) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmoray-pcg-read-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A little over 3 MB with an odd remainder, so a read that works in blocks has to handle a
    // last partial one.
    const Bytes bytes = Ramp(3 * 1024 * 1024 + 7, 3);
    ASSERT_TRUE(WriteWholeFile(dir / "a.pcg", bytes));
    PcgFileBytes read;
    ASSERT_EQ(PcgFileBytes::ReadFile(dir / "a.pcg", bytes.size(), read), PcgFileBytes::ReadProblem::None);
    EXPECT_EQ(read, bytes);
    // Kept so that each failing read below can be shown to leave the earlier result in place.
    const PcgFileBytes before = read;
    using Problem = PcgFileBytes::ReadProblem;
    // A file one byte shorter or longer than measured counts as changed. A directory is reported
    // as no file and a path without anything as unreadable, so the caller can give the right
    // reason.
    struct Case {
        std::filesystem::path path;
        std::uintmax_t expected;
        Problem problem;
    } cases[] = {{dir / "a.pcg", bytes.size() - 1, Problem::Changed},
                 {dir / "a.pcg", bytes.size() + 1, Problem::Changed},
                 {dir, 0, Problem::NotAFile},
                 {dir / "none", 5, Problem::Unreadable}};
    for (const Case& c : cases) {
        EXPECT_EQ(PcgFileBytes::ReadFile(c.path, c.expected, read), c.problem) << c.path << " " << c.expected;
        EXPECT_EQ(read, before) << c.path;
    }
    std::filesystem::remove_all(dir);
}

// The accepted model byte gets the noise past the first check, so lengths, counts and item sizes
// are all random numbers that the reader must hold against the file's real size.
TEST_F(PcgReader, NoiseWithAModelByteReadsOnlyTheFile) {
    std::mt19937 random(41);
    Bytes noise(10 * 1024 * 1024);
    for (std::size_t i = 0; i < noise.size(); ++i) noise.data()[i] = static_cast<std::uint8_t>(random());
    noise.set(5, PcgModelKarma);
    // Four random bytes match one of the four tags about once in a hundred such files: 10485760
    // positions * 4 / 2^32 is about 0.01. The refusal is therefore demanded only if no tag occurs.
    bool hasBankTag = false;
    for (const char* tag : {"PBK1", "MBK1", "CBK1", "DBK1"})
        hasBankTag = hasBankTag || std::search(noise.begin(), noise.end(), tag, tag + 4) != noise.end();
    const bool opened = Open(noise);
    if (!hasBankTag) {
        EXPECT_FALSE(opened) << "no bank tag: refused";
    }
    // Whatever was read, an item is either empty or has one of the full record lengths. Code that
    // indexes into records can count on this.
    for (int s = 0; s < PcgSlotCount; ++s)
        for (int k = 0; k < PcgItemSlots; ++k) {
            const std::size_t p = image.PrgItems[s][k].size(), c = image.CmbItems[s][k].size();
            EXPECT_TRUE(p == 0 || p == 812 || p == 876);
            EXPECT_TRUE(c == 0 || c == 1024);
        }
}

TEST_F(PcgReader, ChunksCutByTheEndOfTheFileOrDamagedInTheirCounts) {
    const Bytes whole = PcgChunk("PBK1", 128, 812, 0, Items(812, 128));
    const std::string cut = PcgCutShortMessage;
    struct Case {
        const char* what;
        Bytes file;
        int whole;  // items of slot 0 taken whole
        std::string told;
    };
    // The damage sits in turn in the header, the data, the count and the item size. In each row
    // the items that are whole are still taken and exactly one message names the place.
    const Case cases[] = {
        {"a header cut by the end", Pcg(PcgModelKarma, {whole}) + Bytes::fromText("CBK1") + Be32(0) + Be32(128),
         128, cut + "a combination bank."},
        {"data cut after 10 items", Pcg(PcgModelKarma, {whole}).mid(1, 32 + 20 + 812 * 10 + 400), 10,
         cut + "the rest of program bank A."},
        {"count FFFFFFFFh", Pcg(PcgModelKarma, {PcgChunk("PBK1", 0xFFFFFFFF, 812, 0, Items(812, 20))}), 20,
         "Program bank A: its item count does not fit its chunk."},
        {"item size FFFFFFFFh", Pcg(PcgModelKarma, {PcgChunk("PBK1", 128, 0xFFFFFFFF, 0, Items(812, 20)),
                                                          PcgChunk("PBK1", 128, 812, 1, Items(812, 128, 7))}), 0,
         "Program bank A: its item size does not fit its chunk."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        ASSERT_TRUE(Open(c.file));
        EXPECT_EQ(shown, std::vector<std::string>{c.told}) << "told once";
        for (int k = 0; k < PcgItemsCut; ++k) EXPECT_EQ(image.PrgItems[0][k].size(), k < c.whole ? 812u : 0u) << k;
    }
    // The image still holds the last row, the one with the impossible item size.
    EXPECT_FALSE(image.PrgPresent[0]) << "an item size no item fits in leaves the bank absent";
    EXPECT_EQ(image.PrgItems[1][127], Ramp(812, 7 + 127)) << "the next chunk is read by the bad one's size field";

    // Kits: only whole ones from the bytes present, at most 513.
    shown.clear();
    // The count field is useless here, so the number comes from the data: five whole kits, with
    // the 100 bytes left over ignored but reported in one message.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("DBK1", 0xFFFFFFFF, 4112, 0, Items(4112, 5) + Bytes(100, 1))})));
    EXPECT_EQ(image.KitCount, 5);
    EXPECT_EQ(shown.size(), 1u);
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("DBK1", 600, 4112, 0, Items(4112, 600))})));
    EXPECT_EQ(image.KitCount, 513);
    // Kit 512 is the last of the 513 kept. Ramp reduces its start to 8 bits, so its first byte is
    // 0.
    EXPECT_EQ(PcgKitItem(image, 512), Ramp(4112, 512));
    // The first chunk fills places 0 to 299 and the second adds 513 - 300 = 213 kits. Kit 300 is
    // therefore the second chunk's first, a ramp from 1.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("DBK1", 300, 4112, 0, Items(4112, 300)),
                                          PcgChunk("DBK1", 300, 4112, 2, Items(4112, 300, 1))})));
    EXPECT_EQ(image.KitCount, 513) << "slot 0's kits, then slot 2's up to 513";
    EXPECT_EQ(PcgKitItem(image, 300), Ramp(4112, 1));

    // A global chunk whose block the file does not hold whole is not taken.
    shown.clear();
    // The length claims 850 bytes and the file ends after 600. The block is left out completely
    // rather than padded, with one message.
    ASSERT_TRUE(Open(Pcg(PcgModelKarma, {PcgChunk("PBK1", 0, 812, 0, {}), Global(850, Ramp(600))})));
    EXPECT_FALSE(image.GlobalPresent);
    EXPECT_TRUE(image.GlobalData.empty());
    EXPECT_EQ(shown.size(), 1u);
}

TEST(PcgNumbers, BigEndian32) {
    // Position 1 is the first byte, so a read at 2 takes 02 03 04 FF, and one at 3 lacks its last
    // byte, which counts as 0.
    const Bytes b = Bytes::fromHex("01 02 03 04 FF");
    EXPECT_EQ(ReadBigEndian32(b, 1), 0x01020304u);
    EXPECT_EQ(ReadBigEndian32(b, 2), 0x020304FFu);
    EXPECT_EQ(ReadBigEndian32(b, 3), 0x0304FF00u) << "past the end reads 0";
    // A position close to the top of the 64-bit range must read 0; a bounds check whose sum
    // wrapped round would take it for a place inside the data.
    EXPECT_EQ(ReadBigEndian32(b, 0xFFFFFFFFFFFFFFF0ull), 0u);
}
