#pragma once
// The overview panel hosted alone (a stand-in for the Program bank window that
// records what the panel asks of it), the detail panel and a stand-in MOSS
// panel beside it, the Common, Pitch EG and Output Mix windows in a registry,
// the popup menus, and a sender on a loopback port whose changes come back
// when echo() says so; loaded with the initial program in Program Edit.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "core/sample_names.h"
#include "core/value_names.h"
#include "global/drum_kit_model.h"
#include "karma/karma_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"
#include "midi/sysex_messages.h"
#include "moss/moss_state.h"
#include "program/prg_par_table.h"
#include "program/program_pack.h"
#include "program/program_state.h"
#include "program/program_update.h"
#include "program/ui/prg_common.h"
#include "program/ui/prg_out.h"
#include "program/ui/prg_pitch_eg.h"
#include "program/ui/prg_windows.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/controls.h"
#include "shell/popup_menus.h"
#include "widgets/window_registry.h"

namespace velmoray::testing {

struct RecordingHost : TritonLE_PrgHost {
    bool listShown = false;
    std::vector<std::string> listNames;
    QPoint listAt;
    std::vector<int> scrolls;
    int height = 0;
    bool hidden = false;
    int category = -1;
    void HideDrumKitList() override { listShown = false; }
    void ShowDrumKitList(const std::vector<std::string>& names, QPoint at) override {
        listNames = names;
        listAt = at;
        listShown = true;
    }
    void SetScrollValue(int value) override { scrolls.push_back(value); }
    void PanelHeightChanged(int h) override { height = h; }
    void HideHost() override { hidden = true; }
    void ShowCategory(int c) override { category = c; }
};

struct OverviewRig {
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    DrumState drumState;
    DrumKitModel drums{app, drumState, DrumLinks{}};
    SampleNames samples;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx{app, port, road, status};
    MENUS menus{app, [this] {
                    PopupLinks links;
                    links.Transmit = &tx;
                    links.CurOsc = [this] { return prg.CurOsc; };
                    return links;
                }()};
    WindowRegistry registry;
    // The blocks the windows' block edit menu was asked for.
    std::vector<int> blockMenus;
    ProgramEditWindows windows{PrgWindowLinks{&app, &prg, &tx, &registry, [this] { return &menus; }, nullptr,
                                              [this](int start, QPoint) { blockMenus.push_back(start); }}};
    RecordingHost host;

    // What the panel asked of other folders' windows.
    std::vector<int> fxOpened;
    int eqShown = 0;
    std::vector<int> mossPages;
    std::vector<int> mossPopups;
    std::vector<std::pair<int, int>> choosers;  // (page, number parameter)
    std::vector<QString> datas;
    std::vector<std::string> messages;
    int pianoHidden = 0;

    QWidget holder;
    TritonLE_PrgLinks links;  // the panel's
    TritonLE_Prg* panel = nullptr;
    X_ProgEdit* detail = nullptr;
    QWidget* mossPanel = nullptr;

    OverviewRig() {
        BuildValueTables();
        BuildPrgParTable();
        BuildFXNames();
        BuildSampleNames(samples, "/nonexistent-velmoray-folder");
        app.CurrentMode = ModeProgramEdit;
        RegisterProgramEditWindows(registry, windows);
        links.App = &app;
        links.Prg = &prg;
        links.Moss = &moss;
        links.Transmit = &tx;
        links.Multisamples = &samples.MultisampleNames;
        links.PrgWindows = &windows;
        links.Windows = &registry;
        links.Drums = &drums;
        links.OpenFXWindow = [this](int slot) { fxOpened.push_back(slot); };
        links.ShowEQWindow = [this] { ++eqShown; };
        links.ShowMossPage = [this](int page) { mossPages.push_back(page); };
        links.ShowMossPopUp = [this](int row) { mossPopups.push_back(row); };
        links.ShowChooser = [this](int page, int numberPar) { choosers.emplace_back(page, numberPar); };
        links.SendDatas = [this](const QString& mode) {
            datas.push_back(mode);
            // The one-kit popup asks the instrument for the current kit.
            if (mode == "RDRM") tx.RequestDump(Request::DrumKit, 0, app.CurDrumKit);
        };
        links.HidePianoPanel = [this] { ++pianoHidden; };
        links.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        panel = new TritonLE_Prg(links, &host, &holder);
        detail = new X_ProgEdit(app, prg, tx, nullptr, &holder);
        detail->move(0, panel->height());
        mossPanel = new QWidget(&holder);
        mossPanel->setObjectName("MossC");
        panel->SetPanels(detail, mossPanel);
        prg.Overview = panel;
        prg.Detail = detail;
        prg.Windows = &windows;
        holder.resize(1400, 900);
        holder.show();
        UnpackProgram(ctx(), InitialPcmPrg());
        port.Clear();
        road.Clear();
    }
    ~OverviewRig() {
        prg.Overview = nullptr;
        prg.Detail = nullptr;
        prg.Windows = nullptr;
    }

    ProgramContext ctx() { return ProgramContext{app, prg, karma, moss}; }
    std::vector<Bytes> sent() const { return port.SysexSent(); }
    Bytes change(int page, int parameter, int value) const {
        return BuildParChange(tx.Header(), ModeProgramEdit, page, parameter, value);
    }
    // The instrument's echo of every change sent so far, applied as the receive
    // road applies it (IsUpdating raised).
    void echo() {
        UpdatingScope applying(app);
        for (const Bytes& body : road.ParChanges) UpdateProgram(ctx(), body);
        road.Clear();
    }
    // A change the instrument reports of its own accord.
    void receive(int page, int parameter, int value) {
        tx.SendPrgPar(ModeProgramEdit, page, parameter, value);
        echo();
        port.Clear();
    }
    // A program with some blocks changed, loaded as a received dump.
    void load(const Bytes& program) {
        UnpackProgram(ctx(), program);
        port.Clear();
        road.Clear();
    }
    template <class W>
    W* show(int page) {
        windows.ShowPrgWindow(page);
        return qobject_cast<W*>(windows.Window(page));
    }
};

inline void Mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace velmoray::testing
