/*
 * Keeps the tables that describe each mode and walks the editor from one mode to the next. Menu
 * items and keys arrive at ModeMenuItem, which goes through the bank window's own hook or straight
 * to ChangeMode; RequestMode calls ChangeMode at once off line and otherwise only sends.
 * ChangeMode reads state_.CurrentMode as the mode being left, so the hiding has to be done before
 * that field is overwritten. The ModeChanged listeners run last, when the state and the windows
 * are settled.
 */
#include "shell/modes.h"

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "widgets/window_registry.h"

namespace velmoray {

const ModeLook* ModeLookOf(int mode) {
    // Static, so the pointer handed out stays valid for the rest of the run. Rows are found by
    // their mode field, not by position, so their order does not matter.
    static const std::array<ModeLook, 5> looks = {{
        {ModeCombi, "CMBmode",
         {"Load Combi Bank from Disk", "Save Combi Bank to Disk", "Receive Combi Bank", "Transmit Combi Bank"}, 1},
        {ModeCombiEdit, "CMBmode",
         {"Load Combi from Disk", "Save Combi to Disk", "Receive Current Combi from EDIT BUFFER",
          "Dump Current Combi to EDIT BUFFER"},
         1},
        {ModeProgram, "PRGmode",
         {"Load Program Bank from Disk", "Save Program Bank to Disk", "Receive Program Bank", "Transmit Program Bank"},
         0},
        {ModeProgramEdit, "PRGmode",
         {"Load Program from Disk", "Save Program to Disk", "Receive Current Program from EDIT BUFFER",
          "Dump Current Program to EDIT BUFFER"},
         0},
        {ModeSequencer, "SEQmode",
         {"Load Song Setup from Disk", "Save Song Setup to Disk", "Receive Song Setup", "Dump Song Setup"}, 2},
    }};
    for (const ModeLook& look : looks)
        if (look.mode == mode) return &look;
    return nullptr;
}

namespace {

void AddEffectWindows(std::vector<ModeWindow>& list) {
    for (int slot = 0; slot <= 6; ++slot) list.push_back({QString("FXWindows%1").arg(slot)});
}

std::vector<ModeWindow> ProgramEditWindows() {
    // A_Cnt_EQ is closed when a Program mode is left, while the Combination list has the same
    // window only hidden.
    std::vector<ModeWindow> list = {{"Prg_Common"}, {"Prg_PitchEG"}, {"Prg_Out"}, {"A_Snd_Voice"},
                                    {"A_Drm_Voice"}, {"BANKS_Drm"}, {"A_Cnt_EQ", true}};
    AddEffectWindows(list);
    return list;
}

std::vector<ModeWindow> CombiEditWindows() {
    std::vector<ModeWindow> list = {{"Cmb_Common"}, {"A_Cnt_EQ"}, {"Cmb_Flow"}, {"BANKS_Drm"}};
    AddEffectWindows(list);
    return list;
}

}  // namespace

std::vector<ModeWindow> WindowsOfMode(int mode) {
    std::vector<ModeWindow> list;
    switch (mode) {
    case ModeProgramEdit:
        return ProgramEditWindows();
    case ModeProgram:
        // The bank mode's list starts with the whole edit list, so leaving Program also hides edit
        // windows that are still open.
        list = ProgramEditWindows();
        for (const char* n : {"BANKS_Prg", "Phan_PRG", "Lib_PRG", "PhanFX", "GENE"}) list.push_back({n});
        return list;
    case ModeCombiEdit:
        return CombiEditWindows();
    case ModeCombi:
        list = CombiEditWindows();
        for (const char* n : {"Cmb_PrgSel", "BANKS_Cmb", "Phan_CMB", "Phan_MOSS", "Lib_CMB", "PhanFX"})
            list.push_back({n});
        return list;
    case ModeSequencer:
        return {{"Cmb_Common"}, {"Seq_Main"}, {"Seq_Cnt"}};
    default:
        return {};
    }
}

ModeSwitcher::ModeSwitcher(AppState& state, WindowRegistry& windows) : state_(state), windows_(windows) {}

void ModeSwitcher::HideWindowsOfMode(int mode, const QString& stays) {
    for (const ModeWindow& w : WindowsOfMode(mode)) {
        if ((!keepName_.isEmpty() && w.name == keepName_) || w.name == stays) continue;
        // A registered window can refuse by returning false from hideWithMode. Without that hook
        // it is hidden or closed like the others.
        if (const RegisteredWindow* entry = windows_.Find(w.name); entry && entry->hideWithMode && !entry->hideWithMode())
            continue;
        if (w.close) windows_.CloseIfOpen(w.name);
        else windows_.HideIfOpen(w.name);
    }
}

void ModeSwitcher::ShowBankWindow(const QString& name, int mode) { windows_.ShowForMode(name, mode); }

void ModeSwitcher::RequestMode(int mode, const QString& keep) {
    // Both fields are set before ChangeMode can run, because it compares keepMode_ with the mode
    // it is given and drops the name on a mismatch.
    keepName_ = keep;
    keepMode_ = mode;
    if (state_.OffLineEditing) ChangeMode(mode);
    else if (Transmit) Transmit->SendModeChange(mode);
}

void ModeSwitcher::ChangeMode(int m) {
    // A window kept for the change it asked for is kept for that change only.
    if (m != keepMode_) keepName_.clear();
    keepMode_ = -1;
    const auto programModes = [](int mode) { return mode == ModeProgram || mode == ModeProgramEdit; };
    if (programModes(state_.CurrentMode) && !programModes(m)) {
        const RegisteredWindow* snapshots = windows_.Find("SNAP");
        // The old flag is kept by the "or". Going from Program to Global hides SNAP but leaves
        // CurrentMode at Program, so the next change to Combi passes here again with SNAP already
        // invisible; testing visibility alone would then forget that it was open.
        snapshotsLeftOpen_ = snapshotsLeftOpen_ || (snapshots && snapshots->widget && snapshots->widget->isVisible());
        if (snapshotsLeftOpen_) windows_.HideIfOpen("SNAP");
    }
    // The bank window a sound's bank and edit modes share stays shown between them.
    const QString stays = programModes(m)                           ? QString("BANKS_Prg")
                          : m == ModeCombi || m == ModeCombiEdit ? QString("BANKS_Cmb")
                                                                   : QString();
    HideWindowsOfMode(state_.CurrentMode, stays);
    // Global stops here: the old mode's windows are hidden, but CurrentMode stays, nothing is sent
    // and no listener is told.
    if (m == ModeGlobal) {
        keepName_.clear();
        return;
    }
    // An edit mode's own list lacks the bank mode's extra windows. Going from Combi Edit to
    // Program must therefore hide the ModeCombi list too, or Lib_CMB and BANKS_Cmb would stay
    // open; going to Combi leaves those extras alone.
    if (state_.CurrentMode == ModeCombiEdit && m != ModeCombi) HideWindowsOfMode(ModeCombi, stays);
    if (state_.CurrentMode == ModeProgramEdit && m != ModeProgram) HideWindowsOfMode(ModeProgram, stays);
    state_.CurrentMode = m;
    if (!state_.IsUpdating && Transmit) Transmit->SendModeChange(m);

    const ModeLook* look = ModeLookOf(m);
    if (look && View) View->ShowModeLook(*look);
    switch (m) {
    case ModeProgram:
    case ModeProgramEdit:
        ShowBankWindow("BANKS_Prg", m);
        if (ShowEditPanel) ShowEditPanel(m == ModeProgramEdit);
        if (snapshotsLeftOpen_) windows_.ShowRestored("SNAP");
        snapshotsLeftOpen_ = false;
        break;
    case ModeCombi:
    case ModeCombiEdit:
        ShowBankWindow("BANKS_Cmb", m);
        break;
    case ModeSequencer:
        windows_.ShowRestored("Seq_Main");
        break;
    default:
        break;
    }

    // The KARMA windows belong to the sound being left.
    windows_.CloseIfOpen("KDial");
    windows_.CloseIfOpen("Krmc_Chord");
    // These calls go directly to the registry, so neither keepName_ nor a hideWithMode hook spares
    // these windows.
    for (const char* n : {"Krm_Com", "Krm_Sw", "Krm_GE", "Krm_Mod"}) windows_.HideIfOpen(n);
    keepName_.clear();

    for (const auto& told : ModeChanged)
        if (told) told(m);
}

void ModeSwitcher::ModeMenuItem(int index) {
    const int mode = index == 0 ? ModeProgram : index == 1 ? ModeCombi : index == 2 ? ModeSequencer : -1;
    if (mode < 0) return;
    if (mode == ModeSequencer) {
        ChangeMode(ModeSequencer);
        return;
    }
    const QString bank = mode == ModeProgram ? "BANKS_Prg" : "BANKS_Cmb";
    const RegisteredWindow* entry = windows_.Find(bank);
    // With a hook the bank window is asked to show even if the mode is already current; without
    // one, choosing the current mode does nothing.
    if (entry && entry->showForMode) {
        entry->showForMode(mode);
    } else if (mode != state_.CurrentMode) {
        // No bank window yet: the mode still changes as its Me_show would do it.
        ChangeMode(mode);
    }
}

void ModeSwitcher::ModeKey(int n) {
    // Only the plain Program mode is filtered: from Program Edit, n = 0 still goes on to
    // ModeMenuItem and leads back to Program.
    if (n == 0 && state_.CurrentMode == ModeProgram) return;
    if (n == 2 && state_.CurrentMode == ModeSequencer) return;
    ModeMenuItem(n);
}

}  // namespace velmoray
