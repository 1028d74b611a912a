// Loading the working bank set from the store at start-up and writing it back.

#include "core/working_store.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <system_error>

#include "core/bank_store.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "core/single_files.h"

namespace velmoray {
namespace fs = std::filesystem;

namespace {

// The user kits 0..LastKit of the set.
std::span<const Bytes> UserKits(const BankSet& set) {
    // The count is clamped because first() must not reach past the vector. A LastKit of -1 gives
    // an empty span, 63 gives 64 kits, and a LastKit beyond DrumKits stops at its size. The span
    // borrows the set's storage, so it must not outlive the set or a resize of DrumKits.
    const auto count = static_cast<std::size_t>(std::clamp(set.LastKit + 1, 0, static_cast<int>(set.DrumKits.size())));
    return std::span<const Bytes>(set.DrumKits).first(count);
}

// What ReadAccepted hands to the loaders. The data is filled only with status Loaded and the
// message only with Refused; a Missing file leaves both empty.
struct FileRead {
    LoadStatus status = LoadStatus::Missing;
    Bytes data;
    std::string message;
};

// Joins the sizes for a message, with "or" before the last: 103936, 112128, 118793 gives "103936,
// 112128 or 118793", and a single size stands alone.
std::string SizesText(std::initializer_list<std::size_t> sizes) {
    std::string out;
    std::size_t i = 0;
    for (std::size_t s : sizes) {
        if (i > 0) out += (i + 1 == sizes.size()) ? " or " : ", ";
        out += std::to_string(s);
        ++i;
    }
    return out;
}

// Reads a whole file when its length is one of `accepted`. Only a regular file
// is opened: a named pipe, a device or a folder is refused unopened.
FileRead ReadAccepted(const fs::path& path, std::initializer_list<std::size_t> accepted) {
    FileRead r;
    const std::string name = path.filename().string();
    std::error_code ec;
    // The error_code form keeps a failed look-up from throwing. It follows links, so a link to a
    // regular file is accepted like the file itself.
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return r;
    // From here the file counts as refused until all checks have passed, so each early return
    // below only has to supply its message.
    r.status = LoadStatus::Refused;
    if (!fs::is_regular_file(st)) {
        r.message = name + " is not a file.";
        return r;
    }
    const RegularFile file(path);
    if (!file.IsOpen()) {
        const int err = file.OpenError();
        r.message = name + " could not be read" + (err ? std::string(" (") + std::strerror(err) + ")" : "") + ".";
        return r;
    }
    const std::uintmax_t size = file.Size();
    bool fits = false;
    // The length is compared before the buffer is allocated, so the allocation can never be larger
    // than the biggest accepted size.
    for (std::size_t a : accepted) fits = fits || size == a;
    if (!fits) {
        r.message = name + " holds " + std::to_string(size) + " bytes; it should hold " + SizesText(accepted) + ".";
        return r;
    }
    Bytes data(static_cast<std::size_t>(size));
    // The bytes go to a local buffer first. If either check fails, r.data stays empty and no
    // caller sees a partly read file.
    if (!file.ReadAt(0, data.data(), data.size()) || !file.EndsAt(size)) {
        r.message = name + " could not be read.";
        return r;
    }
    r.status = LoadStatus::Loaded;
    r.data = std::move(data);
    return r;
}

LoadResult FromRead(const FileRead& r) { return {r.status, r.message}; }

// Turns the bank store's answer into a load result. A file of an accepted length can still end up
// Refused here when the store does not take its records for that bank.
LoadResult FromStore(const fs::path& path, const BankStoreResult& stored) {
    if (stored) return {LoadStatus::Loaded, {}};
    return {LoadStatus::Refused, path.filename().string() + ": " + stored.message};
}

// Notes a refused file in the report; files this program writes back are renamed first.
void Refused(StoreReport& report, const fs::path& path, const LoadResult& r, const std::string& fallback,
             bool writtenBack) {
    // Builds one report line from up to three sentences, for example "tkbglb.dat holds 900 bytes;
    // it should hold 850. It was set aside as tkbglb.dat.bad. The global settings start from their
    // initial values." SetFileAside supplies its own leading blank, so none is added before it.
    std::string line = r.message;
    if (writtenBack) line += SetFileAside(path, "will be replaced when the banks are saved");
    else line += " It was not used.";
    report.problems.push_back(line + " " + fallback);
}

// The loop assigns by index and does not grow the vector, so the slots must already number
// SlotsPerBank + 1.
void FillBank(std::vector<Bytes>& slots, const Bytes& record) {
    for (int i = 0; i <= SlotsPerBank; ++i) slots[i] = record;  // slots 0..128
}

WriteResult Unwritable(const fs::path& path, const std::string& why) {
    return {false, "Could not save " + path.filename().string() + ": " + why};
}

}  // namespace

std::string SetFileAside(const fs::path& path, const std::string& otherwise, const std::string& otherwiseIfNotAFile) {
    // The first name not taken: name.bad, then name.bad.1, name.bad.2, … Nothing
    // set aside before is moved or written over.
    std::error_code ec;
    fs::path bad;
    // Tries one name per round: generation 0 is name.bad, generation 2 is name.bad.2. If all the
    // names are taken, the loop ends with the last error still in ec, so the failure is reported
    // and not mistaken for a move.
    for (int generation = 0; generation < 100000; ++generation) {
        bad = path;
        bad += generation == 0 ? std::string(".bad") : ".bad." + std::to_string(generation);
        // RENAME_NOREPLACE makes the kernel do the check and the move as one step, so a file that
        // appears under the target name in between is not overwritten.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, bad.c_str(), RENAME_NOREPLACE) == 0) {
            // Earlier rounds may have left "file exists" in ec. It is cleared because the test
            // after the loop takes any error there as a failed move.
            ec.clear();
            break;
        }
        int err = errno;
        // The plain rename would replace an existing target, so the name is looked up first.
        // symlink_status makes even a dangling link count as taken. A taken name becomes EEXIST,
        // so both ways of renaming share the handling below.
        if (err == EINVAL || err == ENOSYS) {
            // A file system that cannot refuse to replace: look first.
            if (fs::exists(fs::symlink_status(bad, ec))) err = EEXIST;
            else if (::rename(path.c_str(), bad.c_str()) == 0) err = 0;
            else err = errno;
            if (err == 0) {
                ec.clear();
                break;
            }
        }
        ec = std::error_code(err, std::generic_category());
        // Only a taken name is worth another round. Other errors, such as a read-only folder,
        // would come back for each name, so the loop stops and keeps the reason for the message.
        if (err != EEXIST && err != ENOTEMPTY) break;
    }
    if (ec) {
        // The writer never replaces what is not a file (a device, a pipe, a folder a link leads to).
        std::error_code typeError;
        // A separate error_code is used here so that ec still holds the reason the rename failed,
        // which both sentences below quote.
        const fs::file_status target = fs::status(path, typeError);
        if (fs::exists(target) && !fs::is_regular_file(target))
            return " It could not be set aside (" + ec.message() + ") and " + otherwiseIfNotAFile + ".";
        return " It could not be set aside (" + ec.message() + ") and " + otherwise + ".";
    }
    // The loop was left right after the successful rename, so bad still holds the name that was
    // used.
    return " It was set aside as " + bad.filename().string() + ".";
}

// Must run whenever the working global block is replaced, or the category names and the window
// would go on showing the old one. DisplayGlobals is an optional callback and is skipped when
// unset.
void ApplyGlobalData(AppState& state, const Bytes& global) {
    for (int c = 0; c < 16; ++c) {
        state.PrgCategoryNames[c] = PrgCategoryNameIn(global, c);
        state.CmbCategoryNames[c] = CmbCategoryNameIn(global, c);
    }
    if (state.DisplayGlobals) state.DisplayGlobals(global);
}

LoadResult LoadGlobalStore(AppState& state, const fs::path& path) {
    FileRead r = ReadAccepted(path, {state.WorkingSet.GlobalSize});
    // The state is touched only after this test, so a missing or refused file leaves the former
    // block and names for the caller to replace.
    if (r.status != LoadStatus::Loaded) return FromRead(r);
    state.WorkingSet.GlobalData = std::move(r.data);
    ApplyGlobalData(state, state.WorkingSet.GlobalData);
    return {LoadStatus::Loaded, {}};
}

LoadResult LoadDrumKitStore(BankSet& set, const fs::path& path) {
    FileRead r = ReadAccepted(path, {DrumKitBankSize, DrumKitBankDumpSize});
    if (r.status == LoadStatus::Loaded && r.data.size() == DrumKitBankDumpSize) {
        // Bytes positions count from 1, so at(1) is the first byte and at(size) the last. F0 and
        // F7 are the MIDI start and end marks of a system exclusive message.
        if (r.data.at(1) != 0xF0 || r.data.at(r.data.size()) != 0xF7) {
            r.status = LoadStatus::Refused;
            r.message = path.filename().string() + " is not a drum kit dump.";
        } else {
            r.data = DecodeBankDump(r.data);
        }
    }
    // Raw files have this length already, so the test matters for decoded dumps: one that does not
    // unpack to exactly DrumKitBankSize must not be cut into kits.
    if (r.status == LoadStatus::Loaded && r.data.size() != DrumKitBankSize) {
        r.status = LoadStatus::Refused;
        r.message = path.filename().string() + " could not be decoded.";
    }
    if (r.status != LoadStatus::Loaded) {
        // A missing file comes through here as well as a refused one. The user kits are therefore
        // filled in both cases, and LoadWorkingStore has only the report line to add.
        for (int k = 0; k <= set.LastKit; ++k) set.DrumKits[k] = InitialDrumKit();
        return FromRead(r);
    }
    // With 4112 bytes per kit and positions counted from 1, kit 0 starts at byte 1 and kit 2 at
    // byte 8225.
    for (int k = 0; k <= set.LastKit; ++k) set.DrumKits[k] = r.data.mid(DrumKitSize * k + 1, DrumKitSize);
    return {LoadStatus::Loaded, {}};
}

LoadResult LoadRomDrumKits(BankSet& set, const fs::path& path) {
    const FileRead r = ReadAccepted(path, {RomDrumKitsSize});
    if (r.status != LoadStatus::Loaded) return FromRead(r);
    // The GM kits are stored directly behind the user kits, so file record 0 goes to slot
    // LastUserKit + 1. A file that was not loaded leaves these slots as they were.
    for (int k = 0; k < GMKitCount; ++k)
        set.DrumKits[LastUserKit + 1 + k] = r.data.mid(DrumKitSize * k + 1, DrumKitSize);
    return {LoadStatus::Loaded, {}};
}

LoadResult LoadProgramBankFile(BankSet& set, const fs::path& path, int bank) {
    const FileRead r = ReadAccepted(path, {PrgBankSize, MossBankSize, PrgBankDumpSize, MossBankDumpSize});
    if (r.status != LoadStatus::Loaded) return FromRead(r);
    // The length alone tells the two forms apart: 118793 or 128156 bytes is a dump and goes to
    // ReceiveProgramBank, while 103936 or 112128 bytes is raw and goes to StoreProgramBank.
    if (r.data.size() == PrgBankDumpSize || r.data.size() == MossBankDumpSize)
        return FromStore(path, ReceiveProgramBank(set, bank, r.data));
    return FromStore(path, StoreProgramBank(set, bank, r.data));
}

LoadResult LoadCombiBankFile(BankSet& set, const fs::path& path, int bank) {
    const FileRead r = ReadAccepted(path, {CmbBankSize, CmbBankDumpSize});
    if (r.status != LoadStatus::Loaded) return FromRead(r);
    if (r.data.size() == CmbBankDumpSize) return FromStore(path, ReceiveCombiBank(set, bank, r.data));
    return FromStore(path, StoreCombiBank(set, bank, r.data));
}

StoreReport LoadWorkingStore(AppState& state) {
    StoreReport report;
    BankSet& set = state.WorkingSet;

    fs::path path = GlobalStorePath(state);
    LoadResult r = LoadGlobalStore(state, path);
    // The result is false for both Missing and Refused. Initial data is needed in either case, but
    // only a refused file is reported; a missing one is normal on a first start.
    if (!r) {
        set.GlobalData = InitialGlobal();
        ApplyGlobalData(state, set.GlobalData);
        if (r.status == LoadStatus::Refused)
            Refused(report, path, r, "The global settings start from their initial values.", true);
    }

    path = DrumKitStorePath(state);
    r = LoadDrumKitStore(set, path);
    if (r.status == LoadStatus::Refused) Refused(report, path, r, "The user drum kits start empty.", true);

    path = RomDrumKitsPath(state);
    r = LoadRomDrumKits(set, path);
    // The false keeps the ROM file in place: the editor does not write it back, so there is no
    // later save that it must be protected from.
    if (r.status == LoadStatus::Refused) Refused(report, path, r, "The GM drum kits stay empty.", false);

    // The loop runs to PrgBankCount inclusive to take in the GM bank. The saving loops stop one
    // earlier, so that bank is read but not written.
    for (int bank = 0; bank <= PrgBankCount; ++bank) {  // A..F, then the GM bank
        path = ProgramStorePath(state, bank);
        r = LoadProgramBankFile(set, path, bank);
        if (r) continue;
        // The MOSS bank has a record size of its own, so it needs its own initial program. PCM
        // records there would make ProgramBankFile refuse the bank when it is saved.
        FillBank(set.PrgData[bank], bank == MossBankIndex ? InitialMossPrg() : InitialPcmPrg());
        // Except for the GM bank, the refused file is renamed now, because the next save writes to
        // the same path and would replace it.
        if (r.status == LoadStatus::Refused)
            Refused(report, path, r, std::string("Program ") + PrgBankNames[bank] + " starts with initial programs.",
                    bank != GMBankIndex);
    }

    for (int bank = 0; bank < CmbBankCount; ++bank) {
        path = CombiStorePath(state, bank);
        r = LoadCombiBankFile(set, path, bank);
        if (r) continue;
        FillBank(set.CmbData[bank], InitialCmb());
        if (r.status == LoadStatus::Refused)
            Refused(report, path, r,
                    std::string("Combination ") + CmbBankNames[bank] + " starts with initial combinations.", true);
    }
    return report;
}

void MarkWorkingSetPresent(BankSet& set) {
    for (int b = 0; b < PrgBankCount; ++b) set.PrgBankPresent[b] = true;
    for (int b = 0; b < CmbBankCount; ++b) set.CmbBankPresent[b] = true;
    set.KitsPresent = true;
    set.UserGEPresent = true;
    set.GlobalPresent = true;
}

namespace {

KeptFile ProgramBankFile(const fs::path& dir, int bank, const std::vector<Bytes>& slots) {
    KeptFile f{ProgramStorePath(dir, bank), JoinBankSlots(slots), {}, false};
    // One record of the wrong length changes the total, which is how it is noticed: 128 records of
    // 812 bytes must give 103936. The bytes stay in the result, so callers have to test refused
    // before writing them.
    if (f.bytes.size() != SlotsPerBank * ProgramSizeForBank(bank))
        f.refused = Unwritable(f.path, std::string("Program ") + PrgBankNames[bank] +
                                           " holds a record of the wrong size; the file there was left as it was.")
                        .message;
    return f;
}

KeptFile CombiBankFile(const fs::path& dir, int bank, const std::vector<Bytes>& slots) {
    KeptFile f{CombiStorePath(dir, bank), JoinBankSlots(slots), {}, false};
    if (f.bytes.size() != CmbBankSize)
        f.refused = Unwritable(f.path, std::string("Combination ") + CmbBankNames[bank] +
                                           " holds a record of the wrong size; the file there was left as it was.")
                        .message;
    return f;
}

// This overload has the signature that WriteBankFiles takes as a function pointer; the
// three-argument one also serves StoreFiles, which may work from a copy.
KeptFile ProgramBankFile(const AppState& state, int bank) {
    return ProgramBankFile(state.DataDir, bank, state.WorkingSet.PrgData[bank]);
}

KeptFile CombiBankFile(const AppState& state, int bank) {
    return CombiBankFile(state.DataDir, bank, state.WorkingSet.CmbData[bank]);
}

StoreReport WriteBankFiles(AppState& state, KeptFile (*bankFile)(const AppState&, int), int banks,
                           const FileWriter& write) {
    StoreReport report;
    // A refused bank or failed write adds a line and the loop goes on, so one bad bank does not
    // keep the others from being saved. Refused bytes never reach the writer.
    for (int bank = 0; bank < banks; ++bank) {
        const KeptFile f = bankFile(state, bank);
        const WriteResult w = f.refused.empty() ? write(f.path, f.bytes) : WriteResult{false, f.refused};
        if (!w) report.problems.push_back(w.message);
    }
    return report;
}

}  // namespace

StoreReport SaveProgramStore(AppState& state, const FileWriter& write) {
    return WriteBankFiles(state, ProgramBankFile, PrgBankCount, write);
}

StoreReport SaveCombiStore(AppState& state, const FileWriter& write) {
    return WriteBankFiles(state, CombiBankFile, CmbBankCount, write);
}

// The combinations are written even when program banks failed, and the problems are joined in the
// order of writing.
StoreReport SaveBanksAtExit(AppState& state, const FileWriter& write) {
    StoreReport report = SaveProgramStore(state, write);
    const StoreReport combis = SaveCombiStore(state, write);
    report.problems.insert(report.problems.end(), combis.problems.begin(), combis.problems.end());
    return report;
}

WriteResult SaveGlobalStore(AppState& state, const FileWriter& write) {
    return write(GlobalStorePath(state), state.WorkingSet.GlobalData);
}

Bytes JoinUserDrumKits(std::span<const Bytes> userKits) {
    Bytes all;
    all.reserve(DrumKitSize * userKits.size());
    for (const Bytes& kit : userKits) {
        // Works on a copy, so neither the initial kit nor the padding below gets into the working
        // set. Each kit adds exactly DrumKitSize bytes, and 64 kits make the 263168 that
        // LoadDrumKitStore accepts.
        Bytes record = kit.empty() ? InitialDrumKit() : kit;
        record.resize(DrumKitSize, ' ');  // a short record is padded with blanks, a long one cut
        all += record;
    }
    return all;
}

Bytes JoinUserDrumKits(const BankSet& set) { return JoinUserDrumKits(UserKits(set)); }

WriteResult SaveDrumKitStore(AppState& state, int kit, const FileWriter& write) {
    const fs::path path = DrumKitStorePath(state);
    // The kit number becomes a file offset and an index below, so it is checked before anything is
    // read or written.
    if (kit < 0 || kit > state.WorkingSet.LastKit)
        return Unwritable(path, "kit " + std::to_string(kit) + " is not a user kit.");
    // Only a file of exactly 64 raw records takes one record in place. Any other
    // file (missing, set aside, or kept as an all-kits dump) is rewritten whole
    // from the kits in memory, so no other user kit is ever lost to zeros.
    FileRead r = ReadAccepted(path, {DrumKitBankSize});
    // A dump that LoadDrumKitStore would accept is not Loaded here, as only the raw length is
    // allowed. It is replaced by a raw file at the first kit save.
    if (r.status != LoadStatus::Loaded) return write(path, JoinUserDrumKits(state.WorkingSet));
    Bytes file = std::move(r.data);
    Bytes record = state.WorkingSet.DrumKits[kit];
    // The record is brought to exactly one kit's length, so that it fills its place without
    // reaching into the next kit. Kit 5 starts at byte 20561, the same position LoadDrumKitStore
    // reads it from.
    record.resize(DrumKitSize, ' ');
    file.put(DrumKitSize * kit + 1, record);
    return write(path, file);
}

namespace {

// The store's files from its parts, wherever they are held.
template <class Programs, class Combis>
std::vector<KeptFile> StoreFiles(const fs::path& dir, Programs programs, Combis combis, std::span<const Bytes> userKits,
                                 const Bytes& globalData) {
    // The programs and combis arguments are callables that give a bank's slots by number. This
    // lets the live working set and a WorkingStoreCopy share the same checks and file order.
    std::vector<KeptFile> files;
    for (int bank = 0; bank < PrgBankCount; ++bank) files.push_back(ProgramBankFile(dir, bank, programs(bank)));
    for (int bank = 0; bank < CmbBankCount; ++bank) files.push_back(CombiBankFile(dir, bank, combis(bank)));
    KeptFile kits{DrumKitStorePath(dir), JoinUserDrumKits(userKits), {}, false};
    // JoinUserDrumKits makes every kit the right length, so only the number of kits can be wrong.
    // Ten kits would give 41120 bytes, which start-up would refuse to read.
    if (kits.bytes.size() != DrumKitBankSize)
        kits.refused = Unwritable(kits.path, "the user drum kits are not 64 whole kits; the file there was left as it was.")
                           .message;
    files.push_back(std::move(kits));
    KeptFile global{GlobalStorePath(dir), globalData, {}, false};
    if (global.bytes.size() != GlobalSize)
        global.refused =
            Unwritable(global.path, "the global block has the wrong size; the file there was left as it was.").message;
    files.push_back(std::move(global));
    // The instrument's memory is always on disk: what another program removed is written again at the exit.
    for (KeptFile& f : files) f.alwaysThere = true;
    return files;
}

}  // namespace

std::vector<KeptFile> WorkingStoreFiles(const AppState& state) {
    const BankSet& set = state.WorkingSet;
    // The lambdas spell out a reference return type; without it each call would return a copy of
    // the whole bank.
    return StoreFiles(
        state.DataDir, [&](int bank) -> const std::vector<Bytes>& { return set.PrgData[bank]; },
        [&](int bank) -> const std::vector<Bytes>& { return set.CmbData[bank]; }, UserKits(set), set.GlobalData);
}

bool CopyWhenChanged(std::shared_ptr<const std::vector<Bytes>>& held, std::span<const Bytes> now) {
    // The four-iterator form of equal also compares the lengths, so a changed number of kits
    // counts as a change. When nothing is held yet, the copy is made without comparing.
    if (held && std::equal(held->begin(), held->end(), now.begin(), now.end())) return false;
    // Makes a new vector and leaves the old one untouched, so another thread that still shares the
    // old part goes on reading unchanged records.
    held = std::make_shared<const std::vector<Bytes>>(now.begin(), now.end());
    return true;
}

// Reads the state without a lock of its own, so the working set must not change during the call.
// Afterwards the copy no longer depends on it.
void WorkingStoreCopy::Take(const AppState& state) {
    const BankSet& set = state.WorkingSet;
    dataDir = state.DataDir;
    for (int bank = 0; bank < PrgBankCount; ++bank) CopyWhenChanged(programs[bank], set.PrgData[bank]);
    for (int bank = 0; bank < CmbBankCount; ++bank) CopyWhenChanged(combis[bank], set.CmbData[bank]);
    CopyWhenChanged(userKits, UserKits(set));
    if (!global || !(*global == set.GlobalData)) global = std::make_shared<const Bytes>(set.GlobalData);
}

std::vector<KeptFile> WorkingStoreFiles(const WorkingStoreCopy& copy) {
    // Stands in for parts not yet taken. It is static because part returns a reference, which must
    // stay valid after the lambda ends.
    static const std::vector<Bytes> none;
    const auto part = [](const std::shared_ptr<const std::vector<Bytes>>& p) -> const std::vector<Bytes>& {
        return p ? *p : none;
    };
    // A copy that was never filled yields no user kits and an empty global block, so the size
    // checks in StoreFiles mark both files refused and they cannot overwrite good ones with
    // nothing.
    return StoreFiles(
        copy.dataDir, [&](int bank) -> const std::vector<Bytes>& { return part(copy.programs[bank]); },
        [&](int bank) -> const std::vector<Bytes>& { return part(copy.combis[bank]); }, part(copy.userKits),
        copy.global ? *copy.global : Bytes{});
}

}  // namespace velmoray
