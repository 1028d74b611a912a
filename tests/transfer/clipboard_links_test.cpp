// The clipboards bound to the MIDI side, against the simulated instrument.

#include <gtest/gtest.h>

#include "core/clipboards.h"
#include "core/records.h"
#include "midi/fake_instrument.h"
#include "transfer/clipboard_links.h"
#include "transfer/receive_fakes.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

struct ClipTalk : InstrumentRig {
    RecordingProgram program{app};
    ClipTalk() {
        receive.Links.Program = &program;
        tx.Hooks.GetProgramData = [this] { return program.GetProgramData(); };
        LinkClipboards(app, tx, receive, rx);
    }
};

Bytes MossRecord(const std::string& name) {
    Bytes r = FakeRecord(MossProgramSize, name, 7);
    r.set(MossMarkPos, 3);
    return r;
}

}  // namespace

// Copying the current program while bank F is current asks the instrument for
// it (F0 42 3g 5D 10 00 F7); its reply becomes the only item of the MOSS clipboard.
TEST(ClipboardLinks, ACopyOnBankFTakesTheInstrumentsReply) {
    for (int channel : {0, 9}) {
        ClipTalk t;
        t.app.GlobalChannel = channel;
        t.karma.GlobalChannel = channel;
        t.app.CurPrgBank = MossBankIndex;
        t.app.CurPrgNo = 12;
        t.karma.CurrentProgram = MossRecord("MOSS REPLY");
        CopyProgram(t.app, MossRecord("OLD"), 3);
        ASSERT_EQ(t.app.Clips.MossClipboard.Count, 4);

        EXPECT_FALSE(CopyProgram(t.app, Bytes{}, 0));
        ASSERT_EQ(t.karma.HeardSysex().size(), 1u);
        EXPECT_EQ(t.karma.HeardSysex()[0],
                  (Bytes{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + channel), 0x5D, 0x10, 0x00, 0xF7}));
        EXPECT_EQ(t.rx.PendingAction, PendingMossClipboard);
        t.Pump();
        EXPECT_EQ(t.rx.PendingAction, PendingNothing);
        EXPECT_EQ(t.app.Clips.MossClipboard.Count, 1);
        EXPECT_EQ(t.app.Clips.MossClipboard.Items[0], t.karma.CurrentProgram);
        EXPECT_TRUE(PrgClipHasData(t.app));
    }
}

// A plain copy clears a pending action; a paste sends the program as one 40h dump.
TEST(ClipboardLinks, PasteSendsTheEditBufferDump) {
    ClipTalk t;
    const Bytes pcm = FakeRecord(PcmProgramSize, "PASTED", 3);
    t.rx.PendingAction = PendingMossClipboard;
    ASSERT_TRUE(CopyProgram(t.app, pcm, 0));
    EXPECT_EQ(t.rx.PendingAction, PendingNothing);

    EXPECT_EQ(PasteProgram(t.app, t.app.Clips.PrgClipboard.Items[0]), pcm);
    t.Pump();
    ASSERT_EQ(t.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(t.karma.HeardSysex()[0].at(5), 0x40);
    EXPECT_EQ(t.karma.CurrentProgram, pcm);
    ASSERT_EQ(t.program.Unpacked.size(), 1u) << "the echo loads the editor";
    EXPECT_EQ(t.program.Unpacked[0], pcm);

    // Nothing on the combination clipboard: nothing is pasted or sent.
    EXPECT_EQ(PasteCombi(t.app, FakeCombi("C", 1)), Bytes{});
    EXPECT_EQ(t.karma.HeardSysex().size(), 1u);
}
