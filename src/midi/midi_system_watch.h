#pragma once
// The watch's thread: it sleeps until the computer's MIDI systems tell of
// something, and then tells the window thread, so that an idle editor does no
// work and no look is ever taken on a timer while nothing happens:
//   - JACK: the editor's own client (jack_client.h) wakes the watch when input
//     came (the watch moves it to the input ports' queues, which post it to
//     the window thread) and when JACK told of a port that came, went or was
//     renamed, of a connection made or broken, or that it ended the client;
//   - a JACK server that is not there yet: a second thread of the watch's own
//     (the sockets thread) hears the folders where the servers keep their
//     sockets (server_sockets.h) and wakes the watch's thread only when a
//     socket appears, which is told, and only then is the client opened. The
//     files of other programs coming and going there wake the sockets thread
//     alone, which drops them by their names and then lets their news gather
//     for OtherFilesPause before it reads again; a server is found at most
//     that much later. While a place cannot be watched (found so at the
//     start or at any later look), the places are looked at every half
//     minute (a look at the files, no client opened);
//   - ALSA: the sequencer's announce port tells of clients and ports that come
//     and go and of subscriptions;
//   - a look asked for later (LookAgainIn: a port or the client to be tried
//     again), once its time comes.
// `changed` is called on the watch's thread; it should post one look at the
// ports to the window thread (MidiRoad::LookAtPorts).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "midi/server_sockets.h"

typedef struct _snd_seq snd_seq_t;

namespace velmoray {

class JackClient;

class MidiSystemWatch {
public:
    // `jack`: the editor's JACK client (none: ALSA alone); `sockets`: where a
    // JACK server's socket may appear (ServerSocketPlaces); `slowLook`: how
    // often a place that cannot be watched is looked at (SlowLook; the tests
    // wait less).
    MidiSystemWatch(std::shared_ptr<JackClient> jack, std::vector<SocketPlace> sockets,
                    const std::string& ownClient = "Velmoray", std::chrono::milliseconds slowLook = SlowLook);
    ~MidiSystemWatch();
    MidiSystemWatch(const MidiSystemWatch&) = delete;
    MidiSystemWatch& operator=(const MidiSystemWatch&) = delete;

    // Who is told (empty: nobody). Once it returns, the one it replaced is not
    // running and never called again; `changed` must not call it. A change the
    // watch found while nobody was told is told to `changed` at once, once.
    void SetChanged(std::function<void()> changed);
    // How many times the watch has told of a change so far.
    std::uint64_t News() const { return news_; }
    // How many times a JACK server's socket appeared so far.
    std::uint64_t SocketNews() const { return socketNews_; }
    // Whether a JACK server's socket is there now (a client open may answer).
    bool ServerSocketThere() const;
    // One more look once `delay` has passed (the earliest asked for stands).
    void LookAgainIn(std::chrono::milliseconds delay);
    // How many times the watch's thread woke so far.
    std::uint64_t Wakes() const { return wakes_; }
    // How many times the sockets thread woke so far (for other programs' files too).
    std::uint64_t SocketWakes() const { return socketWakes_; }

    // While a place cannot be watched, the places are looked at this often.
    static constexpr std::chrono::seconds SlowLook{30};
    // After news of other programs' files alone, the sockets thread reads the
    // next news no sooner than this: a folder busy with them wakes it a few
    // times a second at most.
    static constexpr std::chrono::milliseconds OtherFilesPause{200};

private:
    void run();
    void runSockets();
    void tell();
    void poke();

    std::shared_ptr<JackClient> jack_;
    const std::chrono::milliseconds slowLook_;
    std::mutex changedMutex_;
    std::function<void()> changed_;
    bool unheard_ = false;  // under changedMutex_: a change found while nobody was told
    std::atomic<std::uint64_t> news_{0}, socketNews_{0}, wakes_{0}, socketWakes_{0};
    std::unique_ptr<ServerSockets> sockets_;  // the sockets thread's, once it runs (AnyThere: anyone's)
    snd_seq_t* seq_ = nullptr;
    std::mutex lookMutex_;
    std::optional<std::chrono::steady_clock::time_point> lookAt_;
    int wake_ = -1;         // eventfd: a look asked for, a socket found, and the watch's own end
    int socketsStop_ = -1;  // eventfd: the sockets thread's end
    std::atomic<bool> stop_{false};
    std::thread thread_, socketsThread_;
};

}  // namespace velmoray
