// A reader looks at a file's type before it opens it; what takes the file's
// place between the look and the open is still never read, and the open never
// waits for a writer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "core/single_files.h"
#include "open_swap.h"

using namespace velmoray;
namespace fs = std::filesystem;

TEST(RegularFileTest, WhatTakesTheFilesPlaceBeforeTheOpenIsNotRead) {
    const fs::path dir = fs::temp_directory_path() / ("velmoray-regular-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "tkbglb.dat";
    const fs::path other = dir / "in-its-place";
    const struct {
        const char* what;
        std::function<void()> make;  // makes `other`
    } cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(other.c_str(), 0644), 0); }},
        {"a folder", [&] { fs::create_directory(other); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        std::ofstream(file) << "a whole file";
        c.make();
        const int before = velmoray::testing::SwapsDone();
        velmoray::testing::BeforeNextOpen(file.string(), [&] {
            fs::remove(file);
            fs::rename(other, file);
        });
        auto opened = std::async(std::launch::async, [&] { return RegularFile(file).IsOpen(); });
        if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
            ADD_FAILURE() << "the open waits for a writer";
            // A writer lets the waiting open go on.
            const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
        EXPECT_FALSE(opened.get());
        EXPECT_EQ(velmoray::testing::SwapsDone(), before + 1) << "the swap ran between the look and the open";
        struct stat st {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    fs::remove_all(dir);
}
