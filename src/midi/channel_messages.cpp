/*
 * Translates between the editor's bank numbers and MIDI bank selects. The functions for sending
 * pick an MSB and LSB by bank range and leave the range checks and message building to Select;
 * those for receiving map an MSB and LSB back to a bank.
 */
#include "midi/channel_messages.h"

#include "core/model.h"
#include "midi/value_range.h"

namespace velmoray {

namespace {


int MapMsb(int bankMap) { return bankMap == BankMapKorg ? 0 : 63; }

std::vector<ShortMsg> Select(int channel, int msb, int lsb, int program) {
    if (!InRange(channel, 0, 15) || !InRange(program, 0, 127) || !InRange(msb, 0, 127) || !InRange(lsb, 0, 127)) return {};
    // Bank select goes first, because it takes effect only with the program change that follows.
    return {{0xB0 + channel, 0, msb}, {0xB0 + channel, 32, lsb}, {0xC0 + channel, program, 0}};
}

}  // namespace

std::vector<ShortMsg> PrgSelectMessages(int channel, int bank, int program, int bankMap) {
    if (program < 0) return {};
    if (InRange(bank, 0, PrgBankCount - 1)) return Select(channel, MapMsb(bankMap), bank, program);
    if (bank == GMBankIndex) {
        // The GM bank holds 256 programs: the second 128 take the same bank select.
        if (program > 255) return {};
        return Select(channel, 121, 0, program >= 128 ? program - 128 : program);
    }
    if (bank == GMDrumBank) return Select(channel, 120, 0, program);
    // Whatever is left, negative banks included, is checked there and gives nothing if out of
    // range.
    return ExbPrgSelectMessages(channel, bank, program, bankMap);
}

std::vector<ShortMsg> ExbPrgSelectMessages(int channel, int bank, int program, int bankMap) {
    if (program < 0 || !InRange(bank, PrgBankCount + 1, BankIndexCount - 1)) return {};
    // With 6 internal banks, bank 7 gets LSB 8 and bank 20 gets LSB 21.
    return Select(channel, MapMsb(bankMap), bank - PrgBankCount + 7, program);
}

std::vector<ShortMsg> CmbSelectMessages(int channel, int bank, int program, int bankMap) {
    if (program < 0) return {};
    if (bank < CmbBankCount || bank > BankIndexCount - 1) return IntCmbSelectMessages(channel, bank, program, bankMap);
    // Bank 6 gets LSB 8 and bank 20 gets LSB 22.
    return Select(channel, MapMsb(bankMap), bank - CmbBankCount + 8, program);
}

std::vector<ShortMsg> IntCmbSelectMessages(int channel, int bank, int program, int bankMap) {
    if (program < 0 || bank < 0) return {};
    return Select(channel, MapMsb(bankMap), bank, program);
}

namespace {

int SelectedBank(int msb, int lsb, int current, int banks) {
    // Only a fully absent bank select keeps the current bank; MSB 0 with LSB -1 falls through to
    // -1.
    if (msb < 0 && lsb < 0) return current;
    if ((msb == 0 || msb == 63) && InRange(lsb, 0, banks - 1)) return lsb;
    return -1;
}

}  // namespace

int SelectedPrgBank(int msb, int lsb, int current) {
    if (msb == 121 && lsb == 0) return GMBankIndex;
    return SelectedBank(msb, lsb, current, PrgBankCount);
}

int SelectedCmbBank(int msb, int lsb, int current) { return SelectedBank(msb, lsb, current, CmbBankCount); }

}  // namespace velmoray
