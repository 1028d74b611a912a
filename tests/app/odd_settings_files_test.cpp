// The small files beside the program that the start-up reads (the settings,
// the chosen ports' names, the recent files) in forms no editor writes: a
// folder, a link to a device that never ends, a file far too large. The editor
// starts at once with its defaults, sets the file aside and says so, and at
// its close writes a proper file in its place. And what a link among the files
// the editor writes leads to, when it is no file: it is never replaced. The
// devices are made by the tests in their own folders, never the machine's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "editor_folder.h"
#include "shell/main_window.h"
#include "widgets/settings.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

enum class Odd { Folder, DeviceLink, TooLarge };

struct Case {
    const char* file;
    Odd odd;
    bool rewrittenAtClose;  // the close writes it anew (midiports.txt only when the names change)
};

const Case kCases[] = {
    {"velmoray.ini", Odd::Folder, true},       {"velmoray.ini", Odd::DeviceLink, true},
    {"velmoray.ini", Odd::TooLarge, true},     {"midiports.txt", Odd::Folder, false},
    {"midiports.txt", Odd::DeviceLink, false}, {"files.log", Odd::Folder, false},
    {"files.log", Odd::TooLarge, false},
};

// An endless device like the machine's /dev/zero, made at `path` where the test
// may make one; else a named pipe, which no reader may wait on either.
void MakeDevice(const fs::path& path) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    }
}

// What identifies a file in its folder: its inode, type and device numbers.
std::string Identity(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    return std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_rdev);
}

void MakeOdd(const fs::path& path, Odd odd, const fs::path& device) {
    switch (odd) {
        case Odd::Folder:
            fs::create_directories(path / "inside");
            break;
        case Odd::DeviceLink:
            fs::create_symlink(device, path);
            break;
        case Odd::TooLarge: {
            std::ofstream out(path, std::ios::binary);
            const std::string line(99, 'x');
            for (std::uintmax_t n = 0; n <= SettingsFileLargest / 100; ++n) out << line << '\n';
            break;
        }
    }
}

bool IsOdd(const fs::path& path, Odd odd, const fs::path& device) {
    switch (odd) {
        case Odd::Folder: return fs::is_directory(path / "inside");
        case Odd::DeviceLink: return fs::is_symlink(path) && fs::read_symlink(path) == device;
        case Odd::TooLarge: return fs::file_size(path) > SettingsFileLargest;
    }
    return false;
}

class OddSettingsFiles : public EditorFolderTest {};

}  // namespace

TEST_F(OddSettingsFiles, TheEditorStartsSetsTheFileAsideAndSaysSo) {
    const fs::path device = dir / "zero";
    MakeDevice(device);
    const std::string deviceWas = Identity(device);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.odd)));
        const fs::path home = dir / (std::string(c.file) + std::to_string(static_cast<int>(c.odd)));
        fs::create_directories(home);
        MakeOdd(home / c.file, c.odd, device);
        std::vector<std::string> told;
        Application::Options o;
        o.DataDir = home;
        o.MakeMidi = MidiRoad::WithoutPorts;
        o.ShowMessage = [&told](const std::string& text) { told.push_back(text); };
        app = std::make_unique<Application>(std::move(o));
        const auto start = std::chrono::steady_clock::now();
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

        const fs::path aside = home / (std::string(c.file) + ".bad");
        EXPECT_TRUE(IsOdd(aside, c.odd, device));
        EXPECT_FALSE(fs::exists(fs::symlink_status(home / c.file)));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind(std::string(c.file) + " could not be read", 0), 0u) << told[0];
        EXPECT_NE(told[0].find("set aside as " + std::string(c.file) + ".bad"), std::string::npos) << told[0];

        app->Window->close();
        EXPECT_TRUE(app->Ended());
        if (c.rewrittenAtClose) {
            EXPECT_TRUE(fs::is_regular_file(home / c.file));
            EXPECT_EQ(LoadSettings(home / c.file).SettingsLines.size(), static_cast<std::size_t>(SettingsLineCount));
        }
        EXPECT_TRUE(IsOdd(aside, c.odd, device)) << "what was set aside stays as it was";
        EXPECT_EQ(Identity(device), deviceWas);
        app.reset();
    }
}

#ifdef VELMORAY_EDITOR
// The editor itself, on a settings file that is a link to /dev/zero: it starts
// and ends at once, and says what it did.
TEST_F(OddSettingsFiles, TheSpawnedEditorStartsOnASettingsLinkToAnEndlessDevice) {
    const fs::path device = dir / "devices" / "zero";
    fs::create_directories(device.parent_path());
    MakeDevice(device);
    const std::string deviceWas = Identity(device);
    fs::create_symlink(device, dir / "velmoray.ini");
    const std::string err = QuitAfterStart(dir);
    EXPECT_NE(err.find("velmoray.ini could not be read"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_symlink(dir / "velmoray.ini.bad"));
    EXPECT_TRUE(fs::is_regular_file(dir / "velmoray.ini"));
    EXPECT_EQ(Identity(device), deviceWas);
}
#endif

namespace {

// A folder whose entries cannot be renamed, removed or added (where the test
// may make one), as it was before the scope.
class FrozenFolder {
public:
    explicit FrozenFolder(const fs::path& folder) : folder_(folder) {
        frozen_ = std::system(("chattr +i '" + folder_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~FrozenFolder() {
        if (frozen_) (void)std::system(("chattr -i '" + folder_.string() + "'").c_str());
    }
    bool Frozen() const { return frozen_; }

private:
    fs::path folder_;
    bool frozen_ = false;
};

}  // namespace

// A settings file or a working bank file that is a link to a device, a named
// pipe or a folder: made before the start in a folder whose entries cannot be
// renamed (so the start cannot set it aside), or made while the editor runs.
// The close leaves what the link leads to as it was, and says so.
TEST_F(OddSettingsFiles, WhatALinkLeadsToIsReplacedOnlyWhenItIsAFile) {
    const fs::path odd = dir / "odd";
    fs::create_directories(odd / "folder");
    MakeDevice(odd / "zero");
    ASSERT_EQ(::mkfifo((odd / "pipe").c_str(), 0666), 0);
    int run = 0;
    for (const char* file : {"velmoray.ini", "tkbprg0.dat"}) {
        for (const char* target : {"zero", "pipe", "folder"}) {
            for (const bool whileRunning : {false, true}) {
                SCOPED_TRACE(std::string(file) + " -> " + target + (whileRunning ? ", made while running" : ""));
                const fs::path home = dir / ("home" + std::to_string(++run));
                const fs::path link = home / file;
                const fs::path leadsTo = odd / target;
                fs::create_directories(home);
                std::unique_ptr<FrozenFolder> frozen;
                if (!whileRunning) {
                    fs::create_symlink(leadsTo, link);
                    frozen = std::make_unique<FrozenFolder>(home);
                    if (!frozen->Frozen()) {
                        std::printf("no folder can be frozen here; the start-up cases are left out\n");
                        continue;
                    }
                }
                std::vector<std::string> told;
                Application::Options o;
                o.DataDir = home;
                o.MakeMidi = MidiRoad::WithoutPorts;
                o.Quiet = true;
                o.ShowMessage = [&told](const std::string& text) { told.push_back(text); };
                app = std::make_unique<Application>(std::move(o));
                app->Main(false);
                for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
                if (whileRunning) {
                    fs::remove(link);
                    fs::create_symlink(leadsTo, link);
                }
                const std::string before = Identity(leadsTo);
                app->Window->close();
                EXPECT_TRUE(app->Ended());
                EXPECT_EQ(Identity(leadsTo), before);
                EXPECT_TRUE(fs::is_symlink(link));
                std::string all;
                for (const std::string& t : told) all += t + "\n";
                EXPECT_NE(all.find("Could not save " + link.string() + ": it leads to " + leadsTo.string() +
                                   ", which is "),
                          std::string::npos)
                    << all;
                // What cannot be set aside at the start is not promised to be written over either.
                EXPECT_EQ(all.find("written over"), std::string::npos) << all;
                EXPECT_EQ(all.find("will be replaced"), std::string::npos) << all;
                app.reset();
            }
        }
    }
}
