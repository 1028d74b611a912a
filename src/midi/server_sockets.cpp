#include "midi/server_sockets.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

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

ServerSockets::ServerSockets(std::vector<SocketPlace> places) : places_(std::move(places)) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    follow();
    there_ = present();
}

ServerSockets::~ServerSockets() {
    if (inotify_ >= 0) close(inotify_);  // (which ends its watches too)
}

void ServerSockets::follow() {
    if (inotify_ < 0) return;
    // A folder watched that is not on the way to a socket any more (a deeper one
    // was made, or it went) is left. A folder made below one while its watch was
    // being set up told nobody: the folders are followed until the deepest ones
    // are the ones watched.
    for (int round = 0; round < 8; ++round) {
        std::set<std::string> wanted;
        for (const SocketPlace& place : places_)
            if (std::string folder = DeepestFolder(place); !folder.empty()) wanted.insert(std::move(folder));
        bool same = true;
        for (auto it = folders_.begin(); it != folders_.end();) {
            if (wanted.count(it->first) > 0 && gone_.count(it->second) == 0) {
                ++it;
                continue;
            }
            const int watch = it->second;
            it = folders_.erase(it);
            // (Two paths of one folder share its watch.)
            bool shared = false;
            for (const auto& [path, other] : folders_) shared = shared || other == watch;
            if (!shared) {
                inotify_rm_watch(inotify_, watch);  // (fails harmlessly where the folder went with it)
                gone_.erase(watch);
            }
        }
        for (const std::string& folder : wanted) {
            if (folders_.count(folder) > 0) continue;
            const int watch = inotify_add_watch(inotify_, folder.c_str(), kFolderEvents);
            if (watch < 0) continue;
            folders_[folder] = watch;
            gone_.erase(watch);
            same = false;
        }
        if (same) return;
    }
}

bool ServerSockets::Watchable() const {
    if (inotify_ < 0) return false;
    for (const SocketPlace& place : places_)
        if (folders_.count(DeepestFolder(place)) == 0) return false;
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
    bool any = false, look = false, remade = false;
    // The sockets removed in this news: one made after it is another file,
    // even where it looks like the one that was (a folder on a disk may give
    // the next file the same number at the same instant). A socket made
    // alone may be the one the last look found already.
    std::set<std::string> removed;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; inotify_ >= 0 && (n = read(inotify_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            any = true;
            if (event->len == 0) {
                // A folder watched removed or moved (its watch ends), or news lost (the
                // queue overflowed): the places are looked at. (The end of a watch left
                // for a deeper folder is no news.)
                bool ours = event->wd < 0 || (event->mask & IN_Q_OVERFLOW);
                for (const auto& [folder, watch] : folders_) ours = ours || watch == event->wd;
                if (!ours) continue;
                look = true;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) gone_.insert(event->wd);
                continue;
            }
            for (const auto& [folder, watch] : folders_) {
                if (watch != event->wd || !onTheWay(folder, event->name)) continue;
                look = true;
                const std::string path = folder + "/" + event->name;
                bool socket = false;
                for (const SocketPlace& place : places_) socket = socket || path == place.Path;
                if (!socket) continue;
                if (event->mask & (IN_DELETE | IN_MOVED_FROM)) removed.insert(path);
                else if (event->mask & (IN_CREATE | IN_MOVED_TO)) remade = remade || removed.count(path) > 0;
            }
        }
    }
    // Only other names were told: nothing to look at. (A call with nothing told
    // at all, a look now and then, looks.)
    if (any && !look) return false;
    ++looks_;
    follow();
    // A socket that is there now and was not, or is another file than the one
    // that was (made again while its folder was not watched yet).
    const std::map<std::string, Found> found = present();
    bool appeared = remade;
    for (const auto& [path, file] : found) {
        const auto was = there_.find(path);
        appeared = appeared || was == there_.end() || !(was->second == file);
    }
    there_ = found;
    return appeared && !found.empty();
}

bool AnySocketAt(const std::vector<SocketPlace>& places) {
    for (const SocketPlace& place : places)
        if (IsSocket(place.Path)) return true;
    return false;
}

bool ServerSockets::AnyThere() const { return AnySocketAt(places_); }

std::vector<std::string> ServerSockets::Watched() const {
    std::vector<std::string> folders;
    for (const auto& [folder, watch] : folders_) folders.push_back(folder);
    return folders;
}

}  // namespace velmoray
