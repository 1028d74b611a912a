#pragma once
// The combination windows on the whole road: the combination editor behind the
// receive dispatcher, the senders with their local echo, the fake instrument
// on the cable and a window registry.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <string>
#include <vector>

#include "combination/combi_state.h"
#include "combination/ui/tritonle_cmb.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "widgets/ui_events.h"
#include "widgets/window_registry.h"
#include "transfer/combi_editor_link.h"

namespace velmoray::testing {

struct CombiUiRig {
    InstrumentRig rig;
    AppState& app = rig.app;
    KarmaState karma;
    CombiState cmb;
    CombiStateEditor combiEditor{CombiContext{rig.app, cmb, karma}};
    WindowRegistry windows;
    std::vector<int> fxOpened;
    int flowShown = 0, mixerShown = 0;

    CombiUiRig() {
        rig.receive.Links.Combi = &combiEditor;
        rig.receive.Links.Karma = &karma;
        rig.tx.Hooks.GetCombiData = [this] { return GetCombiData(cmb.CmbRec); };
        app.CurrentMode = ModeCombiEdit;
    }

    CombiPageLinks PageLinks() {
        CombiPageLinks l;
        l.App = &app;
        l.Cmb = &cmb;
        l.Karma = &karma;
        l.Transmit = &rig.tx;
        l.Windows = &windows;
        l.OpenFXWindow = [this](int slot) { fxOpened.push_back(slot); };
        l.ShowFlow = [this] { ++flowShown; };
        l.ShowMixer = [this] { ++mixerShown; };
        return l;
    }

    // The instrument holds `combi` as its current combination and sends it (49h).
    void LoadFromFake(const Bytes& combi) {
        rig.karma.CurrentCombi = combi;
        rig.tx.RequestDump(0x19, 0, 0);
        rig.Pump();
        rig.karma.Heard.clear();
    }

    // What the instrument heard since the last call.
    std::vector<Bytes> Heard() {
        std::vector<Bytes> out = rig.karma.HeardSysex();
        rig.karma.Heard.clear();
        return out;
    }
};

// A combination change as the instrument hears it (mode 1).
inline Bytes CmbChange(int page, int parameter, int value) {
    const int v = value & 0x3FFF;
    return Bytes{0xF0, 0x42, 0x30, 0x5D, 0x41, 0x01, 0x00, static_cast<std::uint8_t>(page),
                 static_cast<std::uint8_t>(parameter >> 7), static_cast<std::uint8_t>(parameter & 0x7F),
                 static_cast<std::uint8_t>(v >> 7), static_cast<std::uint8_t>(v & 0x7F), 0xF7};
}

// Mouse events with the buttons held, sent straight to a widget.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Drag(QWidget* w, QPoint from, QPoint to) {
    Mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}  // namespace velmoray::testing
