/*
 * Moves whole banks between three forms: 128 separate slot records, one joined run of bytes, and a
 * packed system-exclusive dump. Receiving goes through IsBankDump, then DecodeBankDump, then the
 * matching store function, which compares the length before it cuts the data into slots. A refusal
 * at any step returns its message before the bank set is touched. JoinBankSlots and BuildBankDump
 * cover the way out.
 */
#include "core/bank_store.h"

#include "core/korg7bit.h"
#include "core/records.h"

namespace velmoray {
namespace {

void StoreSlices(std::vector<Bytes>& slots, const Bytes& data, std::size_t recordSize) {
    // Positions in Bytes count from 1, hence the + 1: with 812-byte records slot 0 starts at byte
    // 1, slot 1 at 813 and slot 127 at 103125. The slices fit exactly only because the callers
    // have compared the total length first; `slots` must already hold SlotsPerBank elements, as
    // nothing is added here.
    for (int i = 0; i < SlotsPerBank; ++i) slots[i] = data.mid(recordSize * i + 1, recordSize);
}

std::string Refusal(const std::string& what, const char* bankName, std::size_t got, std::size_t want) {
    return what + " for " + bankName + " must hold " + std::to_string(want) + " bytes; this one holds " +
           std::to_string(got) + ".";
}

}  // namespace

BankStoreResult StoreProgramBank(BankSet& set, int bank, const Bytes& data) {
    // The GM bank is a valid target, so the upper bound is inclusive here, unlike the combination
    // check, which compares with a count.
    if (bank < 0 || bank > GMBankIndex) return {false, "There is no program bank " + std::to_string(bank) + "."};
    const std::size_t want = SlotsPerBank * ProgramSizeForBank(bank);
    // The record size depends on the bank, so a bank of 812-byte programs sent to bank F fails
    // here, before the first slot is overwritten.
    if (data.size() != want) {
        const char* what = bank == MossBankIndex ? "A bank of MOSS programs" : "A bank of programs";
        return {false, Refusal(what, PrgBankNames[bank], data.size(), want)};
    }
    StoreSlices(set.PrgData[bank], data, ProgramSizeForBank(bank));
    return {true, {}};
}

BankStoreResult StoreCombiBank(BankSet& set, int bank, const Bytes& data) {
    if (bank < 0 || bank >= CmbBankCount)
        return {false, "There is no combination bank " + std::to_string(bank) + "."};
    if (data.size() != CmbBankSize)
        return {false, Refusal("A bank of combinations", CmbBankNames[bank], data.size(), CmbBankSize)};
    StoreSlices(set.CmbData[bank], data, CombiSize);
    return {true, {}};
}

bool IsBankDump(const Bytes& message, std::uint8_t function) {
    // The size test asks for one byte between the 8-byte header and the final F7, so the shortest
    // accepted message has 10 bytes. Only the high half of byte 3 is compared; the low half may
    // hold any value.
    return message.size() > BankDumpHeaderSize + 1 && message.at(1) == 0xF0 && message.at(2) == 0x42 &&
           (message.at(3) & 0xF0) == 0x30 && message.at(4) == 0x5D && message.at(5) == function &&
           message.at(message.size()) == 0xF7;
}

Bytes BuildBankDump(const Bytes& header, std::uint8_t function, const Bytes& data) {
    Bytes out = header;
    out.reserve(BankDumpHeaderSize + PackedSize(data.size()) + 1);
    // `header` supplies the first four bytes; these four complete the eight that DecodeBankDump
    // skips.
    out.append(function).append(0x00).append(0x01).append(0x00);
    out.append(EnCodeKorgLargeData(data));
    out.append(0xF7);
    return out;
}

Bytes DecodeBankDump(const Bytes& message) {
    // The sizes are unsigned, so without this test the subtraction below would wrap to a huge
    // length for a short message. The shape itself is not checked here; callers use IsBankDump for
    // that.
    if (message.size() <= BankDumpHeaderSize + 1) return {};
    return DeCodeKorgLargeData(message.mid(BankDumpHeaderSize + 1, message.size() - BankDumpHeaderSize - 1));
}

BankStoreResult ReceiveProgramBank(BankSet& set, int bank, const Bytes& message) {
    if (!IsBankDump(message, ProgramBankDumpFunction))
        return {false, "This is not a program bank dump."};
    // A well-shaped dump may still unpack to the wrong number of bytes; the store function's
    // length check refuses it.
    return StoreProgramBank(set, bank, DecodeBankDump(message));
}

BankStoreResult ReceiveCombiBank(BankSet& set, int bank, const Bytes& message) {
    if (!IsBankDump(message, CombiBankDumpFunction))
        return {false, "This is not a combination bank dump."};
    return StoreCombiBank(set, bank, DecodeBankDump(message));
}

Bytes JoinBankSlots(const std::vector<Bytes>& slots) {
    Bytes out;
    std::size_t total = 0;
    // An empty slot adds no bytes, so the result has the full bank length only when the slots are
    // all filled.
    for (int i = 0; i < SlotsPerBank && i < static_cast<int>(slots.size()); ++i) total += slots[i].size();
    out.reserve(total);
    for (int i = 0; i < SlotsPerBank && i < static_cast<int>(slots.size()); ++i) out.append(slots[i]);
    return out;
}

}  // namespace velmoray
