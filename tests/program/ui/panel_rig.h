#pragma once
// The oscillator detail panel hosted in a scroll area as the Program bank
// window hosts it, with the popup menus, a sender on a loopback port and the
// program editor behind it, loaded with the initial program.

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/loopback_midi.h"
#include "midi/recorders.h"
#include "midi/midi_transmit.h"
#include "midi/sysex_messages.h"
#include "moss/moss_state.h"
#include "program/prg_par_table.h"
#include "program/program_pack.h"
#include "program/program_state.h"
#include "program/program_update.h"
#include "program/ui/prog_edit_host.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/controls.h"
#include "shell/popup_menus.h"
#include "widgets/ui_events.h"

namespace velmoray::testing {

struct PanelRig {
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    LoopbackMidi port;
    RecordingReceiveRoad road;  // keeps the sent changes: they come back when echo() says so
    RecordingStatus status;
    MIDI_Transmit tx{app, port, road, status};
    MENUS menus{app, PopupLinks{&tx, [this] { return prg.CurOsc; }, {}, {}, {}, nullptr}};
    QScrollArea area;
    ScrollAreaProgEditHost host{&area, [this] { return &menus; }};
    X_ProgEdit* panel = nullptr;

    PanelRig() {
        BuildValueTables();
        BuildPrgParTable();
        panel = new X_ProgEdit(app, prg, tx, &host);
        area.setWidget(panel);
        area.resize(1400, 700);
        prg.Detail = panel;
        area.show();
        UnpackProgram(ctx(), InitialPcmPrg());
        port.Clear();
        road.Clear();
    }

    ProgramContext ctx() { return ProgramContext{app, prg, karma, moss}; }
    std::vector<Bytes> sent() const { return port.SysexSent(); }
    Bytes change(int page, int parameter, int value) const {
        return BuildParChange(tx.Header(), ModeProgramEdit, page, parameter, value);
    }
    // The instrument's echo of every change sent so far.
    void echo() {
        for (const Bytes& body : road.ParChanges) UpdateProgram(ctx(), body);
        road.Clear();
    }
    // Shows the record's rows as a refresh from the record does.
    void refresh() { panel->RefreshProgEdit(); }
};

// What every row shows: value text, slider, LED and sign pictures.
inline std::vector<std::string> Shown(const X_ProgEdit& p) {
    std::vector<std::string> rows;
    for (int r = 0; r < PrgParCount; ++r) {
        const auto i = static_cast<std::size_t>(r);
        std::string s;
        if (p.ParLB[i]) s += FromLatin1(p.ParLB[i]->text()) + "|";
        if (p.ParSH[i]) s += std::to_string(p.ParSH[i]->value()) + "|";
        if (p.ParSV[i]) s += std::to_string(p.ParSV[i]->value()) + "|";
        if (p.ParLed[i]) s += "led" + std::to_string(p.ParLed[i]->Shown()) + "|";
        if (p.ParSig[i]) s += "sig" + std::to_string(p.ParSig[i]->Shown()) + "|";
        rows.push_back(s);
    }
    return rows;
}

}  // namespace velmoray::testing
