// The test's own JACK servers: the name a test holds is held for the whole
// machine, so two runs of the suite at once never share a server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "midi/jack_server.h"

using velmoray::testing::JackServer;

namespace {

// TMPDIR set to `folder` for as long as it lives, then as it was.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::filesystem::path& folder) {
        if (const char* was = std::getenv("TMPDIR")) was_ = was;
        std::filesystem::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolder() {
        if (was_) setenv("TMPDIR", was_->c_str(), 1);
        else unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> was_;
};

// Two runs, each with its own temporary folder: the first stops its server
// for a moment (as a test that restarts it does), and the second, starting
// meanwhile, must not take that name, or the first cannot start again.
TEST(JackServerNames, TwoRunsWithTheirOwnTemporaryFoldersNeverShareAName) {
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("velmoray-twin-runs-" + std::to_string(getpid()));
    std::optional<JackServer> first, second;
    {
        TemporaryFolder run(base / "first");
        first.emplace("velmoray-twin", JackServer::FirstFreeName{});
    }
    if (!first->Why().empty()) GTEST_SKIP() << first->Why();
    first->Stop();
    {
        TemporaryFolder run(base / "second");
        second.emplace("velmoray-twin", JackServer::FirstFreeName{});
    }
    ASSERT_EQ(second->Why(), "");
    EXPECT_NE(first->Name(), second->Name());
    EXPECT_TRUE(first->Start()) << first->Why();
    first.reset();
    second.reset();
    std::filesystem::remove_all(base);
}

}  // namespace
