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
// The watch follows each place from the nearest folder of its way that is
// there: it watches the deepest folder of the path that exists (inotify), and
// one level deeper as soon as the next one is made, so a server that starts is
// seen at once and nothing is looked at while nothing happens there. The base
// folder itself may come and go (a system-wide PipeWire's runtime folder,
// which its service removes on stop and makes on start): while it is not
// there, the nearest folder above it is watched for the way to be made again,
// and when a folder watched is removed or moved away, the watch climbs back to
// the nearest one still there. Below the base only folders of their own are
// followed, never a link made there (those folders are written to by others);
// the base and the folders above it are as the environment names them, and the
// folder holding a link among them is heard too, for the link changed. Where
// inotify cannot watch (no inotify left, a folder the user may not read),
// Watchable() is false and the owner looks now and then instead (Changed()
// after a timeout), for as long as that lasts.
//
// Every folder watched is heard all along. A folder such as /dev/shm or the
// runtime folder is shared with every other program (and a server's folder,
// or JACK1's folder of servers, holds the files of its clients and of other
// servers), and inotify tells of every file made or removed there whatever its
// name: Changed() reads that news and keeps only the names on the way to a
// socket. News of other names alone is dropped there, with no look at the
// places and nothing told, however busy the folder is; its reader
// (MidiSystemWatch's sockets thread) is the only one that wakes for it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmoray {

// One place a socket may appear: the folder the environment names for it,
// and the path below it.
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
// Whether a socket is at one of the places now (reached as the watch follows
// the places: through no link below a base).
bool AnySocketAt(const std::vector<SocketPlace>& places);

class ServerSockets {
public:
    explicit ServerSockets(std::vector<SocketPlace> places);
    ~ServerSockets();
    ServerSockets(const ServerSockets&) = delete;
    ServerSockets& operator=(const ServerSockets&) = delete;

    // Readable when something was made or removed in a folder watched (-1: no inotify).
    int Fd() const { return inotify_; }
    // Whether every place is watched, as the last look found (at the start, and
    // in each Changed() that looked); else the owner looks now and then.
    bool Watchable() const;
    // After Fd turned readable, or a look now and then: takes the news,
    // follows the folders, and says whether a socket appeared (or was made
    // again) since the last call. News of other names alone answers false
    // without a look at the places; a call with no news at all looks.
    bool Changed();
    // How many times Changed() looked at the places so far.
    std::uint64_t Looks() const { return looks_; }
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
    // A folder watched: its watch, and the folder it is (another one made at
    // its path is watched anew).
    struct Watch {
        int Id = -1;
        unsigned long long Device = 0, Inode = 0;
    };
    void follow();
    // Ends `watch` unless another path of its folder keeps it.
    void unwatch(int watch);
    std::map<std::string, Found> present() const;
    // Whether `name`, made or removed in the watched folder `folder`, lies on the way to a socket.
    bool onTheWay(const std::string& folder, const std::string& name) const;

    std::vector<SocketPlace> places_;
    int inotify_ = -1;
    std::map<std::string, Watch> folders_;  // the folders watched, by path
    std::set<int> gone_;                  // watches whose folder was removed or moved
    std::map<std::string, Found> there_;  // sockets there at the last call
    std::uint64_t looks_ = 0;
    bool watchable_ = false;  // every place watched at the last look
};

}  // namespace velmoray
