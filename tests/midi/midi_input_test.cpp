/*
 * Drives incoming MIDI from a loopback port to its destination and checks what arrives there. An
 * injected message waits in the port's queue until the test calls the handler, standing in for the
 * window thread; the handler then echoes or relays it to the output, hands it to the receive road,
 * or drops it. The later tests cover the queue itself across two threads, the pause that holds
 * input back during a file dialog, and the opening and closing of the three ports. Most tests
 * build a fresh Inputs, so no queue or option carries over between tests or table rows.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/app_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "midi/midi_input_events.h"
#include "midi/recorders.h"
#include "midi/system_midi_in.h"
#include "midi/system_midi_out.h"

using namespace velmoray;

namespace {

// The handler is constructed from app, out, road and status, so it has to stay declared below
// them: members are built in declaration order and destroyed in reverse. The two inputs are not
// tied to it; they are passed with each call.
struct Inputs {
    AppState app;
    LoopbackMidi out;
    RecordingReceiveRoad road;
    RecordingStatus status;
    LoopbackMidiIn in{InstrumentInTag};
    LoopbackMidiIn kbd{KeyboardInTag};
    MidiInputHandler handler{app, out, road, status};
};

struct Messages {
    std::vector<std::string> shown;
    // The returned function captures this, so the Messages object must stay in place and outlive
    // it.
    ShowMessageFn fn() {
        return [this](const std::string& t) { shown.push_back(t); };
    }
};

const Bytes kInquiryReply = Bytes::fromHex("F0 7E 00 06 02 F7");

}  // namespace

// ---- the instrument's input ----------------------------------------------------------------

TEST(InstrumentInput, LocalThruEchoesChannelMessagesAlsoOffLine) {
    struct Case {
        int localThru;
        bool offLine;
        bool echoed;
    };
    // All four combinations of the two flags. The echo follows LocalThru alone; off-line makes no
    // difference to it.
    for (const Case c : {Case{1, false, true}, Case{1, true, true}, Case{0, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.localThru) + (c.offLine ? " off-line" : " on-line"));
        Inputs t;
        t.handler.Options.LocalThru = c.localThru;
        t.app.OffLineEditing = c.offLine;
        t.in.Inject(Bytes{0x92, 60, 100});
        t.in.Inject(Bytes{0xB2, 7, 90});
        // The result counts messages taken off the queue, not messages echoed, so it is 2 even in
        // the rows where nothing goes out.
        EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 2);
        EXPECT_EQ(t.out.Sent, c.echoed ? (std::vector<Bytes>{Bytes{0x92, 60, 100}, Bytes{0xB2, 7, 90}})
                                       : std::vector<Bytes>{});
        EXPECT_TRUE(t.road.Received.empty());
        EXPECT_EQ(t.in.Queue().Size(), 0u);
    }
}

TEST(InstrumentInput, SystemExclusiveGoesToTheDispatcherUnlessOffLine) {
    Inputs t;
    // With thru switched on, the empty output below shows that system exclusive is not echoed even
    // then.
    t.handler.Options.LocalThru = 1;
    t.in.Inject(kInquiryReply);  // six bytes: a whole message, not a short one
    t.handler.OnInstrumentInput(t.in);
    EXPECT_EQ(t.road.Received, std::vector<Bytes>{kInquiryReply});
    EXPECT_TRUE(t.out.Sent.empty());

    t.app.OffLineEditing = true;
    t.in.Inject(kInquiryReply);
    EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 1);  // taken off the queue and ignored
    EXPECT_EQ(t.road.Received.size(), 1u);
    EXPECT_EQ(t.in.Queue().Size(), 0u);
}

TEST(InstrumentInput, AFailingMessageDoesNotStopTheOthers) {
    // Records each message before throwing, and throws on the first alone, so seen counts the
    // failed attempt as well as the one after it.
    struct Throwing : ReceiveRoad {
        std::vector<Bytes> seen;
        void ReceiveSysex(const Bytes& m) override {
            seen.push_back(m);
            if (seen.size() == 1) throw std::runtime_error("bad message");
        }
        void ApplyParChange(const Bytes&) override {}
        void ApplyDrumParChange(const Bytes&) override {}
    } road;
    Inputs t;
    // t.handler is already bound to t.road, so a second handler is needed to put the throwing road
    // in its place. It can still drain t.in.
    MidiInputHandler handler(t.app, t.out, road, t.status);
    t.in.Inject(kInquiryReply);
    t.in.Inject(kInquiryReply);
    // The exception must not leave this call, and the message that failed still counts as taken.
    EXPECT_EQ(handler.OnInstrumentInput(t.in), 2);
    EXPECT_EQ(road.seen.size(), 2u);
}

// ---- the extra keyboard ----------------------------------------------------------------------

TEST(KeyboardRelay, ChannelMessagesOnlyReachTheInstrument) {
    struct Case {
        const char* what;
        Bytes in;
        bool channelThru;
        bool offLine;
        std::vector<Bytes> sent;
        int driven;  // value given to the learned control, -1 none
    };
    // The low four bits of a status byte hold the channel counted from 0, so 0x94 is channel 5 and
    // becomes 0x90 for play channel 0. The learned controller is matched on the channel it arrives
    // with: 0xB0 7 90 drives the control and is not sent, while 0xB1 7 90 does not match and is
    // relayed as 0xB0 7 90.
    const std::vector<Case> cases = {
        {"note on channel 5 goes to channel 1", {0x94, 60, 100}, false, false, {{0x90, 60, 100}}, -1},
        {"Midi Channel Thru keeps channel 5", {0x94, 60, 100}, true, false, {{0x94, 60, 100}}, -1},
        {"also off-line", {0x94, 60, 100}, false, true, {{0x90, 60, 100}}, -1},
        {"program change", {0xC4, 5}, false, false, {{0xC0, 5}}, -1},
        {"pitch bend", {0xE3, 0, 64}, false, false, {{0xE0, 0, 64}}, -1},
        {"learned controller on the play channel", {0xB0, 7, 90}, false, false, {}, 90},
        {"learned controller on another channel", {0xB1, 7, 90}, false, false, {{0xB0, 7, 90}}, -1},
        {"another controller", {0xB0, 10, 90}, false, false, {{0xB0, 10, 90}}, -1},
        {"clock", {0xF8}, false, false, {}, -1},
        {"song position", {0xF2, 1, 2}, false, false, {}, -1},
        {"system exclusive", {0xF0, 0x42, 0x30, 0x5D, 0x12, 0xF7}, false, false, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inputs t;
        t.app.PlayChannel = 0;
        t.app.OffLineEditing = c.offLine;
        t.handler.Options.KbdChannelThru = c.channelThru;
        t.handler.Options.KbdControlCC = 7;
        // Data bytes run from 0 to 127, so -1 can only mean that the callback did not run.
        int driven = -1;
        t.handler.Keyboard.ExtKbdDriveControl = [&](int v) { driven = v; };
        t.kbd.Inject(c.in);
        // Dropped messages such as clock count as handled too, so every row yields 1.
        EXPECT_EQ(t.handler.OnKeyboardInput(t.kbd), 1);
        EXPECT_EQ(t.out.Sent, c.sent);
        EXPECT_EQ(driven, c.driven);
        EXPECT_TRUE(t.road.Received.empty());
    }
}

TEST(KeyboardRelay, TheStatusBarShowsRelayedNotesWhenAsked) {
    Inputs t;
    std::vector<std::pair<int, int>> progress;
    int level = -1;
    t.handler.Keyboard.ShowProgress = [&](int max, int v) { progress.emplace_back(max, v); };
    t.handler.Keyboard.ShowJoystickLevel = [&](int v) { level = v; };

    t.kbd.Inject(Bytes{0x94, 60, 100});
    t.handler.OnKeyboardInput(t.kbd);
    // KbdStatusBar governs the status text and the progress bar; the level is reported even while
    // it is off.
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(t.status.StatA, "");
    EXPECT_EQ(level, 100);

    t.handler.Options.KbdStatusBar = true;
    t.kbd.Inject(Bytes{0x94, 61, 90});
    t.kbd.Inject(Bytes{0x94, 62, 80});
    t.handler.OnKeyboardInput(t.kbd);
    // The text names the last note of the batch, 62 being D4 when 60 is C4. It gives the channel
    // sent on, not the one received: 0x94 arrives as channel 5 but leaves as channel 1.
    EXPECT_EQ(t.status.StatA, "Ext. Kbd Playing Chn: 1 Note: D4");
    // Progress, unlike the text, keeps a trace of both notes: one call each, with the maximum 127
    // first and then the velocity.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{127, 90}, {127, 80}}));
    EXPECT_EQ(level, 80);  // the last value of the batch

    t.handler.Options.KbdChannelThru = true;
    t.kbd.Inject(Bytes{0x94, 60, 1});
    t.handler.OnKeyboardInput(t.kbd);
    EXPECT_EQ(t.status.StatA, "Ext. Kbd Playing Chn: 5 Note: C4");
}

// ---- the hand-over from the MIDI thread -----------------------------------------------------------

TEST(MidiInputQueue, MessagesFromAnotherThreadArriveWholeAndInOrder) {
    MidiInputQueue queue;
    std::atomic<int> wakes{0};
    // Set before the thread starts, so no push can run while the callback is being installed.
    queue.SetWake([&] { ++wakes; });
    constexpr int kCount = 2000;
    std::thread midi([&] {
        // The counter is split over two data bytes so that a lost, torn or swapped message shows:
        // 300 becomes 44 and 2, and the last, 1999, becomes 79 and 15.
        for (int i = 0; i < kCount; ++i) queue.Push(Bytes{0x90, static_cast<std::uint8_t>(i % 128),
                                                          static_cast<std::uint8_t>(i / 128)});
    });
    int taken = 0;
    Bytes m;
    while (taken < kCount) {
        // Take returns false on an empty queue instead of blocking, hence the yield in the other
        // branch.
        if (queue.Take(m)) {
            ASSERT_EQ(m, (Bytes{0x90, static_cast<std::uint8_t>(taken % 128), static_cast<std::uint8_t>(taken / 128)}));
            ++taken;
        } else {
            std::this_thread::yield();
        }
    }
    midi.join();
    // How often the queue runs empty depends on thread timing, so only bounds can be checked: the
    // first push always finds it empty, and no push wakes more than once.
    EXPECT_GE(wakes.load(), 1);
    EXPECT_LE(wakes.load(), kCount);

    // A wake-up only when the queue turns from empty to holding something.
    MidiInputQueue q2;
    int w = 0;
    q2.SetWake([&] { ++w; });
    q2.Push(Bytes{1});
    q2.Push(Bytes{2});
    EXPECT_EQ(w, 1);
    // Both messages have to be taken before the next push can count as a turn from empty again.
    q2.Take(m);
    q2.Take(m);
    q2.Push(Bytes{3});
    EXPECT_EQ(w, 2);
}

// While a file dialog is up the input waits: nothing is handed to the window
// thread, nothing wakes it; afterwards everything, including what already
// waited before the dialog, comes in order of arrival after one wake-up.
TEST(MidiInputPause, InputWaitsWhileAFileDialogIsUpAndComesInOrderAfterwards) {
    Inputs t;
    int wakes = 0;
    t.in.Queue().SetWake([&] { ++wakes; });
    std::vector<std::string> errors;
    t.in.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    const Bytes dump = Bytes::fromHex("F0 42 30 5D 40 00 11 22 F7");
    const Bytes change = Bytes::fromHex("F0 42 30 5D 41 02 00 07 00 01 00 F7");

    t.in.Inject(Bytes{0x90, 60, 100});  // its wake-up is still on its way when the dialog opens
    {
        // The pause lasts as long as this object; the closing brace of the block ends it.
        MidiInputPause pause(&t.in);
        t.in.Inject(dump);
        t.in.Inject(change);
        EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 0);
        EXPECT_EQ(t.in.Queue().Size(), 3u);
        // A port opened again meanwhile (its device came back) keeps waiting.
        EXPECT_TRUE(t.in.Open(0));
        EXPECT_FALSE(t.in.Delivering());
        EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 0);
        EXPECT_EQ(wakes, 1);
    }
    // The first wake-up was used up by a call that got nothing, so the end of the pause has to
    // give another, or the three waiting messages would lie there unfetched.
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 3);
    // Three were taken but two show here, as the note is a channel message and does not go to the
    // road.
    EXPECT_EQ(t.road.Received, (std::vector<Bytes>{dump, change}));
    EXPECT_TRUE(errors.empty());

    // An input that was stopped before stays stopped afterwards.
    t.in.StopDelivery();
    { MidiInputPause pause(&t.in); }
    EXPECT_FALSE(t.in.Delivering());
    t.in.StartDelivery();
    MidiInputPause none(nullptr);  // no input at all: nothing to pause
}

// A whole bank of single dumps waits; what goes beyond the largest transfer is
// dropped and told once the dialog closes, the rest still comes in order.
TEST(MidiInputPause, WhatTheInputCannotHoldIsToldAfterTheDialog) {
    Inputs t;
    std::vector<std::string> errors;
    t.in.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
    // Builds a message of exactly size bytes filled with n, then overwrites both ends. Positions
    // in set count from 1, so m.size() is the last byte. n must stay below 128 to be a valid data
    // byte.
    const auto dump = [](std::uint8_t n, std::size_t size) {
        Bytes m(size, n);
        m.set(1, 0xF0);
        m.set(m.size(), 0xF7);
        return m;
    };
    {
        MidiInputPause pause(&t.in);
        // 128 messages of 937 bytes make 119936 bytes, which must fit within the limit.
        for (std::uint8_t n = 0; n < 128; ++n) t.in.Inject(dump(n, 937));
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 128);

    t.road.Received.clear();
    {
        MidiInputPause pause(&t.in);
        // Leaves room for 10 bytes. The 11-byte message is dropped and uses none of it, so the
        // 10-byte one still fits; the 5-byte one then finds nothing left. Dropped in all: 2
        // messages, 11 + 5 = 16 bytes, the figures in the text below.
        t.in.Inject(dump(1, HeldInputLimit - 10));
        t.in.Inject(dump(2, 11));  // one byte too many
        t.in.Inject(dump(3, 10));  // fits exactly
        t.in.Inject(dump(4, 5));
        EXPECT_TRUE(errors.empty());
    }
    EXPECT_EQ(errors, std::vector<std::string>{
                          "MIDI IN Sysex\nWhile a file dialog was open the instrument sent more than the editor can "
                          "hold: 2 messages (16 bytes) dropped. The editor may not show what the instrument holds: "
                          "receive it again."});
    EXPECT_EQ(t.handler.OnInstrumentInput(t.in), 2);
    ASSERT_EQ(t.road.Received.size(), 2u);
    EXPECT_EQ(t.road.Received[1], dump(3, 10));

    // The next dialog starts with nothing dropped.
    errors.clear();
    { MidiInputPause pause(&t.in); }
    EXPECT_TRUE(errors.empty());
}

// ---- opening and closing the ports -----------------------------------------------------------------

TEST(MidiPorts, OpeningFromTheChoice) {
    struct Case {
        const char* what;
        int inPort, kbdPort;
        bool activate, refuseIn;
        bool inOpen, kbdOpen, activeAfter;
        std::vector<std::string> shown;
    };
    // The instrument's input has precedence over the keyboard: when both name device 1, the
    // keyboard stays closed and its activation is cleared. A refused instrument input, by
    // contrast, does not keep the keyboard from opening.
    const std::vector<Case> cases = {
        {"all three", 0, 1, true, false, true, true, true, {}},
        {"keyboard not activated", 0, 1, false, false, true, false, false, {}},
        {"keyboard on the instrument's device", 1, 1, true, false, true, false, false, {}},
        {"an input that fails tells its own message", 0, 1, true, true, false, true, true,
         {"MIDI IN Sysex\nInterface could not be set!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Inputs t;
        t.in.Devices = t.kbd.Devices = {"Karma", "Keyboard"};
        t.in.RefuseOpen = c.refuseIn;
        Messages msg;
        // Not const, because OpenMidiPorts writes KbdActivate back into it.
        PortChoice choice{c.inPort, 0, c.kbdPort, c.activate, {}, {}, {}};
        const PortsOpened opened = OpenMidiPorts(t.app, MidiPorts{t.in, t.kbd, t.out}, choice, msg.fn());
        EXPECT_TRUE(opened.Interface);
        EXPECT_EQ(t.in.IsOpen(), c.inOpen);
        EXPECT_EQ(t.kbd.IsOpen(), c.kbdOpen);
        EXPECT_TRUE(t.out.IsOpen());
        EXPECT_EQ(choice.KbdActivate, c.activeAfter);
        // Holds in the refused row as well: one failing input does not put the program off-line.
        EXPECT_FALSE(t.app.OffLineEditing);
        EXPECT_EQ(msg.shown, c.shown);
    }

    Inputs t;
    // Left unread on purpose: closing must also empty the queue, so that old input cannot turn up
    // after a later opening.
    t.in.Inject(Bytes{0x90, 1, 1});
    CloseMidiPorts(MidiPorts{t.in, t.kbd, t.out});
    EXPECT_FALSE(t.in.IsOpen() || t.kbd.IsOpen() || t.out.IsOpen());
    EXPECT_EQ(t.in.Queue().Size(), 0u);
}

// The build machines have no ALSA sequencer: nothing opens, the program stays
// off-line and the user is told why.
TEST(MidiPorts, WithoutAlsaTheProgramStaysOffLineAndSaysSo) {
    AppState app;
    SystemMidiIn in(InstrumentInTag);
    SystemMidiIn kbd(KeyboardInTag);
    SystemMidiOut out;  // ALSA alone, as the editor has it without a JACK server
    // Everything below presumes that no sequencer is there, so the test is skipped on a machine
    // that has one.
    if (in.InterfaceReady()) GTEST_SKIP() << "an ALSA sequencer is present here";
    EXPECT_FALSE(in.InterfaceErrorText().empty());
    EXPECT_TRUE(in.PortNames().empty());
    EXPECT_FALSE(in.Open(0));

    Messages msg;
    PortChoice choice{0, 0, 1, true, {}, {}, {}};
    const PortsOpened opened = OpenMidiPorts(app, MidiPorts{in, kbd, out}, choice, msg.fn());
    EXPECT_FALSE(opened.Interface || opened.In || opened.Kbd || opened.Out);
    EXPECT_TRUE(app.OffLineEditing);
    // One message for the whole interface, not one for each port. ASSERT stops here on a mismatch,
    // since the next lines index shown[0].
    ASSERT_EQ(msg.shown.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(msg.shown[0].rfind("Midi Interface could not be set!\nError # ", 0), 0u);
    EXPECT_NE(msg.shown[0].find(in.InterfaceErrorText()), std::string::npos);
    CloseMidiPorts(MidiPorts{in, kbd, out});  // closing what never opened is harmless
}
