// The editor's process as its main() sets it up (and every benchmark with it):
// the C library's heap and Qt's own user settings as every Qt program has them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/process_setup.h"
#include "widgets/file_dialog.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// The heap's mappings as the kernel lists them: their range, and whether any is
// marked for large pages ("hg" among its flags).
struct HeapMapping {
    std::uintptr_t from = 0, to = 0;
    bool large = false;
};

HeapMapping TheHeap() {
    HeapMapping heap;
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    while (std::getline(maps, line)) {
        std::uintptr_t a = 0, b = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &a, &b) == 2 && line.find('-') < 17) {
            // A part of the heap marked otherwise is listed as a mapping of its own.
            inHeap = line.find("[heap]") != std::string::npos;
            if (inHeap) {
                heap.from = heap.from == 0 ? a : std::min(heap.from, a);
                heap.to = std::max(heap.to, b);
            }
        } else if (inHeap && line.rfind("VmFlags:", 0) == 0 && line.find(" hg") != std::string::npos) {
            heap.large = true;
        }
    }
    return heap;
}

// The allocator keeps its defaults: its heap is not marked for large pages, and
// a block of many megabytes has a mapping of its own, given back when freed.
// A writer to a stopped server's socket gets an error instead of the signal.
TEST(ProcessSetup, TheHeapIsTheCLibrarysAsItComes) {
    SetUpTheProcess();
    struct sigaction brokenPipe = {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &brokenPipe), 0);
    EXPECT_EQ(brokenPipe.sa_handler, SIG_IGN);
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the C library's";
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's allocator keeps no heap of the C library's";
#endif
    // Small blocks enough to make the heap grow.
    constexpr std::size_t Count = 8192;
    auto blocks = std::make_unique<std::unique_ptr<char[]>[]>(Count);
    for (std::size_t i = 0; i < Count; ++i) blocks[i] = std::make_unique<char[]>(1024);
    const auto large = std::make_unique<char[]>(24u << 20);
    const HeapMapping heap = TheHeap();
    ASSERT_LT(heap.from, heap.to) << "no heap listed";
    EXPECT_FALSE(heap.large);
    const auto at = reinterpret_cast<std::uintptr_t>(large.get());
    EXPECT_FALSE(at >= heap.from && at < heap.to) << "a 24 MB block taken from the heap";
}

// A file chosen in the editor's file dialog, with the home in a folder of the
// test's own: Qt keeps the dialog's history in its own settings file there, as
// for every Qt program.
TEST(ProcessSetup, AFileDialogKeepsItsHistoryWhereQtKeepsIt) {
    const fs::path home = fs::temp_directory_path() / ("velmoray-process-setup-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "sounds");
    std::ofstream(home / "sounds" / "piano.k_p") << "x";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    SetUpTheProcess();

    FileDialogRequest request;
    request.Title = "Load Single Program [Karma]";
    request.NameFilters = {" Single Program (*.k_p)"};
    request.Folder = QString::fromStdString((home / "sounds").string());
    request.FileName = "piano.k_p";
    QTimer::singleShot(0, [] {
        if (QDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    const std::optional<QString> chosen = ChooseWithQFileDialog(request, nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "piano.k_p");

    const fs::path qtSettings = home / ".config" / "QtProject.conf";
    ASSERT_TRUE(fs::is_regular_file(qtSettings));
    std::ifstream in(qtSettings);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("lastVisited=file://" + (home / "sounds").string()), std::string::npos) << text;
    fs::remove_all(home);
}

}  // namespace
