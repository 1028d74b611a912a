#include <gtest/gtest.h>

#include <functional>

#include "core/model.h"
#include "transmit_fixture.h"

using namespace velmoray;
using velmoray::testing::PatternRecord;
using velmoray::testing::TransmitRig;

// Off-line, every sender does all it does on line except handing bytes to the
// port: the same local applies, the same echoes, the same status text.
TEST(OffLine, NothingReachesThePortEverythingElseHappens) {
    using Sender = std::function<void(MIDI_Transmit&)>;
    struct Row { const char* what; Sender send; };
    const Row rows[] = {
        {"SendPrgPar", [](MIDI_Transmit& t) { t.SendPrgPar(ModeProgramEdit, 28, 3, -1); }},
        {"SendCmbPar", [](MIDI_Transmit& t) { t.SendCmbPar(ModeCombiEdit, 5, 3, 300); }},
        {"SendParChange", [](MIDI_Transmit& t) { t.SendParChange(ModeCombiEdit, 5, 3, 1, 2); }},
        {"SendDrumParChange", [](MIDI_Transmit& t) { t.SendDrumParChange(1, 60, 4, 9); }},
        {"SendMFXType", [](MIDI_Transmit& t) { t.SendMFXType(5, 12); }},
        {"SendEQPar", [](MIDI_Transmit& t) { t.SendEQPar(2, 5); }},
        {"SendIFXRouting", [](MIDI_Transmit& t) { t.SendIFXRouting(0, IFXKind::Send1, 64); }},
        {"SendProgramDump", [](MIDI_Transmit& t) { t.SendProgramDump(PatternRecord(MossProgramSize)); }},
        {"SendCombiDump", [](MIDI_Transmit& t) { t.SendCombiDump(PatternRecord(CombiSize)); }},
        {"SendGlobalDump", [](MIDI_Transmit& t) { t.SendGlobalDump(PatternRecord(GlobalSize)); }},
        {"SendProgramToSlot", [](MIDI_Transmit& t) { t.SendProgramToSlot(PatternRecord(PcmProgramSize), 0, 1, true); }},
        {"SendCombiToSlot", [](MIDI_Transmit& t) { t.SendCombiToSlot(PatternRecord(CombiSize), 0, 1, true); }},
        {"SendDrumKitDump", [](MIDI_Transmit& t) { t.SendDrumKitDump(PatternRecord(DrumKitSize), 1, true); }},
        {"SendGEDump", [](MIDI_Transmit& t) { t.SendGEDump(PatternRecord(GEDefSize), 1200, true); }},
        {"SendCurrentProgram", [](MIDI_Transmit& t) { t.SendCurrentProgram(); }},
        {"RequestDump", [](MIDI_Transmit& t) { t.RequestDump(16, 0, 0); }},
        {"SendModeChange", [](MIDI_Transmit& t) { t.SendModeChange(ModeGlobal); }},
        {"SendPrgSelect", [](MIDI_Transmit& t) { t.SendPrgSelect(0, 1, 2); }},
        {"SendCmbSelect", [](MIDI_Transmit& t) { t.SendCmbSelect(0, 1, 2); }},
        {"SendShortMsg", [](MIDI_Transmit& t) { t.SendShortMsg(0x90, 60, 100); }},
        {"SendSysex", [](MIDI_Transmit& t) { t.SendSysex(BuildDeviceInquiry()); }},
    };
    for (const Row& r : rows) {
        TransmitRig on, off;
        for (TransmitRig* rig : {&on, &off}) {
            rig->state.CurrentMode = ModeProgramEdit;
            rig->state.IsMossProgram = true;
            rig->state.CurPrgBank = 5;
            rig->tx.Hooks.GetProgramData = [] { return PatternRecord(MossProgramSize); };
        }
        off.state.OffLineEditing = true;
        r.send(on.tx);
        r.send(off.tx);

        EXPECT_FALSE(on.port.Sent.empty()) << r.what;
        EXPECT_TRUE(off.port.Sent.empty()) << r.what;
        EXPECT_EQ(off.road.ParChanges, on.road.ParChanges) << r.what;
        EXPECT_EQ(off.road.DrumChanges, on.road.DrumChanges) << r.what;
        EXPECT_EQ(off.road.Received, on.road.Received) << r.what;
        EXPECT_EQ(off.status.StatA, on.status.StatA) << r.what;
        EXPECT_EQ(off.status.Writes, on.status.Writes) << r.what;
        EXPECT_EQ(off.state.WorkingSet.PrgData[5][0], on.state.WorkingSet.PrgData[5][0]) << r.what;
    }
}

TEST(OffLine, ProgramDumpStillReachesTheEditors) {
    TransmitRig rig;
    rig.state.OffLineEditing = true;
    const Bytes pcm = PatternRecord(PcmProgramSize);
    ASSERT_TRUE(rig.tx.SendProgramDump(pcm));
    EXPECT_TRUE(rig.port.Sent.empty());
    ASSERT_EQ(rig.road.Received.size(), 1u);
    EXPECT_EQ(rig.road.Received[0], BuildProgramDump(rig.tx.Header(), pcm));
}
