// What the editor's process sets up before its QApplication: Qt's file dialogs
// leave no settings file in the user's home, and the heap grows in large pages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QFileDialog>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/process_setup.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// Every file under `folder`, as paths relative to it.
std::string FilesUnder(const fs::path& folder) {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) out += fs::relative(e.path(), folder).string() + "\n";
    return out;
}

// A file dialog opened and closed, as the editor's are, with the home in a
// folder of the test's own: nothing is written there.
TEST(ProcessSetup, AClosedFileDialogLeavesNothingInTheHome) {
    const fs::path home = fs::temp_directory_path() / ("velmoray-process-setup-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    KeepQtSettingsOutOfTheHome();
    {
        QFileDialog dialog(nullptr, "Open", QString::fromStdString(home.string()));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        dialog.reject();
    }
    EXPECT_EQ(FilesUnder(home), "");
    fs::remove_all(home);
}

// The heap's new pages are marked for large pages ("hg" among the flags the
// kernel lists for the mapping that holds a block taken afterwards).
TEST(ProcessSetup, TheHeapGrowsInLargePages) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the C library's";
#endif
#endif
    std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string mode;
    std::getline(modes, mode);
    if (mode.empty() || mode.find("[never]") != std::string::npos) GTEST_SKIP() << "no large pages on this system";
    GrowTheHeapInLargePages();
    // Blocks taken afterwards: once the free space below the reserve is used up,
    // they lie in it.
    constexpr std::size_t Count = 8192;
    auto blocks = std::make_unique<std::unique_ptr<char[]>[]>(Count);
    for (std::size_t i = 0; i < Count; ++i) blocks[i] = std::make_unique<char[]>(1024);
    // The mappings the kernel lists with the "hg" flag.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> large;
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    std::uintptr_t from = 0, to = 0;
    while (std::getline(maps, line)) {
        std::uintptr_t a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &a, &b) == 2 && line.find('-') < 17) {
            from = a;
            to = b;
        } else if (line.rfind("VmFlags:", 0) == 0 && line.find(" hg") != std::string::npos) {
            large.emplace_back(from, to);
        }
    }
    std::size_t inLarge = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        const auto at = reinterpret_cast<std::uintptr_t>(blocks[i].get());
        for (const auto& [a, b] : large)
            if (at >= a && at < b) {
                ++inLarge;
                break;
            }
    }
    EXPECT_GT(inLarge, 0u) << large.size() << " mappings marked for large pages";
}

}  // namespace
