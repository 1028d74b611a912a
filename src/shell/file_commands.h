#pragma once
// The file commands of the bank windows, the drum editor, the effect windows,
// the main window and the Bank Manager: single programs, combinations, drum kits
// and effects loaded and saved, and one part of a bank set saved as a bank file.
// Each goes through the shared dialog (widgets/file_dialog.h); a cancelled dialog
// changes nothing and says nothing. Saves write through the common writer, which
// keeps the old file when a write fails; the failure is told.
//
//   LoadProgramFile   "Load Single Program" (kind 1) / "Load Single MOSS Program" (38):
//                     a file of another length than 812, 876 or 935 opens the dialog
//                     again (no message); the program is sent to the edit buffer
//   LoadCombiFile     kind 3; 1024 or 1178 bytes; sent to the edit buffer
//   LoadDrumKitFile   kind 23; a 4112-byte file replaces the current user kit, which
//                     the Drum Kits window shows again; any other file is ignored;
//                     nothing is sent. A GM kit is refused before the dialog.
//   SaveProgramFile   kind 39 for an 876-byte program, else 2; proposes its name
//   SaveCombiFile     kind 4; proposes its name
//   SaveDrumKitFile   kind 24; the current kit, proposing its display name
//   SaveMFXFile       kind 14; effect slot `slot` of the record being edited and the
//                     type caption (100 bytes), proposing the caption
//   SaveToFile        one part of a bank set (kinds 6, 8, 18, 22, 28, 41), after the
//                     part check; a program or combination bank under a ".syx" name is
//                     written as one system-exclusive bank dump; kinds 22 and 28 refuse
//                     ".syx". Kind 30 writes the whole set as one all-data file, proposing
//                     the set's AllDataFile.

#include <string>

#include "bankmanager/all_data_file.h"
#include "core/app_state.h"
#include "core/bytes.h"
#include "core/single_files.h"
#include "core/working_store.h"
#include "midi/midi_port.h"
#include "widgets/file_dialog.h"

namespace velmoray {

class DrumKitModel;

// The program's version and the date and time of now in the system's short date
// and long time forms, for the header of an all-data file.
AllDataStamp AllDataStampNow();

class MIDI_Transmit;

class FileCommands {
public:
    FileCommands(AppState& app, FileDialog& dialog);

    MIDI_Transmit* Transmit = nullptr;  // sends the loaded sounds; packs the ones being edited
    DrumKitModel* Drums = nullptr;      // the kit names and the Drum Kits window's refresh
    ShowMessageFn ShowMessage;          // the modal message box
    FileWriter Write = [](const std::filesystem::path& p, const Bytes& b) { return WriteFile(p, b, -1); };

    // Loads return true when a sound was loaded; `program` / `combination` then
    // holds it (as it was sent).
    bool LoadProgramFile(bool moss, Bytes& program);
    bool LoadCombiFile(Bytes& combination);
    bool LoadDrumKitFile();

    // Saves return true when the file was written.
    bool SaveProgramFile(const Bytes& program);
    bool SaveCombiFile(const Bytes& combination);
    bool SaveDrumKitFile();
    bool SaveMFXFile(const std::string& caption, int slot);
    // `name` is the proposed name (empty: the part's last file); it receives the
    // chosen path.
    bool SaveToFile(BankSet& set, int index, int kind, std::string& name);

    FileDialog& Dialog() { return dialog_; }

private:
    bool save(int kind, const std::string& proposed, const Bytes& bytes);
    bool write(const std::string& path, const Bytes& bytes);
    void tell(const std::string& text);

    AppState& app_;
    FileDialog& dialog_;
};

}  // namespace velmoray
