#pragma once
// The whole MIDI side of one run, wired together: the instrument's input, the
// extra keyboard's input and the output, the senders, the receive dispatcher,
// the input events and the state they keep. The shell owns one MidiRoad, fills
// Receive.Links and Input.Options, and calls the entry points below on the
// window thread:
//   - input arrived (posted by the wake-ups): OnInstrumentInput / OnKeyboardInput;
//   - the 1 ms timers ParTmr / DmParTmr, after stopping themselves: ParTmrTick / DmParTmrTick;
//   - start-up and shutdown: Open / Close; a file dialog: PauseInput;
//   - whenever the MIDI system tells of a change (WatchSystem's call, posted
//     to the window thread): LookAtPorts;
//   - the output's queue: after its wake-up, Out().Outgoing().Tick() on a timer
//     until it returns nothing (see out_queue.h).
// A message the output refuses is told in the status line (StatB); a transfer
// given up when the ports close or on StopOutgoing is told in StatA. Both stay
// there (StatusHold::Stays), as do a wait for the instrument after a return and
// the news of a port gone.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/app_state.h"
#include "midi/midi_input.h"
#include "midi/midi_input_events.h"
#include "midi/midi_port.h"
#include "midi/midi_transmit.h"
#include "transfer/bulk_receive.h"
#include "transfer/bulk_transmit.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray {

class JackClient;
class MidiSystemWatch;
class PortWatch;
struct PortLook;

// What the status line says when the ports are opened without the ALSA
// sequencer: with a JACK server the editor uses JACK's ports, else it works off-line.
inline constexpr const char* NoMidiSystemText =
    "No ALSA MIDI on this computer and no JACK server: the editor works off-line";
inline constexpr const char* NoAlsaWithJackText = "No ALSA MIDI on this computer: the editor uses the JACK server's MIDI ports";
// What the status line says when the instrument, back, did not answer the
// start sequence, or refused the sound the editor sent it.
inline constexpr const char* StartNotAnsweredText =
    "The instrument does not answer: it may not play the sound the editor shows";
// What the status line adds to the ports' news after a return until the
// instrument answers the start sequence.
inline constexpr const char* StartWaitingText = "the editor waits for the instrument's answer";
inline constexpr const char* StartRefusedText =
    "The instrument refused the sound the editor sent it: it may not play the sound the editor shows";

class MidiRoad {
public:
    MidiRoad(AppState& app, StatusSink& status, std::unique_ptr<MidiInPort> in, std::unique_ptr<MidiInPort> kbd,
             std::unique_ptr<MidiOutPort> out);
    // The same on the computer's MIDI system: the ALSA sequencer, and JACK's
    // ports too through the editor's own JACK client while a JACK server is
    // there (built off-line when neither can be reached). Its watch
    // (midi_system_watch.h) runs from now on: what comes on a JACK input
    // reaches the input's queue by it.
    static std::unique_ptr<MidiRoad> WithRtMidi(AppState& app, StatusSink& status);
    // An editor with no port at all, as off line with nothing connected:
    // nothing is sent and nothing arrives.
    static std::unique_ptr<MidiRoad> WithoutPorts(AppState& app, StatusSink& status);
    ~MidiRoad();

    MidiInPort& In() { return *in_; }
    MidiInPort& Kbd() { return *kbd_; }
    MidiOutPort& Out() { return *out_; }
    MidiPorts Ports() { return MidiPorts{*in_, *kbd_, *out_}; }
    // The editor's JACK client (none with ports of the editor's own).
    JackClient* Jack() const { return jack_.get(); }

    ReceiveState Rx;
    MIDI_Receive Receive;
    MIDI_Transmit Transmit;
    MidiInputHandler Input;
    // The Receive and Transmit windows' jobs; the dispatcher's bulk receive and
    // transmit pacing are wired to them.
    BulkReceive BulkRx;
    BulkTransmit BulkTx;

    // Called on the MIDI system's thread when an input's queue turns non-empty:
    // each should post the matching On...Input call to the window thread.
    // Error events of the three ports go to `showError` (on the thread that met them).
    void SetWakeUps(std::function<void()> instrument, std::function<void()> keyboard);
    void SetErrorHandler(const std::function<void(const std::string&)>& showError);

    // What is read here comes from the instrument: a current sound is offered
    // to the ledger of questions (AppState::Questions) first.
    int OnInstrumentInput() {
        const EditBuffers::Arrivals answers(app_.Edit, SoundSource::Instrument);
        return Input.OnInstrumentInput(*in_);
    }
    int OnKeyboardInput() { return Input.OnKeyboardInput(*kbd_); }
    int ParTmrTick() { return Receive.DrainParChangeQueue(); }
    int DmParTmrTick() { return Receive.DrainDrumParChangeQueue(); }

    // The ports of this run: the user's choice from the settings, except that a
    // chosen device missing at start-up is replaced by its list's first entry
    // for this run only (the MIDI Setup window sets it; the settings keep the
    // choice).
    PortChoice Choice;
    // What the user chose (the settings' ports at start-up, else the last
    // "Enable "): a port that stands in for a missing one of these moves to it
    // as soon as it comes.
    PortChoice Wanted;

    // On the computer's MIDI system: `changed` is called (on another thread)
    // whenever the system tells of a change, and when a look asked for later
    // is due (a port or the JACK client tried again); it should post
    // LookAtPorts to the window thread. Empty: nobody is told any more. Ports
    // of the editor's own (tests) have nothing to watch.
    void WatchSystem(std::function<void()> changed);

    // Opens the ports from `choice` and watches their devices, also of those
    // that could not be opened (opened once they can be). The JACK client is
    // opened first when it is not (also when JACK had ended it).
    PortsOpened Open(PortChoice& choice, const ShowMessageFn& showMessage);
    // Releases the ports: nothing is watched any more.
    void Close();
    // One look at the MIDI system and the device lists for the ports in use
    // (see port_watch.h): a device gone, connected again or moved to the
    // chosen one is told in the status line (StatB), and so is the JACK server
    // going away (the editor works off-line meanwhile) or coming, and JACK
    // ending the editor's client (opened again at once when it can be). The
    // instrument is back once every one of its ports that went is back (they
    // may come back in different looks): then, and once, it is sent the start
    // sequence (look.InstrumentBack).
    PortLook LookAtPorts();
    // What the instrument is sent when it may be on any slot (the ports just
    // opened, it came back), so that it plays the slot the header names; the
    // shell sets it (MainWindow::InstrumentSlotUnknown). It returns whether it
    // asked the instrument for something it answers (the current sound, or
    // the data-load reply to the edit buffer it was sent).
    std::function<bool()> StartSequence;
    // Sends the start sequence now and follows it until the instrument has
    // it. Where the instrument can answer (its input is open) and was asked
    // something, it has the sequence once the last question the sequence asked
    // in the ledger (AppState::Questions) is answered (a data-load error: it
    // refused the sound sent, told in the status line); a question not
    // answered in its wait sends the sequence again, whole, four times in
    // all, and then the status line says the instrument does not answer.
    // After a return the status line says, until then, that the editor waits
    // for the instrument's answer. Where no answer can come and the output
    // keeps an account of what reached its device (JACK), a sequence whose
    // bytes went nowhere (a connection not carrying data yet) is sent again.
    void SendStartSequence();
    // Opens the JACK client at once when it is not open (the user looks at
    // the ports) and offers its ports if so; true when that changed.
    bool TakeUpJack();
    // Whether a device of the ports in use is gone now.
    bool PortsMissing() const;
    // Whether the instrument's input and output are both open, on devices that are there.
    bool PortsReady() const;
    // Gives up everything still waiting to go out; the status line names the
    // transfer that did not complete. Returns whether anything was given up.
    bool StopOutgoing();
    // The instrument's input stays paused while the result lives.
    [[nodiscard]] MidiInputPause PauseInput() { return MidiInputPause(in_.get()); }

private:
    std::unique_ptr<MidiInPort> in_, kbd_;
    std::unique_ptr<MidiOutPort> out_;
    AppState& app_;
    StatusSink& status_;
    // What became of the JACK client at one look.
    enum class JackChange { None, Came, Went, Renewed };
    // Follows the JACK client: one JACK ended is closed and opened again at
    // once; a closed one is opened when asked (`ask`), when a server's socket
    // appeared, or when a try planned earlier is due. The ports offer JACK's
    // devices exactly while it is open.
    JackChange followJack(bool ask);
    // Asks the watch for another look when the client or a port could not be
    // opened though they may be soon.
    void planTries();
    // The status line's words for a change of the JACK client.
    std::string jackText(JackChange change) const;
    // The start sequence's bytes: a notice of the output's queue, and a look
    // at how far they came (sent again when they went nowhere).
    void noteStart(const OutDone& done);
    void followStart();
    void sendStart(int tries);
    // The question the start sequence asked ended: answered, or not in time.
    void startEnded(QuestionLedger::Id id, QuestionLedger::Ending why, const QuestionLedger::Answer& answer);

    std::unique_ptr<PortWatch> watch_;  // the ports in use (port_watch.h)
    std::optional<OutTime> outputSeenAt_;  // the last look that found every device in use
    bool systemPorts_ = false;  // the ports are the computer's (WithRtMidi)
    bool jackPorts_ = false;    // they offer JACK's ports now
    std::shared_ptr<JackClient> jack_;  // the editor's JACK client (WithRtMidi)
    std::string jackEnd_;             // what JACK said when it last ended the client
    bool toldRefused_ = false;        // off JACK, told as refused by a server that answered
    std::uint64_t socketNewsSeen_ = 0;  // the watch's news of a server's socket, as far as tried
    int jackTries_ = 0;               // tries of the client since a socket appeared
    int portTries_ = 0;               // looks again for a port refused
    std::optional<std::chrono::steady_clock::time_point> jackTryAt_;  // a try of the client planned
    std::optional<std::chrono::steady_clock::time_point> portTryAt_;  // a try of a refused port planned
    // The JACK devices known to run (to carry data through a connection): those
    // listed when the client opened, and those JACK told registered since
    // (JACK2 tells it once the program runs). All listed run at the first
    // look on a client just opened (jackFresh_).
    std::set<std::string> running_;
    bool jackFresh_ = true;
    std::uint64_t graphSettled_ = 0;  // JACK's news as far as the last look settled it
    std::chrono::steady_clock::time_point graphNewsAt_{};  // when the last look found news of JACK's
    bool offLineForSystem_ = false;  // OFF-LINE Editing was raised for want of a MIDI system
    std::string systemTold_;         // what the status line last said about the MIDI system
    std::unique_ptr<MidiSystemWatch> system_;
    std::uint64_t newsLookedAt_ = 0;  // the system's news the last look had heard of
    int refusals_ = 0;
    // An instrument port came back while another that went is still away.
    bool returnDue_ = false;
    // The start sequence sent last, until its bytes are known to have reached
    // the instrument (or nothing can tell).
    struct StartSent {
        OutId First = 0, Last = 0;  // its messages in the output's queue (Last 0: still being queued)
        OutId DoneTo = 0;           // the last of them that went out
        OutTime DoneAt{0};          // when that one's last piece was handed to the port
        std::optional<std::uint64_t> From;  // its first byte, in the output's count
        std::uint64_t To = 0;               // the end of the last message that went out
        bool Given = false;                 // one of them was refused or given up
        bool Asks = false;                  // the instrument is asked something it answers
        int Tries = 1;
        std::chrono::steady_clock::time_point At;
        std::optional<QuestionLedger::Id> Question{};  // what it asked last, in the ledger
    };
    std::optional<StartSent> start_;
    // The ports' news of the last return, told again once the instrument
    // answered the start sequence (until then with StartWaitingText).
    std::string returnText_;
    // That news with StartWaitingText, while it stays on the status line.
    std::string waitingText_;
    void endWaiting();
};

}  // namespace velmoray
