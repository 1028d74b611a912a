#pragma once
// The working store: the files in the data folder that hold the working bank set
// between runs.
//
//   tkbglb.dat             global block (850 bytes)
//   tkbdrk.dat             user drum kits 0..63 (263168 bytes, or its all-kits dump)
//   romdrk.dat             the nine GM drum kits (37008 bytes; read only)
//   tkbprg0..5.dat         program banks A..F (raw or bank dump)
//   krmgm.dat              the GM program bank (read only)
//   tkbcmb0..5.dat         combination banks A..F (raw or bank dump)
//
// Every file is replaced atomically: the new bytes go to a temporary file in the
// same folder that is then renamed over the old one, so a failed write leaves the
// old file as it was, and the failure is reported.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/bytes.h"
#include "core/disk_files.h"

namespace velmoray {

// ---- The data folder -----------------------------------------------------------

struct DataDirInputs {
    std::optional<std::string> velmorayHome;  // $VELMORAY_HOME
    std::filesystem::path exeDir;             // the folder of the running program
    bool exeDirWritable = false;
    std::optional<std::string> xdgDataHome;   // $XDG_DATA_HOME
    std::optional<std::string> home;          // $HOME
};

// Which folder the store lives in: VELMORAY_HOME when set (and not empty); else the
// program's folder when writable; else $XDG_DATA_HOME/velmoray, by default
// ~/.local/share/velmoray.
std::filesystem::path ChooseDataDir(const DataDirInputs& in);

struct DataDirResult {
    std::filesystem::path dir;
    std::string problem;  // set when the folder could not be created
};

// Reads the environment, picks the folder with ChooseDataDir and creates it when missing.
DataDirResult ResolveDataDir(const char* argv0);

// ---- Paths ---------------------------------------------------------------------

std::filesystem::path GlobalStorePath(const AppState& state);
std::filesystem::path DrumKitStorePath(const AppState& state);
std::filesystem::path RomDrumKitsPath(const AppState& state);
std::filesystem::path ProgramStorePath(const AppState& state, int bank);  // bank 6: krmgm.dat
std::filesystem::path CombiStorePath(const AppState& state, int bank);
// The same, in the data folder `dir`.
std::filesystem::path GlobalStorePath(const std::filesystem::path& dir);
std::filesystem::path DrumKitStorePath(const std::filesystem::path& dir);
std::filesystem::path ProgramStorePath(const std::filesystem::path& dir, int bank);
std::filesystem::path CombiStorePath(const std::filesystem::path& dir, int bank);

// ---- Loading -------------------------------------------------------------------

enum class LoadStatus { Loaded, Missing, Refused };

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::string message;  // why a file was refused
    explicit operator bool() const { return status == LoadStatus::Loaded; }
};

// Takes the category names out of a global block (untrimmed) and shows the block
// in the Global Settings window when that is loaded.
void ApplyGlobalData(AppState& state, const Bytes& global);

// Each loader reads a whole file and takes it only at the lengths its kind
// accepts; otherwise it changes nothing (the user-kit loader fills the user kits
// with initial data itself when it refuses the file).
LoadResult LoadGlobalStore(AppState& state, const std::filesystem::path& path);
LoadResult LoadDrumKitStore(BankSet& set, const std::filesystem::path& path);
LoadResult LoadRomDrumKits(BankSet& set, const std::filesystem::path& path);
// Program bank files: 103936 or 112128 raw bytes, or the bank dump of either
// (118793 / 128156 bytes); the bank store decides whether the records fit `bank`.
LoadResult LoadProgramBankFile(BankSet& set, const std::filesystem::path& path, int bank);
// Combination bank files: 131072 raw bytes or the 149806-byte bank dump.
LoadResult LoadCombiBankFile(BankSet& set, const std::filesystem::path& path, int bank);

struct StoreReport {
    // One line per file set aside at start-up, or per file that could not be saved.
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
    std::string text() const;  // the lines, one per line
};

// Loads the whole store into state.WorkingSet from state.DataDir. A missing file
// gives initial data; a refused file gives initial data too and, when it is one
// this program writes back, is renamed aside (name.bad, or name.bad.1, .bad.2, …
// when older ones are there) so that nothing overwrites it. The report says which.
StoreReport LoadWorkingStore(AppState& state);

// Renames a file the editor could not use to the first free name of name.bad,
// name.bad.1, name.bad.2, … (nothing set aside is lost or written over). Returns
// the sentence that tells where it went (" It was set aside as name.bad.2."), or that it could
// not be moved and then `otherwise` (" It could not be set aside (why) and
// <otherwise>."; when what the name leads to is no file, which the editor never
// writes over, `otherwiseIfNotAFile` instead).
std::string SetFileAside(const std::filesystem::path& path, const std::string& otherwise,
                         const std::string& otherwiseIfNotAFile = "is left as it is: the editor writes only over a file");

// Start-up marks the working set's program banks A..F, combination banks, drum
// kits, user GEs and global block as present (the GM bank stays absent): the
// editor always holds its 320 user GEs, so its all-data file always carries them.
void MarkWorkingSetPresent(BankSet& set);

// The user kits 0..LastKit joined, 4112 bytes each (an empty kit as the initial kit).
Bytes JoinUserDrumKits(const BankSet& set);
Bytes JoinUserDrumKits(std::span<const Bytes> userKits);

// ---- Saving --------------------------------------------------------------------

// Program banks A..F to tkbprg0..5.dat, 128 records each, slot 0 first.
StoreReport SaveProgramStore(AppState& state, const FileWriter& write = WriteWholeFile);
// Combination banks A..F to tkbcmb0..5.dat.
StoreReport SaveCombiStore(AppState& state, const FileWriter& write = WriteWholeFile);
// At shutdown: program banks first, then combination banks.
StoreReport SaveBanksAtExit(AppState& state, const FileWriter& write = WriteWholeFile);
// The working global block to tkbglb.dat (after a global dump is received or sent).
[[nodiscard]] WriteResult SaveGlobalStore(AppState& state, const FileWriter& write = WriteWholeFile);
// User kit `kit` (0..63) as its 4112-byte record in tkbdrk.dat; other records stay
// as they were. A file that is not exactly the 64 raw records (missing, or kept as
// an all-kits dump) is written whole from the user kits in memory instead.
[[nodiscard]] WriteResult SaveDrumKitStore(AppState& state, int kit, const FileWriter& write = WriteWholeFile);

// ---- What the editor keeps without asking --------------------------------------

// One file of the data folder with the bytes the editor would write there now.
struct KeptFile {
    std::filesystem::path path;
    Bytes bytes;
    std::string refused;  // why these bytes are not written (the file stays as it is); empty: they may be
    bool everyExit = false;  // written at every exit, changed or not
    bool alwaysThere = false;  // written again at the exit when the file is missing or cut short
};

// The working store as the working set holds it now, in the order the exit
// writes what changed of it: program banks A..F and combination banks A..F,
// then the user drum kits (64 kits) and the global block. A bank with a
// record of the wrong size, kits that do not make 64 whole kits or a global block
// of the wrong size are refused, so the file keeps what start-up can read.
std::vector<KeptFile> WorkingStoreFiles(const AppState& state);

// The parts of the working set the store's files are made of, copied so that
// the files can be made on another thread while the working set goes on
// changing. Each part is shared: a copy taken again shares every part that did
// not change since, and copies only those that did.
struct WorkingStoreCopy {
    std::filesystem::path dataDir;
    std::array<std::shared_ptr<const std::vector<Bytes>>, PrgBankCount> programs;
    std::array<std::shared_ptr<const std::vector<Bytes>>, CmbBankCount> combis;
    std::shared_ptr<const std::vector<Bytes>> userKits;  // kits 0..LastKit
    std::shared_ptr<const Bytes> global;
    // Copies the parts of `state` that differ from those held (all of them the first time).
    void Take(const AppState& state);
};
// `held` becomes a copy of `now` unless it holds the same records already;
// true when it was copied.
bool CopyWhenChanged(std::shared_ptr<const std::vector<Bytes>>& held, std::span<const Bytes> now);
// The working store's files as the copy holds them: the same files, in the
// same order, as WorkingStoreFiles gives for the working set it was taken from.
std::vector<KeptFile> WorkingStoreFiles(const WorkingStoreCopy& copy);

}  // namespace velmoray
