/*
 * Moves sound data between files and the editor's working data. A load asks for a path, checks the
 * length, reads into a local buffer and only then replaces the old sound, so a refused or failed
 * file leaves that sound as it was. A single-item save prepares its bytes first and hands them to
 * save(), which asks for the path, and on to write(), which reports a failure through tell().
 * SaveToFile asks before it builds the bytes, because the chosen name can decide the format. The
 * links Transmit, Drums and ShowMessage may be unset and are tested before use.
 */
#include "shell/file_commands.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include "bankmanager/all_data_file.h"
#include "bankmanager/bank_set_parts.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"
#include "global/drum_kit_model.h"
#include "midi/midi_transmit.h"
#include "version.h"

namespace velmoray {
namespace fs = std::filesystem;

AllDataStamp AllDataStampNow() {
    const QLocale locale = QLocale::system();
    // Date and time both come from this one reading, so a stamp made at midnight cannot pair the
    // old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    AllDataStamp stamp;
    stamp.Major = VELMORAY_VERSION_MAJOR;
    stamp.Minor = VELMORAY_VERSION_MINOR;
    stamp.Revision = VELMORAY_VERSION_PATCH;
    // Latin-1 gives one byte per character; characters of the system's date form outside Latin-1
    // are not preserved.
    stamp.Date = locale.toString(now.date(), QLocale::ShortFormat).toLatin1().toStdString();
    stamp.Time = locale.toString(now.time(), QLocale::LongFormat).toLatin1().toStdString();
    return stamp;
}

// Only references are kept, so the state and the dialog must outlive this object.
FileCommands::FileCommands(AppState& app, FileDialog& dialog) : app_(app), dialog_(dialog) {}

void FileCommands::tell(const std::string& text) {
    if (ShowMessage && !text.empty()) ShowMessage(text);
}

// The result is false after a failure even when its message is empty and tell() therefore shows
// nothing.
bool FileCommands::write(const std::string& path, const Bytes& bytes) {
    const WriteResult written = Write(fs::path(path), bytes);
    if (!written) tell(written.message);
    return static_cast<bool>(written);
}

bool FileCommands::save(int kind, const std::string& proposed, const Bytes& bytes) {
    // The dialog puts the chosen path into this copy, so the caller's proposal stays unchanged.
    std::string name = proposed;
    if (!dialog_.ShowFileDialog(kind, name, "save")) return false;
    return write(name, bytes);
}

// ---- Single items ------------------------------------------------------------------

bool FileCommands::LoadProgramFile(bool moss, Bytes& program) {
    const int kind = moss ? FileKind::LoadMossProgram : FileKind::LoadProgram;
    // A refused file starts the loop again with an empty name; a cancel, a failed read or a
    // finished load ends it.
    for (;;) {
        std::string name;
        if (!dialog_.ShowFileDialog(kind, name, "open")) return false;
        // A file of another length is not taken: the dialog opens again, without a message.
        const std::optional<std::uintmax_t> length = FileLength(name);
        // A file whose length cannot be determined is treated like one of the wrong length.
        if (!length || !IsProgramFileLength(*length)) continue;
        Bytes loaded;
        if (!ReadProgramFile(name, loaded)) return false;
        // The caller's program is replaced only here, after the read succeeded, and the same bytes
        // are then sent.
        program = loaded;
        if (Transmit) Transmit->SendProgramDump(program);
        return true;
    }
}

// Works as LoadProgramFile does: a wrong length asks again, a failed read gives up, and the
// caller's bytes change only on success.
bool FileCommands::LoadCombiFile(Bytes& combination) {
    for (;;) {
        std::string name;
        if (!dialog_.ShowFileDialog(FileKind::LoadCombi, name, "open")) return false;
        const std::optional<std::uintmax_t> length = FileLength(name);
        if (!length || !IsCombiFileLength(*length)) continue;
        Bytes loaded;
        if (!ReadCombiFile(name, loaded)) return false;
        combination = loaded;
        if (Transmit) Transmit->SendCombiDump(combination);
        return true;
    }
}

bool FileCommands::LoadDrumKitFile() {
    const KeptChangeScope kept(app_);
    BankSet& set = app_.WorkingSet;
    const int kit = app_.CurDrumKit;
    // Kits above LastKit are refused with a message, a negative number silently; past both tests
    // the kit lies in 0 to LastKit.
    if (kit > set.LastKit) {
        tell(NotUserKitMessage);
        return false;
    }
    if (kit < 0) return false;
    std::string name;
    if (!dialog_.ShowFileDialog(FileKind::LoadDrumKit, name, "open")) return false;
    bool ok = false;
    const Bytes record = GetSizedFile(name, DrumKitSize, ok);
    if (!ok) return false;  // another length: ignored, without a message
    set.DrumKits[static_cast<std::size_t>(kit)] = record;
    if (Drums) {
        // The inner block limits this scope to the redraw of the kit.
        UpdatingScope updating(app_);
        Drums->ShowDrumKit();
    }
    return true;
}

bool FileCommands::SaveProgramFile(const Bytes& program) {
    // The size alone picks the dialog kind. No length is checked here, so the caller must pass a
    // whole program.
    const int kind = program.size() == MossProgramSize ? FileKind::SaveMossProgram : FileKind::SaveProgram;
    return save(kind, ProposedPath(ProgramName(program)), program);
}

bool FileCommands::SaveCombiFile(const Bytes& combination) {
    return save(FileKind::SaveCombi, ProposedPath(CombiName(combination)), combination);
}

bool FileCommands::SaveDrumKitFile() {
    const int kit = app_.CurDrumKit;
    // The limit here is the number of stored kits, not LastKit as in loading.
    if (kit < 0 || kit >= static_cast<int>(app_.WorkingSet.DrumKits.size())) return false;
    const Bytes& record = app_.WorkingSet.DrumKits[static_cast<std::size_t>(kit)];
    if (record.size() != DrumKitSize) return false;
    const std::string proposed = Drums ? ProposedPath(Drums->DrumKitName(kit)) : std::string();
    return save(FileKind::SaveDrumKit, proposed, record);
}

bool FileCommands::SaveMFXFile(const std::string& caption, int slot) {
    // The record being edited is reached through the hooks of Transmit, so without it there is
    // nothing to save.
    if (!Transmit) return false;
    const int mode = app_.CurrentMode;
    Bytes record;
    if (mode == ModeProgram || mode == ModeProgramEdit) {
        if (Transmit->Hooks.GetProgramData) record = Transmit->Hooks.GetProgramData();
    } else if (mode == ModeCombi || mode == ModeCombiEdit) {
        if (Transmit->Hooks.GetCombiData) record = Transmit->Hooks.GetCombiData();
    }
    const Bytes block = MFXSlotBlock(record, slot);
    // In other modes, or with the hook unset, the record is still empty here; a block of the wrong
    // size ends the save before the dialog opens.
    if (block.size() != MFXBlockSize) return false;
    return save(FileKind::SaveMFX, ProposedPath(caption), MakeMFXItem(block, caption));
}

// ---- Parts of a bank set ----------------------------------------------------------------

bool FileCommands::SaveToFile(BankSet& set, int index, int kind, std::string& name) {
    const auto show = [this](const std::string& text) { tell(text); };
    // Kinds that are not listed return false before any check or dialog.
    switch (kind) {
        case FileKind::SaveProgramBank:
        case FileKind::SaveCombiBank:
        case FileKind::SaveGlobal:
        case FileKind::SaveUserGEBank:
        case FileKind::SaveDrumKitBank:
        case FileKind::SaveMossBank:
            break;
        case FileKind::SaveAllData: {
            // The whole set as one all-data file, proposing the set's own file.
            std::string chosen = name.empty() ? set.AllDataFile : name;
            if (!dialog_.ShowFileDialog(kind, chosen, "save")) return false;
            Bytes file;
            {
                // Override cursors form a stack in Qt, so each set needs its restore.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                file = BuildAllDataFile(set, AllDataStampNow());
                QApplication::restoreOverrideCursor();
            }
            if (!write(chosen, file)) return false;
            // The caller's name changes only after a successful write, so a failed save does not
            // alter it.
            name = chosen;
            return true;
        }
        default:
            return false;
    }
    // The set is checked first under the all-data kind, then the part itself; a nonzero result
    // from either ends the save before the dialog.
    if (CheckSetPart(set, FileKind::SaveAllData, 0, show) != 0) return false;
    // A MOSS program bank is a program bank: an absent one is refused as such,
    // rather than written as an empty file.
    const int checked = kind == FileKind::SaveMossBank ? FileKind::SaveProgramBank : kind;
    if (CheckSetPart(set, checked, index, show) != 0) return false;

    std::string chosen = name.empty() ? SetPartLastFile(set, kind) : name;
    if (!dialog_.ShowFileDialog(kind, chosen, "save")) return false;
    // The format follows the ending of the chosen name, so it is known only after the dialog.
    const bool sysex = EndsWithSyx(chosen);
    if (sysex && (kind == FileKind::SaveUserGEBank || kind == FileKind::SaveDrumKitBank)) {
        (void)CheckSetPart(set, FileKind::SysexForm, 0, show);
        return false;
    }
    if (!write(chosen, SetPartFileBytes(set, kind, index, sysex, app_.SysExHeader()))) return false;
    name = chosen;
    return true;
}

}  // namespace velmoray
