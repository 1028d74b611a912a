#include "midi/server_sockets.h"

#include <sys/epoll.h>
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
    // JACK2 opens its registry of shared memory (kept from its first start on) as it starts.
    if (env.ShmThere)
        places.push_back({"/dev/shm", "/dev/shm/jack_" + env.Server + (env.Promiscuous ? "" : "_" + uid) + "_0",
                          "/dev/shm/jack-shm-registry"});
    if (!env.PipeWireName.empty() && env.PipeWireName.front() == '/') {
        const std::string folder = std::filesystem::path(env.PipeWireName).parent_path().string();
        places.push_back({folder, env.PipeWireName});
    } else if (!env.PipeWireDir.empty()) {
        places.push_back({env.PipeWireDir, env.PipeWireDir + "/" + env.PipeWireName});
    }
    return places;
}

ServerSockets::ServerSockets(std::vector<SocketPlace> places, Busy busy) : places_(std::move(places)), busy_(busy) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    follow();
    there_ = present();
}

ServerSockets::~ServerSockets() {
    for (auto* watches : {&folders_, &opened_})
        for (auto& [path, watch] : *watches) close(watch.Fd);
    if (epoll_ >= 0) close(epoll_);
}

bool ServerSockets::add(std::map<std::string, Watch>& watches, const std::string& path, std::uint32_t events) {
    Watch watch;
    watch.Fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch.Fd < 0) return false;
    if (inotify_add_watch(watch.Fd, path.c_str(), events) < 0) {
        close(watch.Fd);
        return false;
    }
    listen(watches[path] = watch, true);
    return true;
}

void ServerSockets::drop(std::map<std::string, Watch>::iterator it, std::map<std::string, Watch>& watches) {
    close(it->second.Fd);  // (which takes it out of the poll too)
    watches.erase(it);
}

void ServerSockets::listen(Watch& watch, bool on) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = watch.Fd;
    epoll_ctl(epoll_, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, watch.Fd, &event);
}

void ServerSockets::follow() {
    if (epoll_ < 0) return;
    // A folder watched that is not on the way to a socket any more (a deeper one
    // was made, or it went) is left, and so is a server's file that went. A
    // folder made below one while its watch was being set up told nobody: the
    // folders are followed until the deepest ones are the ones watched.
    for (int round = 0; round < 8; ++round) {
        std::set<std::string> folders, files;
        for (const SocketPlace& place : places_) {
            if (std::string folder = DeepestFolder(place); !folder.empty()) folders.insert(std::move(folder));
            struct stat st {};
            if (!place.Opened.empty() && stat(place.Opened.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                files.insert(place.Opened);
        }
        bool same = true;
        for (auto [watches, wanted] : {std::pair{&folders_, &folders}, std::pair{&opened_, &files}}) {
            for (auto it = watches->begin(); it != watches->end();) {
                if (wanted->count(it->first) == 0 || it->second.Gone) drop(it++, *watches);
                else ++it;
            }
        }
        for (const std::string& folder : folders) {
            if (folders_.count(folder) > 0) continue;
            add(folders_, folder, kFolderEvents);
            same = false;
        }
        for (const std::string& file : files)
            if (opened_.count(file) == 0) add(opened_, file, IN_OPEN | IN_DELETE_SELF | IN_MOVE_SELF);
        if (same) return;
    }
}

bool ServerSockets::Watchable() const {
    if (epoll_ < 0) return false;
    for (const SocketPlace& place : places_)
        if (folders_.count(DeepestFolder(place)) == 0) return false;
    return true;
}

std::optional<ServerSockets::Clock::time_point> ServerSockets::Resting() const {
    std::optional<Clock::time_point> first;
    for (const auto& [path, watch] : folders_)
        if (watch.RestingUntil && (!first || *watch.RestingUntil < *first)) first = watch.RestingUntil;
    return first;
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

bool ServerSockets::sharedFolder(const std::string& folder) const {
    for (const SocketPlace& place : places_)
        if (place.Base == folder) return true;
    return false;
}

bool ServerSockets::onTheWay(const std::string& folder, const std::string& name) const {
    const std::string path = folder + "/" + name;
    for (const SocketPlace& place : places_)
        if (place.Path == path || place.Path.starts_with(path + "/")) return true;
    return false;
}

ServerSockets::Told ServerSockets::take(const std::string& folder, Watch& watch) const {
    Told told;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch.Fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            told.Any = true;
            watch.Gone = watch.Gone || (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF));
            // The folder itself removed or moved, or events lost: the places are looked at.
            if (event->len == 0) {
                told.Ours = true;
                continue;
            }
            if (!onTheWay(folder, event->name)) {
                // JACK's own other files (its clients' sockets, its shared memory and
                // semaphores: a server that starts makes many) never make a folder busy.
                told.Others = told.Others || std::string_view(event->name).substr(0, 4) != "jack";
                continue;
            }
            told.Ours = true;
            if (!(event->mask & (IN_CREATE | IN_MOVED_TO))) continue;
            const std::string made = folder + "/" + event->name;
            for (const SocketPlace& place : places_) told.Remade = told.Remade || made == place.Path;
        }
    }
    return told;
}

bool ServerSockets::Changed() {
    const Clock::time_point now = Clock::now();
    // A server's file opened (a server starting, or a client of one): every rest ends now.
    bool opened = false;
    for (auto& [file, watch] : opened_) opened = take(file, watch).Any || opened;
    bool any = opened, look = opened, remade = false;
    for (auto& [folder, watch] : folders_) {
        if (watch.RestingUntil && now < *watch.RestingUntil && !opened) continue;
        const Told told = take(folder, watch);
        any = any || told.Any;
        look = look || told.Ours;
        remade = remade || told.Remade;
        if (watch.RestingUntil) {
            // The rest is over: listened to again once nothing else was told during it.
            watch.RestingUntil.reset();
            watch.OtherWakes.clear();
            look = true;
            if (told.Others && !opened) watch.RestingUntil = now + busy_.Rest;
            else listen(watch, true);
        } else if (told.Others && !told.Ours && sharedFolder(folder)) {
            // Busy with other programs' files: a rest.
            watch.OtherWakes.push_back(now);
            while (!watch.OtherWakes.empty() && now - watch.OtherWakes.front() > busy_.Within) watch.OtherWakes.pop_front();
            if (static_cast<int>(watch.OtherWakes.size()) >= busy_.Wakes) {
                watch.OtherWakes.clear();
                watch.RestingUntil = now + busy_.Rest;
                listen(watch, false);
            }
        }
    }
    // Only other files were told: nothing to look at. (A call with nothing told
    // at all, a look now and then, looks.)
    if (any && !look) return false;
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
