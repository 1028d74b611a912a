// The shared file dialog starts where the last file was chosen, in the next run
// of the editor too: the folder is kept beside the settings in the data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/records.h"
#include "editor_folder.h"
#include "shell/main_window.h"
#include "widgets/file_dialog.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

class LastFolderTest : public EditorFolderTest {
protected:
    // One run of the editor: started, the toolbar's "Save" pressed once with
    // `answer` as the dialog's answer (nothing: Cancel), closed. Returns the
    // folder the dialog started in.
    std::string Run(const std::optional<fs::path>& answer) {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = FakeInstrumentRoad();
        messages.clear();
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        std::vector<FileDialogRequest> asked;
        o.ChooseFile = [&](const FileDialogRequest& request) {
            asked.push_back(request);
            return answer ? std::optional<QString>(QString::fromStdString(answer->string())) : std::nullopt;
        };
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->State.CurrentMode = ModeProgram;
        app->Window->ButtonClick("Save");
        app->Window->close();
        app.reset();
        return asked.size() == 1 ? asked[0].Folder.toStdString() : "(asked " + std::to_string(asked.size()) + " times)";
    }

    std::vector<std::string> messages;
};

TEST_F(LastFolderTest, TheNextRunsFirstDialogStartsInTheFolderOfTheLastFileChosen) {
    const std::string here = fs::current_path().string();
    const fs::path sounds = dir / "sounds", other = dir / "other";
    fs::create_directories(sounds);
    fs::create_directories(other);

    EXPECT_EQ(Run(std::nullopt), here) << "the first run starts in the current folder";
    EXPECT_FALSE(fs::exists(dir / LastFolderFileName)) << "no file chosen: no folder kept";

    EXPECT_EQ(Run(sounds / "bank.syx"), here);
    EXPECT_EQ(Run(std::nullopt), sounds.string());
    EXPECT_EQ(Run(other / "bank.syx"), sounds.string()) << "a cancel keeps the folder";
    EXPECT_EQ(Run(std::nullopt), other.string());
    EXPECT_TRUE(messages.empty());

    // A folder that is gone since: the current folder again.
    fs::remove_all(other);
    EXPECT_EQ(Run(std::nullopt), here);
}

// What stands at the file's name is not a file: nothing waits on it, it is set
// aside and told, and the dialog starts in the current folder.
TEST_F(LastFolderTest, AFifoInPlaceOfTheFileIsSetAside) {
    ASSERT_EQ(::mkfifo((dir / LastFolderFileName).c_str(), 0600), 0);
    EXPECT_EQ(Run(std::nullopt), fs::current_path().string());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(std::string(LastFolderFileName) + " could not be read (it is not a file)."),
              std::string::npos)
        << messages[0];
    EXPECT_TRUE(fs::is_fifo(dir / (std::string(LastFolderFileName) + ".bad")));
}

}  // namespace
