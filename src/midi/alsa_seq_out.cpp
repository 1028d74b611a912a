/*
 * Sends MIDI bytes to ports of the ALSA sequencer. The constructor opens the client and the
 * encoder, Open or OpenNamed picks a destination, and Write turns its bytes into one event for it.
 * Listing and opening share one filtered walk over the ports, which is what gives a device index
 * its meaning. An open port with destClient_ at -1 is one of our own that others subscribe to;
 * port_ at -1 means closed, and Write then refuses.
 */
#include "midi/alsa_seq_out.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>

namespace velmoray {

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The devices a port of ours can send to, as RtMidi counts them: every port of
// a client other than the system's that takes MIDI and can be subscribed to,
// except the editor's own (clients named `own`).
template <typename Visit>
void ForEachDestination(snd_seq_t* seq, const std::string& own, Visit visit) {
    snd_seq_client_info_t* cinfo;
    snd_seq_port_info_t* pinfo;
    snd_seq_client_info_alloca(&cinfo);
    snd_seq_port_info_alloca(&pinfo);
    const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    // The queries look for the next number after the one set, so -1 starts before the first
    // client, and likewise before the first port below.
    snd_seq_client_info_set_client(cinfo, -1);
    while (snd_seq_query_next_client(seq, cinfo) >= 0) {
        const int client = snd_seq_client_info_get_client(cinfo);
        // Client 0 is the sequencer's own system client, whose timer and announce ports are no
        // instruments.
        if (client == 0 || own == snd_seq_client_info_get_name(cinfo)) continue;
        snd_seq_port_info_set_client(pinfo, client);
        snd_seq_port_info_set_port(pinfo, -1);
        while (snd_seq_query_next_port(seq, pinfo) >= 0) {
            const unsigned type = snd_seq_port_info_get_type(pinfo);
            if ((type & (SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION)) ==
                0)
                continue;
            if ((snd_seq_port_info_get_capability(pinfo) & wanted) != wanted) continue;
            // A visitor that returns false ends the whole walk, not just this client's ports.
            if (!visit(cinfo, pinfo)) return;
        }
    }
}

}  // namespace

bool ReachesInstrument(const std::vector<std::string>& readers, const std::optional<std::string>& chosen) {
    if (!chosen) return !readers.empty();
    // A device is listed with its address last ("client:port c:p").
    const std::size_t space = chosen->rfind(' ');
    // Names may hold spaces, so the search runs from the end: "Synth:MIDI 1 20:0" gives "20:0". A
    // choice without a space, such as "", has no address and matches no reader.
    if (space == std::string::npos) return false;
    const std::string address = chosen->substr(space + 1);
    return std::find(readers.begin(), readers.end(), address) != readers.end();
}

int OpenSequencerQuietly(snd_seq_t** seq, int streams) {
    snd_lib_error_set_handler(QuietAlsa);
    const int err = snd_seq_open(seq, "default", streams, SND_SEQ_NONBLOCK);
    // The handler is global to alsa-lib; nullptr restores the default one, so only the open itself
    // is silenced.
    snd_lib_error_set_handler(nullptr);
    return err;
}

AlsaSeqOut::AlsaSeqOut(const std::string& clientName) : clientName_(clientName) {
    snd_seq_t* seq = nullptr;
    const int err = OpenSequencerQuietly(&seq, SND_SEQ_OPEN_OUTPUT);
    if (err < 0) {
        errorNumber_ = -err;
        errorText_ = std::string("The ALSA sequencer is not available: ") + snd_strerror(err);
        return;
    }
    snd_seq_set_client_name(seq, clientName.c_str());
    if (snd_midi_event_new(16, &coder_) < 0) {
        // seq_ is still null here, so the destructor would not close this handle.
        snd_seq_close(seq);
        errorNumber_ = ENOMEM;
        errorText_ = "The ALSA sequencer is not available: no memory for the MIDI encoder";
        return;
    }
    snd_midi_event_init(coder_);
    // Set last, so Ready() is true only when the encoder exists as well.
    seq_ = seq;
}

AlsaSeqOut::~AlsaSeqOut() {
    // The port goes first, because Close still needs the sequencer handle.
    Close();
    if (coder_) snd_midi_event_free(coder_);
    if (seq_) snd_seq_close(seq_);
}

std::vector<std::string> AlsaSeqOut::PortNames() const {
    std::vector<std::string> names;
    if (!seq_) return names;
    ForEachDestination(seq_, clientName_, [&](snd_seq_client_info_t* cinfo, snd_seq_port_info_t* pinfo) {
        names.push_back(std::string(snd_seq_client_info_get_name(cinfo)) + ":" + snd_seq_port_info_get_name(pinfo) +
                        " " + std::to_string(snd_seq_port_info_get_client(pinfo)) + ":" +
                        std::to_string(snd_seq_port_info_get_port(pinfo)));
        return true;
    });
    return names;
}

bool AlsaSeqOut::OpenNamed(const std::string& name, const std::string& portName) {
    const std::vector<std::string> names = PortNames();
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) {
        Close();
        return false;
    }
    // The position in the list is the index Open expects, since both come from the same walk and
    // filter.
    return Open(static_cast<int>(at - names.begin()), portName);
}

bool AlsaSeqOut::Open(int device, const std::string& portName) {
    Close();
    if (!seq_ || device < -1) return false;
    int count = 0, client = -1, port = -1;
    ForEachDestination(seq_, clientName_, [&](snd_seq_client_info_t*, snd_seq_port_info_t* pinfo) {
        // Device -1 is counted as 0, so it takes the first device listed whenever there is one.
        if (count == (device < 0 ? 0 : device)) {
            client = snd_seq_port_info_get_client(pinfo);
            port = snd_seq_port_info_get_port(pinfo);
        }
        ++count;
        return client < 0;
    });
    // Only -1 may fall back to a port of our own; index 3 in a list of two devices fails instead.
    const bool virtualPort = device == -1 && client < 0;
    if (client < 0 && !virtualPort) return false;
    const int own = snd_seq_create_simple_port(seq_, portName.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (own < 0) return false;
    if (!virtualPort && snd_seq_connect_to(seq_, own, client, port) < 0) {
        // port_ is not set yet, so a later Close would not remove this port.
        snd_seq_delete_simple_port(seq_, own);
        return false;
    }
    port_ = own;
    destClient_ = client;
    destPort_ = port;
    return true;
}

void AlsaSeqOut::Close() {
    if (!seq_ || port_ < 0) return;
    snd_seq_drop_output(seq_);
    if (destClient_ >= 0) snd_seq_disconnect_to(seq_, port_, destClient_, destPort_);
    snd_seq_delete_simple_port(seq_, port_);
    port_ = destClient_ = destPort_ = -1;
}

WireResult AlsaSeqOut::Write(const Bytes& bytes) {
    if (!seq_ || port_ < 0) return WireResult::Error("the port is closed");
    if (destClient_ < 0) {
        // A port of our own: whoever subscribed to it reads what it sends.
        std::vector<std::string> readers;
        snd_seq_query_subscribe_t* query;
        snd_seq_query_subscribe_alloca(&query);
        snd_seq_addr_t root{static_cast<unsigned char>(snd_seq_client_id(seq_)), static_cast<unsigned char>(port_)};
        snd_seq_query_subscribe_set_root(query, &root);
        snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
        for (int i = 0;; ++i) {
            snd_seq_query_subscribe_set_index(query, i);
            // Asking for an index past the last subscriber fails, and that ends the loop.
            if (snd_seq_query_port_subscribers(seq_, query) < 0) break;
            const snd_seq_addr_t* reader = snd_seq_query_subscribe_get_addr(query);
            readers.push_back(std::to_string(reader->client) + ":" + std::to_string(reader->port));
        }
        if (!ReachesInstrument(readers, instrument_)) return WireResult::Error(NoInstrumentText);
    } else if (instrument_ &&
               !ReachesInstrument({std::to_string(destClient_) + ":" + std::to_string(destPort_)}, instrument_)) {
        return WireResult::Error(NoInstrumentText);  // a stand-in for the device chosen
    }
    // This comes after the checks above, so an empty write tells whether the instrument is reached
    // without sending anything.
    if (bytes.empty()) return WireResult::Ok();
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // Bytes counts its positions from 1, so this is the first byte.
    const std::uint8_t first = bytes.at(1);
    if ((first >= 0x80 && first <= 0xEF) || first >= 0xF8) {
        // A channel message or a real-time byte: one event of its own kind.
        snd_midi_event_reset_encode(coder_);
        const long taken = snd_midi_event_encode(coder_, bytes.data(), static_cast<long>(bytes.size()), &ev);
        // Exactly one whole message must come out. 90 3C is taken entirely but yields no event;
        // two note messages of three bytes each stop after 3 of 6.
        if (taken != static_cast<long>(bytes.size()) || ev.type == SND_SEQ_EVENT_NONE)
            return WireResult::Error("not a complete MIDI message");
    } else {
        // A system-exclusive message or one piece of it, as the bytes stand.
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned>(bytes.size()), const_cast<std::uint8_t*>(bytes.data()));
    }
    snd_seq_ev_set_source(&ev, port_);
    // Addressing the subscribers serves both cases: the device connected in Open, and whoever
    // subscribed to a port of our own.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    const int r = snd_seq_event_output_direct(seq_, &ev);
    // The client is non-blocking, so these two codes mean there is no room at the moment; they are
    // kept apart from real errors for the caller.
    if (r == -EAGAIN || r == -ENOSPC) return WireResult::Full(snd_strerror(r));
    if (r < 0) return WireResult::Error(snd_strerror(r));
    return WireResult::Ok();
}

}  // namespace velmoray
