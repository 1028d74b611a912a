/*
 * Exercises the GE parameter window against a simulated instrument. GEDefinition supplies row
 * names and ranges and GEModule the stored row settings; the tests load them through KarmaUiRig,
 * open the window, and compare its texts, slider limits and the SysEx bytes it sends. Widgets come
 * in threes per row: for row r counted from 0, index 3r is the assign field, 3r + 1 the polarity
 * and 3r + 2 the value. Heard returns the messages since its last call and empties the log, so a
 * bare call comes before an edit whose message is checked alone.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "karma/ge_defs.h"
#include "karma/ui/karma_ui_fixture.h"
#include "karma/ui/kdial.h"
#include "karma/ui/krm_ge.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// A GE definition: its name, and entry k named "Param k" with the given bounds
// (entry 0 -100..100, entry 1 256..500, the others -8192..8191).
Bytes GEDefinition(const std::string& name) {
    Bytes def = BlankGEDef();
    // The name field is 32 characters, padded with blanks. A longer name would make the unsigned
    // subtraction wrap, so callers must stay within 32.
    def.put(1, Bytes::fromText(name + std::string(32 - name.size(), ' ')));
    for (int k = 0; k < 16; ++k) {
        // Entries are 42 bytes long from offset 34: 36 of text, then the lower bound, the upper
        // bound and one more 16-bit word. Entry 1 thus starts at 76, with its bounds at 112 and
        // 114.
        const auto at = static_cast<std::size_t>(34 + 42 * k);
        std::string entry = "Param " + std::to_string(k + 1);
        def.put(at, Bytes::fromText(entry + std::string(36 - entry.size(), ' ')));
        const int lower = k == 0 ? -100 : k == 1 ? 256 : -8192;
        const int upper = k == 0 ? 100 : k == 1 ? 500 : 8191;
        // The mask stores a negative bound as 16-bit two's complement: -100 becomes FF9Ch.
        def.setBe16(at + 36, static_cast<unsigned>(lower & 0xFFFF));
        def.setBe16(at + 38, static_cast<unsigned>(upper & 0xFFFF));
        def.setBe16(at + 40, 7);
    }
    return def;
}

// A module playing GE 1300 with its first rows set.
Bytes GEModule() {
    Bytes b(KarmaModuleSize);
    b.setBe16(1, 1300);
    // Rows are four bytes apart from 27, with the assign byte first and the value two bytes on.
    // Both 255 and 127 show as OFF, while 8 shows as KNOB SW 1.
    for (int e = 0; e < 16; ++e) b.set(static_cast<std::size_t>(27 + 4 * e), 255);
    b.set(27 + 4 * 1, 127);
    b.set(27 + 4 * 2, 8);
    // Values are 14-bit two's complement: 3FFFh less 4000h is -1, and 2000h is the lowest, -8192.
    b.setBe16(29 + 4 * 2, 0x3FFF);  // row 2: -1
    b.setBe16(29 + 4 * 3, 0x2000);  // row 3: -8192
    b.setBe16(29 + 4 * 4, 0x0064);  // row 4: 100
    return b;
}

}  // namespace

TEST(Krm_GE, ShowsTheRowsOfTheModulesGE) {
    KarmaUiRig r;
    r.app.WorkingSet.GEData[1300] = GEDefinition("Big Groove");
    r.LoadProgram({}, {}, GEModule());
    auto* w = r.Open<Krm_GE>("Krm_GE");
    EXPECT_TRUE(r.Heard().empty());
    EXPECT_EQ(w->windowTitle(), " Parameters GE Module A");
    EXPECT_EQ(w->ComL[0]->text().trimmed(), "Param 1");
    EXPECT_EQ(w->GPs[2]->minimum(), -100);
    EXPECT_EQ(w->GPs[5]->minimum(), 256);
    EXPECT_EQ(w->GPs[5]->maximum(), 500);
    EXPECT_EQ(w->GPv[0]->text(), "OFF");
    EXPECT_EQ(w->GPv[3]->text(), "OFF");
    EXPECT_EQ(w->GPv[6]->text(), "KNOB SW 1");
    EXPECT_EQ(w->GPv[8]->text(), "-1");
    EXPECT_EQ(w->GPs[8]->value(), -1);
    EXPECT_EQ(w->GPv[11]->text(), "-8192");
    EXPECT_EQ(w->GPs[11]->value(), -8192);
    EXPECT_EQ(w->GPv[14]->text(), "100");
    EXPECT_EQ(w->GPv[1]->text(), "+");
    EXPECT_TRUE(w->BankX[1]->isHidden());
    EXPECT_EQ(r.app.WorkingSet.GENames[1300], "Big Groove" + std::string(22, ' '));
}

TEST(Krm_GE, AGEDumpFillsTheWindowWithItsDefinition) {
    KarmaUiRig r;
    Bytes module = GEModule();
    module.setBe16(1, 0);  // a ROM GE whose definition cannot be read here
    r.LoadProgram({}, {}, module);
    auto* w = r.Open<Krm_GE>("Krm_GE");
    EXPECT_EQ(w->ComL[0]->text(), "1.") << "no definition: the rows keep their names";
    EXPECT_EQ(w->GPs[2]->maximum(), 256);

    r.rig.karma.GEs[1300] = GEDefinition("Received GE 1300");
    // The dump is for GE 1300 although the module plays GE 0; the window takes its names and
    // ranges all the same. Pump has the message read before the checks.
    r.rig.karma.Send(r.rig.karma.GEDump(1300));
    r.rig.Pump();
    EXPECT_EQ(w->windowTitle(), " Parameters GE Module A - Received GE 1300" + QString(16, ' '));
    EXPECT_EQ(w->ComL[15]->text().trimmed(), "Param 16");
    EXPECT_EQ(w->GPs[2]->minimum(), -100);
    EXPECT_EQ(w->GPs[2]->maximum(), 100);
    EXPECT_EQ(w->GPs[5]->minimum(), 256);
    EXPECT_EQ(w->GPs[5]->maximum(), 500);
    EXPECT_EQ(r.app.WorkingSet.GENames[1300], "Received GE 1300" + std::string(16, ' '));
    // A refresh drops the received name from the title but leaves the row names in place.
    w->UpDateMe();
    EXPECT_EQ(w->windowTitle(), " Parameters GE Module A");
    EXPECT_EQ(w->ComL[15]->text().trimmed(), "Param 16");
    EXPECT_TRUE(r.Heard().empty());

    // A module whose GE field holds no GE keeps the names and ranges shown.
    module.set(1, 0xFF);
    module.set(2, 0xFF);
    r.LoadProgram({}, {}, module);
    EXPECT_EQ(w->ComL[15]->text().trimmed(), "Param 16");
    EXPECT_EQ(w->GPs[5]->maximum(), 500);
}

TEST(Krm_GE, PolarityAssignAndValueEdits) {
    KarmaUiRig r;
    r.app.WorkingSet.GEData[1300] = GEDefinition("Big Groove");
    r.LoadProgram({}, {}, GEModule());
    auto* w = r.Open<Krm_GE>("Krm_GE");
    r.Heard();

    Click(w->GPv[3 * 5 + 1]);  // "+" of row 6
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 5E 00 01 F7")});
    EXPECT_EQ(w->GPv[16]->text(), "-");
    Click(w->GPv[3 * 5 + 1]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 5E 00 00 F7")});
    EXPECT_EQ(w->GPv[16]->text(), "+");

    // Row 16's value of a MOSS program: page 4Ch, parameter 48h.
    r.app.IsMossProgram = true;
    // -5 travels as 14 bits in two 7-bit halves: 3FFBh splits into 7Fh and 7Bh.
    w->GPs[3 * 15 + 2]->setValue(-5);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 4C 00 48 7F 7B F7")});
    EXPECT_EQ(w->GPv[47]->text(), "-5");

    r.app.CurrentMode = ModeProgram;
    Click(w->GPv[1]);
    w->GPs[2]->setValue(3);
    EXPECT_TRUE(r.Heard().empty());
}

TEST(Krm_GE, TheAssignDialSendsToTheShownCombinationModule) {
    KarmaUiRig r;
    r.LoadCombi({}, {}, {GEModule(), GEModule(), {}, {}});
    // Set before the window opens, so that it comes up on module B, whose page in the message
    // below is 0Bh.
    r.karma.CurCmbModule = 1;
    auto* w = r.Open<Krm_GE>("Krm_GE");
    EXPECT_EQ(w->windowTitle(), " Parameters GE Module B");
    EXPECT_FALSE(w->BankX[3]->isHidden());
    r.Heard();
    Click(w->GPv[0]);
    auto* dial = qobject_cast<KDial*>(r.windows.Find("KDial")->widget.data());
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->parentWidget(), w);
    EXPECT_EQ(dial->windowTitle(), "Assign");
    ASSERT_EQ(dial->ParMenu->count(), 21);
    // List positions run one ahead of the stored value: index 2 sends 1, shown as KNOB 2.
    dial->Pick(2);  // the third entry
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 0B 00 49 00 01 F7")});
    EXPECT_EQ(w->GPv[0]->text(), "KNOB 2");
}
