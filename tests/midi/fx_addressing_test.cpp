/*
 * Checks which page and parameter number the effect addressing functions give for an effect
 * setting, and when they must give none. A table pairs each call, wrapped in a lambda, with the
 * addresses expected for a PCM program, a MOSS program and a combination. One loop runs every row
 * through both edit modes with the MOSS flag off and on, then through other modes, where no row
 * may yield an address. The functions are called directly with plain numbers, so no instrument or
 * MIDI port is involved.
 */
#include <gtest/gtest.h>

#include "core/model.h"
#include "midi/fx_addressing.h"

using namespace velmoray;

namespace {

constexpr int P = ModeProgramEdit, C = ModeCombiEdit;
// Expected where a setting has no address, either because that mode lacks it or because the slot
// or kind is out of range.
const std::optional<ParAddress> none;

// Comparing text makes a failure print readable addresses: ParAddress{36, 1} becomes "36/1". An
// empty optional becomes "none", so two missing addresses match and a missing one never equals a
// real one.
std::string Text(const std::optional<ParAddress>& a) {
    return a ? std::to_string(a->page) + "/" + std::to_string(a->parameter) : "none";
}

}  // namespace

// One row per operation and arguments: where it goes in Program Edit (PCM and
// MOSS program) and in Combination Edit.
TEST(FxAddressing, TableByModeAndProgramKind) {
    using Fn = std::function<std::optional<ParAddress>(int mode, bool moss)>;
    // Lambdas for functions that take no MOSS flag leave the bool unnamed, so their pcm and moss
    // columns must be equal.
    struct Row { const char* what; Fn at; std::optional<ParAddress> pcm, moss, cmb; };
    // In these rows a combination page is the PCM page less 16 (36 becomes 20), while MOSS
    // programs move only pages 30 and 36, to 77 and 78. Insert effect parameters go up in steps of
    // five per setting plus the slot: on/off of slot 2 is 5 + 2 = 7, its pan 10 + 2 = 12, and send
    // 2 of slot 4 is 25 + 4 = 29.
    const Row rows[] = {
        {"EQ 4", [](int m, bool) { return EQParAddress(m, 4); }, ParAddress{39, 4}, ParAddress{39, 4}, ParAddress{23, 4}},
        {"common 1", [](int m, bool s) { return MFXCommonParAddress(m, s, 1); }, ParAddress{36, 1}, ParAddress{78, 1}, ParAddress{20, 1}},
        {"slot 5 on/off", [](int m, bool s) { return MFXSlotParAddress(m, s, 5, 1); }, ParAddress{36, 2}, ParAddress{78, 2}, ParAddress{20, 2}},
        {"slot 6 on/off", [](int m, bool s) { return MFXSlotParAddress(m, s, 6, 1); }, ParAddress{36, 3}, ParAddress{78, 3}, ParAddress{20, 3}},
        {"slot 5 channel", [](int m, bool s) { return MFXSlotParAddress(m, s, 5, 0); }, none, none, ParAddress{20, 10}},
        {"slot 6 channel", [](int m, bool s) { return MFXSlotParAddress(m, s, 6, 0); }, none, none, ParAddress{20, 11}},
        {"slot 4 as master", [](int m, bool s) { return MFXSlotParAddress(m, s, 4, 1); }, none, none, none},
        {"par slot 0", [](int m, bool) { return MFXParAddress(m, 0, 9); }, ParAddress{31, 9}, ParAddress{31, 9}, ParAddress{15, 9}},
        {"par slot 4", [](int m, bool) { return MFXParAddress(m, 4, 9); }, ParAddress{35, 9}, ParAddress{35, 9}, ParAddress{19, 9}},
        {"par slot 5", [](int m, bool) { return MFXParAddress(m, 5, 9); }, ParAddress{37, 9}, ParAddress{37, 9}, ParAddress{21, 9}},
        {"par slot 6", [](int m, bool) { return MFXParAddress(m, 6, 9); }, ParAddress{38, 9}, ParAddress{38, 9}, ParAddress{22, 9}},
        {"par slot 7", [](int m, bool) { return MFXParAddress(m, 7, 9); }, none, none, none},
        {"type slot 3", [](int m, bool s) { return MFXTypeAddress(m, s, 3); }, ParAddress{30, 3}, ParAddress{77, 3}, ParAddress{14, 3}},
        {"type slot 5", [](int m, bool s) { return MFXTypeAddress(m, s, 5); }, ParAddress{36, 0}, ParAddress{78, 0}, ParAddress{20, 0}},
        {"type slot 6", [](int m, bool s) { return MFXTypeAddress(m, s, 6); }, ParAddress{36, 1}, ParAddress{78, 1}, ParAddress{20, 1}},
        {"type slot -1", [](int m, bool s) { return MFXTypeAddress(m, s, -1); }, none, none, none},
        {"IFX 2 channel", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 0); }, none, none, ParAddress{14, 37}},
        {"IFX 2 on/off", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 1); }, ParAddress{30, 7}, ParAddress{77, 7}, ParAddress{14, 7}},
        {"IFX 2 kind 2", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 2); }, none, none, ParAddress{14, 32}},
        {"IFX 2 chain", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 3); }, ParAddress{30, 32}, ParAddress{77, 32}, ParAddress{14, 32}},
        {"IFX 2 kind 4", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 4); }, none, none, none},
        {"IFX 2 pan", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 5); }, ParAddress{30, 12}, ParAddress{77, 12}, ParAddress{14, 12}},
        {"IFX 2 bus", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 6); }, ParAddress{30, 17}, ParAddress{77, 17}, ParAddress{14, 17}},
        {"IFX 2 send 1", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 7); }, ParAddress{30, 22}, ParAddress{77, 22}, ParAddress{14, 22}},
        {"IFX 4 send 2", [](int m, bool s) { return IFXRoutingAddress(m, s, 4, 8); }, ParAddress{30, 29}, ParAddress{77, 29}, ParAddress{14, 29}},
        {"IFX 2 kind 9", [](int m, bool s) { return IFXRoutingAddress(m, s, 2, 9); }, none, none, none},
        {"IFX 5 (a master slot)", [](int m, bool s) { return IFXRoutingAddress(m, s, 5, 1); }, none, none, none},
    };
    // The checks don't stop at a failure, so one run reports every wrong row, named by its label.
    for (const Row& r : rows) {
        EXPECT_EQ(Text(r.at(P, false)), Text(r.pcm)) << r.what << " in Program Edit";
        EXPECT_EQ(Text(r.at(P, true)), Text(r.moss)) << r.what << " in Program Edit, MOSS program";
        EXPECT_EQ(Text(r.at(C, false)), Text(r.cmb)) << r.what << " in Combination Edit";
        EXPECT_EQ(Text(r.at(C, true)), Text(r.cmb)) << r.what << " in Combination Edit (MOSS flag ignored)";
        // Rows that have addresses in the edit modes must give none here too, whichever way the
        // MOSS flag is set.
        for (int mode : {ModeCombi, ModeProgram, ModeSequencer, ModeGlobal, -1, 9})
            for (bool moss : {false, true})
                EXPECT_FALSE(r.at(mode, moss)) << r.what << " in mode " << mode;
    }
}
