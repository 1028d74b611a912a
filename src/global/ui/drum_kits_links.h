#pragma once
// What the drum windows (the Drum Kits window, its key editor and the drum
// sample picker with the kit menus) reach outside themselves. The composition
// root fills it; a hook left unset leaves its menu item disabled.

#include <functional>
#include <string>

#include "core/app_state.h"
#include "core/sample_names.h"
#include "core/working_store.h"
#include "global/drum_kit_model.h"

namespace velmoray {

class FileCommands;
class MIDI_Transmit;
class WindowRegistry;

struct DrumKitsLinks {
    DrumKitModel* Model = nullptr;        // kit fill, names, sound paste
    DrumSender* Sender = nullptr;         // drum parameter changes and auditions
    MIDI_Transmit* Transmit = nullptr;    // program parameter and mode changes
    const DrumSampleNaming* Naming = nullptr;
    SampleNames* Samples = nullptr;       // the picker's lists; " File" replaces the user column
    WindowRegistry* Windows = nullptr;    // the Program window, the drum sound library, the map editor
    FileCommands* Files = nullptr;        // single kits, the kit bank, the sample-name file dialog
    FileWriter Write = WriteWholeFile;    // samples.txt
    std::function<void(const std::string&)> ShowMessage;
    // OK/Cancel: true for OK.
    std::function<bool(const std::string&)> Confirm;
    // "RDRM" asks the instrument for CurDrumKit, "SDRM" sends it (and takes it
    // in as if received, which stores and shows it).
    std::function<void(const std::string& mode)> SendDatas;
    // The Receive (job 269) and Transmit (job 82) windows.
    std::function<void(int job)> ReceiveJob;
    std::function<void(int job)> TransmitJob;
    // Loads a drum-kit bank file into user kits 0..63 (dialog kind 27); true
    // when something was loaded.
    std::function<bool()> LoadDrumKitBank;
    std::function<void()> WriteDrumMapIns;
    std::function<void()> ShowDrumMapEditor;
    // Whether the current program is in drum mode (unset: it is).
    std::function<bool()> DrumProgram;
    // The main window's on-screen piano panel, hidden while kits are edited.
    std::function<void()> HidePiano;
};

// The direct form of "RDRM" and "SDRM": the one-kit request, or the one-kit
// dump of CurDrumKit echoed into the receive road. User kits only.
void SendDrumKitDatas(AppState& app, MIDI_Transmit& transmit, const std::string& mode);

}  // namespace velmoray
