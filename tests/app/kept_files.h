#pragma once
// An editor without ports on a folder of the test's own, whose writes (made on
// the keeper's thread), refusals and messages are recorded; a write may be held
// or made to fail by its file's name.

#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor_folder.h"
#include "shell/main_window.h"
#include "widgets/file_dialog.h"

namespace velmoray {

using namespace std::chrono_literals;

class KeptFilesTest : public EditorFolderTest {
protected:
    // An editor without ports whose writes, refusals and messages are recorded;
    // `quiet`: nobody is asked at exit.
    Application& Start(bool quiet = true, std::chrono::milliseconds saveQuiet = 40ms,
                       std::chrono::milliseconds saveLatest = 400ms) {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = quiet;
        o.MakeMidi = makeMidi ? makeMidi : MidiRoad::WithoutPorts;
        o.SaveQuiet = saveQuiet;
        o.SaveLatest = saveLatest;
        // Saves a moment after a change come from the keeper's thread.
        o.Write = [this](const std::filesystem::path& path, const Bytes& bytes) {
            const std::string name = path.filename().string();
            if (hold) hold(name);
            const std::lock_guard lock(mutex);
            if (failing.count(name)) return WriteResult{false, "Could not save " + name + ": the disk is full."};
            written.push_back(name);
            return WriteWholeFile(path, bytes);
        };
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        o.ChooseFile = [this](const FileDialogRequest&) { return chosen; };
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        return *app;
    }
    // A key let go in the main window, as after any edit by the user.
    void Touch() { QTest::keyClick(app->Window.get(), Qt::Key_Shift); }
    bool Wrote(const std::string& name) {
        const std::lock_guard lock(mutex);
        return std::find(written.begin(), written.end(), name) != written.end();
    }
    std::vector<std::string> Written() {
        const std::lock_guard lock(mutex);
        return written;
    }
    void Fail(std::set<std::string> names) {
        const std::lock_guard lock(mutex);
        failing = std::move(names);
    }
    void ForgetWrites() {
        const std::lock_guard lock(mutex);
        written.clear();
    }
    // Until the save a change armed was written and told (or nothing was due).
    bool Settle() { return QTest::qWaitFor([&] { return !app->SavePending(); }, 5000); }
    bool WaitForWrite(const std::string& name) {
        return QTest::qWaitFor([&] { return Wrote(name); }, 5000);
    }

    std::mutex mutex;
    std::vector<std::string> written;
    std::set<std::string> failing;
    std::function<void(const std::string&)> hold;  // runs before each write, on the writer's thread
    std::vector<std::string> messages;
    std::optional<QString> chosen;  // the open dialog's answer
    // The MIDI side; unset: none.
    std::function<std::unique_ptr<MidiRoad>(AppState&, StatusSink&)> makeMidi;
};


}  // namespace velmoray
