#pragma once
// The MOSS panel on the whole road: the fake instrument on the loopback, the
// senders and the receive dispatcher, the program editor with the MOSS editor
// behind it, the popup menus and a stand-in for the program overview that
// passes the page and oscillator captions on as the composition root does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "moss/moss_block.h"
#include "moss/moss_state.h"
#include "moss/moss_text.h"
#include "moss/ui/moss_cnt.h"
#include "moss/ui/moss_eg_view.h"
#include "program/program_state.h"
#include "shell/popup_menus.h"
#include "transfer/program_editor_link.h"
#include "widgets/ui_events.h"

namespace velmoray::testing {

// What the program overview is told of a MOSS program; its page buttons reach the panel.
struct OverviewStandIn : ProgramOverviewListener {
    MossCnt* panel = nullptr;
    std::vector<std::pair<int, std::string>> captions;
    void ShowMossOscType(int osc, const std::string& text) override { captions.emplace_back(osc, text); }
    void ShowMossPage(int page) override {
        if (panel) panel->ShowMossPage(page);
    }
};

struct MossRig : InstrumentRig {
    KarmaState karmaState;
    MossState moss;
    ProgramState prg;
    ProgramStateEditor program{ProgramContext{app, prg, karmaState, moss}};
    MENUS menus{app, PopupLinks{&tx, {}, {}, {}, {}, nullptr}};
    OverviewStandIn overview;
    EGMasterState masters;
    std::vector<std::pair<int, std::string>> voiceCaptions;
    MossCnt* panel = nullptr;

    MossRig() {
        app.CurrentMode = ModeProgramEdit;
        receive.Links.Program = &program;
        receive.Links.Karma = &karmaState;
        tx.Hooks.GetProgramData = [this] { return program.GetProgramData(); };
        MossCntLinks links;
        links.App = &app;
        links.Moss = &moss;
        links.Transmit = &tx;
        links.EGMaster = &masters;
        links.Menus = [this] { return &menus; };
        links.VoiceCaption = [this](int osc, const std::string& text) {
            voiceCaptions.emplace_back(osc, text);
            overview.ShowMossOscType(osc, text);
        };
        panel = new MossCnt(std::move(links));
        menus.Links.Moss = panel;
        overview.panel = panel;
        prg.Overview = &overview;
    }
    ~MossRig() {
        menus.Links.Moss = nullptr;
        delete panel;
    }

    // Shows a page with the MOSS block as it stands.
    MossCnt& Show(int page) {
        panel->ShowMossPage(page);
        karma.Heard.clear();
        return *panel;
    }
    // Writes rows of the MOSS block as a loaded program would hold them.
    void Put(std::initializer_list<std::pair<int, int>> rows) {
        for (const auto& [row, value] : rows) PutMossPar(moss, row, value);
    }
    std::vector<Bytes> Sent() const { return karma.HeardSysex(); }
    Bytes Change(int group, int number, int value) const {
        return BuildParChange(app.SysExHeader(), ModeProgramEdit, group, number, value);
    }
    std::vector<Bytes> Changes(std::initializer_list<std::array<int, 3>> list) const {
        std::vector<Bytes> out;
        for (const auto& c : list) out.push_back(Change(c[0], c[1], c[2]));
        return out;
    }
};

// The centre of a slider's handle.
inline QPoint HandleCentre(QSlider* s) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.upsideDown = s->orientation() == Qt::Vertical ? !s->invertedAppearance() : s->invertedAppearance();
    opt.tickPosition = s->tickPosition();
    opt.tickInterval = s->tickInterval();
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).center();
}

// Drags marker `point` of a graph to `units` (the graph's drawing units).
inline void DragGraphMarker(MossEGView* view, int point, QPointF units) {
    QWidget* marker = view->Markers[static_cast<std::size_t>(point)];
    const QPointF at = view->ToPixel(units) - QPointF(marker->pos());
    SendMouse(marker, QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton);
    SendMouse(marker, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    SendMouse(marker, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The texts of a menu's items.
inline std::vector<std::string> Items(QMenu* menu) {
    std::vector<std::string> texts;
    for (QAction* a : menu->actions()) texts.push_back(FromLatin1(a->text()));
    return texts;
}

}  // namespace velmoray::testing
