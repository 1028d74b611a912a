#pragma once
// Tells the window thread when something changes on the computer's MIDI
// systems, so that the editor never has to look now and then (an idle editor
// does no work):
//   - JACK: a client of the watch's own is told of every port that comes,
//     goes or is renamed and of every connection made or broken, and of the
//     server's end;
//   - ALSA: the sequencer's announce port tells of clients and ports that come
//     and go and of subscriptions;
//   - a JACK server that is not there: while the editor waits for JACK ports
//     (SeekJack), a client is opened without starting a server, as every JACK
//     (JACK1, JACK2, PipeWire's) allows, a quarter of a second after the
//     server went and then less and less often, down to once every few
//     seconds (JackLookPause). Nothing else is looked at: while nothing is
//     waited for, the watch sleeps until the system tells of something.
// `changed` is called on a thread of the watch's or of JACK's; it should post
// one look at the ports to the window thread (PortWatch::Look).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;
typedef std::uint32_t jack_port_id_t;
typedef struct _snd_seq snd_seq_t;

namespace velmoray {

class MidiSystemWatch {
public:
    explicit MidiSystemWatch(std::function<void()> changed, const std::string& ownClient = "Velmoray");
    ~MidiSystemWatch();
    MidiSystemWatch(const MidiSystemWatch&) = delete;
    MidiSystemWatch& operator=(const MidiSystemWatch&) = delete;

    // How many times the watch has told of a change so far.
    std::uint64_t News() const { return news_; }
    // Whether a JACK server is there now: it answered, and has not gone away since.
    bool JackUp() const { return jackUp_; }
    // Looks for a JACK server at once when none is there (the user asks for the
    // ports); true when one is there afterwards.
    bool LookForJack();
    // Whether the editor waits for ports on a JACK server: while it does and
    // no server is there, one is looked for now and then.
    void SeekJack(bool on);
    bool SeekingJack() const { return seek_; }
    // How many times the watch looked for a server on its own so far.
    std::uint64_t JackLooks() const { return looks_; }
    // The pause before the look-up after `looksSoFar` looks that found none.
    static int JackLookPauseMs(int looksSoFar);

    // The JACK ports ("client:port") registered since the last call: the
    // devices that came, or came back (a connection lost with them is made
    // again; one removed while they stayed was removed on purpose).
    std::vector<std::string> TakeRegistered();

    // The JACK ports renamed since the last call, each as (old whole name,
    // new whole name), in the order JACK told them (JACK1 tells no other
    // client of a rename: see JackRenamed).
    std::vector<std::pair<std::string, std::string>> TakeRenamed();
    // The whole name the JACK port `device` has now when its program renamed
    // it: no port is called `device` any more, and the port the watch knew by
    // that name (from an earlier look at its connections) is still connected
    // to the editor's own port `ownPort` under another name. "" otherwise.
    std::string JackRenamed(const std::string& device, const std::string& ownPort);

    // The whole names ("client:port") of the JACK ports called `ownPort` on a
    // client of the editor's name: this editor's own, and those of any other
    // editor on the server (JACK numbers the clients of one name: "Velmoray-01").
    std::vector<std::string> JackPortsCalled(const std::string& ownPort) const;
    // After the editor opened its port `ownPort`: `before` is what
    // JackPortsCalled gave just before. The one port that came is the editor's
    // own, under the name JACK gave its client; when none or several came, what
    // was known stays.
    void NoteOwnPort(const std::string& ownPort, const std::vector<std::string>& before);
    // The whole name of the editor's own port `ownPort` ("" when not known:
    // then, with one such port on the server, that one).
    std::string JackOwnPort(const std::string& ownPort) const;
    // The editor's clients are new (the server went, or came): their names are
    // learnt again at the next open.
    void ForgetOwnPorts();

    // Whether the editor's own port `ownPort` is connected to the JACK port
    // `device` ("client:port"); another editor's port of that name connected
    // to it does not count. True when no JACK server is watched, or when the
    // editor's own port cannot be told from another editor's: then nothing
    // can be told.
    bool JackConnected(const std::string& device, const std::string& ownPort) const;
    // Connects the editor's own port `ownPort` and the JACK port `device`
    // again, the way the data flows between them, without closing the port (a
    // JACK input closed while data arrives is not safe); false when it cannot
    // (also when its own port cannot be told from another editor's).
    bool JackConnect(const std::string& device, const std::string& ownPort);


private:
    void run();
    bool openJack();
    void closeJack();
    void noteRegistered(jack_port_id_t id);
    void noteRenamed(jack_port_id_t id, const char* oldName, const char* newName);
    std::string ownPortLocked(const std::string& ownPort) const;
    std::vector<std::string> portsCalledLocked(const std::string& ownPort) const;
    bool connectedLocked(jack_port_t* device, const std::string& own) const;
    void tell() const {
        ++news_;
        if (changed_) changed_();
    }

    std::function<void()> changed_;
    mutable std::atomic<std::uint64_t> news_{0};
    std::string own_;
    mutable std::mutex jackMutex_;  // the JACK client: opened, asked and closed
    jack_client_t* jack_ = nullptr;
    std::atomic<jack_client_t*> heard_{nullptr};  // the client JACK's callbacks come on
    std::mutex registeredMutex_;
    std::vector<std::string> registered_;
    std::vector<std::pair<std::string, std::string>> renamed_;
    std::map<std::string, std::string> ownPorts_;  // the editor's own JACK ports: short name -> whole name
    // The devices' ports as the watch's client knows them, by the name they had
    // when last seen: a renamed port keeps its handle.
    mutable std::map<std::string, jack_port_t*> devices_;
    std::atomic<bool> jackUp_{false};
    std::atomic<bool> jackDead_{false};  // the server went away: the client waits to be closed
    snd_seq_t* seq_ = nullptr;
    std::atomic<bool> seek_{false};
    std::atomic<std::uint64_t> looks_{0};
    int wake_ = -1;  // eventfd: the server's end, a change of SeekJack, and the watch's own end
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace velmoray
