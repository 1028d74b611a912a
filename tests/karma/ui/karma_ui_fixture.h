#pragma once
// The KARMA windows on the whole road: the program and combination editors
// behind the receive dispatcher, the senders with their local echo, the fake
// instrument on the cable, and the window registry as the editor wires it.

#include <QTest>
#include <string>
#include <vector>

#include "combination/combi_state.h"
#include "core/ge_names.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "karma/ui/karma_windows.h"
#include "midi/fake_instrument.h"
#include "moss/moss_state.h"
#include "program/program_state.h"
#include "shell/popup_menus.h"
#include "widgets/ui_events.h"
#include "widgets/window_registry.h"
#include "transfer/combi_editor_link.h"
#include "transfer/program_editor_link.h"

namespace velmoray::testing {

struct KarmaUiRig {
    InstrumentRig rig;
    AppState& app = rig.app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    CombiState cmb;
    ProgramStateEditor programEditor{ProgramContext{rig.app, prg, karma, moss}};
    CombiStateEditor combiEditor{CombiContext{rig.app, cmb, karma}};
    std::vector<std::string> nameIDs = BuildIDNames();
    WindowRegistry windows;
    KarmaEditorWindows hub{KarmaWindowLinks{&rig.app, &prg, &cmb, &karma, &rig.tx, &nameIDs, {}, {}}};
    KarmaProgramWindows programWindows{hub, nullptr};
    KarmaCombiWindows combiWindows{hub, nullptr};
    MENUS menus{rig.app, PopupLinks{}};

    KarmaUiRig() {
        rig.receive.Links.Program = &programEditor;
        rig.receive.Links.Combi = &combiEditor;
        rig.receive.Links.Karma = &karma;
        rig.tx.Hooks.GetProgramData = [this] { return programEditor.GetProgramData(); };
        rig.tx.Hooks.GetCombiData = [this] { return GetCombiData(cmb.CmbRec); };
        prg.Windows = &programWindows;
        cmb.KarmaWindows = &combiWindows;
        karma.Views = &hub;
        RegisterKarmaWindows(windows, hub, nullptr);
        menus.Links.Transmit = &rig.tx;
        menus.Links.CurCmbModule = [this] { return karma.CurCmbModule; };
        hub.Links.Menus = [this] { return &menus; };
    }
    ~KarmaUiRig() {
        for (const char* n : {"KDial", "Krmc_Chord", "Krm_Com", "Krm_Sw", "Krm_GE", "Krm_Mod"})
            if (QWidget* w = windows.Find(n) ? windows.Find(n)->widget.data() : nullptr) delete w;
    }

    // A PCM program whose KARMA blocks are given (empty: the initial ones).
    void LoadProgram(const Bytes& switchBlock = {}, const Bytes& common = {}, const Bytes& module = {}) {
        Bytes p = InitialPcmPrg();
        if (!switchBlock.empty()) p.put(193, switchBlock);
        if (!common.empty()) p.put(231, common);
        if (!module.empty()) p.put(373, module);
        app.CurrentMode = ModeProgramEdit;
        UpdatingScope loading(app);
        programEditor.UnpackProgram(p);
    }
    void LoadCombi(const Bytes& switchBlock = {}, const Bytes& common = {}, std::vector<Bytes> modules = {}) {
        Bytes c = InitialCmb();
        if (!switchBlock.empty()) c.put(193, switchBlock);
        if (!common.empty()) c.put(231, common);
        for (std::size_t m = 0; m < modules.size(); ++m)
            if (!modules[m].empty()) c.put(373 + 104 * m, modules[m]);
        app.CurrentMode = ModeCombiEdit;
        UpdatingScope loading(app);
        combiEditor.UnpackCombi(c);
    }

    template <class W>
    W* Open(const char* name) {
        auto* w = qobject_cast<W*>(windows.Get(name));
        w->show();
        return w;
    }

    // What the instrument heard since the last call.
    std::vector<Bytes> Heard() {
        std::vector<Bytes> out = rig.karma.HeardSysex();
        rig.karma.Heard.clear();
        return out;
    }
};

// A block of `size` bytes with the given bytes set (1-based positions).
inline Bytes BlockWith(std::size_t size, std::initializer_list<std::pair<int, int>> bytes) {
    Bytes b(size);
    for (auto [pos, value] : bytes) b.set(static_cast<std::size_t>(pos), value);
    return b;
}

}  // namespace velmoray::testing
