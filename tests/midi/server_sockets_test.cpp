// Where the JACK servers keep their sockets, and the watch on those places,
// in a folder of the test's own: a socket that appears is told, however deep
// below the watched folder it is made and however fast; one made again (a
// server killed, then started anew) is told too; anything else is not, and
// other programs' files coming and going beside it cost no look and never
// wake the watch's thread.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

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

// The whole watch while a file is made and removed every 100 ms in every
// folder watched (the shared one, JACK1's folder of servers, the runtime
// folder): with no server its thread sleeps and the sockets thread wakes a
// few times a second at most; a server that starts then, of each kind and
// however its last one ended, is told within a second.
TEST_F(ServerSocketsWatch, AServerStartingAmongOtherFilesIsFoundWithinASecondWhileTheWatchSleeps) {
    const fs::path servers = base / "jack-0", runtime = base / "run";
    const fs::path jack2 = base / "jack_default_0_0", pipewire = runtime / "pipewire-0";
    struct Case {
        const char* name;
        std::function<void()> before, start;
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
