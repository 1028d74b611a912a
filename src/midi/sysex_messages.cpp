/*
 * Assembles finished system-exclusive messages from a four-byte header and checked arguments, and
 * turns messages into status text. The builders that take a header test everything first and
 * return empty Bytes on a misfit; then Start() puts the function byte after the header, the
 * payload follows and Finish() adds F7. Parameter values go through SplitValue(), whole records
 * through EnCodeKorgData(). Nothing is kept between calls.
 */
#include "midi/sysex_messages.h"

#include "core/korg7bit.h"
#include "core/model.h"
#include "midi/value_range.h"

namespace velmoray {

namespace {

// Keeps just the low eight bits, so the callers check ranges first: 128 would go out as 80h, which
// is no data byte.
std::uint8_t B(int v) { return static_cast<std::uint8_t>(v); }

// A header the editor can put in front of a message: F0 42 3g 5D.
bool GoodHeader(const Bytes& h) {
    // Bytes counts from 1, so at(4) is the last header byte. The size test has to come first, or a
    // short header would be read past its end. The mask leaves the low nibble of the third byte
    // free: 30h to 3Fh pass.
    return h.size() == 4 && h.at(1) == 0xF0 && h.at(2) == 0x42 && (h.at(3) & 0xF0) == 0x30 && h.at(4) == 0x5D;
}

Bytes Start(const Bytes& header, std::uint8_t function) {
    Bytes m = header;
    m.append(function);
    return m;
}

Bytes Finish(Bytes m) {
    m.append(0xF7);
    return m;
}

bool IsProgramRecord(const Bytes& p) { return p.size() == PcmProgramSize || p.size() == MossProgramSize; }
// Any length other than the MOSS one gives 00, so the length must have been checked before.
std::uint8_t MossFlag(const Bytes& p) { return p.size() == MossProgramSize ? 0x01 : 0x00; }

}  // namespace

std::optional<ValueSplit> SplitValue(int value) {
    if (!InRange(value, -8192, 16383)) return std::nullopt;
    // Floor division with a non-negative remainder.
    int div = value / 128, mod = value % 128;
    // C++ division rounds toward zero: -1 gives div 0 and mod -1, which become -1 and 127 here.
    if (mod < 0) {
        mod += 128;
        div -= 1;
    }
    // Brings a negative quotient into 0..127: -1 becomes 127, and -64 (from -8192) becomes 64. As
    // 8192 gives 64 too, -8192 and 8192 share the bytes 40 00, and the sign cannot be told from
    // the message.
    const int msb = ((div % 128) + 128) % 128;
    return ValueSplit{B(msb), B(mod)};
}

// Takes the two value bytes as they are, for callers that have them split already;
// BuildParChange() ends here too.
Bytes BuildParChangeSplit(const Bytes& header, int mode, int page, int parameter, int msb, int lsb) {
    if (!GoodHeader(header) || !InRange(mode, 0, 127) || !InRange(page, 0, 127) || !InRange(parameter, 0, MaxParameterNumber) ||
        !InRange(msb, 0, 127) || !InRange(lsb, 0, 127))
        return {};
    Bytes m = Start(header, Fn::ParChange);
    // Parameter 300 goes out as 2 and 44 (2 * 128 + 44).
    for (int b : {mode, 0, page, parameter / 128, parameter % 128, msb, lsb}) m.append(B(b));
    return Finish(std::move(m));
}

// Tests only the value; the header and the address are tested by BuildParChangeSplit().
Bytes BuildParChange(const Bytes& header, int mode, int page, int parameter, int value) {
    const auto split = SplitValue(value);
    if (!split) return {};
    return BuildParChangeSplit(header, mode, page, parameter, split->msb, split->lsb);
}

Bytes BuildDrumParChange(const Bytes& header, int kit, int key, int parameter, int value) {
    const auto split = SplitValue(value);
    if (!split || !GoodHeader(header) || !InRange(kit, 0, LastUserKit) || !InRange(key, 0, 127) ||
        !InRange(parameter, 0, MaxParameterNumber))
        return {};
    Bytes m = Start(header, Fn::DrumParChange);
    for (int b : {kit, key, parameter / 128, parameter % 128}) m.append(B(b));
    m.append(split->msb).append(split->lsb);
    return Finish(std::move(m));
}

// Byte 6 is the first after the header and the function byte, and the seven bytes end just before
// F7. The message is taken to be a complete parameter change; nothing tests that here.
Bytes ParChangeBody(const Bytes& message) { return message.mid(6, 7); }
Bytes DrumParChangeBody(const Bytes& message) { return message.mid(6, 6); }

// What `a` and `b` mean depends on the code: bank and slot for the slot requests, `b` alone for a
// drum kit, `b` as the GE number. Arguments a code does not use are ignored, not tested.
Bytes BuildRequest(const Bytes& header, int code, int a, int b) {
    if (!GoodHeader(header)) return {};
    Bytes m;
    switch (code) {
    case Request::AllDrumKits:
        m = Start(header, Fn::DrumKitRequest) + Bytes{0x00, 0x00, 0x00};
        break;
    case Request::DrumKit:
        if (!InRange(b, 0, LastUserKit)) return {};
        m = Start(header, Fn::DrumKitRequest) + Bytes{0x01, B(b), 0x00};
        break;
    case Request::GlobalData:
        m = Start(header, Fn::GlobalRequest) + Bytes{0x00};
        break;
    case Request::CurrentProgram:
        m = Start(header, Fn::ProgramRequest) + Bytes{0x00};
        break;
    case Request::CurrentCombi:
        m = Start(header, Fn::CombiRequest) + Bytes{0x00};
        break;
    case Request::ProgramSlot:
    case Request::CombiSlot:
        // The bank travels as 2b (bank index 0..15 in the low nibble).
        if (!InRange(a, 0, 15) || !InRange(b, 0, SlotsPerBank - 1)) return {};
        // Bank 3 travels as 23h; both slot requests share this layout and differ in the function
        // byte.
        m = Start(header, code == Request::ProgramSlot ? Fn::ProgramSlotRequest : Fn::CombiSlotRequest) +
            Bytes{B(0x20 + a), B(b), 0x00};
        break;
    case Request::GE:
        if (!InRange(a, 0, 127) || !InRange(b, 0, LastUserGE)) return {};
        // GE 200 goes out as 1 and 72.
        m = Start(header, Fn::GERequest) + Bytes{B(a), B(b / 128), B(b % 128), 0x00};
        break;
    default:
        // Returns before Finish(), which would otherwise turn the empty message into a lone F7.
        return {};
    }
    return Finish(std::move(m));
}

Bytes BuildModeRequest(const Bytes& header) {
    if (!GoodHeader(header)) return {};
    return Finish(Start(header, Fn::ModeRequest));
}

Bytes BuildModeChange(const Bytes& header, int mode) {
    // Any mode outside these six is refused, even when it would fit in a data byte.
    const bool known = mode == ModeCombi || mode == ModeCombiEdit || mode == ModeProgram ||
                       mode == ModeProgramEdit || mode == ModeSequencer || mode == ModeGlobal;
    if (!GoodHeader(header) || !known) return {};
    return Finish(Start(header, Fn::ModeChange).append(B(mode)));
}

Bytes BuildDeviceInquiry() { return Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; }

Bytes BuildProgramDump(const Bytes& header, const Bytes& program) {
    if (!GoodHeader(header) || !IsProgramRecord(program)) return {};
    // The flag comes from the record's length and stands in front of the encoded data, not inside
    // it.
    return Finish(Start(header, Fn::ProgramDump).append(MossFlag(program)) + EnCodeKorgData(program));
}

Bytes BuildCombiDump(const Bytes& header, const Bytes& combi) {
    if (!GoodHeader(header) || combi.size() != CombiSize) return {};
    return Finish(Start(header, Fn::CombiDump).append(0x00) + EnCodeKorgData(combi));
}

Bytes BuildGlobalDump(const Bytes& header, const Bytes& global) {
    if (!GoodHeader(header) || global.size() != GlobalSize) return {};
    return Finish(Start(header, Fn::GlobalDump).append(0x00) + EnCodeKorgData(global));
}

Bytes BuildDrumKitDump(const Bytes& header, const Bytes& kitRecord, int kit) {
    // The kit number is sent beside the record, so the same record can be written to another kit
    // unchanged.
    if (!GoodHeader(header) || kitRecord.size() != DrumKitSize || !InRange(kit, 0, LastUserKit)) return {};
    return Finish(Start(header, Fn::DrumKitDump) + Bytes{0x01, B(kit), 0x00} + EnCodeKorgData(kitRecord));
}

Bytes BuildGEDump(const Bytes& header, const Bytes& geRecord, int ge) {
    // Narrower than the GE request, which takes numbers from 0: a dump is built from FirstUserGE
    // upward only.
    if (!GoodHeader(header) || geRecord.size() != GEDefSize || !InRange(ge, FirstUserGE, LastUserGE)) return {};
    return Finish(Start(header, Fn::GEDump) + Bytes{0x00, B(ge / 128), B(ge % 128), 0x00} +
                  EnCodeKorgData(geRecord));
}

Bytes BuildProgramToSlot(const Bytes& header, const Bytes& program, int bank, int slot) {
    // Bank F keeps MOSS programs (876 bytes), A..E PCM ones (812): a record of the
    // other kind would be refused by the bank it lands in.
    const std::size_t fits = bank == PrgBankCount - 1 ? MossProgramSize : PcmProgramSize;
    if (!GoodHeader(header) || program.size() != fits || !InRange(bank, 0, PrgBankCount - 1) ||
        !InRange(slot, 0, SlotsPerBank - 1))
        return {};
    // Bank F, index 5, travels as 25h.
    return Finish(Start(header, Fn::ProgramToSlot) + Bytes{MossFlag(program), B(0x20 + bank), B(slot)} +
                  EnCodeKorgData(program));
}

Bytes BuildCombiToSlot(const Bytes& header, const Bytes& combi, int bank, int slot) {
    // Combinations have one record size for all banks, so only the bank count, their own, limits
    // the choice.
    if (!GoodHeader(header) || combi.size() != CombiSize || !InRange(bank, 0, CmbBankCount - 1) ||
        !InRange(slot, 0, SlotsPerBank - 1))
        return {};
    return Finish(Start(header, Fn::CombiToSlot) + Bytes{0x00, B(0x20 + bank), B(slot)} + EnCodeKorgData(combi));
}

std::string SysexSizeText(std::size_t size) { return " SYSEX SIZE: " + std::to_string(size); }

std::string SysexHexText(const Bytes& message) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // A longer message is cut after 15 bytes without a mark; an empty one gives an empty text.
    const std::size_t n = std::min<std::size_t>(message.size(), 15);
    for (std::size_t i = 1; i <= n; ++i) {
        if (i > 1) out += ',';
        const std::uint8_t b = message.at(i);
        // Leaves out a zero high nibble, while the low digit is always written: 03h gives "3" and
        // 00h gives "0".
        if (b >= 16) out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

bool IsCleanSysex(const Bytes& message) {
    // The size test keeps at(1) off an empty message and asks for separate first and last bytes.
    if (message.size() < 2 || message.at(1) != 0xF0 || message.at(message.size()) != 0xF7) return false;
    // Runs over the bytes between F0 and F7, so a bare F0 F7 passes, while two messages run
    // together fail at the inner F7.
    for (std::size_t i = 2; i < message.size(); ++i)
        if (message.at(i) >= 0x80) return false;
    return true;
}

}  // namespace velmoray
