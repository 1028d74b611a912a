#pragma once
// The effect windows on the whole road: the fake instrument on the loopback,
// the senders and the receive dispatcher, the program and combination editors,
// the window registry, the popup menus and the mode switch. Programs and
// combinations reach the editors as dumps from the instrument.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combination/combi_record.h"
#include "combination/combi_state.h"
#include "core/model.h"
#include "core/records.h"
#include "effects/effect_block.h"
#include "effects/ui/effect_windows.h"
#include "effects/ui/master_eq_window.h"
#include "effects/ui/zod_mfx.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "moss/moss_state.h"
#include "shell/file_commands.h"
#include "widgets/file_dialog.h"
#include "shell/modes.h"
#include "shell/popup_menus.h"
#include "widgets/window_registry.h"
#include "transfer/combi_editor_link.h"
#include "transfer/program_editor_link.h"

namespace velmoray::testing {

// A parameter change as the editor sends it: F0 42 30 5D 41 mode 00 page 00 parameter high low F7.
inline Bytes ParMessage(int mode, int page, int parameter, int value) {
    const int v = value & 0x3FFF;
    return Bytes{0xF0, 0x42, 0x30, 0x5D, 0x41, static_cast<std::uint8_t>(mode), 0x00, static_cast<std::uint8_t>(page),
                 0x00, static_cast<std::uint8_t>(parameter), static_cast<std::uint8_t>(v >> 7),
                 static_cast<std::uint8_t>(v & 0x7F), 0xF7};
}

// Where slot `slot` starts in a packed program or combination.
inline std::size_t SlotPos(int slot) {
    return slot < 5 ? 17 + 24 * static_cast<std::size_t>(slot) : 137 + 20 * static_cast<std::size_t>(slot - 5);
}

// The initial program (or combination) with `block` over the slot's first bytes.
inline Bytes WithSlot(Bytes record, int slot, const Bytes& block) {
    record.put(SlotPos(slot), block);
    return record;
}

struct FXRig : InstrumentRig {
    KarmaState karmaState;
    MossState moss;
    ProgramState prg;
    CombiState combi;
    ProgramStateEditor program{ProgramContext{app, prg, karmaState, moss}};
    CombiStateEditor combiEditor{CombiContext{app, combi, karmaState}};
    WindowRegistry windows;
    MENUS menus{app, PopupLinks{&tx, {}, {}, {}, {}, nullptr}};
    ModeSwitcher modes{app, windows};
    // The shared file dialog, answered by the test: the paths handed out in
    // turn, then "cancelled".
    std::filesystem::path lastFolder = std::filesystem::temp_directory_path();
    FileDialog dialog{lastFolder};
    FileCommands files{app, dialog};
    std::vector<std::string> chooserAnswers;
    std::vector<FileDialogRequest> requests;
    int chooserShown = 0;
    std::vector<std::string> told;
    std::unique_ptr<EffectWindows> fx;

    explicit FXRig(int mode = ModeProgramEdit) {
        app.CurrentMode = mode;
        receive.Links.Program = &program;
        receive.Links.Combi = &combiEditor;
        receive.Links.Karma = &karmaState;
        receive.Links.ChangeMode = [this](int m) { modes.ChangeMode(m); };
        tx.Hooks.GetProgramData = [this] { return program.GetProgramData(); };
        tx.Hooks.GetCombiData = [this] { return GetCombiData(combi.CmbRec); };
        modes.Transmit = &tx;

        EffectWindowLinks links;
        links.State = &app;
        links.Program = &prg;
        links.Combi = &combi;
        links.Transmit = &tx;
        links.Windows = &windows;
        links.Menus = [this] { return &menus; };
        links.RequestEditMode = [this](int m) { modes.RequestMode(m, "A_Cnt_EQ"); };
        dialog.Chooser = [this](const FileDialogRequest& request) -> std::optional<QString> {
            ++chooserShown;
            requests.push_back(request);
            if (chooserAnswers.empty()) return std::nullopt;
            const std::string next = chooserAnswers.front();
            chooserAnswers.erase(chooserAnswers.begin());
            return QString::fromStdString(next);
        };
        files.Transmit = &tx;
        files.ShowMessage = [this](const std::string& text) { told.push_back(text); };
        links.Files = &files;
        links.ShowMessage = [this](const std::string& text) { told.push_back(text); };
        fx = std::make_unique<EffectWindows>(links);
        RegisterEffectWindows(windows, *fx);
        modes.ModeChanged.push_back([this](int m) { fx->ModeChanged(m); });
        prg.Effects = fx.get();
        prg.EffectRows = fx.get();
        prg.Windows = fx.get();
        combi.Effects = fx.get();
        combi.EffectRows = fx.get();
        combi.EQWindow = fx.get();
    }
    ~FXRig() { fx.reset(); }

    // The instrument sends its current program (or combination); the editor loads it.
    void LoadProgram(const Bytes& program) {
        karma.Send(BuildProgramDump(karma.Header(), program));
        Pump();
        karma.Heard.clear();
    }
    void LoadCombi(const Bytes& combination) {
        karma.Send(BuildCombiDump(karma.Header(), combination));
        Pump();
        karma.Heard.clear();
    }
    // A program (or combination) whose slot holds the default block of `type`.
    void LoadProgramWith(int slot, int type) { LoadProgram(WithSlot(InitialPcmPrg(), slot, MFXDefaultBlock(type))); }
    void LoadCombiWith(int slot, int type) { LoadCombi(WithSlot(InitialCmb(), slot, MFXDefaultBlock(type))); }

    ZOD_MFX* Open(int slot) {
        fx->OpenFXWindow(slot, app.CurrentMode == ModeCombiEdit || app.CurrentMode == ModeCombi
                                   ? FXOpener::Combination
                                   : FXOpener::Program);
        return fx->FXWindow(slot);
    }
    std::vector<Bytes> Sent() const { return karma.HeardSysex(); }
};

// A slider moved by the person and let go.
inline void Drag(QAbstractSlider* slider, int value) {
    slider->setSliderDown(true);
    slider->setValue(value);
    slider->setSliderDown(false);
}

}  // namespace velmoray::testing
