// The combination's change router and its effect, EQ and KARMA module pages:
// every change lands in its field and reaches exactly the views that are open.
#include <gtest/gtest.h>

#include <random>

#include "combination/combi_fixture.h"
#include "combination/timbre_table.h"
#include "core/model.h"
#include "effects/effect_block.h"

namespace velmoray::testing {
namespace {

// Each test starts on the initial combination with an empty log, makes its change through Load,
// StoreCombiBlock, Apply or UpdateCombi, then checks the record and the lines the views left in
// the log. Slots count from 0: 0..4 are the insert effects, 5 and 6 the master effects. Byte
// positions inside a block count from 1.
class UpdateTest : public CombiTest {
protected:
    UpdateTest() {
        // The load writes log lines of its own, so the log is cleared after it; otherwise the
        // tests that compare the whole log would see them.
        Load(InitialCmb());
        log.clear();
    }
    // Returns a reference into the live record, so a test can set up a slot directly, without the
    // router and without a log line. Take a Bytes copy, not a reference, to compare before and
    // after.
    Bytes& FX(int slot) { return cmb.CmbRec.MFX[static_cast<std::size_t>(slot)]; }
};

// ---- Loads ------------------------------------------------------------------

TEST_F(UpdateTest, ALoadTakesEffectStatesAndShowsTheEffectRow) {
    Bytes packed = InitialCmb();
    // Insert blocks are 24 bytes long from position 17, so byte n of slot s sits at 17 + 24 * s +
    // n - 1. Here that is 82, byte 18 of slot 2. In 80h bit 7 (chain) is set, bit 6 (effect on) is
    // clear and the low five bits hold channel number 0.
    packed.set(17 + 24 * 2 + 17, 0x80);  // insert 3: chain on, effect off, channel 1
    packed.set(17 + 24 * 2 + 22, 33);    // its send 1
    packed.set(177, 90);                 // return level 1
    // 0Eh is 00001110b: bit 3 is the chain switch, bit 2 the direction and bits 1..0 the signal.
    packed.set(179, 0x0E);               // chain on, direction 1, signal 2
    cmb.CurTimbre = 3;
    page.fxShown[2] = true;
    page.fxShown[5] = true;
    ASSERT_TRUE(Load(packed));

    EXPECT_EQ(cmb.CmbFXOn[2], 0);
    EXPECT_EQ(cmb.FXChainOn[2], 1);
    EXPECT_EQ(cmb.CmbFXOn[0], 1);
    EXPECT_EQ(cmb.FXChainOn[0], 1);  // the initial insert 1 holds D0h
    // ParV numbers insert slot s as 32 + s and ParS as 33 + s, so the switch of slot 2 is ParS 35.
    EXPECT_TRUE(log.has("ParS 35 0"));
    EXPECT_TRUE(log.has("ParV 32 " + Q(MFXTypeNames()[InitialCmb().at(17 + 16)])));
    // InsertS counts two sends to a slot: send 1 of slot 2 is 2 * 2 + 0 = 4.
    EXPECT_TRUE(log.has("InsertS 4 33 1"));
    EXPECT_TRUE(log.has("Slot 2 0 0 '' 1"));
    // The type is taken from the low seven bits of byte 17, hence the % 128.
    EXPECT_TRUE(log.has("ShowMFX 2 " + std::to_string(packed.at(17 + 24 * 2 + 16) % 128)));
    EXPECT_EQ(log.count("ShowMFX"), 2);  // slots 2 and 5 are shown
    EXPECT_TRUE(log.has("TPs 80 90 1"));
    // Chain switch, direction and signal are stored in the common block but shown in the window of
    // slot 5. Slot 6 is closed and must get no line.
    EXPECT_TRUE(log.has("Slot 5 6 1 '1' 1"));
    EXPECT_TRUE(log.has("Slot 5 7 1 'MFX 2 -> MFX 1' 1"));
    EXPECT_TRUE(log.has("Slot 5 8 2 'R ONLY' 1"));
    EXPECT_EQ(log.count("Slot 6"), 0);
    EXPECT_EQ(log.count("EQ"), 0);  // the EQ window is hidden
    // A load refills an open Flow, never the Mixer.
    EXPECT_EQ(log.count("Flow"), 0);
    OpenFlowAndMixer();
    page.eqVisible = true;
    log.clear();
    ASSERT_TRUE(Load(packed));
    EXPECT_EQ(log.count("Flow Refill"), 1);
    EXPECT_EQ(log.count("Mixer"), 0);
    EXPECT_EQ(log.count("EQ UpdateEQ"), 1);
    // The order matters as well: the refill comes after every other line of the load.
    EXPECT_EQ(log.lines.back(), "Flow Refill");
}

TEST_F(UpdateTest, ALoadShowsTheCategoryAndRefillsTheOpenCommonWindow) {
    app.CmbCategoryNames[5] = "Splits";
    Bytes packed = InitialCmb();
    // A5h is 10100101b, so 5 comes out only if bits 7 and 5 are dropped.
    packed.set(CmbCategoryPos, 0xA5);  // high bits are not the category
    ASSERT_TRUE(Load(packed));
    EXPECT_TRUE(log.has("Category 5 'Splits'"));
    EXPECT_EQ(log.count("Common UpDateMe"), 0);
    cmb.CmbWinOpen[CmbWinCommon] = 1;
    ASSERT_TRUE(Load(packed));
    EXPECT_EQ(log.count("Common UpDateMe"), 1);
}

TEST_F(UpdateTest, ModuleLoadsShowTheirLedAndGEAndRefreshOnlyTheShownModule) {
    app.WorkingSet.GENames[1034] = "Harp Gliss";
    app.WorkingSet.GENames[5] = "Five";
    page.karmaOpen.fill(true);
    Bytes block = cmb.CmbRec.KarmaModule[1];
    // The GE number is stored high byte first: 04h * 256 + 0Ah = 1034. Bit 7 of byte 20 is the
    // module's on switch.
    block.set(1, 0x04);
    block.set(2, 0x0A);
    block.set(20, block.at(20) | 0x80);
    // Module 0 is the shown one while module 1 is stored, so no KARMA window refreshes although
    // all are open. The LED and GE name of module 1 are still sent.
    karma.CurCmbModule = 0;
    ASSERT_TRUE(StoreCombiBlock(ctx(), CombiBlock::KarmaModule, 1, block));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ModS 1 1", "ParMV 1 'Harp Gliss'",
                                                   "Stored " + std::to_string(static_cast<int>(CombiBlock::KarmaModule)) + " 1"}));
    EXPECT_EQ(karma.CmbModuleGE[1], 1034);
    EXPECT_EQ(karma.CmbModuleSwitches[1][CmbModuleOnSwitch], 1);

    block.set(1, 0);
    block.set(2, 5);
    block.set(20, block.at(20) & 0x7F);
    // With the stored module now the shown one, the same call must also refresh the module and GE
    // windows.
    karma.CurCmbModule = 1;
    log.clear();
    ASSERT_TRUE(StoreCombiBlock(ctx(), CombiBlock::KarmaModule, 1, block));
    EXPECT_TRUE(log.has("Karma UpDateMe " + std::to_string(static_cast<int>(KarmaWindow::Krm_Mod))));
    EXPECT_TRUE(log.has("Karma UpDateMe " + std::to_string(static_cast<int>(KarmaWindow::Krm_GE))));
    EXPECT_TRUE(log.has("ModS 1 0"));
    EXPECT_TRUE(log.has("ParMV 1 'Five'"));

    // The switch and common blocks refill their own window while it is open.
    page.karmaOpen.fill(false);
    page.karmaOpen[static_cast<std::size_t>(KarmaWindow::Krm_Com)] = true;
    log.clear();
    // A full load covers the KARMA modules too, so a count of 1 also proves that the closed module
    // windows stay quiet.
    ASSERT_TRUE(Load(InitialCmb()));
    EXPECT_EQ(log.count("Karma UpDateMe"), 1);
    EXPECT_TRUE(log.has("Karma UpDateMe " + std::to_string(static_cast<int>(KarmaWindow::Krm_Com))));
}

// ---- Insert effects (page 14) --------------------------------------------------

TEST_F(UpdateTest, AnInsertTypeChangeWritesTheDefaultBlockAndShowsTheName) {
    Bytes before = FX(2);
    before.set(18, 0x80);  // chain on, effect off: the default block changes both
    before.set(21, 11);
    before.set(22, 3);
    before.set(23, 44);
    before.set(24, 55);
    FX(2) = before;
    OpenFlowAndMixer();
    // Page 14 numbers its parameters as 5 * field + slot: type 0..4, on 5..9, pan 10..14, bus
    // 15..19, send 1 20..24, send 2 25..29, chain 30..34, control channel 35..39. Parameter 2 is
    // therefore the type of slot 2.
    ASSERT_TRUE(Apply(14, 2, 0, 15));

    const Bytes defaults = MFXDefaultBlock(15);
    // The default block fills bytes 1..20, which include the type (17) and the flags (18). Pan,
    // bus and the two sends in bytes 21..24 belong to the routing and must survive a type change.
    EXPECT_EQ(FX(2).mid(1, 20), defaults);
    EXPECT_EQ(FX(2).mid(21, 4), before.mid(21, 4));
    // CmbFXOn and FXChainOn mirror bits 6 and 7 of byte 18. Since the default block replaces that
    // byte, both mirrors have to follow it.
    EXPECT_EQ(cmb.CmbFXOn[2], 1);
    EXPECT_EQ(cmb.FXChainOn[2], 0);
    const std::string name = Q(MFXTypeNames()[15]);
    EXPECT_TRUE(log.has("ParV 34 " + name));
    EXPECT_TRUE(log.has("ParS 35 1"));
    // No effect window is shown: the open Flow and Mixer still show the name.
    EXPECT_TRUE(log.has("Flow Item 6 2 15 " + name + " 1"));
    EXPECT_TRUE(log.has("Mixer Item 6 2 15 " + name + " 1"));
    EXPECT_TRUE(log.has("Flow Item 7 2 1 '' 1"));
    EXPECT_TRUE(log.has("Mixer Item 8 2 0 '' 1"));
    EXPECT_EQ(log.count("ShowMFX"), 0);

    page.fxShown[2] = true;
    log.clear();
    ASSERT_TRUE(Apply(14, 2, 0, 16));
    // An open effect window is told the new type and then needs its on switch as well, because the
    // default block may have changed it.
    EXPECT_TRUE(log.has("ShowMFX 2 16"));
    EXPECT_TRUE(log.has("Slot 2 0 1 '' 1"));

    // A number past the last type leaves the slot and every view alone.
    const Bytes kept = FX(2);
    log.clear();
    EXPECT_FALSE(Apply(14, 2, 0, 103));
    EXPECT_EQ(FX(2), kept);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UpdateTest, InsertRoutingChangesTouchOnlyTheirField) {
    // The expected value is the whole byte after the change, not just the field, so damage to
    // neighbouring bits shows. For example, chain on turns 50h into 50h | 80h = D0h, and channel
    // 17 turns it into 40h | 11h = 51h.
    struct Case {
        const char* what;
        int parameter, value;
        std::size_t byte;
        int expected;
    };
    // Insert 5 (slot 4) starts as byte 18 = 50h: on, chain off, global channel.
    const std::vector<Case> cases = {
        {"off", 9, 0, 18, 0x10},           {"on masked to its bit", 9, 3, 18, 0x50},
        {"pan", 14, 100, 21, 100},         {"bus", 19, 6, 22, 6},
        {"send 1", 24, 77, 23, 77},        {"send 2", 29, 66, 24, 66},
        {"chain on", 34, 1, 18, 0xD0},     {"channel 17", 39, 17, 18, 0x51},
        {"channel 3", 39, 2, 18, 0x42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading gives each case the same 50h to start from; otherwise the results of earlier
        // cases would add up in byte 18.
        Load(InitialCmb());
        Bytes expected = FX(4);
        ASSERT_EQ(expected.at(18), 0x50);
        ASSERT_TRUE(Apply(14, c.parameter, 0, c.value));
        // Only one byte of the copy is altered before the whole slot is compared, so a write to
        // any other byte of the slot fails the case.
        expected.set(c.byte, c.expected);
        EXPECT_EQ(FX(4), expected);
        EXPECT_EQ(GetCombiData(cmb.CmbRec).size(), CombiSize);
    }
    // A control channel the slot cannot name is refused, bits 7..5 kept.
    Bytes kept = FX(4);
    // Channel numbers end at 17, so 18 is refused rather than masked into the five-bit field.
    EXPECT_FALSE(Apply(14, 39, 0, 18));
    EXPECT_EQ(FX(4), kept);
    FX(4).set(18, 0xC0);
    // Starting from C0h, both flag bits must stay: C0h | 11h = D1h.
    ASSERT_TRUE(Apply(14, 39, 0, 17));
    EXPECT_EQ(FX(4).at(18), 0xD1);
}

TEST_F(UpdateTest, InsertRoutingReachesTheOpenViews) {
    OpenFlowAndMixer();
    page.fxShown[1] = true;
    // Parameter 16 is 5 * 3 + 1, the bus of slot 1. The whole log is compared, so the order of the
    // views is fixed too, and it differs by field: the slot window comes last for a bus or send
    // change but before Flow and Mixer for the on and chain switches.
    ASSERT_TRUE(Apply(14, 16, 0, 5));  // output bus of insert 2: "1/2"
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Flow Item 10 1 5 '1/2' 1", "Mixer Item 10 1 5 '1/2' 1",
                                                   "Flow IFXLines 1 5", "Mixer IFXLines 1 5",
                                                   "Slot 1 2 5 '1/2' 1"}));
    log.clear();
    // Send 2 of slot 1 has InsertS number 2 * 1 + 1 = 3.
    ASSERT_TRUE(Apply(14, 26, 0, 40));  // send 2 of insert 2
    EXPECT_EQ(log.lines, (std::vector<std::string>{"InsertS 3 40 1", "Flow Item 12 1 40 '40' 1",
                                                   "Mixer Item 12 1 40 '40' 1", "Slot 1 4 40 '40' 1"}));
    log.clear();
    ASSERT_TRUE(Apply(14, 6, 0, 0));  // insert 2 off
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ParS 34 0", "Slot 1 0 0 '' 1", "Flow Item 7 1 0 '' 1",
                                                   "Mixer Item 7 1 0 '' 1"}));
    EXPECT_EQ(cmb.CmbFXOn[1], 0);
    log.clear();
    // Flow and Mixer are open here yet get no line for a control channel; only the slot window
    // shows it.
    ASSERT_TRUE(Apply(14, 36, 0, 17));  // control channel "All Routed"
    EXPECT_EQ(log.lines, std::vector<std::string>{"Slot 1 10 17 'All Routed' 1"});
    log.clear();
    ASSERT_TRUE(Apply(14, 31, 0, 1));  // chain
    EXPECT_EQ(cmb.FXChainOn[1], 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Slot 1 5 1 '' 1", "Flow Item 8 1 1 '' 1",
                                                   "Mixer Item 8 1 1 '' 1"}));
}

// ---- Master effects (page 20) --------------------------------------------------

TEST_F(UpdateTest, MasterEffectChanges) {
    OpenFlowAndMixer();
    ASSERT_TRUE(Apply(20, 1, 0, 20));  // type of master effect 2
    // A master effect block has no routing bytes, so a type change replaces all of it, unlike the
    // insert case.
    EXPECT_EQ(FX(6), MFXDefaultBlock(20));
    EXPECT_TRUE(log.has("ParV 76 " + Q(MFXTypeNames()[20])));
    EXPECT_TRUE(log.has("ParS 77 1"));
    EXPECT_TRUE(log.has("Flow Item 6 6 20 " + Q(MFXTypeNames()[20]) + " 1"));

    log.clear();
    // The controls of the two master effects lie 20 apart: ParS 57 is the switch of slot 5, ParS
    // 77 that of slot 6.
    ASSERT_TRUE(Apply(20, 2, 0, 0));  // master effect 1 off
    EXPECT_FALSE(FX(5).bit(18, 6));
    EXPECT_EQ(cmb.CmbFXOn[5], 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ParS 57 0", "Flow Item 7 5 0 '' 1", "Mixer Item 7 5 0 '' 1"}));

    log.clear();
    ASSERT_TRUE(Apply(20, 5, 0, 99));  // return level 2
    EXPECT_EQ(cmb.CmbRec.MFXCommon.at(2), 99);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"TPs 81 99 1", "Flow Item 13 1 99 '99' 1",
                                                   "Mixer Item 13 1 99 '99' 1"}));

    log.clear();
    ASSERT_TRUE(Apply(20, 7, 0, 1));  // chain direction
    EXPECT_EQ(cmb.CmbRec.MFXCommon.at(3), 0x04);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Flow ChainValue 1", "Mixer ChainValue 1"}));

    log.clear();
    // These steps build on each other in common byte 3. 6 is 110b, its two low bits give 2, and
    // with the direction bit 04h from the step before the byte becomes 06h.
    ASSERT_TRUE(Apply(20, 8, 0, 6));  // chain signal masked to two bits: "R ONLY"
    EXPECT_EQ(cmb.CmbRec.MFXCommon.at(3), 0x06);
    EXPECT_TRUE(log.has("Flow Item 15 0 2 'R ONLY' 1"));

    log.clear();
    ASSERT_TRUE(Apply(20, 6, 0, 1));  // chain on
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Flow Item 14 0 1 '1' 1", "Mixer Item 14 0 1 '1' 1",
                                                   "Flow ChainOn 1", "Mixer ChainOn 1"}));

    page.fxShown[6] = true;
    log.clear();
    // The chain level is shown in the window of slot 6, whereas the chain switch, direction and
    // signal appear in that of slot 5.
    ASSERT_TRUE(Apply(20, 9, 0, 64));  // chain level
    EXPECT_EQ(cmb.CmbRec.MFXCommon.at(4), 64);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Flow Item 16 0 64 '64' 1", "Mixer Item 16 0 64 '64' 1",
                                                   "Slot 6 9 64 '64' 1"}));

    log.clear();
    ASSERT_TRUE(Apply(20, 11, 0, 16));  // control channel of master effect 2
    EXPECT_EQ(FX(6).at(18) & 0x1F, 16);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Slot 6 10 16 'Glb Channel' 1"});
    EXPECT_FALSE(Apply(20, 13, 0, 1));
}

TEST_F(UpdateTest, AChainChangeWithEverythingClosedTouchesOnlyTheCommonByte) {
    const CombiRecord before = cmb.CmbRec;
    ASSERT_TRUE(Apply(20, 6, 0, 1));
    CombiRecord expected = before;
    expected.MFXCommon.set(3, before.MFXCommon.at(3) | 0x08);
    EXPECT_EQ(cmb.CmbRec, expected);
    EXPECT_TRUE(log.lines.empty());
}

// ---- Master EQ (page 23, page 20 parameter 12) -----------------------------------

TEST_F(UpdateTest, EQChangesStoreTheirByteAndShowTheirText) {
    page.eqVisible = true;
    cmb.CmbWinOpen[CmbWinMixer] = 1;
    // The two data bytes form a signed 14-bit value: 7Fh * 128 + 74h = 16372, and 16372 - 16384 =
    // -12. That is stored as F4h and shown in half decibels as -6.0. Parameter n of this page
    // lands in byte n + 1.
    ASSERT_TRUE(Apply(23, 0, 0x7F, 0x74));  // low gain -6 dB
    EXPECT_EQ(cmb.CmbRec.MasterEQ.at(1), 0xF4);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"EQ 0 -12 '-6.0 dB ' 1", "Mixer EQ 0 -12 '-6.0 dB ' 1"}));

    log.clear();
    // Here the value is unsigned: 1 * 128 + 22 = 150, stored as 96h.
    ASSERT_TRUE(Apply(23, 5, 0x01, 0x16));  // high frequency 150
    EXPECT_EQ(cmb.CmbRec.MasterEQ.at(6), 0x96);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"EQ 5 150 '15500 Hz ' 1", "Mixer EQ 5 150 '15500 Hz ' 1"}));

    log.clear();
    ASSERT_TRUE(Apply(23, 8, 0, 3));  // a modulation source: the EQ window only
    EXPECT_EQ(log.lines, std::vector<std::string>{"EQ 8 3 " + Q(DmodSourceNames()[3]) + " 1"});

    log.clear();
    // This change arrives on page 20 but is stored in the EQ block, byte 10. The Mixer is still
    // open and is not told.
    ASSERT_TRUE(Apply(20, 12, 0, 3));  // EQ control channel
    EXPECT_EQ(cmb.CmbRec.MasterEQ.at(10), 3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"EQ Channel 3"});

    // A hidden EQ window and a closed Mixer are told nothing.
    page.eqVisible = false;
    cmb.CmbWinOpen[CmbWinMixer] = 0;
    log.clear();
    ASSERT_TRUE(Apply(23, 6, 0, 5));
    ASSERT_TRUE(Apply(20, 12, 0, 16));
    EXPECT_EQ(cmb.CmbRec.MasterEQ.at(7), 5);
    EXPECT_EQ(cmb.CmbRec.MasterEQ.at(10), 16);
    EXPECT_TRUE(log.lines.empty());
}

// ---- Effect parameters (pages 15..19, 21, 22) ------------------------------------

TEST_F(UpdateTest, EffectParameterPagesReachTheirSlotAndItsShownWindow) {
    ASSERT_TRUE(Apply(14, 1, 0, 15));  // the initial slots hold no effect
    log.clear();
    const DecodedMFXBlock decoded = DecodeMFXBlock(FX(1));
    ASSERT_GT(decoded.count, 0);
    // The number comes from the decoded block, so it is a parameter that this effect type really
    // has.
    const int index = decoded.params[0].row->index;
    const Bytes before = FX(1);
    // Pages 15..19 belong to slots 0..4, so page 16 writes slot 1.
    ASSERT_TRUE(Apply(16, index, 0, 1));
    EXPECT_EQ(FX(1).mid(17, 8), before.mid(17, 8));  // type, flags and routing kept
    EXPECT_EQ(log.count("MFXRow"), 0);               // its window is hidden
    page.fxShown[1] = true;
    ASSERT_TRUE(Apply(16, index, 0, 2));
    EXPECT_TRUE(log.has("MFXRow 1 " + std::to_string(index) + " 0 2"));
}

// ---- KARMA modules (pages 10..13) ------------------------------------------------

TEST_F(UpdateTest, ModulePagesShowTheLedAndTheGEName) {
    app.WorkingSet.GENames[1034] = "Harp Gliss";
    // Pages 10..13 belong to modules 0..3, so page 11 is module 1.
    ASSERT_TRUE(Apply(11, 2, 0, 1));
    EXPECT_TRUE(log.has("ModS 1 1"));
    EXPECT_EQ(karma.CmbModuleSwitches[1][CmbModuleOnSwitch], 1);
    log.clear();
    ASSERT_TRUE(Apply(11, 2, 0, 0));
    EXPECT_EQ(log.lines, std::vector<std::string>{"ModS 1 0"});
    log.clear();
    const CombiRecord before = cmb.CmbRec;
    // Unlike the insert on switch, which masks 3 to 1, the module switch refuses a value other
    // than 0 or 1 such as this 5.
    EXPECT_FALSE(Apply(11, 2, 0, 5));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(cmb.CmbRec, before);

    // Change data carries seven bits a byte, the record eight: 8 * 128 + 10 = 1034 is stored as
    // 04h, 0Ah.
    ASSERT_TRUE(Apply(10, 0, 0x08, 0x0A));
    EXPECT_EQ(log.lines, std::vector<std::string>{"ParMV 0 'Harp Gliss'"});
    EXPECT_EQ(cmb.CmbRec.KarmaModule[0].at(1), 0x04);
    EXPECT_EQ(cmb.CmbRec.KarmaModule[0].at(2), 0x0A);
}

// ---- Bad input -------------------------------------------------------------------

TEST_F(UpdateTest, BadChangesChangeNothingAndTellNoView) {
    // Everything is opened so that any stray notice would reach the log.
    OpenFlowAndMixer();
    cmb.CmbWinOpen[CmbWinCommon] = 1;
    page.fxShown.fill(true);
    page.eqVisible = true;
    page.karmaOpen.fill(true);
    struct Case {
        const char* what;
        Bytes body;
    };
    // In a body, byte 3 is the page, bytes 4 and 5 the parameter and bytes 6 and 7 the data, seven
    // bits each; 1 and 35 make 163. Some cases would pass if bits were dropped: 128 + 1 would look
    // like parameter 1, and page 81h like page 1.
    const std::vector<Case> cases = {
        {"page 24", Bytes{1, 0, 24, 0, 0, 0, 1}},
        {"page 127", Bytes{1, 0, 127, 0, 0, 0, 1}},
        {"page 9 parameter 163", Bytes{1, 0, 9, 1, 35, 0, 1}},
        {"page 14 parameter 40", Bytes{1, 0, 14, 0, 40, 0, 1}},
        {"timbre parameter 44", Bytes{1, 0, 3, 0, 44, 0, 1}},
        {"timbre parameter 128 + 1", Bytes{1, 0, 3, 1, 1, 0, 1}},
        {"page 23 parameter 12", Bytes{1, 0, 23, 0, 12, 0, 1}},
        {"page 20 parameter 13", Bytes{1, 0, 20, 0, 13, 0, 1}},
        {"common parameter 16", Bytes{1, 0, 0, 0, 16, 0, 1}},
        {"a short body", Bytes{1, 0, 3, 0, 2, 0}},
        {"a long body", Bytes{1, 0, 3, 0, 2, 0, 1, 0}},
        {"a data byte of 80h", Bytes{1, 0, 3, 0, 2, 0, 0x80}},
        {"a page byte of 81h", Bytes{1, 0, 0x81, 0, 2, 0, 1}},
    };
    const CombiRecord before = cmb.CmbRec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(UpdateCombi(ctx(), c.body));
        EXPECT_EQ(cmb.CmbRec, before);
        EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
    }
    PartSet(ctx(), 2, 3, 4);
    EXPECT_EQ(cmb.CmbRec, before);
    EXPECT_TRUE(log.lines.empty());

    // A record never loaded takes no change at all.
    CombiState empty;
    // The loop variable hides the fixture's page object. Only the combination state is fresh here;
    // app and karma are the fixture's own.
    for (int page = 0; page <= 23; ++page)
        EXPECT_FALSE(UpdateCombi(CombiContext{app, empty, karma}, page, 2, 0, 1)) << page;
    EXPECT_EQ(empty.CmbRec, CombiRecord{});
}

// ---- Every page, random bodies -----------------------------------------------------

// The packed bytes a change of `page` may write.
std::pair<std::size_t, std::size_t> PageBlock(int page) {
    // Both ends are positions counted from 1 and both are included.
    if (page == 0) return {CmbCommonPos, CmbCommonPos + CmbCommonSize - 1};
    if (page <= 8) return {TimbrePos + TimbreSize * (page - 1), TimbrePos + TimbreSize * page - 1};
    if (page == 9) return {CmbKarmaSwitchPos, CmbKarmaCommonPos + CmbKarmaCommonSize - 1};
    if (page <= 13) {
        const std::size_t start = CmbKarmaModulePos + CmbKarmaModuleSize * (page - 10);
        return {start, start + CmbKarmaModuleSize - 1};
    }
    // A type change rewrites bytes 1..20 of a slot and the other fields reach byte 24, so all five
    // inserts are allowed: 17 + 5 * 24 - 1 = 136.
    if (page == 14) return {17, 136};
    if (page <= 19) return {17 + 24 * (page - 15), 17 + 24 * (page - 15) + 15};  // parameter bytes 1..16
    // The range has to run through the EQ block because parameter 12 writes the EQ control channel
    // there.
    if (page == 20) return {137, 192};                                             // masters, common, EQ
    if (page <= 22) return {137 + 20 * (page - 21), 137 + 20 * (page - 21) + 15};
    return {CmbMasterEQPos, CmbMasterEQPos + CmbMasterEQSize - 1};
}

// Bits of the timbre block a timbre parameter number may change.
Bytes TimbreFieldMask(int number) {
    Bytes mask(TimbreSize);
    // The numbers listed here own whole bytes, 0 and 11 even two each. Others take their byte and
    // bit range from the table. An unknown number leaves the mask zero, which allows no change at
    // all.
    switch (number) {
        case 0: mask.set(1, 0xFF); mask.set(2, 0xFF); return mask;
        case 11: mask.set(9, 0xFF); mask.set(10, 0xFF); return mask;
        case 31: mask.set(22, 0xFF); return mask;
        case 34: mask.set(23, 0xFF); return mask;
        case 35: mask.set(25, 0xFF); return mask;
        case 38: mask.set(26, 0xFF); return mask;
        default: break;
    }
    if (const auto m = TimbreParIndex(number)) {
        const TimbreParField& f = TimbreParDef()[static_cast<std::size_t>(*m)];
        mask.setBits(static_cast<std::size_t>(f.byte), f.hi, f.lo, 0xFFu);
    }
    return mask;
}

TEST_F(UpdateTest, RandomBodiesOfEveryPageStayInsideTheirField) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(33);
    auto any = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    page.fxShown.fill(true);
    page.eqVisible = true;
    OpenFlowAndMixer();
    for (int round = 0; round < 4000; ++round) {
        const int pageNo = round % 24;
        // Three in four numbers stay close to the real ones so that many changes are taken; the
        // rest span all 14 bits.
        const int parameter = any(4) == 0 ? any(16384) : any(pageNo == 9 ? 170 : 50);
        // A high byte of 127 gives small negative values, such as 127 * 128 + 116 for -12, which
        // an even spread would rarely hit.
        const int high = any(3) == 0 ? 127 : any(128), low = any(128);
        const Bytes before = GetCombiData(cmb.CmbRec);
        const bool taken = Apply(pageNo, parameter, high, low);
        const Bytes after = GetCombiData(cmb.CmbRec);
        ASSERT_EQ(after.size(), CombiSize);
        const auto [first, last] = PageBlock(pageNo);
        for (std::size_t p = 1; p <= CombiSize; ++p) {
            if (p >= first && p <= last) continue;
            ASSERT_EQ(after.at(p), before.at(p)) << "page " << pageNo << " parameter " << parameter << " byte " << p;
        }
        // A refusal is held to more than the page range: not one byte may differ.
        if (!taken) { ASSERT_EQ(after, before) << "page " << pageNo << " parameter " << parameter; }
        if (taken && pageNo >= 1 && pageNo <= 8) {
            const Bytes mask = TimbreFieldMask(parameter);
            // Byte b of the timbre sits at first + b - 1 in the packed record. Bits outside the
            // mask must match the state before the change.
            for (std::size_t b = 1; b <= TimbreSize; ++b)
                ASSERT_EQ(after.at(first + b - 1) & ~mask.at(b) & 0xFF, before.at(first + b - 1) & ~mask.at(b) & 0xFF)
                    << "timbre parameter " << parameter << " byte " << b;
        }
        // Changes pile up between rounds, so the record is reset after every 500th. This comes
        // after the checks, and the next round takes a new copy first.
        if (round % 500 == 499) Load(InitialCmb());
    }
}

}  // namespace
}  // namespace velmoray::testing
