/*
 * Turns a chosen file into the bytes of one bank set part and stores them there. Two shared
 * readers do the work: one for banks of fixed size, either raw or packed in a dump, and one for
 * files that are a run of equal records. The public readers supply the sizes, dump function bytes
 * and filler records. LoadSetPart picks the reader by kind, hands its bytes to the matching store
 * and remembers the path last, so a refused file leaves the set and its file names alone.
 * AskLoadSetPart puts the open dialog in front of that and the failure message behind it.
 */
#include "bankmanager/bank_files.h"

#include <optional>

#include "core/bank_store.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"

namespace velmoray {
namespace fs = std::filesystem;
namespace {

// Used just to recognise the file that gets an explanation in ReadMossBankFile; no reader accepts
// this length.
constexpr std::uintmax_t OtherProgramBankDumpSize = 64960;

// The first `take` bytes of a file measured at `length` bytes; nothing when it
// cannot be read that far.
std::optional<Bytes> ReadPrefix(const fs::path& path, std::uintmax_t take) {
    const RegularFile file(path);
    Bytes data(static_cast<std::size_t>(take));
    if (!file.IsOpen() || !file.ReadAt(0, data.data(), data.size())) return std::nullopt;
    return data;
}

// A raw bank of `rawSize` bytes, or the editor's own bank dump of `dumpSize` bytes
// with this function byte, unpacked to `rawSize` bytes.
Bytes ReadBankFile(const fs::path& path, bool& ok, std::size_t rawSize, std::size_t dumpSize,
                   std::uint8_t function) {
    // Cleared first and raised just before the final return, so each early exit counts as a
    // refusal.
    ok = false;
    const std::optional<std::uintmax_t> length = FileLength(path);
    if (!length) return {};
    Bytes data;
    if (*length == rawSize) {
        if (!ReadSizedFile(path, data, rawSize)) return {};
    } else if (*length == dumpSize) {
        // A dump has to pass three tests: its total length, its function byte and the length it
        // unpacks to. Program and MOSS banks share one function byte, so the lengths are what
        // tells them apart.
        Bytes message;
        if (!ReadSizedFile(path, message, dumpSize) || !IsBankDump(message, function)) return {};
        data = DecodeBankDump(message);
        if (data.size() != rawSize) return {};
    } else {
        return {};
    }
    ok = true;
    return data;
}

// n records of `recordSize` bytes (n >= 1): the first `count` of them, followed by
// copies of `initial` when the file holds fewer.
Bytes ReadRecordBank(const fs::path& path, bool& ok, std::size_t recordSize, std::size_t count,
                     const Bytes& initial) {
    ok = false;
    const std::optional<std::uintmax_t> length = FileLength(path);
    // Zero needs its own test because 0 % recordSize is 0 and would pass as a whole number of
    // records.
    if (!length || *length == 0 || *length % recordSize != 0 || count == 0) return {};
    const std::uintmax_t records = *length / recordSize;
    // Reads no more than the part can hold. With 4112-byte kits and a count of 64, a file of 70
    // kits is read for its first 263168 bytes, and a file of 3 kits for 12336.
    const std::uintmax_t take = (records < count ? records : count) * recordSize;
    std::optional<Bytes> data = ReadPrefix(path, take);
    if (!data) return {};
    // Brings a short file up to `count` records: 3 kits are followed by 61 initial ones. The loop
    // does not run when the file had enough.
    for (std::uintmax_t r = records; r < count; ++r) data->append(initial);
    ok = true;
    return std::move(*data);
}

}  // namespace

Bytes ReadProgramBankFile(const fs::path& path, bool& ok) {
    return ReadBankFile(path, ok, PrgBankSize, PrgBankDumpSize, ProgramBankDumpFunction);
}

Bytes ReadMossBankFile(const fs::path& path, bool& ok, const MessageSink& showMessage) {
    // FileLength gives an empty optional for a path it cannot measure, which compares unequal
    // here, so such a path goes on to ReadBankFile and is refused there without this message.
    if (FileLength(path) == OtherProgramBankDumpSize) {
        ok = false;
        if (showMessage)
            showMessage("This is not a MOSS bank File.\r\nIt is a regular Program bank file and it cannot be loaded here.");
        return {};
    }
    return ReadBankFile(path, ok, MossBankSize, MossBankDumpSize, ProgramBankDumpFunction);
}

Bytes ReadCombiBankFile(const fs::path& path, bool& ok) {
    return ReadBankFile(path, ok, CmbBankSize, CmbBankDumpSize, CombiBankDumpFunction);
}

Bytes ReadGlobalFile(const fs::path& path, bool& ok) {
    ok = false;
    const std::optional<std::uintmax_t> length = FileLength(path);
    // The 20 extra bytes of the longer form are read and returned too; this reader does not cut
    // them off.
    if (!length || (*length != GlobalSize && *length != GlobalSize + 20)) return {};
    Bytes data;
    if (!ReadSizedFile(path, data, *length)) return {};
    ok = true;
    return data;
}

Bytes ReadUserGEBankFile(const fs::path& path, bool& ok) {
    return ReadRecordBank(path, ok, GEDefSize, static_cast<std::size_t>(LastUserGE - FirstUserGE + 1),
                          InitialUserGE());
}

Bytes ReadDrumKitBankFile(const fs::path& path, bool& ok, int kitCount) {
    // Checked before the cast to size_t, where a negative count would turn into a huge one.
    if (kitCount < 1 || kitCount > KitSlotCount) {
        ok = false;
        return {};
    }
    return ReadRecordBank(path, ok, DrumKitSize, static_cast<std::size_t>(kitCount), InitialDrumKit());
}

bool LoadSetPart(BankSet& set, int bank, int kind, const std::string& path, const BankFileLinks& links) {
    bool ok = false;
    Bytes data;
    // Shows the reason of a refused store, if it has one, and passes on whether the data was
    // stored.
    auto tell = [&](const BankStoreResult& r) {
        if (!r && !r.message.empty() && links.ShowMessage) links.ShowMessage(r.message);
        return r.stored;
    };
    switch (kind) {
        case FileKind::LoadProgramBank:
            data = ReadProgramBankFile(path, ok);
            // The reader runs first and the store second; the path is recorded after both succeed,
            // so PrgBankFile keeps naming the last file that really loaded.
            if (!ok || !tell(StoreSetProgramBank(set, bank, data))) return false;
            set.PrgBankFile = path;
            return true;
        case FileKind::LoadMossBank:
            data = ReadMossBankFile(path, ok, links.ShowMessage);
            // Goes through the same store as a program bank; the store refuses data whose record
            // length does not fit the target bank.
            if (!ok || !tell(StoreSetProgramBank(set, bank, data))) return false;
            set.PrgBankFile = path;
            return true;
        case FileKind::LoadCombiBank:
            data = ReadCombiBankFile(path, ok);
            if (!ok || !tell(StoreSetCombiBank(set, bank, data))) return false;
            set.CmbBankFile = path;
            return true;
        case FileKind::LoadGlobal:
            data = ReadGlobalFile(path, ok);
            if (!ok) return false;
            PutSetGlobal(set, data);
            set.GlobalFile = path;
            return true;
        case FileKind::LoadUserGEBank:
            data = ReadUserGEBankFile(path, ok);
            if (!ok) return false;
            StoreSetUserGEs(set, data);
            set.UserGEFile = path;
            return true;
        case FileKind::LoadDrumKitBank:
            // Keeps WorkingLastKit + 1 within 1..KitSlotCount; a value of 63 asks the reader for
            // 64 kits.
            if (links.WorkingLastKit < 0 || links.WorkingLastKit >= KitSlotCount) return false;
            data = ReadDrumKitBankFile(path, ok, links.WorkingLastKit + 1);
            if (!ok) return false;
            StoreSetDrumKits(set, data, links.WorkingLastKit);
            set.DrumKitFile = path;
            return true;
        default:
            return false;
    }
}

bool AskLoadSetPart(BankSet& set, int bank, int kind, std::string& name, const BankFileLinks& links) {
    // After a confirmed dialog `name` holds the chosen path, and it keeps it even when the load
    // below fails.
    if (!links.OpenDialog || !links.OpenDialog(kind, name)) return false;
    if (LoadSetPart(set, bank, kind, name, links)) return true;
    // Follows any more specific message already shown, so a 64960-byte file chosen as a MOSS bank
    // brings up two messages.
    if (links.ShowMessage) links.ShowMessage(NothingLoadedMessage);
    return false;
}

}  // namespace velmoray
