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
// names on the way to a socket are acted on. Each folder is watched on its
// own, and a shared one (a place's base) that keeps being busy with other
// programs' files (a few times within a few seconds; JACK's own files, whose
// names begin with "jack", do not count) is not listened to for a while. The
// folders below it are JACK's own and always heard: a server's folder holds
// files of other names too (JACK1's metadata database), and a server killed
// and started again removes that folder and makes it anew, which a watch
// resting there would miss. A rest ends at Resting(),
// when Changed() takes what was told meanwhile, looks at the places, and
// listens to it again once a rest passed with nothing else told there. A
// server that starts in a resting folder is found at the end of the rest, or
// at once where it opens a file of its own as it starts (JACK2 its registry
// of shared memory, SocketPlace::Opened). The other folders are heard all
// along.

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
    // A file the server opens as it starts, where one is there already ("": none).
    std::string Opened{};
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

    // Readable when something was made or removed in a folder listened to (-1: no inotify).
    int Fd() const { return epoll_; }
    // Whether every place could be watched; else the owner looks now and then.
    bool Watchable() const;
    // After Fd turned readable, at the end of a rest, or a look now and then:
    // takes the events, follows the folders, and says whether a socket
    // appeared (or was made again) since the last call.
    bool Changed();
    // When the first rest of a watched folder ends (Changed() is due then);
    // nothing while every folder is listened to.
    std::optional<Clock::time_point> Resting() const;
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
    // A folder watched, or a server's file, with an inotify instance of its own.
    struct Watch {
        int Fd = -1;
        bool Gone = false;  // its folder or file was removed or moved
        std::deque<Clock::time_point> OtherWakes{};  // wakes for other programs' files lately
        std::optional<Clock::time_point> RestingUntil{};
    };
    void follow();
    bool add(std::map<std::string, Watch>& watches, const std::string& path, std::uint32_t events);
    void drop(std::map<std::string, Watch>::iterator it, std::map<std::string, Watch>& watches);
    void listen(Watch& watch, bool on);
    // Takes a watch's events: whether any came, and of which names.
    struct Told {
        bool Any = false, Ours = false, Others = false, Remade = false;
    };
    Told take(const std::string& folder, Watch& watch) const;
    std::map<std::string, Found> present() const;
    // Whether `folder` is one that every program shares (a place's base), the
    // only kind that rests: the folders below it are the servers' own.
    bool sharedFolder(const std::string& folder) const;
    // Whether `name`, made or removed in the watched folder `folder`, lies on the way to a socket.
    bool onTheWay(const std::string& folder, const std::string& name) const;

    std::vector<SocketPlace> places_;
    Busy busy_;
    int epoll_ = -1;
    std::map<std::string, Watch> folders_;  // the folders watched, by path
    std::map<std::string, Watch> opened_;   // the servers' files watched for their opening
    std::map<std::string, Found> there_;    // sockets there at the last call
};

}  // namespace velmoray
