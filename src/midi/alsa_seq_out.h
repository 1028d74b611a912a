#pragma once
// The instrument output on the ALSA sequencer, through alsa-lib directly: each
// write is one sequencer event, sent at once (a piece of a system-exclusive
// message is one SYSEX event; the receiving end joins the pieces). The client
// is opened non-blocking, so a full sequencer answers "busy" instead of
// holding up the window. Devices are listed and named as RtMidi lists them
// (client name, ":", port name, " ", client:port), so the ports chosen in the
// settings file keep their numbers. The editor's own ports (its clients carry
// the client name given here) are never listed. When no ALSA sequencer can be
// reached the object is still built, says why through Ready() and never opens.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "midi/out_queue.h"

typedef struct _snd_seq snd_seq_t;
typedef struct snd_midi_event snd_midi_event_t;

namespace velmoray {

// Opens the ALSA sequencer ("default", non-blocking) for `streams` as snd_seq_open does, keeping
// alsa-lib's own complaints (a machine without a sequencer) off the error output: the caller
// says why it cannot work in its own words.
int OpenSequencerQuietly(snd_seq_t** seq, int streams);

// Whether a port of ours whose readers (its subscribers, or the device it was
// opened on) are `readers` ("c:p" each) reaches the instrument `chosen` (see
// AlsaSeqOut::SetInstrument): where none is chosen, any reader does.
bool ReachesInstrument(const std::vector<std::string>& readers, const std::optional<std::string>& chosen);

class AlsaSeqOut {
public:
    explicit AlsaSeqOut(const std::string& clientName = "Velmoray");
    ~AlsaSeqOut();
    AlsaSeqOut(const AlsaSeqOut&) = delete;
    AlsaSeqOut& operator=(const AlsaSeqOut&) = delete;

    bool Ready() const { return seq_ != nullptr; }
    int ErrorNumber() const { return errorNumber_; }
    const std::string& ErrorText() const { return errorText_; }

    std::vector<std::string> PortNames() const;
    // Connects to device `device` (0-based as listed). With `device` -1 and no
    // device at all, a port of our own is offered for a patchbay to connect.
    bool Open(int device, const std::string& portName);
    // Connects to the device listed under `name` now; false when none is.
    bool OpenNamed(const std::string& name, const std::string& portName);
    void Close();
    bool IsOpen() const { return port_ >= 0; }
    // The device the user chose ("client:port c:p" as listed; "" one that is
    // not ALSA's); std::nullopt: none. Where one is chosen, only it counts,
    // whatever the port stands in on while it is missing; a port of our own
    // (opened on no device) reaches the instrument only by its subscribers:
    // the chosen device's, or where none is chosen, any. Otherwise Write
    // refuses (NoInstrumentText).
    void SetInstrument(std::optional<std::string> device) { instrument_ = std::move(device); }

    WireResult Write(const Bytes& bytes);

private:
    std::string clientName_;
    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* coder_ = nullptr;
    int port_ = -1;
    int destClient_ = -1, destPort_ = -1;
    std::optional<std::string> instrument_;
    int errorNumber_ = 0;
    std::string errorText_;
};

}  // namespace velmoray
