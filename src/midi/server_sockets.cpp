#include "midi/server_sockets.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

namespace velmoray {

namespace {

constexpr std::uint32_t kFolderEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder itself, not a link to one.
bool IsOwnFolder(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// `path` as one string names it: no "//", "/./" or ending "/".
std::string Plain(const std::string& path) {
    std::string plain = std::filesystem::path(path).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    return plain;
}

// `place` as one string names each of its paths; a socket named outside its
// base is watched from its own folder.
SocketPlace PlainPlace(const SocketPlace& given) {
    SocketPlace place{Plain(given.Base), Plain(given.Path)};
    if (place.Path == place.Base || !place.Path.starts_with(place.Base == "/" ? "/" : place.Base + "/"))
        place.Base = std::filesystem::path(place.Path).parent_path().string();
    return place;
}

// The path of `name` in `folder`.
std::string In(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folders of the way from `place`'s base down to its socket's folder.
std::vector<std::string> BelowBase(const SocketPlace& place) {
    std::vector<std::string> folders;
    std::filesystem::path folder = place.Base;
    const std::filesystem::path rest = std::filesystem::path(place.Path).lexically_relative(place.Base).parent_path();
    for (const auto& part : rest) folders.push_back((folder /= part).string());
    return folders;
}

// Whether `place`'s socket is there, and what it is. The base and the folders
// above it are as the environment names them (a link among them is followed);
// below the base only folders of their own lead to it, never a link made in a
// folder that others write to; the socket itself may be a link (to a server's
// socket elsewhere, as a user may set it up).
bool SocketThere(const SocketPlace& place, struct stat* st) {
    if (!IsFolder(place.Base)) return false;
    for (const std::string& folder : BelowBase(place))
        if (!IsOwnFolder(folder)) return false;
    return stat(place.Path.c_str(), st) == 0 && S_ISSOCK(st->st_mode);
}

// A folder to watch, and whether a link at its name is followed.
struct Way {
    std::string Folder;
    bool FollowLink = true;
};

// The folders to watch for `place` now: the deepest folder of the way to its
// socket that is there, from the root down (above the base while the base is
// not there), and the folder holding each link on the way to it, so that the
// link changed is heard. None when no folder of the way is there (a relative
// path).
std::vector<Way> FoldersToWatch(const SocketPlace& place) {
    std::filesystem::path nearest = place.Base;
    while (!IsFolder(nearest.string())) {
        const std::filesystem::path up = nearest.parent_path();
        if (up.empty() || up == nearest) return {};
        nearest = up;
    }
    std::vector<Way> ways;
    std::filesystem::path walked;
    for (const auto& part : nearest) {
        walked /= part;
        if (IsLink(walked.string())) ways.push_back({walked.parent_path().string(), true});
    }
    Way deepest{nearest.string(), true};
    if (deepest.Folder == place.Base) {
        for (const std::string& folder : BelowBase(place)) {
            if (!IsOwnFolder(folder)) break;
            deepest = {folder, false};
        }
    }
    ways.push_back(std::move(deepest));
    return ways;
}

// What a folder watched is: the one found at its path, or another one made
// there since (a link pointed elsewhere); none when no folder is there.
std::optional<std::pair<unsigned long long, unsigned long long>> FolderIdentity(const std::string& path,
                                                                                bool followLink) {
    struct stat st {};
    if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0 || !S_ISDIR(st.st_mode)) return {};
    return std::pair<unsigned long long, unsigned long long>(st.st_dev, st.st_ino);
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
    for (SocketPlace& place : places_) place = PlainPlace(place);
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    follow();
    there_ = present();
}

ServerSockets::~ServerSockets() {
    if (inotify_ >= 0) close(inotify_);  // (which ends its watches too)
}

void ServerSockets::follow() {
    // inotify refused at the start (too many of them) may be there at a later look.
    if (inotify_ < 0) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    watchable_ = false;
    if (inotify_ < 0) return;
    // A folder watched that is not on the way to a socket any more (a deeper one
    // was made, it went, or another folder stands at its path now) is left. A
    // folder made below one while its watch was being set up told nobody: the
    // folders are followed until the deepest ones are the ones watched.
    for (int round = 0; round < 8; ++round) {
        std::map<std::string, bool> wanted;  // the folders to watch, and whether a link at their name is followed
        bool every = true;
        for (const SocketPlace& place : places_) {
            const std::vector<Way> ways = FoldersToWatch(place);
            every = every && !ways.empty();
            for (const Way& way : ways) wanted.emplace(way.Folder, way.FollowLink);
        }
        bool same = true;
        for (auto it = folders_.begin(); it != folders_.end();) {
            const auto want = wanted.find(it->first);
            if (want != wanted.end() && gone_.count(it->second.Id) == 0 &&
                FolderIdentity(it->first, want->second) == std::pair(it->second.Device, it->second.Inode)) {
                ++it;
                continue;
            }
            const int watch = it->second.Id;
            it = folders_.erase(it);
            same = false;
            unwatch(watch);
        }
        for (const auto& [folder, followLink] : wanted) {
            if (folders_.count(folder) > 0) continue;
            const auto before = FolderIdentity(folder, followLink);
            if (!before) continue;  // (gone meanwhile: the next round finds what is there)
            const int watch =
                inotify_add_watch(inotify_, folder.c_str(), kFolderEvents | (followLink ? 0u : IN_DONT_FOLLOW));
            if (watch < 0) {
                every = false;  // not allowed, or inotify full: looked at now and then
                continue;
            }
            same = false;
            if (FolderIdentity(folder, followLink) != before) {
                // Another folder made there while the watch was set: which one it
                // watches is not known, the next round sets it again.
                unwatch(watch);
                continue;
            }
            folders_[folder] = Watch{watch, before->first, before->second};
            gone_.erase(watch);
        }
        watchable_ = every;
        for (const auto& [folder, followLink] : wanted) watchable_ = watchable_ && folders_.count(folder) > 0;
        if (same) return;
    }
}

void ServerSockets::unwatch(int watch) {
    // (Two paths of one folder share its watch.)
    for (const auto& [path, other] : folders_)
        if (other.Id == watch) return;
    inotify_rm_watch(inotify_, watch);  // (fails harmlessly where the folder went with it)
    gone_.erase(watch);
}

bool ServerSockets::Watchable() const { return watchable_; }

std::map<std::string, ServerSockets::Found> ServerSockets::present() const {
    std::map<std::string, Found> found;
    for (const SocketPlace& place : places_) {
        struct stat st {};
        if (!SocketThere(place, &st)) continue;
        found[place.Path] = Found{st.st_dev, st.st_ino, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    }
    return found;
}

bool ServerSockets::onTheWay(const std::string& folder, const std::string& name) const {
    const std::string path = In(folder, name);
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
                for (const auto& [folder, watch] : folders_) ours = ours || watch.Id == event->wd;
                if (!ours) continue;
                look = true;
                if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) gone_.insert(event->wd);
                continue;
            }
            for (const auto& [folder, watch] : folders_) {
                if (watch.Id != event->wd || !onTheWay(folder, event->name)) continue;
                look = true;
                const std::string path = In(folder, event->name);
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
    for (const SocketPlace& place : places) {
        struct stat st {};
        if (SocketThere(PlainPlace(place), &st)) return true;
    }
    return false;
}

bool ServerSockets::AnyThere() const { return AnySocketAt(places_); }

std::vector<std::string> ServerSockets::Watched() const {
    std::vector<std::string> folders;
    for (const auto& [folder, watch] : folders_) folders.push_back(folder);
    return folders;
}

}  // namespace velmoray
