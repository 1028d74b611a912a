#include "midi/server_sockets.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>

namespace velmoray {

namespace {

constexpr std::uint32_t kFolderEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSocket(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The deepest folder of `place` that exists now, from its base down; "" when the base is not there.
std::string DeepestFolder(const SocketPlace& place) {
    if (!IsFolder(place.Base)) return {};
    std::filesystem::path folder = place.Base;
    const std::filesystem::path rest = std::filesystem::path(place.Path).lexically_relative(place.Base).parent_path();
    for (const auto& part : rest) {
        if (!IsFolder((folder / part).string())) break;
        folder /= part;
    }
    return folder.string();
}

}  // namespace

SocketEnvironment SocketEnvironment::OfThisProcess() {
    SocketEnvironment env;
    if (const std::string server = Env("JACK_DEFAULT_SERVER"); !server.empty()) env.Server = server;
    env.Uid = static_cast<unsigned>(getuid());
    env.Promiscuous = std::getenv("JACK_PROMISCUOUS_SERVER") != nullptr;
    env.ShmThere = IsFolder("/dev/shm");
    env.PipeWireDir = Env("PIPEWIRE_RUNTIME_DIR");
    if (env.PipeWireDir.empty()) env.PipeWireDir = Env("XDG_RUNTIME_DIR");
    if (const std::string remote = Env("PIPEWIRE_REMOTE"); !remote.empty()) env.PipeWireName = remote;
    return env;
}

std::vector<SocketPlace> ServerSocketPlaces(const SocketEnvironment& env) {
    std::vector<SocketPlace> places;
    const std::string uid = std::to_string(env.Uid);
    const std::string tmp = env.ShmThere ? "/dev/shm" : "/tmp";
    const std::string jack1 = env.Promiscuous ? tmp + "/jack" : tmp + "/jack-" + uid;
    places.push_back({tmp, jack1 + "/" + env.Server + "/jack_0"});
    if (env.ShmThere)
        places.push_back({"/dev/shm", "/dev/shm/jack_" + env.Server + (env.Promiscuous ? "" : "_" + uid) + "_0"});
    if (!env.PipeWireName.empty() && env.PipeWireName.front() == '/') {
        const std::string folder = std::filesystem::path(env.PipeWireName).parent_path().string();
        places.push_back({folder, env.PipeWireName});
    } else if (!env.PipeWireDir.empty()) {
        places.push_back({env.PipeWireDir, env.PipeWireDir + "/" + env.PipeWireName});
    }
    return places;
}

ServerSockets::ServerSockets(std::vector<SocketPlace> places, Busy busy) : places_(std::move(places)), busy_(busy) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    follow();
    there_ = present();
}

ServerSockets::~ServerSockets() {
    if (fd_ >= 0) close(fd_);
}

void ServerSockets::follow() {
    if (fd_ < 0) return;
    // A folder watched that is not on the way to a socket any more (a deeper one
    // was made) is left; a watch goes by itself when its folder is removed.
    std::set<std::string> wanted;
    for (const SocketPlace& place : places_)
        if (std::string folder = DeepestFolder(place); !folder.empty()) wanted.insert(std::move(folder));
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (wanted.count(it->second) == 0) {
            inotify_rm_watch(fd_, it->first);
            it = watched_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::string& folder : wanted) {
        const int wd = inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
        if (wd >= 0) watched_[wd] = folder;
    }
}

bool ServerSockets::Watchable() const {
    if (fd_ < 0) return false;
    for (const SocketPlace& place : places_) {
        bool watched = false;
        for (const auto& [wd, folder] : watched_) watched = watched || folder == DeepestFolder(place);
        if (!watched) return false;
    }
    return true;
}

std::map<std::string, ServerSockets::Found> ServerSockets::present() const {
    std::map<std::string, Found> found;
    for (const SocketPlace& place : places_) {
        struct stat st {};
        if (stat(place.Path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        found[place.Path] = Found{st.st_dev, st.st_ino, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    }
    return found;
}

bool ServerSockets::onTheWay(const std::string& folder, const std::string& name) const {
    const std::string path = folder + "/" + name;
    for (const SocketPlace& place : places_)
        if (place.Path == path || place.Path.starts_with(path + "/")) return true;
    return false;
}

bool ServerSockets::Changed() {
    bool remade = false, ours = false, others = false;
    if (fd_ >= 0) {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->mask & IN_IGNORED) watched_.erase(event->wd);
                const auto folder = watched_.find(event->wd);
                // A watched folder itself removed or moved, or events lost: the places are looked at.
                if (folder == watched_.end() || event->len == 0) {
                    ours = true;
                    continue;
                }
                if (!onTheWay(folder->second, event->name)) {
                    // JACK's own other files (its clients' sockets, its shared memory and
                    // semaphores: a server starting makes many) never make a folder busy.
                    others = others || std::string_view(event->name).substr(0, 4) != "jack";
                    continue;
                }
                ours = true;
                if (!(event->mask & (IN_CREATE | IN_MOVED_TO))) continue;
                const std::string made = folder->second + "/" + event->name;
                for (const SocketPlace& place : places_) remade = remade || made == place.Path;
            }
        }
    }
    const Clock::time_point at = Clock::now();
    if (restingUntil_) {
        // The end of a rest: listened to again once nothing else was told during it.
        restingUntil_.reset();
        otherWakes_.clear();
        if (others) restingUntil_ = at + busy_.Rest;
    } else if (!ours) {
        // Another program's file, or another file of JACK's: nothing to look at.
        if (!others) return false;
        // Busy with other programs' files: a rest.
        otherWakes_.push_back(at);
        while (!otherWakes_.empty() && at - otherWakes_.front() > busy_.Within) otherWakes_.pop_front();
        if (static_cast<int>(otherWakes_.size()) >= busy_.Wakes) {
            otherWakes_.clear();
            restingUntil_ = at + busy_.Rest;
        }
        return false;
    }
    follow();
    // A socket that is there now and was not, or is another file than the one
    // that was (made again while its folder was not watched yet).
    const std::map<std::string, Found> now = present();
    bool appeared = remade;
    for (const auto& [path, file] : now) {
        const auto was = there_.find(path);
        appeared = appeared || was == there_.end() || !(was->second == file);
    }
    there_ = now;
    return appeared && !now.empty();
}

bool AnySocketAt(const std::vector<SocketPlace>& places) {
    for (const SocketPlace& place : places)
        if (IsSocket(place.Path)) return true;
    return false;
}

bool ServerSockets::AnyThere() const { return AnySocketAt(places_); }

std::vector<std::string> ServerSockets::Watched() const {
    std::vector<std::string> folders;
    for (const auto& [wd, folder] : watched_) folders.push_back(folder);
    return folders;
}

}  // namespace velmoray
