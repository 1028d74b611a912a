/*
 * Supplies the base class for tests that load or change a combination and check which views were
 * told. CombiTest owns the application, combination and KARMA state and points the view pointers
 * at three recorders that share one ViewLog. A test calls Load() or Apply(), the editor code calls
 * the views, and the test looks for the resulting lines. Windows are opened through flags in the
 * state or in the recorder. The log is not emptied between calls, so a test clears it before a
 * step it wants to see alone.
 */
#pragma once
// A fresh combination editor with recording views: every call any view
// receives becomes one line of text in one log, so that a test reads what was
// shown, in order, and what was not.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "combination/combi_load.h"
#include "combination/combi_state.h"
#include "combination/combi_update.h"
#include "core/app_state.h"
#include "core/records.h"
#include "effects/effect_views.h"
#include "effects/encoders/mfx_encoders.h"
#include "karma/karma_state.h"

namespace velmoray::testing {

struct ViewLog {
    std::vector<std::string> lines;

    // Joins the name and the arguments with single blanks, so Zone with 1, 2 and 72 gives "Zone 1
    // 2 72". A bool prints as 1 or 0; enums are cast to int by the callers.
    template <class... A>
    void add(const char* what, const A&... a) {
        std::ostringstream s;
        s << what;
        ((s << ' ' << a), ...);
        lines.push_back(s.str());
    }
    // Compares whole lines; a part of a line does not match.
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    // Matches only at the start of a line. Where a number ends the prefix, add a blank: "Cell 1 2"
    // also counts column 20, "Cell 1 2 " does not.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    void clear() { lines.clear(); }
};

// The quotes make empty texts and leading blanks visible in a line.
inline std::string Q(const std::string& text) { return "'" + text + "'"; }

// The Signal Flow or Mixer window: lines start with "Flow" or "Mixer".
template <class Base>
struct RoutingRecorder : Base {
    RoutingRecorder(ViewLog& l, const char* w) : log(l), who(w) {}
    ViewLog& log;
    std::string who;
    void ShowInst(int t, const TimbreProgramText& p) override {
        // The joined name is a temporary that lives until add() has returned, so the pointer stays
        // valid while it is read.
        log.add((who + " Inst").c_str(), t, Q(p.Bank), Q(p.Number), Q(p.Name), Q(p.Category));
    }
    // The last number is the move flag: 1 when the control is to follow the value, 0 when it stays
    // where it is and the text alone changes.
    void ShowItem(RoutingItem item, int i, int v, const std::string& text, bool move) override {
        log.add((who + " Item").c_str(), static_cast<int>(item), i, v, Q(text), move);
    }
    void SetBusLines(int t, int bus) override { log.add((who + " BusLines").c_str(), t, bus); }
    void SetIFXLines(int s, int out) override { log.add((who + " IFXLines").c_str(), s, out); }
    void SetChainOn(bool on) override { log.add((who + " ChainOn").c_str(), on); }
    void SetChainValue(int d) override { log.add((who + " ChainValue").c_str(), d); }
};

struct FlowRecorder : RoutingRecorder<CombiFlowView> {
    explicit FlowRecorder(ViewLog& l) : RoutingRecorder(l, "Flow") {}
    void UpdateCMBFlow() override { log.add("Flow Refill"); }
};

struct MixerRecorder : RoutingRecorder<CombiMixerView> {
    explicit MixerRecorder(ViewLog& l) : RoutingRecorder(l, "Mixer") {}
    void EQPar(int p, int v, const std::string& t, bool m) override { log.add("Mixer EQ", p, v, Q(t), m); }
};

// The editor page, the Common window, the effect and EQ windows and the KARMA
// windows. Effect windows, the EQ window and the KARMA windows start hidden.
struct PageRecorder : CombiEditorListener, CombiCommonView, EffectSlotListener, MFXChangeListener,
                      MasterEQListener, CombiKarmaWindows {
    explicit PageRecorder(ViewLog& l) : log(l) {}
    ViewLog& log;
    std::array<bool, 7> fxShown{};
    bool eqVisible = false;
    std::array<bool, 4> karmaOpen{};

    // Editor page
    void CombiBlockStored(CombiBlock b, int i) override { log.add("Stored", static_cast<int>(b), i); }
    void ShowGridCell(int r, int c, const std::string& t) override { log.add("Cell", r, c, Q(t)); }
    void ShowPartLab(int i, const std::string& t) override { log.add("PartLab", i, Q(t)); }
    void SetZoneLines(int lh, int t, int n) override { log.add("Zone", lh, t, n); }
    void SetVelLines(int bt, int t, int v) override { log.add("Vel", bt, t, v); }
    void ShowParV(int i, const std::string& t) override { log.add("ParV", i, Q(t)); }
    void ShowParS(int i, int on) override { log.add("ParS", i, on); }
    void ShowInsertS(int i, int v, bool m) override { log.add("InsertS", i, v, m); }
    void ShowTPs(int i, int v, bool m) override { log.add("TPs", i, v, m); }
    void ShowModS(int m, int on) override { log.add("ModS", m, on); }
    void ShowParMV(int m, const std::string& n) override { log.add("ParMV", m, Q(n)); }
    void ShowCategory(int c, const std::string& n) override { log.add("Category", c, Q(n)); }
    // Common window
    void ShowCommonText(int p, const std::string& t) override { log.add("ComText", p, Q(t)); }
    void SetCommonSlider(int p, int v) override { log.add("ComSlider", p, v); }
    void ShowCommonSwitch(int p, int on) override { log.add("ComSwitch", p, on); }
    // This name comes from two bases; the parameter tells the overloads apart, and the logged
    // names keep them distinct.
    void UpDateMe() override { log.add("Common UpDateMe"); }
    // Effect windows
    bool FXWinOpen(int slot) const override { return slot >= 0 && slot < 7 && fxShown[static_cast<std::size_t>(slot)]; }
    void ShowMFX(const Bytes&, int s, int t) override { log.add("ShowMFX", s, t); }
    void SlotPar(int s, SlotItem i, int v, const std::string& t, bool m) override {
        log.add("Slot", s, static_cast<int>(i), v, Q(t), m);
    }
    void Beep() override { log.add("Beep"); }
    void ShowMFXParam(const Bytes&, int s, int i, int h, int l) override { log.add("MFXRow", s, i, h, l); }
    // Master EQ window
    bool EQWinVisible() const override { return eqVisible; }
    void UpdateEQ() override { log.add("EQ UpdateEQ"); }
    void EQPar(int p, int v, const std::string& t, bool m) override { log.add("EQ", p, v, Q(t), m); }
    void ShowEQChannel(int ch) override { log.add("EQ Channel", ch); }
    // KARMA windows
    bool EditWinOpen(KarmaWindow w) const override { return karmaOpen[static_cast<std::size_t>(w)]; }
    void UpDateMe(KarmaWindow w) override { log.add("Karma UpDateMe", static_cast<int>(w)); }
};

class CombiTest : public ::testing::Test {
protected:
    // The views are connected before a test body runs, so its first load is logged too. One
    // PageRecorder stands behind six of the pointers.
    CombiTest() {
        cmb.Panel = &page;
        cmb.CommonWindow = &page;
        cmb.Effects = &page;
        cmb.EffectRows = &page;
        cmb.EQWindow = &page;
        cmb.KarmaWindows = &page;
        cmb.Flow = &flow;
        cmb.Mixer = &mixer;
        app.IsUpdating = true;  // as on the change road
    }

    CombiContext ctx() { return CombiContext{app, cmb, karma}; }
    bool Load(const Bytes& packed) { return UnpackCombi(ctx(), packed); }
    // For a timbre, page is its index plus 1. high and low are the seven-bit halves of the value,
    // or bank and number for a program change.
    bool Apply(int page, int parameter, int high, int low) { return UpdateCombi(ctx(), page, parameter, high, low); }
    // Sets the flags only; nothing is drawn and the log gets no line.
    void OpenFlowAndMixer() {
        cmb.CmbWinOpen[CmbWinFlow] = 1;
        cmb.CmbWinOpen[CmbWinMixer] = 1;
    }

    AppState app;
    CombiState cmb;
    KarmaState karma;
    // Declared before the recorders, which bind to it, so it is constructed first and destroyed
    // last.
    ViewLog log;
    PageRecorder page{log};
    FlowRecorder flow{log};
    MixerRecorder mixer{log};
};

}  // namespace velmoray::testing
