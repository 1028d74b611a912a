/*
 * Runs the same action on two rigs that differ only in OffLineEditing and compares what each
 * leaves behind: bytes at the port, messages and changes on the receive road, status text and
 * working set. The on-line rig is the reference, so expected results need not be written out for
 * each sender. One kind of action is meant to differ: a request for the current sound, which off
 * line is answered locally. Its answers are compared with dumps built from the working set or from
 * the records that the hooks return.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/model.h"
#include "midi/sysex_messages.h"
#include "transmit_fixture.h"

using namespace velmoray;
using velmoray::testing::PatternRecord;
using velmoray::testing::TransmitRig;

// Off-line, every sender does all it does on line except handing bytes to the
// port: the same local applies, the same echoes, the same status text.
TEST(OffLine, NothingReachesThePortEverythingElseHappens) {
    using Sender = std::function<void(MIDI_Transmit&)>;
    // The action takes the transmitter as its argument, so one lambda can drive both rigs; the
    // name appears only in failure messages.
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
        {"RequestDump", [](MIDI_Transmit& t) { t.RequestDump(Request::GlobalData, 0, 0); }},
        {"SendModeChange", [](MIDI_Transmit& t) { t.SendModeChange(ModeGlobal); }},
        {"SendPrgSelect", [](MIDI_Transmit& t) { t.SendPrgSelect(0, 1, 2); }},
        {"SendCmbSelect", [](MIDI_Transmit& t) { t.SendCmbSelect(0, 1, 2); }},
        {"SendShortMsg", [](MIDI_Transmit& t) { t.SendShortMsg(0x90, 60, 100); }},
        {"SendSysex", [](MIDI_Transmit& t) { t.SendSysex(BuildDeviceInquiry()); }},
    };
    for (const Row& r : rows) {
        // New rigs for every row keep one sender's echoes and status text out of the next
        // comparison.
        TransmitRig on, off;
        // Both rigs get the same setup, with mode, MOSS flag, bank 5 and record size agreeing with
        // each other, so a difference found below can come only from the off-line flag.
        for (TransmitRig* rig : {&on, &off}) {
            rig->state.CurrentMode = ModeProgramEdit;
            rig->state.IsMossProgram = true;
            rig->state.CurPrgBank = 5;
            rig->tx.Hooks.GetProgramData = [] { return PatternRecord(MossProgramSize); };
        }
        off.state.OffLineEditing = true;
        r.send(on.tx);
        r.send(off.tx);

        // Proves that the row really transmits on line; otherwise an empty port off line would
        // show nothing.
        EXPECT_FALSE(on.port.Sent.empty()) << r.what;
        EXPECT_TRUE(off.port.Sent.empty()) << r.what;
        EXPECT_EQ(off.road.ParChanges, on.road.ParChanges) << r.what;
        EXPECT_EQ(off.road.DrumChanges, on.road.DrumChanges) << r.what;
        // This equality holds for the RequestDump row because it asks for GlobalData. A request
        // for the current program would break it, since off line that one puts an answer on the
        // receive road and on line it does not.
        EXPECT_EQ(off.road.Received, on.road.Received) << r.what;
        EXPECT_EQ(off.status.StatA, on.status.StatA) << r.what;
        EXPECT_EQ(off.status.Writes, on.status.Writes) << r.what;
        // Bank 5 is the CurPrgBank set above. Slot 0 of it is the one working-set entry compared,
        // so a row that stores elsewhere is not covered by this line.
        EXPECT_EQ(off.state.WorkingSet.PrgData[5][0], on.state.WorkingSet.PrgData[5][0]) << r.what;
    }
}

TEST(OffLine, ProgramDumpStillReachesTheEditors) {
    TransmitRig rig;
    rig.state.OffLineEditing = true;
    const Bytes pcm = PatternRecord(PcmProgramSize);
    // The sender reports success although nothing is transmitted: off line, true does not mean
    // that bytes left.
    ASSERT_TRUE(rig.tx.SendProgramDump(pcm));
    EXPECT_TRUE(rig.port.Sent.empty());
    ASSERT_EQ(rig.road.Received.size(), 1u);
    // The editors get the complete message with its header, as if it had come from the instrument,
    // not the bare record.
    EXPECT_EQ(rig.road.Received[0], BuildProgramDump(rig.tx.Header(), pcm));
}

// Off-line a request for the current program or combination is answered by the
// editor through the receive road, as the instrument's dump would come: the
// slot a selection on the global channel chose, from the working bank; without
// a new selection, the sound the editor holds. On line only the request goes out.
TEST(OffLine, ARequestForTheCurrentSoundIsAnsweredByTheEditor) {
    // The expected answer is a function of the state, not a stored message, because the rigs and
    // their working sets do not exist yet when the table is built.
    struct Case {
        const char* what;
        int request;
        std::function<void(MIDI_Transmit&)> select;
        std::function<Bytes(const AppState&)> answer;
    };
    // The held records and the three slots filled below use different second arguments, 7 and 8
    // against 1 to 3, so an answer taken from the wrong source does not match.
    const Bytes held = PatternRecord(PcmProgramSize, 7);
    const Bytes heldCombi = PatternRecord(CombiSize, 8);
    // The fifth case selects the same bank and number as the first, but on channel 3, and expects
    // the held program: the channel alone decides whether the selection counts.
    const Case cases[] = {
        {"program B002", Request::CurrentProgram, [](MIDI_Transmit& t) { t.SendPrgSelect(0, 1, 2); },
         [](const AppState& s) { return BuildProgramDump(s.SysExHeader(), s.WorkingSet.PrgData[1][2]); }},
        {"MOSS program F003", Request::CurrentProgram, [](MIDI_Transmit& t) { t.SendPrgSelect(0, 5, 3); },
         [](const AppState& s) { return BuildProgramDump(s.SysExHeader(), s.WorkingSet.PrgData[5][3]); }},
        {"combination C004", Request::CurrentCombi, [](MIDI_Transmit& t) { t.SendCmbSelect(0, 2, 4); },
         [](const AppState& s) { return BuildCombiDump(s.SysExHeader(), s.WorkingSet.CmbData[2][4]); }},
        {"program, no selection", Request::CurrentProgram, [](MIDI_Transmit&) {},
         [&held](const AppState& s) { return BuildProgramDump(s.SysExHeader(), held); }},
        {"program selected on another channel", Request::CurrentProgram,
         [](MIDI_Transmit& t) { t.SendPrgSelect(3, 1, 2); },
         [&held](const AppState& s) { return BuildProgramDump(s.SysExHeader(), held); }},
        {"combination, no selection", Request::CurrentCombi, [](MIDI_Transmit&) {},
         [&heldCombi](const AppState& s) { return BuildCombiDump(s.SysExHeader(), heldCombi); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransmitRig on, off;
        for (TransmitRig* rig : {&on, &off}) {
            rig->state.WorkingSet.PrgData[1][2] = PatternRecord(PcmProgramSize, 1);
            rig->state.WorkingSet.PrgData[5][3] = PatternRecord(MossProgramSize, 2);
            rig->state.WorkingSet.CmbData[2][4] = PatternRecord(CombiSize, 3);
            rig->tx.Hooks.GetProgramData = [&held] { return held; };
            rig->tx.Hooks.GetCombiData = [&heldCombi] { return heldCombi; };
        }
        off.state.OffLineEditing = true;
        // The selection must come before the request, which looks at what was chosen last.
        for (TransmitRig* rig : {&on, &off}) {
            c.select(rig->tx);
            rig->tx.RequestDump(c.request, 0, 0);
        }
        EXPECT_TRUE(on.road.Received.empty());
        // Only the last message is compared, because a selection has already sent messages of its
        // own.
        EXPECT_EQ(on.port.Sent.back(), BuildRequest(on.tx.Header(), c.request, 0, 0));
        EXPECT_TRUE(off.port.Sent.empty());
        ASSERT_EQ(off.road.Received.size(), 1u);
        EXPECT_EQ(off.road.Received[0], c.answer(off.state));
        // A second request, with no selection between, answers what the editor holds.
        off.tx.RequestDump(c.request, 0, 0);
        ASSERT_EQ(off.road.Received.size(), 2u);
        // The first request uses the selection up. After B002 is selected, the first answer is the
        // record in slot [1][2] and the second is the held program, although the slot is
        // unchanged.
        EXPECT_EQ(off.road.Received[1], c.request == Request::CurrentProgram ? BuildProgramDump(off.tx.Header(), held)
                                                                             : BuildCombiDump(off.tx.Header(), heldCombi));
    }
}
