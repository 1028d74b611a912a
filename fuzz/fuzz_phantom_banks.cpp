// Any file loaded into a phantom bank of programs, combinations or MOSS
// programs: a refused file changes no slot, file, caption or mark of any bank; a
// taken file (the raw bank, or for programs the system-exclusive bank file)
// fills the 128 slots with its 128 whole records and ties the bank to it; a file
// past the largest bank file is refused without a read.
//
// Input: the window (1 byte), the bank (1 byte), then the file (see ChooseFile).
#include <cstdint>

#include "core/korg7bit.h"
#include "core/model.h"
#include "fuzz_input_files.h"
#include "library/phantom_bank.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

// The bank the file holds as its format lays it out, or nothing.
Bytes RawBankOf(const PhantomBanks& banks, const ChosenFile& file) {
    const PhantomKind& kind = banks.Kind();
    if (file.sparse) return {};
    if (file.length == kind.RawSize) return file.bytes;
    if (kind.ReadsSysEx && file.length == banks.SysExFileSize())
        return DeCodeKorgLargeData(file.bytes.mid(BankDumpHeaderSize + 1, file.length - BankDumpHeaderSize - 1));
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const PhantomKind& kind = *PhantomKinds()[in.pick(3)];
    const int bank = static_cast<int>(in.pick(PhantomBankCount));
    PhantomBanks banks(kind);
    // Something in the bank and in its neighbour, so that a change shows.
    const Bytes held = Tile(Bytes::fromText("HELD"), kind.RecordSize);
    banks.StorePhantomSlot(bank, 3, held);
    banks.StorePhantomSlot((bank + 1) % PhantomBankCount, 0, held);
    const PhantomBank before = banks.Bank(bank);
    const PhantomBank neighbour = banks.Bank((bank + 1) % PhantomBankCount);

    Scratch().clear();
    const ChosenFile file =
        ChooseFile(in, Scratch().path() / "bank.kpb", kind.RecordSize * 32, {kind.RawSize, banks.SysExFileSize()},
                   banks.LargestFile());
    const Bytes raw = RawBankOf(banks, file);

    std::string message;
    const bool taken = banks.Load_Phantom_Bank(file.path.string(), bank, message);
    if (taken != !raw.empty()) Fail("a file taken or refused against its length");
    const PhantomBank& after = banks.Bank(bank);
    const PhantomBank& next = banks.Bank((bank + 1) % PhantomBankCount);
    if (next.Slots != neighbour.Slots || next.BankFile != neighbour.BankFile) Fail("another bank changed");
    if (!taken) {
        if (after.Slots != before.Slots || after.BankFile != before.BankFile || after.Caption != before.Caption ||
            after.Changed != before.Changed)
            Fail("a refused file changed the bank");
        if (message.find(file.path.string()) == std::string::npos) Fail("the refusal does not name the file");
        return 0;
    }
    if (raw.size() != kind.RawSize) Fail("a bank of the wrong size was taken");
    for (int s = 0; s < PhantomSlotCount; ++s)
        if (after.Slots[static_cast<std::size_t>(s)] != raw.mid(static_cast<std::size_t>(s) * kind.RecordSize + 1,
                                                               kind.RecordSize))
            Fail("a slot is not its whole record of the file");
    if (after.BankFile != file.path.string() || after.Changed) Fail("the bank is not tied to the file it read");
    return 0;
}
