#pragma once
// The combination's Common, Program Select, Song Setup and properties windows
// on the whole road: the combination editor behind the receive dispatcher, the
// senders with their local echo, the fake instrument on the cable, the shared
// popup menus and file dialog, and the window registry as the editor wires it.

#include <QTest>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "combination/combi_state.h"
#include "combination/song_setup.h"
#include "combination/ui/cmb_common.h"
#include "combination/ui/cmb_prgsel.h"
#include "combination/ui/prop_cmb.h"
#include "combination/ui/song_windows.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "widgets/file_dialog.h"
#include "shell/popup_menus.h"
#include "widgets/ui_events.h"
#include "widgets/window_registry.h"
#include "transfer/combi_editor_link.h"

namespace velmoray::testing::common_select {

struct CombiUiRig {
    InstrumentRig rig;
    AppState& app = rig.app;
    CombiState cmb;
    KarmaState karma;
    SongState song;
    CombiStateEditor combiEditor{CombiContext{rig.app, cmb, karma}};
    WindowRegistry windows;
    MENUS menus{rig.app, PopupLinks{}};
    std::filesystem::path lastFolder = std::filesystem::temp_directory_path();
    FileDialog dialog{lastFolder};
    std::vector<FileDialogRequest> requests;
    std::optional<QString> answer;  // the file the dialog "chooses"; nothing: cancelled
    std::vector<std::string> shown;  // messages shown to the user

    CombiUiRig() {
        rig.receive.Links.Combi = &combiEditor;
        rig.receive.Links.Karma = &karma;
        rig.tx.Hooks.GetCombiData = [this] { return GetCombiData(cmb.CmbRec); };
        menus.Links.Transmit = &rig.tx;
        dialog.Chooser = [this](const FileDialogRequest& r) {
            requests.push_back(r);
            return answer;
        };
        windows.AddFactory("Cmb_Common", [this] {
            return new Cmb_Common(CommonWindowLinks{&app, &cmb, &rig.tx, [this] { return &menus; }});
        });
        windows.AddFactory("Cmb_PrgSel",
                           [this] { return new Cmb_PrgSel(PrgSelLinks{&app, &cmb, &rig.tx, &song, &windows}); });
        windows.AddFactory("Seq_Main", [this] { return new Seq_Main(songLinks()); });
        windows.AddFactory("Seq_Cnt", [this] {
            auto* sliders = new Seq_Cnt(songLinks());
            sliders->Changed = [this](int, int ch) {
                if (auto* m = qobject_cast<Seq_Main*>(windows.Find("Seq_Main")->widget.data())) m->ShowTrack(ch);
            };
            return sliders;
        });
        windows.AddFactory("PROP_CMB", [this] { return new PROP_CMB(app); });
        rig.receive.Links.RefreshCombiProperties = [this] {
            if (auto* p = qobject_cast<PROP_CMB*>(windows.Find("PROP_CMB")->widget.data()))
                p->ShowCombiProperty(app.WorkingSet, -1, 0);
        };
    }
    ~CombiUiRig() {
        for (const char* n : {"Cmb_Common", "Cmb_PrgSel", "Seq_Cnt", "Seq_Main", "PROP_CMB"})
            if (QWidget* w = windows.Find(n) ? windows.Find(n)->widget.data() : nullptr) delete w;
    }

    SongWindowLinks songLinks() {
        SongWindowLinks links;
        links.App = &app;
        links.Song = &song;
        links.Transmit = &rig.tx;
        links.Windows = &windows;
        links.Dialog = &dialog;
        links.ShowMessage = [this](const std::string& text) { shown.push_back(text); };
        return links;
    }

    // The initial combination (with `change` applied) made current in Combination Edit.
    template <class Change>
    void LoadCombi(Change change) {
        Bytes c = InitialCmb();
        change(c);
        app.CurrentMode = ModeCombiEdit;
        app.WorkingSet.CurCombi = c;
        UpdatingScope loading(app);
        combiEditor.UnpackCombi(c);
    }
    void LoadCombi() {
        LoadCombi([](Bytes&) {});
    }

    // Program `slot` of `bank` in the working set, named `name`.
    void PutProgram(int bank, int slot, const std::string& name, int category = 0) {
        Bytes p = InitialPcmPrg();
        p.put(1, Bytes::fromText((name + std::string(16, ' ')).substr(0, 16)));
        SetPrgCategory(p, category);
        app.WorkingSet.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] = p;
    }

    template <class W>
    W* Open(const char* name) {
        auto* w = qobject_cast<W*>(windows.Get(name));
        w->show();
        return w;
    }

    // What the instrument heard since the last call.
    std::vector<Bytes> Heard() {
        std::vector<Bytes> out = rig.karma.Heard;
        rig.karma.Heard.clear();
        return out;
    }
    std::vector<Bytes> HeardSysex() {
        std::vector<Bytes> out = rig.karma.HeardSysex();
        rig.karma.Heard.clear();
        return out;
    }
};

// A combination parameter change as the editor sends it (global channel 0).
inline Bytes CmbPar(int page, int parameter, int value) {
    return Bytes{0xF0, 0x42, 0x30, 0x5D, 0x41, 0x01, 0x00, static_cast<std::uint8_t>(page),
                 static_cast<std::uint8_t>(parameter / 128), static_cast<std::uint8_t>(parameter % 128),
                 static_cast<std::uint8_t>(value / 128), static_cast<std::uint8_t>(value % 128), 0xF7};
}

}  // namespace velmoray::testing::common_select
