/*
 * Moves GE records between the two data files, the receive chain and the GE window, with GEData
 * and GENames of a bank set as the shared store. ROM records are read from disk when asked for,
 * while user records stay in the set from start-up on. A received dump and the window's own refill
 * both end in showDefinition, which expects the record to be in the set already. During a receive
 * ShowGEDef hands the number to NextUserGE instead, which requests the following record until the
 * last one is in and then has the user bank saved.
 */
#include "karma/ge_defs.h"

#include <cstring>
#include <system_error>

#include "core/single_files.h"
#include "core/working_store.h"

namespace velmoray {

namespace {

// An entry is 36 characters of name and three 16-bit numbers: 36 + 3 * 2 = 42.
constexpr std::size_t GEParamEntrySize = 42;
constexpr std::size_t GEParamFirstPos = 34;

int signed16(const Bytes& b, std::size_t pos) {
    // Two's complement by hand: 0xFFFF is 65535, and 65535 - 65536 gives -1.
    const int v = static_cast<int>(b.be16(pos));
    return v >= 0x8000 ? v - 0x10000 : v;
}

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    // For an empty or all-blank text, substr would otherwise get npos as its start and throw.
    if (a == std::string::npos) return {};
    const std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Reads `size` bytes at `offset`; empty unless all of them are there.
Bytes readWholeRecord(const RegularFile& file, std::uint64_t offset, std::size_t size) {
    if (!file.IsOpen()) return {};
    Bytes rec(size);
    if (!file.ReadAt(offset, rec.data(), size)) return {};
    return rec;
}

}  // namespace

bool IsGENumber(int ge) { return ge >= 0 && ge <= LastGENumber; }

std::string ModuleGEName(const AppState& app, int ge) {
    const auto& names = app.WorkingSet.GENames;
    if (ge < 0 || static_cast<std::size_t>(ge) >= names.size()) return {};
    return names[static_cast<std::size_t>(ge)];
}

Bytes BlankGEDef() { return Bytes(GEDefSize, ' '); }

GEParamEntry GEParam(const Bytes& def, int k) {
    // k is not checked here. Entry 2 starts at 34 + 42 * 2 = 118, so its bounds lie at 154 and 156
    // and its value at 158.
    const std::size_t at = GEParamFirstPos + GEParamEntrySize * static_cast<std::size_t>(k);
    GEParamEntry e;
    e.Name = def.text(at, 36);
    e.Lower = signed16(def, at + 36);
    e.Upper = signed16(def, at + 38);
    e.Value = signed16(def, at + 40);
    return e;
}

Bytes ReadGEDef(const BankSet& set, const std::filesystem::path& folder, int n) {
    if (!IsGENumber(n)) return {};
    // User GEs come from memory, so `folder` matters for ROM GEs only.
    if (n >= FirstUserGE) return set.GEData[static_cast<std::size_t>(n)];
    const RegularFile rom(folder / GERomFileName);
    return readWholeRecord(rom, static_cast<std::uint64_t>(n) * GEDefSize, GEDefSize);
}

int LoadUserGEs(BankSet& set, const std::filesystem::path& folder, std::vector<std::string>* problems) {
    const std::filesystem::path path = folder / GEUserFileName;
    const RegularFile file(path);
    int taken = 0;
    for (int i = 0; i < UserGECount; ++i) {
        // A record that is not whole does not end the loop, so each user GE gets a record of full
        // size. A file of 3000 bytes gives one whole record and 319 blank ones.
        Bytes rec = readWholeRecord(file, static_cast<std::uint64_t>(i) * GEDefSize, GEDefSize);
        if (rec.empty()) {
            rec = BlankGEDef();
        } else {
            ++taken;
        }
        const auto ge = static_cast<std::size_t>(FirstUserGE + i);
        // The name must be taken before the record is moved into the set.
        set.GENames[ge] = rec.text(1, UserGENameSize);
        set.GEData[ge] = std::move(rec);
    }

    // A file of another length, or something that is no file, is told and set
    // aside, so that the next save does not write over what it held.
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // being there.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return taken;
    // A file of full length stays in place, and so does an empty one, which holds nothing to lose.
    if (file.IsOpen() && (file.Size() == UserGEBankSize || file.Size() == 0)) return taken;
    std::string line = GEUserFileName;
    if (file.OpenError() != 0) line += std::string(" could not be read (") + std::strerror(file.OpenError()) + ").";
    else if (!file.IsOpen()) line += " could not be read (it is not a file).";
    else line += " holds " + std::to_string(file.Size()) + " bytes; it should hold " + std::to_string(UserGEBankSize) + ".";
    line += SetFileAside(path, "will be written over when the editor next saves the user GEs");
    if (taken == 0) line += " The user GEs start blank.";
    else line += " The " + std::to_string(taken) + " whole user GEs it held were taken; the others start blank.";
    // Without a list the file is set aside all the same; only the message is dropped.
    if (problems) problems->push_back(line);
    return taken;
}

bool StoreGEDef(BankSet& set, int n, const Bytes& record) {
    if (!IsGENumber(n) || record.size() != GEDefSize) return false;
    const auto ge = static_cast<std::size_t>(n);
    set.GEData[ge] = record;
    set.GENames[ge] = record.text(1, GENameSize);
    return true;
}

namespace {

// Takes the name of GE n and fills the GE window from its record.
bool showDefinition(const AppState& app, const KarmaState& st, int n, BankSet& set) {
    const Bytes& rec = set.GEData[static_cast<std::size_t>(n)];
    // Tested before the name table is touched, so a GE without a record keeps its name there.
    if (rec.empty()) return false;
    const std::string name = rec.text(1, GENameSize);
    set.GENames[static_cast<std::size_t>(n)] = name;

    GEDefShown shown;
    shown.GE = n;
    // In other modes the caption stays as GEDefShown starts it, but the rows are filled all the
    // same.
    if (app.CurrentMode == ModeProgramEdit) {
        shown.Caption = " Parameters GE Module A - " + name;
    } else if (app.CurrentMode == ModeCombiEdit) {
        // Module 2 gives 'C'. A number out of range shows as A, without changing CurCmbModule.
        const int m = st.CurCmbModule >= 0 && st.CurCmbModule < KarmaModuleCount ? st.CurCmbModule : 0;
        shown.Caption = std::string(" Parameters GE Module ") + static_cast<char>('A' + m) + " - " + name;
    }
    for (int k = 0; k < GEParamCount; ++k) shown.Params[static_cast<std::size_t>(k)] = GEParam(rec, k);
    if (st.Views) st.Views->showGEDef(shown);
    return true;
}

}  // namespace

void ShowGEDef(AppState& app, KarmaState& st, int flag, int n, BankSet& set) {
    if (flag != 0 || !IsGENumber(n)) return;
    if (st.Receive != nullptr && st.Receive->receiving()) {
        NextUserGE(app, st, n);
        return;
    }
    showDefinition(app, st, n, set);
}

int ShownModuleGE(const AppState& app, const KarmaState& st) {
    int ge = NoGE;
    if (app.CurrentMode == ModeProgramEdit) {
        ge = st.PrgModuleGE;
    } else if (app.CurrentMode == ModeCombiEdit && st.CurCmbModule >= 0 && st.CurCmbModule < KarmaModuleCount) {
        ge = st.CmbModuleGE[static_cast<std::size_t>(st.CurCmbModule)];
    }
    return IsGENumber(ge) ? ge : NoGE;
}

bool ShowModuleGEDef(AppState& app, KarmaState& st) {
    const int ge = ShownModuleGE(app, st);
    if (ge == NoGE) return false;
    Bytes rec = ReadGEDef(app.WorkingSet, app.DataDir, ge);
    // A failed read leaves here, before the record held in the working set is replaced.
    if (rec.empty()) return false;
    app.WorkingSet.GEData[static_cast<std::size_t>(ge)] = std::move(rec);
    return showDefinition(app, st, ge, app.WorkingSet);
}

void NextUserGE(AppState& app, KarmaState& st, int n) {
    if (n < FirstUserGE || n > LastUserGE) return;
    if (n < LastUserGE) {
        if (st.Receive) {
            const Bytes& rec = app.WorkingSet.GEData[static_cast<std::size_t>(n)];
            st.Receive->showStatus("User GE: " + std::to_string(n) + "  " + trimmed(rec.text(1, GENameSize)) +
                                   " received...");
            // Counts the GE about to be requested, not the one just received: 2 after GE 1190, 320
            // after GE 1508.
            st.Receive->setProgress(n + 1 - (FirstUserGE - 1));
        }
        if (st.RequestUserGE) st.RequestUserGE(n + 1);
        return;
    }
    if (st.Receive) st.Receive->close();
    // While the editor keeps its store, its keeper writes geuser.dat a moment
    // later on its own thread and tells what it could not write.
    if (app.KeptChanged) {
        app.KeptChanged();
        return;
    }
    // Without a keeper the file is written here, before this call returns.
    const std::string error = WriteUserGEs(app.WorkingSet, app.DataDir);
    if (!error.empty() && st.ShowMessage) {
        st.ShowMessage(error + "\r\nThe received user GEs stay in memory until the program ends.");
    }
}

std::span<const Bytes> UserGERecords(const BankSet& set) {
    // A view into the set, not a copy: it must not outlive the set.
    return std::span<const Bytes>(set.GEData).subspan(FirstUserGE, UserGECount);
}

Bytes UserGEFileBytes(std::span<const Bytes> userGEs) {
    Bytes out;
    out.reserve(UserGEBankSize);
    for (const Bytes& ge : userGEs) {
        Bytes rec = ge;
        // Works on a copy, so the set's record keeps its length. An empty record becomes 2809
        // blanks.
        rec.resize(GEDefSize, ' ');
        out += rec;
    }
    return out;
}

Bytes UserGEFileBytes(const BankSet& set) { return UserGEFileBytes(UserGERecords(set)); }

std::string WriteUserGEs(const BankSet& set, const std::filesystem::path& folder) {
    const WriteResult result = WriteWholeFile(folder / GEUserFileName, UserGEFileBytes(set));
    // Callers read an empty text as success, so a failure without a message gets a general one.
    return result ? std::string() : (result.message.empty() ? std::string("writing failed") : result.message);
}

void SelectKarmaModule(AppState& app, KarmaState& st, int m) {
    if (m < 0 || m >= KarmaModuleCount) return;
    st.CurCmbModule = m;
    // The earlier value is put back rather than false, so a call made during another update does
    // not end that one's protection early.
    const bool was = app.IsUpdating;
    app.IsUpdating = true;
    if (st.Views) st.Views->moduleSelected(m);
    app.IsUpdating = was;
}

}  // namespace velmoray
