/*
 * Turns drum sound names into the bytes of a drum map, and takes such bytes apart for editing.
 * BuildDrumMap writes header, note records, display order and a fixed tail; ParseDrumMap cuts a
 * text into a CubaseDrumMap, whose setters patch single records in place and whose Join strings
 * the parts together again. The layout decides which note a record holds and in which order the
 * records show. Bytes positions count from 1 but DrumRec offsets from 0, so record access adds 1.
 */
#include "export/cubase_drum_map.h"

#include <array>

namespace velmoray {

namespace {

constexpr std::size_t HeaderSize = 10;
constexpr std::size_t OrderHeadSize = 10;

// The resize pads short names and the substr cuts long ones, so a record's name field keeps its
// width and the bytes after it stay in place.
std::string fitted(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

// Records run downwards in pitch: for GM64 record 0 is note 98 and record 63 is note 35. In the
// 128-note layouts records 0..63 hold notes 63..0, while from record 64 on the record number is
// the note.
int noteOf(DrumMapLayout layout, int r) {
    if (layout == DrumMapLayout::GM64) return 98 - r;
    return r < 64 ? 63 - r : r;
}

int instrumentOf(DrumMapLayout layout, int r) {
    if (layout == DrumMapLayout::GM64) return r + 15;
    return r < 64 ? r + 15 : r;
}

// The order lists record indices, not notes, and must name each record once, since BuildDrumMap
// announces n order bytes. Counting down from 63 gives rising notes, because noteOf falls there.
std::vector<int> orderOf(DrumMapLayout layout) {
    std::vector<int> order;
    if (layout == DrumMapLayout::GM64) {
        for (int k = 63; k >= 0; --k) order.push_back(k);
    } else if (layout == DrumMapLayout::GM88) {
        // Records 42..0 are notes 21..63. The two loops after it add the other 85 records, 21 and
        // then 64, to reach 128. DisplayRows relies on these 43 entries coming first.
        for (int k = 42; k >= 0; --k) order.push_back(k);
        for (int k = 127; k >= 107; --k) order.push_back(k);
        for (int k = 43; k <= 106; ++k) order.push_back(k);
    } else {
        for (int k = 63; k >= 0; --k) order.push_back(k);
        for (int k = 64; k <= 127; ++k) order.push_back(k);
    }
    return order;
}

Bytes tag(const char* t) { return Bytes::fromText(t); }

}  // namespace

std::string NoteLengthText(int index) {
    static const std::array<const char*, 27> texts = {
        "Off", "",    "",    "128T", "128", "128.", "64T", "64", "64.", "32T", "32", "32.", "16T", "16",
        "16.", "8T",  "8",   "8.",   "4T",  "4",    "4.",  "2T", "2",   "2.",  "1T", "1",  "1.",
    };
    return index >= 0 && index < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(index)] : "";
}

// The prefix has 8 characters and the padded number 3 for keys 0..127, which fills DrumMapNameSize
// exactly without a call to fitted.
std::string DefaultDrumSoundName(int key) {
    std::string number = std::to_string(key);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return "Sound : " + number;
}

DrumMapNames DrumMapSoundNames(const std::vector<DrumKeyTexts>& keys) {
    DrumMapNames names;
    for (int key = 0; key < 128; ++key) {
        const std::size_t k = static_cast<std::size_t>(key);
        // Index 9 is where the sound name starts: " ROM:000 BD-Dry 1" gives "BD-Dry 1" and three
        // blanks. Keys past the end of a short list take the default name too.
        if (k < keys.size() && keys[k].high.size() > 10) names[k] = fitted(keys[k].high.substr(9), DrumMapNameSize);
        else names[k] = DefaultDrumSoundName(key);
    }
    return names;
}

Bytes BuildDrumMap(DrumMapLayout layout, const DrumMapNames& names) {
    const int n = layout == DrumMapLayout::GM64 ? 64 : 128;
    Bytes out = tag(layout == DrumMapLayout::GM64 ? "D101" : "D102");
    out += Bytes{0x00, static_cast<std::uint8_t>(n), 0x00, 0x00, 0x00, static_cast<std::uint8_t>(DrumMapRecordSize)};
    // Header 10, records 24n, order head 10, order n and tail 10 add up to 30 + 25n, so 1630 bytes
    // for 64 notes.
    out.reserve(30 + 25 * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        const int note = noteOf(layout, r);
        // GM88 names just the 88 notes 21..108; the remaining 40 records are still written, with
        // blank names, as the map needs all 128.
        const bool named = layout != DrumMapLayout::GM88 || (note >= 21 && note <= 108);
        const std::string name = named ? fitted(names[static_cast<std::size_t>(note)], DrumMapNameSize)
                                       : std::string(DrumMapNameSize, ' ');
        // The bytes follow the DrumRec offsets, so the levels stand as 4, 1, 2, 3. Length 7 reads
        // "64" and quantize 10 reads "32" in NoteLengthText. These 12 bytes, the 11 of the name
        // and a closing zero make the 24 of a record.
        Bytes record{0, 0, static_cast<std::uint8_t>(note), 7, 10, 120, 70, 90, 110, static_cast<std::uint8_t>(note),
                     static_cast<std::uint8_t>(instrumentOf(layout, r)), 0};
        record += Bytes::fromText(name);
        record.append(0);
        out += record;
    }
    out += tag("D200");
    out += Bytes{0x00, 0x01, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(n)};
    for (int k : orderOf(layout)) out.append(static_cast<std::uint8_t>(k));
    out += tag("S000");
    out += Bytes(6);
    return out;
}

bool ParseDrumMap(const Bytes& text, CubaseDrumMap& map) {
    map = CubaseDrumMap{};
    if (text.size() < HeaderSize) return false;
    // Offsets from 0 in the comments are positions from 1 here.
    const std::size_t n = text.at(6) | (text.at(7) << 8) | (text.at(8) << 16) | (static_cast<std::size_t>(text.at(9)) << 24);
    // The bound comes before n is used in the size sums below, so a huge count from the header
    // cannot overflow them.
    if (n == 0 || n > 128) return false;
    // For n = 64 this is 10 + 1536 + 1 = 1547, the position just after the last record.
    const std::size_t orderPos = HeaderSize + DrumMapRecordSize * n + 1;
    // Asks for 20 + 25n bytes, up to the last order byte. The tail is not required, as Join writes
    // it anew. The map is filled only once all checks have passed.
    if (text.size() < orderPos - 1 + OrderHeadSize + n) return false;
    if (text.mid(orderPos, 4) != tag("D200")) return false;
    map.Header = text.mid(1, HeaderSize);
    for (std::size_t i = 0; i < n; ++i) map.Records.push_back(text.mid(HeaderSize + 1 + DrumMapRecordSize * i, DrumMapRecordSize));
    map.OrderBlock = text.mid(orderPos, OrderHeadSize + n);
    for (std::size_t k = 0; k < n; ++k) map.Order.push_back(text.at(orderPos + OrderHeadSize + k));
    return true;
}

std::vector<int> CubaseDrumMap::DisplayRows(DrumMapLayout layout) const {
    std::vector<int> rows;
    const int n = Count();
    // Order bytes come from the file and may name a record the map does not have; such entries are
    // dropped, so the rows can be used as record indices.
    auto add = [&](int record) {
        if (record >= 0 && record < n) rows.push_back(record);
    };
    if (layout == DrumMapLayout::GM88) {
        for (int k = 0; k <= 42 && k < static_cast<int>(Order.size()); ++k) add(Order[static_cast<std::size_t>(k)]);
        for (int r = 64; r <= 108; ++r) add(r);
    } else {
        for (int k : Order) add(k);
    }
    return rows;
}

Bytes CubaseDrumMap::Join() const {
    // The count in the header and in the order block is not recomputed, so Records must keep the
    // number of entries it was read with.
    Bytes out = Header;
    for (const Bytes& r : Records) out += r;
    out += OrderBlock;
    out += tag("S000");
    out += Bytes(6);
    return out;
}

void CubaseDrumMap::SetName(int record, const std::string& latin1) {
    if (record < 0 || record >= Count()) return;
    Records[static_cast<std::size_t>(record)].put(DrumRec::Name + 1, Bytes::fromText(fitted(latin1, DrumMapNameSize)));
}

void CubaseDrumMap::SetChannel(int record, int channel) {
    if (record < 0 || record >= Count() || channel < 0 || channel > 15) return;
    Records[static_cast<std::size_t>(record)].set(DrumRec::Channel + 1, channel);
}

void CubaseDrumMap::SetPort(int record, int port) {
    if (record < 0 || record >= Count() || port < 0 || port > 11) return;
    Records[static_cast<std::size_t>(record)].set(DrumRec::Port + 1, port);
}

void CubaseDrumMap::SetLevel(int record, int level, int value) {
    // Level 4 is stored ahead of level 1, so the offset is looked up instead of computed: levels
    // 1, 2, 3, 4 sit at 6, 7, 8, 5.
    static const std::size_t offsets[4] = {DrumRec::Level1, DrumRec::Level2, DrumRec::Level3, DrumRec::Level4};
    if (record < 0 || record >= Count() || level < 1 || level > 4 || value < 0 || value > 127) return;
    Records[static_cast<std::size_t>(record)].set(offsets[level - 1] + 1, value);
}

int CubaseDrumMap::Value(int record, std::size_t offset) const {
    if (record < 0 || record >= Count()) return 0;
    return Records[static_cast<std::size_t>(record)].at(offset + 1);
}

std::string CubaseDrumMap::Name(int record) const {
    if (record < 0 || record >= Count()) return {};
    return Records[static_cast<std::size_t>(record)].text(DrumRec::Name + 1, DrumMapNameSize);
}

}  // namespace velmoray
