#pragma once
// Where a JACK server (JACK1, JACK2, or PipeWire's) keeps the socket that its
// clients connect to, and a watch on those places: the editor tries to open
// its JACK client only when such a socket appears, instead of knocking now and
// then (each knock makes libjack start a thread and print its complaint).
//
//   JACK1:    <tmp>/jack-<uid>/<server>/jack_0, or <tmp>/jack/<server>/jack_0
//             when JACK_PROMISCUOUS_SERVER is set (<tmp> is /dev/shm, or /tmp
//             on a system without it);
//   JACK2:    /dev/shm/jack_<server>_<uid>_0, or /dev/shm/jack_<server>_0
//             when promiscuous;
//   PipeWire: <runtime>/pipewire-0 (PIPEWIRE_RUNTIME_DIR, else
//             XDG_RUNTIME_DIR; PIPEWIRE_REMOTE may name the socket).
// <server> is JACK_DEFAULT_SERVER, else "default".
//
// The watch follows each place down from a folder that is always there (for
// example /dev/shm): it watches the deepest folder of the path that exists
// (inotify), and one level deeper as soon as the next one is made, so a
// server that starts is seen at once and nothing wakes while nothing happens
// there. Where inotify cannot watch, Watchable() is false and the owner looks
// now and then instead (Changed() after a timeout).
//
// A folder such as /dev/shm is shared with every other program, and inotify
// tells of every file made or removed there, whatever its name: only the
// names on the way to a socket are acted on. A watched folder that keeps
// being busy with other programs' files (a few times within a few seconds;
// JACK's own files, whose names begin with "jack", do not count) is not
// listened to for a while (Resting): the owner leaves Fd() out of its poll
// and calls Changed() when the rest is over, which takes what was told
// meanwhile, looks at the places, and listens again once a rest passed with
// nothing else told. A server that starts meanwhile is found at the end of
// the rest.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmoray {

// One place a socket may appear: the folder that is always there, and the
// path below it.
struct SocketPlace {
    std::string Base;  // e.g. "/dev/shm"
    std::string Path;  // the socket's whole path, below Base
};

// What the places depend on, as the environment gives it.
struct SocketEnvironment {
    std::string Server = "default";  // JACK_DEFAULT_SERVER
    unsigned Uid = 0;
    bool Promiscuous = false;        // JACK_PROMISCUOUS_SERVER set
    bool ShmThere = true;            // /dev/shm is a folder
    std::string PipeWireDir;         // PIPEWIRE_RUNTIME_DIR, else XDG_RUNTIME_DIR ("" none)
    std::string PipeWireName = "pipewire-0";
    static SocketEnvironment OfThisProcess();
};

std::vector<SocketPlace> ServerSocketPlaces(const SocketEnvironment& env);
// Whether a socket is at one of the places now.
bool AnySocketAt(const std::vector<SocketPlace>& places);

// When a watched folder counts as busy with other programs' files, and how
// long it is then not listened to.
struct BusyFolder {
    int Wakes = 3;                             // wakes for other names
    std::chrono::milliseconds Within{10'000};  // within this time
    std::chrono::milliseconds Rest{30'000};    // then a rest this long
};

class ServerSockets {
public:
    using Clock = std::chrono::steady_clock;
    using Busy = BusyFolder;
    explicit ServerSockets(std::vector<SocketPlace> places, Busy busy = {});
    ~ServerSockets();
    ServerSockets(const ServerSockets&) = delete;
    ServerSockets& operator=(const ServerSockets&) = delete;

    // Readable when something was made or removed in a watched folder (-1: no inotify).
    int Fd() const { return fd_; }
    // Whether every place could be watched; else the owner looks now and then.
    bool Watchable() const;
    // After Fd turned readable, at the end of a rest, or a look now and then:
    // takes the events, follows the folders, and says whether a socket
    // appeared (or was made again) since the last call.
    bool Changed();
    // Until when Fd() is not to be polled (the watched folders were busy with
    // other names); nothing while it is listened to.
    std::optional<Clock::time_point> Resting() const { return restingUntil_; }
    // Whether a socket is at one of the places now.
    bool AnyThere() const;
    // The folders watched now (for the tests).
    std::vector<std::string> Watched() const;

private:
    // A socket as found: made again, it is another file (a server killed
    // leaves its socket behind, the next one makes it anew).
    struct Found {
        unsigned long long Device = 0, Inode = 0;
        long long ChangedSec = 0, ChangedNsec = 0;
        bool operator==(const Found&) const = default;
    };
    void follow();
    std::map<std::string, Found> present() const;
    // Whether `name`, made or removed in the watched folder `folder`, lies on the way to a socket.
    bool onTheWay(const std::string& folder, const std::string& name) const;

    std::vector<SocketPlace> places_;
    Busy busy_;
    std::deque<Clock::time_point> otherWakes_;  // wakes for other names lately
    std::optional<Clock::time_point> restingUntil_;
    int fd_ = -1;
    std::map<int, std::string> watched_;  // watch descriptor -> folder
    std::map<std::string, Found> there_;  // sockets there at the last call
};

}  // namespace velmoray
