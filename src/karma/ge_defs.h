#pragma once
// GE definitions: the 2809-byte record of each GE, the ROM file `gerom.dat`
// (read one record at a time), the user GE file `geuser.dat` (320 records,
// loaded at start-up and rewritten after a complete receive of the user GEs),
// what the GE window shows of a definition, and the chain that receives all
// user GEs from the instrument one by one.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/bytes.h"
#include "karma/karma_state.h"

namespace velmoray {

inline constexpr const char* GERomFileName = "gerom.dat";
inline constexpr const char* GEUserFileName = "geuser.dat";
inline constexpr int UserGECount = LastUserGE - FirstUserGE + 1;  // 320
inline constexpr std::size_t GENameSize = 32;      // the name field of a record
inline constexpr std::size_t UserGENameSize = 30;  // the name a user GE gets at start-up

// True for a GE number 0..1509.
bool IsGENumber(int ge);

// The name a module label shows for `ge`: the working bank set's name, "" for
// no GE or a number outside the table.
std::string ModuleGEName(const AppState& app, int ge);

// A blank user GE: 2809 blanks.
Bytes BlankGEDef();

// Entry k (0..15) of a definition: 36-character name at 34 + 42k, then lower
// bound, upper bound and value as signed 16-bit big-endian numbers.
GEParamEntry GEParam(const Bytes& def, int k);

// The definition of GE n: for a user GE the set's record, for a ROM GE the
// record at n * 2809 of `gerom.dat` in `folder`. Empty when n is no GE number
// or the file does not hold the whole record (the GE window then keeps what it
// shows, and the name table keeps its name).
Bytes ReadGEDef(const BankSet& set, const std::filesystem::path& folder, int n);

// Fills the user GEs 1190..1509 of the set from `geuser.dat` in `folder`, and
// their names with the first 30 characters of each record. Only whole records
// are taken: a missing, empty, unreadable or short file gives blank records
// (and names of 30 blanks) for every record it does not hold in full. Returns
// the number of records taken from the file (0..320). Only a regular file is
// opened. One that is there but is no file (a folder, a named pipe, a link to a
// device), cannot be read (this user may not) or is not 898,880 bytes long (nor
// empty) is set aside as geuser.dat.bad, and `problems` gets a line that says
// so and why.
int LoadUserGEs(BankSet& set, const std::filesystem::path& folder, std::vector<std::string>* problems = nullptr);

// Stores a received or read definition as GE n and takes its name (the first
// 32 characters). Nothing is stored, and false returned, for a GE number
// outside 0..1509 or a record that is not 2809 bytes long.
bool StoreGEDef(BankSet& set, int n, const Bytes& record);

// Shows GE n of the set: does nothing for a flag other than 0 or a number
// outside 0..1509; hands the number to NextUserGE while the receive window is
// receiving; else takes the record's name into the name table and fills the
// GE window (caption by mode, 16 parameter rows). A GE without a record
// changes nothing.
void ShowGEDef(AppState& app, KarmaState& st, int flag, int n, BankSet& set);

// The GE of the module that the module and GE windows show: the program's in
// Program Edit, combination module CurCmbModule's in Combination Edit; NoGE in
// other modes or when the module holds no valid GE.
int ShownModuleGE(const AppState& app, const KarmaState& st);

// The GE window's refill: reads the definition of ShownModuleGE (a ROM GE from
// `gerom.dat`), keeps it in the working set and shows it as ShowGEDef does.
// Unlike a received dump it never steps the user-GE receive chain. False, with
// nothing changed, when there is no GE or no definition to read.
bool ShowModuleGEDef(AppState& app, KarmaState& st);

// One step of the chain that receives all user GEs: after GE 1190..1508 shows
// the progress and requests the next GE; after GE 1509 closes the receive
// window and rewrites `geuser.dat` (in app.DataDir) with all user GEs. A GE
// number outside 1190..1509 is ignored.
void NextUserGE(AppState& app, KarmaState& st, int n);

// The 320 user GEs joined (898,880 bytes); a record of another length is cut
// or padded with blanks to 2809 so every GE stays at its place in the file.
Bytes UserGEFileBytes(const BankSet& set);
// The same of the user GEs' records alone (GE 1190 first).
Bytes UserGEFileBytes(std::span<const Bytes> userGEs);
// The user GEs' records of the set (GE 1190 first).
std::span<const Bytes> UserGERecords(const BankSet& set);

// Writes `geuser.dat` into `folder` through a temporary file; an old file stays
// intact when the write fails. Returns an empty text on success, else why not.
std::string WriteUserGEs(const BankSet& set, const std::filesystem::path& folder);

// Makes m (0..3 = A..D) the combination module that the module and GE windows
// show and lets them refill with IsUpdating raised. Other numbers are ignored.
void SelectKarmaModule(AppState& app, KarmaState& st, int m);

}  // namespace velmoray
