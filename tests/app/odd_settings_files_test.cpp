// The small files beside the program that the start-up reads (the settings,
// the chosen ports' names, the recent files) in forms no editor writes: a
// folder, a link to a device that never ends, a file far too large. The editor
// starts at once with its defaults, sets the file aside and says so, and at
// its close writes a proper file in its place.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <fstream>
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

void MakeOdd(const fs::path& path, Odd odd) {
    switch (odd) {
        case Odd::Folder:
            fs::create_directories(path / "inside");
            break;
        case Odd::DeviceLink:
            fs::create_symlink("/dev/zero", path);
            break;
        case Odd::TooLarge: {
            std::ofstream out(path, std::ios::binary);
            const std::string line(99, 'x');
            for (std::uintmax_t n = 0; n <= SettingsFileLargest / 100; ++n) out << line << '\n';
            break;
        }
    }
}

bool IsOdd(const fs::path& path, Odd odd) {
    switch (odd) {
        case Odd::Folder: return fs::is_directory(path / "inside");
        case Odd::DeviceLink: return fs::is_symlink(path) && fs::read_symlink(path) == "/dev/zero";
        case Odd::TooLarge: return fs::file_size(path) > SettingsFileLargest;
    }
    return false;
}

class OddSettingsFiles : public EditorFolderTest {};

}  // namespace

TEST_F(OddSettingsFiles, TheEditorStartsSetsTheFileAsideAndSaysSo) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.odd)));
        const fs::path home = dir / (std::string(c.file) + std::to_string(static_cast<int>(c.odd)));
        fs::create_directories(home);
        MakeOdd(home / c.file, c.odd);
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
        EXPECT_TRUE(IsOdd(aside, c.odd));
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
        EXPECT_TRUE(IsOdd(aside, c.odd)) << "what was set aside stays as it was";
        app.reset();
    }
}

#ifdef VELMORAY_EDITOR
// The editor itself, on a settings file that is a link to /dev/zero: it starts
// and ends at once, and says what it did.
TEST_F(OddSettingsFiles, TheSpawnedEditorStartsOnASettingsLinkToAnEndlessDevice) {
    fs::create_symlink("/dev/zero", dir / "velmoray.ini");
    QProcess editor;
    ASSERT_TRUE(StartEditor(editor, dir, {"--quit-after-start"}));
    ASSERT_TRUE(editor.waitForFinished(30000));
    const std::string err = editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(editor.exitCode(), 0) << err;
    EXPECT_NE(err.find("velmoray.ini could not be read"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_symlink(dir / "velmoray.ini.bad"));
    EXPECT_TRUE(fs::is_regular_file(dir / "velmoray.ini"));
}
#endif
