// Any bytes read as a Cubase drum map: a text that is not a whole map leaves an
// empty map; a whole one gives N whole 24-byte records and N order bytes of the
// text, joins back to the text's map bytes, and reads again to the same parts.
// Edits of a record change only their own field of that record, and the shown
// rows name records of the map only.
//
// Input: a layout byte, edit operations (see the end), then the map text behind
// a two-byte length.
#include <cstdint>

#include "export/cubase_drum_map.h"
#include "fuzz_input.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

bool SameParts(const CubaseDrumMap& a, const CubaseDrumMap& b) {
    return a.Header == b.Header && a.Records == b.Records && a.OrderBlock == b.OrderBlock && a.Order == b.Order;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const auto layout = static_cast<DrumMapLayout>(in.pick(3));
    const unsigned edits = in.pick(8);
    Bytes ops = in.take(4 * edits);
    const Bytes text = in.take(in.u16());

    CubaseDrumMap map;
    map.Records.push_back(Bytes(DrumMapRecordSize, 1));  // a stale part must not survive
    if (!ParseDrumMap(text, map)) {
        if (!map.Records.empty() || !map.Header.empty() || !map.OrderBlock.empty() || !map.Order.empty())
            Fail("a refused text left parts behind");
        return 0;
    }
    const std::size_t n = map.Records.size();
    if (n == 0 || n > 128 || map.Order.size() != n) Fail("record count");
    for (std::size_t i = 0; i < n; ++i)
        if (map.Records[i] != text.mid(10 + DrumMapRecordSize * i + 1, DrumMapRecordSize))
            Fail("a record is not its whole record of the text");
    const std::size_t mapBytes = 10 + 25 * n + 10;
    const Bytes joined = map.Join();
    if (joined.size() != mapBytes + 10 || joined.mid(1, mapBytes) != text.mid(1, mapBytes))
        Fail("the map does not join back to its text");
    CubaseDrumMap again;
    if (!ParseDrumMap(joined, again) || !SameParts(map, again)) Fail("a joined map reads back otherwise");
    for (int row : map.DisplayRows(layout))
        if (row < 0 || row >= static_cast<int>(n)) Fail("a shown row names no record");

    Input edit(ops.data(), ops.size());
    for (unsigned e = 0; e < edits; ++e) {
        const int record = static_cast<int>(edit.byte()) - 64;  // some outside the map
        const unsigned what = edit.pick(4);
        const int value = static_cast<int>(edit.u16()) - 256;
        const CubaseDrumMap before = map;
        std::size_t from = 0, count = 0;
        switch (what) {
            case 0: map.SetName(record, std::string(static_cast<std::size_t>(value & 31), 'k')); from = DrumRec::Name; count = DrumMapNameSize; break;
            case 1: map.SetChannel(record, value); from = DrumRec::Channel; count = 1; break;
            case 2: map.SetPort(record, value); from = DrumRec::Port; count = 1; break;
            default: map.SetLevel(record, value & 7, value >> 3); from = DrumRec::Level4; count = 4; break;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Bytes& was = before.Records[i];
            const Bytes& now = map.Records[i];
            if (now.size() != DrumMapRecordSize) Fail("an edit changed a record's size");
            for (std::size_t b = 0; b < DrumMapRecordSize; ++b)
                if (was.at(b + 1) != now.at(b + 1) &&
                    (static_cast<int>(i) != record || b < from || b >= from + count))
                    Fail("an edit changed a byte outside its field");
        }
        if (map.Header != before.Header || map.OrderBlock != before.OrderBlock) Fail("an edit changed the frame");
    }
    return 0;
}
