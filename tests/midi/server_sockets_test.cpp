// Where the JACK servers keep their sockets, and the watch on those places,
// in a folder of the test's own: a socket that appears is told, however deep
// below the watched folder it is made and however fast; one made again (a
// server killed, then started anew) is told too; anything else is not.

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
#include <optional>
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
            all.push_back(p.Base + " " + p.Path + (p.Opened.empty() ? "" : " " + p.Opened));
        return all;
    };
    EXPECT_EQ(paths(env), (std::vector<std::string>{"/dev/shm /dev/shm/jack-1000/studio/jack_0",
                                                    "/dev/shm /dev/shm/jack_studio_1000_0 /dev/shm/jack-shm-registry",
                                                    "/run/user/1000 /run/user/1000/pipewire-0"}));
    SocketEnvironment shared = env;
    shared.Promiscuous = true;
    shared.PipeWireDir.clear();
    EXPECT_EQ(paths(shared),
              (std::vector<std::string>{"/dev/shm /dev/shm/jack/studio/jack_0",
                                        "/dev/shm /dev/shm/jack_studio_0 /dev/shm/jack-shm-registry"}));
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

// A JACK1 server's own folder holds files of other names (its clients'
// metadata database) that come and go as it starts: that folder never rests,
// so the server killed and started again (its folder removed and made anew)
// is told at once.
TEST_F(ServerSocketsWatch, AServersOwnFolderNeverRestsSoItsServerStartedAgainIsToldAtOnce) {
    const ServerSockets::Busy busy{3, 10s, 30s};
    fs::create_directories(server);
    MakeSocket(socket);
    ServerSockets watch({{base.string(), socket.string()}}, busy);
    for (int wake = 1; wake <= busy.Wakes + 1; ++wake) {
        std::ofstream(server / "__db.001") << "x";
        fs::remove(server / "__db.001");
        ASSERT_TRUE(Readable(watch.Fd())) << "wake " << wake;
        EXPECT_FALSE(watch.Changed());
    }
    EXPECT_FALSE(watch.Resting());

    fs::remove_all(server);
    fs::create_directories(server);
    std::ofstream(server / "metadata.db") << "x";
    MakeSocket(socket);
    ASSERT_TRUE(Readable(watch.Fd()));
    EXPECT_TRUE(watch.Changed()) << "the server started again";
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
            for (int i = 0; i < 300 && watch.SocketNews() == 0; ++i) usleep(10000);
            ASSERT_EQ(watch.SocketNews(), 1u);
        }
        std::atomic<int> told{0};
        watch.SetChanged([&told] { ++told; });
        EXPECT_EQ(told, madeBefore ? 1 : 0);
        watch.SetChanged([&told] { ++told; });
        EXPECT_EQ(told, madeBefore ? 1 : 0) << "told once";
        watch.SetChanged({});
    }
}

// A folder busy with other programs' files (a file made and removed every few
// milliseconds in /dev/shm) wakes the watch a few times, then rests unheard
// until the files stop; meanwhile another folder is heard as ever. A server's
// socket made in the resting folder is told at the end of the rest, or at
// once when the server opens its own file as it starts; a folder quiet for a
// whole rest is listened to again.
TEST_F(ServerSocketsWatch, AFolderBusyWithOtherFilesRestsWhileTheOthersAreHeard) {
    const ServerSockets::Busy busy{3, 10s, 300ms};
    const fs::path direct = base / "jack_test_0", quiet = base / "quiet", registry = base / "jack-registry";
    fs::create_directories(quiet);
    std::ofstream(registry) << "x";
    ServerSockets watch({{base.string(), direct.string(), registry.string()}, {quiet.string(), (quiet / "jack_0").string()}},
                        busy);
    const auto churn = [this] {
        std::ofstream(base / "churn") << "x";
        fs::remove(base / "churn");
    };
    const auto rest = [&] {
        for (int wake = 1; wake <= busy.Wakes; ++wake) {
            EXPECT_FALSE(watch.Resting()) << "wake " << wake;
            churn();
            ASSERT_TRUE(Readable(watch.Fd()));
            EXPECT_FALSE(watch.Changed());
        }
        ASSERT_TRUE(watch.Resting());
    };
    rest();
    MakeSocket(quiet / "jack_0");
    ASSERT_TRUE(Readable(watch.Fd()));
    EXPECT_TRUE(watch.Changed()) << "the other folder is heard";
    churn();
    MakeSocket(direct);
    EXPECT_FALSE(Readable(watch.Fd())) << "the busy folder is not";
    std::ifstream{registry};
    ASSERT_TRUE(Readable(watch.Fd()));
    EXPECT_TRUE(watch.Changed()) << "the server opened its file: its socket is told at once";
    EXPECT_FALSE(watch.Resting());

    rest();
    churn();
    fs::remove(direct);
    MakeSocket(direct);
    std::this_thread::sleep_until(*watch.Resting());
    EXPECT_TRUE(watch.Changed()) << "the socket made again during the rest";
    EXPECT_TRUE(watch.Resting()) << "other files came during the rest: another one";
    std::this_thread::sleep_until(*watch.Resting());
    EXPECT_FALSE(watch.Changed());
    EXPECT_FALSE(watch.Resting()) << "a quiet rest: listened to again";
    churn();
    ASSERT_TRUE(Readable(watch.Fd()));
}

// The whole watch beside a file made and removed every 20 ms for 1.5 s: it
// wakes a few times (not 150), and a server that starts among them is told
// within a rest.
TEST_F(ServerSocketsWatch, TheWatchWakesAFewTimesForAFolderBusyWithOtherFiles) {
    const ServerSockets::Busy busy{3, 10s, 500ms};
    const fs::path direct = base / "jack_test_0";
    MidiSystemWatch watch(std::make_shared<JackClient>(), {{base.string(), direct.string()}}, "Velmoray", busy);
    std::atomic<int> told{0};
    watch.SetChanged([&told] { ++told; });
    const std::uint64_t before = watch.Wakes();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 75; ++i) {
        std::ofstream(base / "churn") << "x";
        fs::remove(base / "churn");
        if (i == 40) MakeSocket(direct);
        std::this_thread::sleep_for(20ms);
    }
    for (int i = 0; i < 100 && watch.SocketNews() == 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(watch.SocketNews(), 1u);
    EXPECT_GE(told, 1);
    const std::uint64_t wakes = watch.Wakes() - before;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The busy wakes, then one at the end of each rest.
    EXPECT_LE(wakes, static_cast<std::uint64_t>(busy.Wakes + 2 + seconds / 0.5)) << wakes << " wakes in " << seconds << " s";
    watch.SetChanged({});
}
