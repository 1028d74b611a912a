/*
 * Gives the program tests a gtest fixture, a byte pattern and a log of view calls. One Recorder
 * fills the five listener slots of the program state, so calls meant for different panels end up
 * in a single list, in the order they were made. A test loads a program with Unpack, alters it
 * with Apply and reads it back with Pack. Unpack reports to the views too, so a test that counts
 * lines clears the log after it.
 */
#pragma once
// A fresh program editor with recording views, and programs whose every byte
// differs from its neighbours, so that a byte moved or lost shows.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/model.h"
#include "effects/encoders/mfx_encoders.h"
#include "karma/karma_state.h"
#include "moss/moss_state.h"
#include "program/program_pack.h"
#include "program/program_state.h"
#include "program/program_update.h"

namespace velmoray::testing {

// Byte p is (p x 37 + seed) mod 256.
inline Bytes PatternProgram(std::size_t size, int seed = 11) {
    Bytes b(size);
    // Positions count from 1. As 37 is odd, the values repeat only after 256 bytes: with seed 11,
    // byte 1 is 48, byte 2 is 85 and byte 257 is 48 again.
    for (std::size_t p = 1; p <= size; ++p) b.set(p, static_cast<int>((p * 37 + static_cast<std::size_t>(seed)) % 256));
    return b;
}

// Every call any view receives, as one line of text.
struct Recorder : ProgramOverviewListener, ProgramDetailListener, ProgramWindowsListener, EffectSlotListener,
                  MFXChangeListener {
    std::vector<std::string> log;

    // Arguments follow the name, each after one blank. Flags print as 0 or 1, so add("FXOn", 2,
    // true) logs "FXOn 2 1".
    template <class... A>
    void add(const char* what, const A&... a) {
        std::ostringstream s;
        s << what;
        ((s << ' ' << a), ...);
        log.push_back(s.str());
    }
    bool has(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }
    // A match at position 0 is enough, so "EQ 9" would count a line "EQ 95" as well, and a bare
    // name counts its lines whatever the arguments.
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : log) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Overview panel
    void BlockStored(ProgramBlock b, int i) override { add("Stored", static_cast<int>(b), i); }
    void ShowOscMode(int m) override { add("OscMode", m); }
    void ShowCategory(int c) override { add("Category", c); }
    void ShowVoice(int o, int l, int bank, int n) override { add("Voice", o, l, bank, n); }
    void ShowOscLevel(int o, int l, int v) override { add("OscLevel", o, l, v); }
    void ShowVolume(int o, int v) override { add("Volume", o, v); }
    void ShowPan(int o, int v) override { add("Pan", o, v); }
    // Texts are logged in quotes, so an empty one or one with leading blanks still shows.
    void ShowModuleGE(int ge, const std::string& name) override { add("ModuleGE", ge, "'" + name + "'"); }
    void ShowFXType(int s, int t) override { add("FXType", s, t); }
    void ShowFXOn(int s, bool on) override { add("FXOn", s, on); }
    void ShowFXSend(int s, int send, int v, bool m) override { add("FXSend", s, send, v, m); }
    void ShowReturnLevel(int m, int v, bool mv) override { add("Return", m, v, mv); }
    void ShowMossOscType(int o, const std::string& t) override { add("MossOscType", o, "'" + t + "'"); }
    void ShowMossPage(int p) override { add("MossPage", p); }
    // Detail panel
    void UpdateCon(int page, int par, int v, const std::string& t) override {
        add("UpdateCon", page, par, v, "'" + t + "'");
    }
    void RefreshProgEdit() override { add("RefreshProgEdit"); }
    // Windows
    void UpDateMe(ProgramWindow w) override { add("UpDateMe", static_cast<int>(w)); }
    void CommonPar(int p, int v, const std::string& t, bool m) override { add("Common", p, v, "'" + t + "'", m); }
    void PitchEGPar(int p, int v, const std::string& t, bool m) override { add("PitchEG", p, v, "'" + t + "'", m); }
    void OutputMixPar(OutputMixItem i, int o, int v, const std::string& t, bool m) override {
        add("OutputMix", static_cast<int>(i), o, v, "'" + t + "'", m);
    }
    void SwitchMode() override { add("SwitchMode"); }
    void EQPar(int p, int v, const std::string& t, bool m) override { add("EQ", p, v, "'" + t + "'", m); }
    // Effect windows
    void ShowMFX(const Bytes&, int s, int t) override { add("ShowMFX", s, t); }
    void SlotPar(int s, SlotItem i, int v, const std::string& t, bool m) override {
        add("Slot", s, static_cast<int>(i), v, "'" + t + "'", m);
    }
    void Beep() override { add("Beep"); }
    void ShowMFXParam(const Bytes&, int s, int i, int, int) override { add("MFXRow", s, i); }
};

class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() {
        prg.Overview = &views;
        prg.Detail = &views;
        prg.Windows = &views;
        prg.Effects = &views;
        prg.EffectRows = &views;
    }

    // The context refers to the fixture's own state, so a new one for each call still carries
    // changes from one call to the next.
    ProgramContext ctx() { return ProgramContext{app, prg, karma, moss}; }
    bool Unpack(const Bytes& b) { return UnpackProgram(ctx(), b); }
    Bytes Pack() { return GetProgramData(ctx()); }
    // high and low are the 7-bit halves of the value, high x 128 + low: 3 and 8 give 392. Fields
    // with a sign read 127, 127 as -1.
    bool Apply(int page, int parameter, int high, int low) { return UpdateProgram(ctx(), page, parameter, high, low); }

    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    Recorder views;
};

}  // namespace velmoray::testing
