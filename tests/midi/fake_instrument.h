#pragma once
// A simulated instrument on the other end of the cable, for tests of any folder.
// It is the editor's output port: whatever the editor sends reaches it, and it
// answers each request with its dump on the editor's instrument input, as the
// real one does:
//   10h -> 40h current program        19h -> 49h current combination
//   1Ch -> 72h program of a slot      1Dh -> 73h combination of a slot
//   0Dh -> 52h one kit or all kits    0Eh -> 51h global data
//   3Ah -> 71h one GE                 12h -> 42h mode data
//   F0 7E 7F 06 01 F7 -> the identity reply
// It takes dumps and slot writes into its memory and acknowledges each with 23h,
// and it can send parameter changes and notes of its own accord.
//
// InstrumentRig wires the whole road: the fake, the editor's instrument input,
// the senders, the dispatcher and the input handler, on global channel 0.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "midi/midi_input_events.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray::testing {

// A record of `size` bytes that uses all eight bits, named `name` (16 bytes).
Bytes FakeRecord(std::size_t size, const std::string& name, int seed);
// A combination of that kind, with the zero bytes 799..800 the instrument keeps.
Bytes FakeCombi(const std::string& name, int seed);

class FakeInstrument : public MidiOutPort {
public:
    // `cable` is the editor's instrument input; replies arrive there.
    explicit FakeInstrument(LoopbackMidiIn& cable, int globalChannel = 0);

    // The instrument's memory, each record distinct.
    Bytes CurrentProgram;  // 812 bytes
    Bytes CurrentCombi;    // 1024
    Bytes Global;          // 850
    std::vector<Bytes> Kits;                                   // user kits 0..63
    std::array<std::array<Bytes, 128>, PrgBankCount> Programs;  // bank F: 876-byte MOSS programs
    std::array<std::array<Bytes, 128>, CmbBankCount> Combis;
    std::map<int, Bytes> GEs;  // written GEs; others are made up from their number
    Bytes GE(int n) const;
    int Mode = ModeProgramEdit;
    int GlobalChannel = 0;
    int SystemNumber = 1;
    int OsVersion = 2;

    // The slot it plays in the Program and in the Combination modes. With
    // FollowsSelection a bank select and program change on its global channel
    // moves the slot of the kind of its Mode there and loads that slot's sound
    // into its edit buffer, as the real one does; without, they are only heard.
    bool FollowsSelection = false;
    std::pair<int, int> ProgramSlot{0, 0}, CombiSlot{0, 0};
    // The user chose a slot on its front panel: it plays that slot's sound, and
    // sends the bank select and program change when `tell` (as with its MIDI
    // filter for program changes on).
    void SitOn(bool program, int bank, int slot, bool tell = false);

    bool Answers = true;  // false: the instrument stays silent (a reply that never comes)
    std::vector<Bytes> Heard;  // every message the editor sent, in order
    int Acknowledged = 0;      // records taken (dumps and slot writes) while answering
    // How it answers each record it takes, counted from 1 (Acknowledged):
    // the data-load-completed reply (23h), the data-load error (24h: it
    // refuses the record), or nothing. Unset: completed.
    enum class RecordReply { Completed, Refused, None };
    std::function<RecordReply(int record)> ReplyTo;
    int RepliesEach = 1;       // 2: each reply sent twice, back to back
    bool HoldReplies = false;  // the replies wait in Held (a late answer) until the test sends them
    std::vector<Bytes> Held;
    // A message of its own it had begun to send when the next request for its
    // current sound reached it: it goes out at once, before that answer
    // (crossing the request), also when that request is lost; once.
    Bytes Crossing;
    // A MIDI cable's pace: with AnswerPace set, or the editor's output paced
    // (Outgoing().SetPace), each request for the current sound is answered
    // (with the sound it played when the request came) that long after the
    // answer before it went, or after the request was off the wire when none
    // is on its way, and never sooner than the answer's own cable time; SendDue
    // sends the answers due by the output's clock.
    OutTime AnswerPace{0};
    int SendDue();  // how many went
    std::size_t AnswersOnTheirWay() const { return later_.size(); }
    // Told each request for the current sound it hears, counted from 1 (Requests):
    // false loses it on its way (no answer).
    std::function<bool(int request)> HearsRequest;
    int Requests = 0;

    // Messages of its own accord.
    void Send(const Bytes& message);
    void InjectParChange(int mode, int page, int parameter, int value);
    void InjectDrumParChange(int kit, int key, int parameter, int value);
    void InjectShort(int status, int data1, int data2);

    // The messages it would send for these (also usable on their own).
    Bytes Header() const;
    Bytes AllKitsDump() const;
    Bytes GEDump(int n) const;
    Bytes IdentityReply() const;

    // MidiOutPort.
    bool InterfaceReady() const override { return true; }
    // The device it is listed as (none: unplugged).
    std::vector<std::string> Devices{"Fake KARMA"};
    std::vector<std::string> PortNames() const override { return Devices; }
    bool Open(int) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

    std::vector<Bytes> HeardSysex() const;
    std::vector<Bytes> HeardShort() const;

    // A MIDI system that hands data on later than it takes it, as JACK does:
    // with room set, what is written waits (up to that many bytes, then the
    // write is answered "full") until a cycle hands it to the instrument, and
    // Arrival() keeps the account. A stalled system runs no cycle; one whose
    // connection to the instrument has ended loses what it hands on, and so
    // does one in an xrun (its connection held).
    std::size_t BufferRoom = 0;  // 0: everything arrives at once
    bool Stalled = false;
    bool Disconnected = false;
    // Non-empty: every write is refused with these words, as JACK refuses
    // bytes while no instrument is connected to the output.
    std::string Refusing;
    bool Xrun = false;
    void Cycle();
    std::optional<OutArrival> Arrival() const override;

protected:
    WireResult Write(const Bytes& bytes) override;

private:
    void answer(const Bytes& message);
    void hearChannelMessage(const Bytes& message);
    void acknowledge();
    void take(const Bytes& bytes);

    LoopbackMidiIn& cable_;
    bool open_ = true;
    Bytes partial_;  // a system-exclusive message arriving in pieces
    std::vector<Bytes> buffer_;
    std::size_t buffered_ = 0;
    std::uint64_t written_ = 0;
    OutArrival account_;
    int bankMsb_ = 0, bankLsb_ = 0;  // the bank select heard last
    std::deque<std::pair<OutTime, Bytes>> later_;  // answers on their way at a cable's pace, when due
    OutTime lastDue_{0};
    OutTime wireFree_{0};  // when what it was handed last is off the cable
};

// Records which of the main window's timers the dispatcher switched on.
struct RecordingTimers : ParTimerSwitch {
    int ParTmr = 0, DmParTmr = 0;
    void EnableParTmr() override { ++ParTmr; }
    void EnableDmParTmr() override { ++DmParTmr; }
};

// The editor and the fake instrument, wired both ways.
struct InstrumentRig {
    AppState app;
    ReceiveState rx;
    RecordingStatus status;
    LoopbackMidiIn in{InstrumentInTag};
    FakeInstrument karma{in};
    MIDI_Receive receive{app, rx, status};
    MIDI_Transmit tx{app, karma, receive, status};
    MidiInputHandler input{app, karma, receive, status};
    RecordingTimers timers;
    std::vector<std::string> messages;

    InstrumentRig();

    // Runs the window thread until nothing is left: input events (current
    // sounds read as the instrument's answers, as the editor reads them) and
    // the timers that were switched on. Returns the number of messages taken.
    int Pump();
};

}  // namespace velmoray::testing
