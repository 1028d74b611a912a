/*
 * Checks the drum map files byte by byte and through a round trip: BuildDrumMap turns sound names
 * into a file, ParseDrumMap reads it into records and a display order, and Join must give back the
 * same bytes. A file is a 10-byte header, 24-byte records, a second header, one order byte per
 * record and a 10-byte tail. The tests also cover how the 11-character names are cut from the
 * sample texts, which files are refused, and edits to single records. The last test checks two
 * kinds of note text.
 */
#include <gtest/gtest.h>

#include "core/formatters.h"
#include "export/cubase_drum_map.h"

using namespace velmoray;

namespace {

// Starting at 100 keeps the sample number at three digits, so the name begins at the tenth
// character for each key.
std::vector<DrumKeyTexts> KitTexts() {
    std::vector<DrumKeyTexts> keys;
    for (int k = 0; k < 128; ++k) keys.push_back({" ROM:" + std::to_string(100 + k) + " Snd" + std::to_string(k), ""});
    return keys;
}

// Takes offsets from zero as used in a file layout, while Bytes counts from one, hence the + 1.
Bytes At(const Bytes& b, std::size_t offset, std::size_t n) { return b.mid(offset + 1, n); }

int NoteOfRecord(const CubaseDrumMap& map, int r) { return map.Value(r, DrumRec::ONote); }

}  // namespace

TEST(CubaseDrumMap, GM64IsTheSixtyFourNoteFile) {
    const DrumMapNames names = DrumMapSoundNames(KitTexts());
    const Bytes map = BuildDrumMap(DrumMapLayout::GM64, names);
    // 10 + 64 * 24 + 10 + 64 + 10 = 1630.
    ASSERT_EQ(map.size(), 1630u);
    EXPECT_EQ(At(map, 0, 10), Bytes::fromHex("44 31 30 31 00 40 00 00 00 18"));
    // Note 36 is record 62.
    Bytes record = Bytes::fromHex("00 00 24 07 0A 78 46 5A 6E 24 4D 00");
    record += Bytes::fromText(names[36]);
    record.append(0);
    // Record 62 starts at 10 + 62 * 24 = 1498. The records run downwards from note 98 to note 35,
    // so note 36 is 98 - 62.
    EXPECT_EQ(At(map, 1498, 24), record);
    EXPECT_EQ(names[36], "Snd36      ");
    EXPECT_EQ(At(map, 1546, 10), Bytes::fromHex("44 32 30 30 00 01 00 00 00 40"));
    // The order table starts at offset 1556, after the second header at 1546. The extra 1 is for
    // at(), which counts from one.
    for (int k = 0; k < 64; ++k) EXPECT_EQ(map.at(1556 + k + 1), 63 - k) << k;
    EXPECT_EQ(At(map, 1620, 10), Bytes::fromHex("53 30 30 30 00 00 00 00 00 00"));

    CubaseDrumMap parsed;
    ASSERT_TRUE(ParseDrumMap(map, parsed));
    const auto rows = parsed.DisplayRows(DrumMapLayout::GM64);
    ASSERT_EQ(rows.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(NoteOfRecord(parsed, rows[i]), 35 + i);
    EXPECT_EQ(parsed.Join(), map);
}

TEST(CubaseDrumMap, TheTwoLayoutsOf128NotesShowTheirOwnRows) {
    const DrumMapNames names = DrumMapSoundNames(KitTexts());
    struct Case {
        DrumMapLayout layout;
        int first, last;  // notes shown
    };
    for (const Case c : {Case{DrumMapLayout::GM88, 21, 108}, Case{DrumMapLayout::Expanded, 0, 127}}) {
        const Bytes map = BuildDrumMap(c.layout, names);
        // 10 + 128 * 24 + 10 + 128 + 10 = 3230, with the second header at 3082.
        ASSERT_EQ(map.size(), 3230u);
        EXPECT_EQ(At(map, 0, 10), Bytes::fromHex("44 31 30 32 00 80 00 00 00 18"));
        EXPECT_EQ(At(map, 3082, 10), Bytes::fromHex("44 32 30 30 00 01 00 00 00 80"));
        CubaseDrumMap parsed;
        ASSERT_TRUE(ParseDrumMap(map, parsed));
        ASSERT_EQ(parsed.Count(), 128);
        const auto rows = parsed.DisplayRows(c.layout);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.last - c.first + 1));
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(NoteOfRecord(parsed, rows[i]), c.first + int(i));
        for (int r = 0; r < 128; ++r) {
            // The first 64 records hold their notes in reverse, record 0 note 63 and record 63
            // note 0. From record 64 on, record and note are equal.
            const int note = r < 64 ? 63 - r : r;
            EXPECT_EQ(NoteOfRecord(parsed, r), note);
            EXPECT_EQ(parsed.Value(r, DrumRec::INote), note);
            EXPECT_EQ(parsed.Value(r, DrumRec::Instrument), r < 64 ? r + 15 : r);
            // GM88 still writes all 128 records. Those for notes outside 21 to 108 keep their note
            // numbers but get a blank name, and DisplayRows leaves them out.
            const bool blank = c.layout == DrumMapLayout::GM88 && (note < 21 || note > 108);
            EXPECT_EQ(parsed.Name(r), blank ? std::string(11, ' ') : names[static_cast<std::size_t>(note)]) << r;
            EXPECT_EQ(parsed.Records[r].mid(1, 9), Bytes::fromHex("00 00") + Bytes{std::uint8_t(note)} +
                                                        Bytes::fromHex("07 0A 78 46 5A 6E"));
        }
        EXPECT_EQ(parsed.Join(), map);
    }
    // The GM 88 display order: 42..0, 127..107, 43..106.
    CubaseDrumMap gm88;
    ASSERT_TRUE(ParseDrumMap(BuildDrumMap(DrumMapLayout::GM88, names), gm88));
    // Order[r] is the place of record r in the display, not the record at place r. Record 42 holds
    // note 21 and stands at place 0, record 0 holds note 63 and stands at 42, and record 64
    // follows at 43. The 40 unused notes take places 88 to 127.
    EXPECT_EQ(gm88.Order[0], 42);
    EXPECT_EQ(gm88.Order[42], 0);
    EXPECT_EQ(gm88.Order[43], 127);
    EXPECT_EQ(gm88.Order[63], 107);
    EXPECT_EQ(gm88.Order[64], 43);
    EXPECT_EQ(gm88.Order[127], 106);
}

TEST(CubaseDrumMap, SoundNamesComeFromTheHighSampleTexts) {
    std::vector<DrumKeyTexts> keys(128);
    keys[0].high = " ROM:000 BD-Dry 1";
    keys[1].high = " ROM:001 A Much Longer Name";
    keys[2].high = " RAM:1234";   // 9 characters
    keys[3].high = " RAM:12345";  // 10 characters
    keys[4].high = " RAM:123456"; // 11: from the tenth on
    keys[5].high = std::string(" ROM:007 Caf\xE9");
    // A name starts at the tenth character and is cut or padded to 11. A text of ten characters or
    // fewer, the empty one included, gives the numbered default name.
    const DrumMapNames names = DrumMapSoundNames(keys);
    EXPECT_EQ(names[0], "BD-Dry 1   ");
    EXPECT_EQ(names[1], "A Much Long");
    EXPECT_EQ(names[2], "Sound : 002");
    EXPECT_EQ(names[3], "Sound : 003");
    EXPECT_EQ(names[4], "56         ");
    EXPECT_EQ(names[5], "Caf\xE9       ");
    EXPECT_EQ(names[127], "Sound : 127");
    EXPECT_EQ(DefaultDrumSoundName(5).size(), 11u);
}

// D200 is also the tag of the second header, so a reader that searched for it would stop inside a
// name. The section has to be found from the record count and size.
TEST(CubaseDrumMap, ANameHoldingD200DoesNotShiftTheRecords) {
    std::vector<DrumKeyTexts> keys = KitTexts();
    for (auto& k : keys) k.high = " ROM:000 xD200D200";
    for (DrumMapLayout layout : {DrumMapLayout::GM64, DrumMapLayout::GM88, DrumMapLayout::Expanded}) {
        const Bytes map = BuildDrumMap(layout, DrumMapSoundNames(keys));
        CubaseDrumMap parsed;
        ASSERT_TRUE(ParseDrumMap(map, parsed));
        EXPECT_EQ(parsed.Name(0).substr(0, 9), "xD200D200");
        EXPECT_EQ(parsed.Join(), map);
        EXPECT_EQ(parsed.DisplayRows(layout).size(), layout == DrumMapLayout::GM64 ? 64u
                                                     : layout == DrumMapLayout::GM88 ? 88u : 128u);
    }
}

TEST(CubaseDrumMap, BrokenMapsAreRefused) {
    const Bytes good = BuildDrumMap(DrumMapLayout::GM64, DrumMapSoundNames({}));
    Bytes wrongTag = good;
    // Position 1548 counted from one is the second letter of the D200 tag.
    wrongTag.set(1546 + 2, 'X');
    Bytes zeroCount = good;
    zeroCount.set(6, 0);
    Bytes hugeCount = good;
    // Changes the size field from 00 00 00 18 to 00 00 01 18, so the records claim 280 bytes each
    // and not 24.
    hugeCount.set(9, 1);
    // The first three are an empty file, one byte less than a header, and 1618 bytes, two short of
    // the end of the order table at 1620.
    const std::vector<Bytes> broken = {Bytes(), good.mid(1, 9), good.mid(1, 1555 + 63), wrongTag, zeroCount, hugeCount};
    for (const Bytes& b : broken) {
        CubaseDrumMap map;
        // A leftover record shows that a refused file also empties the map it was to be read into.
        map.Records.push_back(Bytes(24));
        EXPECT_FALSE(ParseDrumMap(b, map)) << b.size();
        EXPECT_EQ(map.Count(), 0);
    }
    CubaseDrumMap map;
    EXPECT_TRUE(ParseDrumMap(good.mid(1, 1620), map)) << "the S000 tail is not needed to read it";
}

TEST(CubaseDrumMap, EditsWriteOneRecordWithinRange) {
    CubaseDrumMap map;
    ASSERT_TRUE(ParseDrumMap(BuildDrumMap(DrumMapLayout::GM64, DrumMapSoundNames({})), map));
    map.SetName(3, "A Fourteen Chr");
    EXPECT_EQ(map.Name(3), "A Fourteen ");
    map.SetName(3, "Kick");
    EXPECT_EQ(map.Name(3), "Kick       ");
    map.SetChannel(3, 9);
    map.SetPort(3, 2);
    map.SetLevel(3, 1, 1);
    map.SetLevel(3, 2, 2);
    map.SetLevel(3, 3, 3);
    map.SetLevel(3, 4, 127);
    // Port and channel come first, then the note, 98 - 3 = 95 or 5F. Level 4 is stored ahead of
    // levels 1 to 3, so 7F stands before 01 02 03.
    EXPECT_EQ(map.Records[3].mid(1, 9), Bytes::fromHex("02 09 5F 07 0A 7F 01 02 03"));
    const Bytes before = map.Join();
    // Each call has one argument out of range: channel, port, level number, level value or record.
    // Such an edit is dropped whole and not clamped, so the joined bytes stay equal.
    map.SetChannel(3, 16);
    map.SetPort(3, 12);
    map.SetLevel(3, 5, 1);
    map.SetLevel(3, 1, 128);
    map.SetName(64, "x");
    map.SetLevel(-1, 1, 1);
    EXPECT_EQ(map.Join(), before);
}

TEST(NoteTexts, LengthTableAndDrumMapNoteNames) {
    const std::vector<std::pair<int, std::string>> lengths = {
        {0, "Off"}, {1, ""}, {2, ""}, {3, "128T"}, {5, "128."}, {7, "64"}, {10, "32"}, {13, "16"},
        {16, "8"},  {19, "4"}, {22, "2"}, {24, "1T"}, {26, "1."}, {27, ""}, {-1, ""}, {255, ""}};
    for (const auto& [index, text] : lengths) EXPECT_EQ(NoteLengthText(index), text) << index;
    // The two functions differ by one octave: note 60 is C3 in one and C4 in the other. In the
    // first, 127 reads "off" and not a note name.
    EXPECT_EQ(NoteNameText(60), "C3");
    EXPECT_EQ(NoteNameText(0), "C-2");
    EXPECT_EQ(NoteNameText(127), "off");
    EXPECT_EQ(NoteOctaveText(60), "C4");
}
