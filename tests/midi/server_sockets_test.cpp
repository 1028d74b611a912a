// Where the JACK servers keep their sockets, and the watch on those places,
// in a folder of the test's own: a socket that appears is told, however deep
// below the watched folder it is made and however fast; one made again (a
// server killed, then started anew) is told too, and so is one whose folders
// were removed and made again meanwhile; anything else is not, and other
// programs' files coming and going beside it cost no look and never wake the
// watch's thread.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "app/another_user.h"
#include "midi/jack_client.h"
#include "midi/midi_system_watch.h"
#include "midi/server_sockets.h"

using namespace velmoray;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A socket file at `path`, as a server binds it. Its folder is named by a
// descriptor of it: the whole path (the temporary folder can be long) may
// not fit into a socket's address.
void MakeSocket(const fs::path& path) {
    const int folder = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0) << path;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%s", folder, path.filename().c_str());
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    close(fd);
    close(folder);
}

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

struct ServerSocketsWatch : ::testing::Test {
    fs::path base = fs::temp_directory_path() / ("velmoray-sockets-" + std::to_string(getpid()));
    fs::path server = base / "jack-0" / "default";
    fs::path socket = server / "jack_0";
    void SetUp() override {
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }
};

}  // namespace

TEST(ServerSocketPlaces, EachServerKindHasItsPlace) {
    SocketEnvironment env;
    env.Server = "studio";
    env.Uid = 1000;
    env.PipeWireDir = "/run/user/1000";
    const auto paths = [](const SocketEnvironment& e) {
        std::vector<std::string> all;
        for (const SocketPlace& p : ServerSocketPlaces(e))
            all.push_back(p.Base + " " + p.Path);
        return all;
    };
    EXPECT_EQ(paths(env), (std::vector<std::string>{"/dev/shm /dev/shm/jack-1000/studio/jack_0",
                                                    "/dev/shm /dev/shm/jack_studio_1000_0",
                                                    "/run/user/1000 /run/user/1000/pipewire-0"}));
    SocketEnvironment shared = env;
    shared.Promiscuous = true;
    shared.PipeWireDir.clear();
    EXPECT_EQ(paths(shared),
              (std::vector<std::string>{"/dev/shm /dev/shm/jack/studio/jack_0",
                                        "/dev/shm /dev/shm/jack_studio_0"}));
    SocketEnvironment old = env;
    old.ShmThere = false;
    old.PipeWireName = "/srv/pw/socket";
    EXPECT_EQ(paths(old), (std::vector<std::string>{"/tmp /tmp/jack-1000/studio/jack_0", "/srv/pw /srv/pw/socket"}));
}

// The server's folders made one inside the other, and its socket, all at
// once after the watch began: told, and only then.
TEST_F(ServerSocketsWatch, ASocketMadeDeepBelowTheWatchedFolderIsTold) {
    ServerSockets watch({{base.string(), socket.string()}});
    ASSERT_TRUE(watch.Watchable());
    EXPECT_EQ(watch.Watched(), std::vector<std::string>{base.string()});
    EXPECT_FALSE(watch.AnyThere());

    std::ofstream(base / "other file") << "x";
    ASSERT_TRUE(Readable(watch.Fd()));
    EXPECT_FALSE(watch.Changed()) << "another file is no server";

    fs::create_directories(server);
    std::ofstream(server / "jack-ack-fifo") << "x";
    EXPECT_FALSE(watch.Changed());
    EXPECT_EQ(watch.Watched(), std::vector<std::string>{server.string()});
    MakeSocket(socket);
    ASSERT_TRUE(Readable(watch.Fd()));
    EXPECT_TRUE(watch.Changed());
    EXPECT_TRUE(watch.AnyThere());
    EXPECT_FALSE(watch.Changed()) << "told once";
}

// A server killed leaves its socket behind; the next one clears its folder and
// makes the socket anew. Made again before the watch looked (its folder
// removed and made again meanwhile), it is still told.
TEST_F(ServerSocketsWatch, ASocketMadeAgainIsToldEvenWhenItsFolderWasMadeAgainUnseen) {
    fs::create_directories(server);
    MakeSocket(socket);
    ServerSockets watch({{base.string(), socket.string()}});
    EXPECT_TRUE(watch.AnyThere());
    EXPECT_FALSE(watch.Changed());

    fs::remove(socket);
    MakeSocket(socket);
    EXPECT_TRUE(watch.Changed()) << "the socket made again in its folder";

    fs::remove_all(server);
    fs::create_directories(server);
    MakeSocket(socket);
    EXPECT_TRUE(watch.Changed()) << "the folder and the socket made again before the watch looked";
    EXPECT_EQ(watch.Watched(), std::vector<std::string>{server.string()});
}

// A server that starts before anyone listens to the watch (the editor still
// making its windows, a message up at the start) is told to the listener that
// comes, once; with nothing found meanwhile a new listener is told nothing.
TEST_F(ServerSocketsWatch, ASocketFoundBeforeAnyoneListensIsToldToTheFirstListener) {
    for (const bool madeBefore : {false, true}) {
        SCOPED_TRACE(madeBefore);
        fs::remove_all(base);
        fs::create_directories(base);
        MidiSystemWatch watch(std::make_shared<JackClient>(), {{base.string(), socket.string()}});
        if (madeBefore) {
            fs::create_directories(server);
            MakeSocket(socket);
            // The sockets thread finds it, then the watch's thread tells it.
            for (int i = 0; i < 300 && watch.News() == 0; ++i) usleep(10000);
            ASSERT_EQ(watch.SocketNews(), 1u);
            ASSERT_EQ(watch.News(), 1u);
        }
        std::atomic<int> told{0};
        watch.SetChanged([&told] { ++told; });
        // The watch's thread counts its news a moment before it keeps it for the
        // listener to come, so the telling may come from that thread just after.
        for (int i = 0; i < 300 && madeBefore && told == 0; ++i) usleep(10000);
        EXPECT_EQ(told, madeBefore ? 1 : 0);
        watch.SetChanged([&told] { ++told; });
        EXPECT_EQ(told, madeBefore ? 1 : 0) << "told once";
        watch.SetChanged({});
    }
}

// Each kind of folder watched (a shared one, JACK1's folder of servers, a
// server's own, the runtime folder) tells of every name made or removed in
// it, and is heard all along however busy it is; only a name on the way to a
// socket costs a look at the places. Names that merely begin like one do not.
TEST_F(ServerSocketsWatch, OnlyANameOnTheWayToASocketCostsALook) {
    const fs::path servers = base / "jack-0", runtime = base / "run";
    fs::create_directories(server);
    fs::create_directories(runtime);
    ServerSockets watch({{base.string(), socket.string()},
                         {base.string(), (servers / "studio" / "jack_0").string()},
                         {base.string(), (base / "jack_default_0_0").string()},
                         {runtime.string(), (runtime / "pipewire-0").string()}});
    ASSERT_EQ(watch.Watched(), (std::vector<std::string>{base.string(), servers.string(), server.string(),
                                                          runtime.string()}));
    struct Case {
        fs::path folder;
        std::string name;
        bool look;
    };
    const Case cases[] = {
        {base, "churn", false},
        {base, "jack_default_0_0.tmp", false},
        {base, "jack-00", false},
        {base, "jack_default_0_0", true},
        {servers, "churn", false},
        {servers, "studio-2", false},
        {servers, "studio", true},
        {server, "__db.001", false},
        {server, "jack-ack-fifo-1234", false},
        {server, "jack_0", true},
        {runtime, "pipewire-0.lock", false},
        {runtime, "pipewire-0-manager", false},
        {runtime, "pipewire-0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.filename().string() + "/" + c.name);
        for (int time = 0; time < 3; ++time) {
            std::ofstream(c.folder / c.name) << "x";
            fs::remove(c.folder / c.name);
        }
        ASSERT_TRUE(Readable(watch.Fd())) << "heard";
        const std::uint64_t looks = watch.Looks();
        EXPECT_FALSE(watch.Changed()) << "no socket";
        EXPECT_EQ(watch.Looks() - looks, c.look ? 1u : 0u);
    }
}

// News not read for a while (the sockets thread letting other programs'
// files gather) may overflow the kernel's queue, which then drops the rest,
// the socket made among them too: the overflow itself makes the watch look.
TEST_F(ServerSocketsWatch, ASocketWhoseNewsWasLostToAFullQueueIsFoundAllTheSame) {
    ServerSockets watch({{base.string(), (base / "jack_default_0_0").string()}});
    int queued = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> queued;
    for (int n = 0; n < queued / 2 + 1; ++n) {
        std::ofstream(base / "churn") << "x";
        fs::remove(base / "churn");
    }
    MakeSocket(base / "jack_default_0_0");
    ASSERT_TRUE(Readable(watch.Fd()));
    EXPECT_TRUE(watch.Changed());
}

// A place whose folders come and go (a runtime folder that its service
// removes on stop and makes on start, a folder moved away, a file where a
// folder should be): the watch keeps to the nearest folder of the way that is
// there, above the place's base folder too, and follows the folders down as
// they are made, so a socket made at the end is told. A link made below the
// base is a name like any other, never a way into the folder it names; the
// base and the folders above it are as the environment names them, links too.
TEST_F(ServerSocketsWatch, APlaceIsWatchedFromItsNearestFolderWhateverItsFoldersDo) {
    const fs::path run = base / "run", runtime = run / "user", pipewire = runtime / "pipewire-0";
    const fs::path shm = base / "shm", outside = base / "outside", elsewhere = base / "elsewhere";
    const SocketPlace pipeWirePlace{runtime.string(), pipewire.string()};
    const SocketPlace jack1Place{shm.string(), (shm / "jack-0" / "default" / "jack_0").string()};
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<fs::path> watched;
        bool told = false;   // a socket appeared
        bool heard = true;   // the watch heard of it (else the look is one taken now and then)
    };
    struct Case {
        const char* name;
        SocketPlace place;
        std::function<void()> before;
        std::vector<Step> steps;
    };
    const auto none = [] {};
    const auto made = [&] { fs::create_directories(runtime); };
    const auto serverStarts = [&] {
        fs::create_directories(runtime);
        MakeSocket(pipewire);
    };
    const auto removed = [&] { fs::remove_all(runtime); };
    const Case cases[] = {
        {"not there at the start, then made", pipeWirePlace, none,
         {{"nothing yet", none, {base}, false, false},
          {"made", made, {runtime}},
          {"the server", serverStarts, {runtime}, true}}},
        {"made a folder at a time", pipeWirePlace, none,
         {{"the one above", [&] { fs::create_directories(run); }, {run}},
          {"the base", made, {runtime}},
          {"the server", serverStarts, {runtime}, true}}},
        {"removed and made again", pipeWirePlace, serverStarts,
         {{"removed", removed, {run}}, {"made again", made, {runtime}}, {"the server", serverStarts, {runtime}, true}}},
        {"removed twice, the folder above it too", pipeWirePlace, serverStarts,
         {{"removed", [&] { fs::remove_all(run); }, {base}},
          {"made again", made, {runtime}},
          {"removed again", [&] { fs::remove_all(run); }, {base}},
          {"the server", serverStarts, {runtime}, true}}},
        {"moved away, then made again", pipeWirePlace, serverStarts,
         {{"moved", [&] { fs::rename(runtime, run / "old"); }, {run}},
          {"the server", serverStarts, {runtime}, true}}},
        {"a file where it should be, then the folder", pipeWirePlace,
         [&] {
             fs::create_directories(run);
             std::ofstream(runtime) << "x";
         },
         {{"the file", none, {run}, false, false},
          {"the folder",
           [&] {
               fs::remove(runtime);
               fs::create_directories(runtime);
           },
           {runtime}},
          {"the server", serverStarts, {runtime}, true}}},
        // (The folder holding the link is heard too, for the link changed.)
        {"a link to it, pointed elsewhere, then removed", pipeWirePlace,
         [&] {
             fs::create_directories(outside);
             fs::create_directories(elsewhere);
             fs::create_directories(run);
         },
         {{"the link", [&] { fs::create_directory_symlink(outside, runtime); }, {run, runtime}},
          {"a server behind it", [&] { MakeSocket(outside / "pipewire-0"); }, {run, runtime}, true},
          {"pointed elsewhere",
           [&] {
               fs::remove(runtime);
               fs::create_directory_symlink(elsewhere, runtime);
           },
           {run, runtime}},
          {"a server there", [&] { MakeSocket(elsewhere / "pipewire-0"); }, {run, runtime}, true},
          {"removed", [&] { fs::remove(runtime); }, {run}},
          {"the server in a folder of its own", serverStarts, {runtime}, true}}},
        {"below it, a link to a server's folder elsewhere", jack1Place,
         [&] {
             fs::create_directories(outside / "default");
             MakeSocket(outside / "default" / "jack_0");
             fs::create_directories(shm);
         },
         {{"the link", [&] { fs::create_directory_symlink(outside, shm / "jack-0"); }, {shm}},
          {"its server made again",
           [&] {
               fs::remove(outside / "default" / "jack_0");
               MakeSocket(outside / "default" / "jack_0");
           },
           {shm}, false, false},
          {"the link replaced by a folder",
           [&] {
               fs::remove(shm / "jack-0");
               fs::create_directories(shm / "jack-0" / "default");
               MakeSocket(shm / "jack-0" / "default" / "jack_0");
           },
           {shm / "jack-0" / "default"}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(base);
        fs::create_directories(base);
        c.before();
        ServerSockets watch({c.place});
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.act();
            EXPECT_EQ(Readable(watch.Fd()), step.heard);
            EXPECT_EQ(watch.Changed(), step.told);
            std::vector<std::string> watched;
            for (const fs::path& folder : step.watched) watched.push_back(folder.string());
            EXPECT_EQ(watch.Watched(), watched);
            EXPECT_TRUE(watch.Watchable());
            EXPECT_EQ(watch.AnyThere(), step.told);
        }
    }
}

// A place the watch cannot watch any more (here a runtime folder made again
// where the editor's user may not read; a full inotify alike) is looked at now
// and then from that moment, and no more once it can be watched again.
TEST_F(ServerSocketsWatch, APlaceThatCannotBeWatchedAnyMoreIsLookedAtNowAndThen) {
    // The superuser reads every folder: the watch then runs as another user, in
    // a folder of that user's.
    const fs::path home = base / "home", runtime = home / "run", pipewire = runtime / "pipewire-0";
    fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(home);
    if (CanBeAnotherUser()) {
        ASSERT_EQ(chown(home.c_str(), NobodyId, NobodyId), 0);
    }
    constexpr auto slowLook = 100ms;
    const std::optional<std::string> outcome = AsAnotherUser([&]() -> std::string {
        // (The socket is made through /proc/self/fd, which a process that took
        // another user's ids may not read until it says so.)
        prctl(PR_SET_DUMPABLE, 1);
        std::string said;
        std::error_code error;
        fs::create_directories(runtime, error);
        MidiSystemWatch watch(std::make_shared<JackClient>(), {{runtime.string(), pipewire.string()}}, "Velmoray",
                              slowLook);
        std::this_thread::sleep_for(3 * slowLook);
        if (watch.SocketWakes() != 0) said += "looked while it could watch; ";
        fs::remove(runtime, error);
        if (mkdir(runtime.c_str(), 0300) != 0) return "no folder made";  // (written to, not read)
        std::this_thread::sleep_for(3 * slowLook);
        const auto started = std::chrono::steady_clock::now();
        MakeSocket(pipewire);
        while (watch.SocketNews() == 0 && std::chrono::steady_clock::now() - started < 2s)
            std::this_thread::sleep_for(5ms);
        const auto found = std::chrono::steady_clock::now() - started;
        said += watch.SocketNews() == 1 && found < 1s ? "found" : "not found";
        // Readable again: the next look watches it, and the looks stop.
        chmod(runtime.c_str(), 0700);
        std::this_thread::sleep_for(10 * slowLook);
        const std::uint64_t wakes = watch.SocketWakes();
        std::this_thread::sleep_for(5 * slowLook);
        if (watch.SocketWakes() != wakes) said += "; looked while it could watch again";
        return said;
    });
    EXPECT_EQ(outcome, "found");
}

// The whole watch while a file is made and removed every 100 ms in every
// folder watched (the shared one, JACK1's folder of servers, the runtime
// folder): with no server its thread sleeps and the sockets thread wakes a
// few times a second at most; a server that starts then, of each kind and
// however its last one ended (its folders removed and made again too, as a
// system-wide PipeWire's service does on stop and start), is told within a
// second.
TEST_F(ServerSocketsWatch, AServerStartingAmongOtherFilesIsFoundWithinASecondWhileTheWatchSleeps) {
    // (The runtime folder's own folder is none of the JACK servers' places.)
    const fs::path servers = base / "jack-0", runtime = base / "run" / "user";
    const fs::path jack2 = base / "jack_default_0_0", pipewire = runtime / "pipewire-0";
    struct Case {
        const char* name;
        std::function<void()> before, start;
        std::function<void()> stop = [] {};  // after the watch began, before the idle time
    };
    const auto pipeWireRuns = [&] {
        MakeSocket(pipewire);
        std::ofstream(runtime / "pipewire-0.lock") << "";
    };
    const auto pipeWireStarts = [&] {
        fs::create_directories(runtime);
        pipeWireRuns();
    };
    const Case cases[] = {
        {"JACK1, beside another server", [&] { fs::create_directories(servers / "other"); },
         [&] {
             fs::create_directories(server);
             MakeSocket(socket);
         }},
        {"JACK1, the first server since its folder of servers went", [] {},
         [&] {
             fs::create_directories(server);
             MakeSocket(socket);
         }},
        {"JACK1 killed, started again",
         [&] {
             fs::create_directories(server);
             MakeSocket(socket);
             std::ofstream(server / "metadata.db") << "x";
         },
         [&] {
             fs::remove_all(server);
             fs::create_directories(server);
             std::ofstream(server / "metadata.db") << "x";
             MakeSocket(socket);
         }},
        {"JACK2", [] {}, [&] { MakeSocket(jack2); }},
        {"PipeWire killed, started again",
         [&] {
             MakeSocket(pipewire);
             std::ofstream(runtime / "pipewire-0.lock") << "";
         },
         [&] {
             std::ofstream(runtime / "pipewire-0.lock") << "";
             fs::remove(pipewire);
             MakeSocket(pipewire);
         }},
        {"PipeWire's runtime folder not there at the start", [&] { fs::remove_all(runtime); }, pipeWireStarts},
        {"PipeWire's runtime folder removed and made again", pipeWireRuns, pipeWireStarts,
         [&] { fs::remove_all(runtime); }},
        {"PipeWire's runtime folder removed twice", pipeWireRuns, pipeWireStarts,
         [&] {
             fs::remove_all(runtime);
             std::this_thread::sleep_for(100ms);
             fs::create_directories(runtime);
             std::this_thread::sleep_for(100ms);
             fs::remove_all(runtime);
         }},
        {"JACK2 with its shared folder removed and made again", [&] { MakeSocket(jack2); },
         [&] {
             fs::create_directories(base);
             MakeSocket(jack2);
         },
         [&] { fs::remove_all(base); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(base);
        fs::create_directories(runtime);
        c.before();
        MidiSystemWatch watch(std::make_shared<JackClient>(),
                              {{base.string(), socket.string()},
                               {base.string(), jack2.string()},
                               {runtime.string(), pipewire.string()}});
        std::atomic<int> told{0};
        watch.SetChanged([&told] { ++told; });
        c.stop();

        std::mutex churning;  // (the server's start is not churned into)
        std::atomic<bool> stop{false};
        std::thread churn([&] {
            for (int n = 0; !stop; ++n) {
                {
                    std::lock_guard lock(churning);
                    for (const fs::path& folder : {base, servers, runtime}) {
                        if (!fs::is_directory(folder)) continue;
                        const fs::path file = folder / ("churn-" + std::to_string(n));
                        std::ofstream(file) << "x";
                        fs::remove(file);
                    }
                }
                std::this_thread::sleep_for(100ms);
            }
        });
        const std::uint64_t wakes = watch.Wakes(), socketWakes = watch.SocketWakes();
        const auto idle = 1500ms;
        std::this_thread::sleep_for(idle);
        EXPECT_LE(watch.Wakes() - wakes, 1u) << "the watch's thread sleeps";
        EXPECT_LE(watch.SocketWakes() - socketWakes, idle / MidiSystemWatch::OtherFilesPause + 2);
        EXPECT_EQ(watch.SocketNews(), 0u);

        const auto started = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(churning);
            c.start();
        }
        while (watch.SocketNews() == 0 && std::chrono::steady_clock::now() - started < 3s)
            std::this_thread::sleep_for(5ms);
        const auto found = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(watch.SocketNews(), 1u);
        EXPECT_LT(found, 1s) << std::chrono::duration<double>(found).count() << " s";
        stop = true;
        churn.join();
        // The watch's thread tells once it runs after the sockets thread found it.
        for (const auto until = std::chrono::steady_clock::now() + 3s;
             told == 0 && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(5ms);
        EXPECT_GE(told, 1);
        watch.SetChanged({});
    }
}
