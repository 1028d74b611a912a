#pragma once
// Whole banks into a bank set: the raw form (128 records joined in slot order)
// and the system-exclusive bank dump (F0 42 3g 5D, 72h programs or 73h
// combinations, 00 01 00, the 7-bit packed bank, F7).
//
// A bank whose record length does not fit the target bank (876 bytes for bank F,
// 812 for A..E and GM, 1024 for combinations) is refused with a message and the
// bank is left exactly as it was: records are never stored cut the wrong way.

#include <string>

#include "core/app_state.h"
#include "core/bytes.h"

namespace velmoray {

struct BankStoreResult {
    bool stored = false;
    std::string message;  // why the bank was refused; empty when stored
    explicit operator bool() const { return stored; }
};

inline constexpr std::uint8_t ProgramBankDumpFunction = 0x72;
inline constexpr std::uint8_t CombiBankDumpFunction = 0x73;

// Program bank index 0..5 (A..F) or 6 (GM): slots 0..127 take the records of `data`.
[[nodiscard]] BankStoreResult StoreProgramBank(BankSet& set, int bank, const Bytes& data);
// Combination bank index 0..5.
[[nodiscard]] BankStoreResult StoreCombiBank(BankSet& set, int bank, const Bytes& data);

// A whole bank as one system-exclusive bank dump, the form a ".syx" bank file
// holds: header (F0 42 3g 5D), `function` (72h programs, 73h combinations),
// 00 01 00, the bank in Korg 7-bit packing, F7.
Bytes BuildBankDump(const Bytes& header, std::uint8_t function, const Bytes& data);

// The unpacked data of a bank dump: bytes 9 up to the byte before the final F7.
Bytes DecodeBankDump(const Bytes& message);
// True when `message` is shaped like a bank dump with this function byte
// (F0 42 3g 5D fn at the start, F7 at the end, at least one data byte).
bool IsBankDump(const Bytes& message, std::uint8_t function);

// The decode step of a received (or loaded) bank dump: checks its shape, unpacks
// it and stores it like StoreProgramBank / StoreCombiBank.
[[nodiscard]] BankStoreResult ReceiveProgramBank(BankSet& set, int bank, const Bytes& message);
[[nodiscard]] BankStoreResult ReceiveCombiBank(BankSet& set, int bank, const Bytes& message);

// The 128 records of a bank joined in slot order (slot 0 first).
Bytes JoinBankSlots(const std::vector<Bytes>& slots);

}  // namespace velmoray
