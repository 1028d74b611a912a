#pragma once
// The MIDI side the export windows run on in tests: the editor's road on
// loopback ports with the simulated instrument at the other end, a temporary
// folder, and recorders for messages and save dialogs.

#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "export/ui/save_dialog.h"
#include "midi/fake_instrument.h"
#include "transfer/road_rig.h"

namespace velmoray::testing {

using MidiRig = RoadRig;

struct ExportFolder {
    std::filesystem::path dir;
    ExportFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("velmoray_export_ui_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ExportFolder() { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

inline std::string ReadWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the save dialogs: records each request and whether the instrument's
// input was paused while it was up.
struct DialogAnswers {
    std::vector<SaveDialogRequest> asked;
    std::vector<bool> inputPaused;
    std::optional<QString> answer;  // nothing: Cancel
    MidiRig* rig = nullptr;

    SaveDialogFn fn() {
        return [this](const SaveDialogRequest& r, QWidget*) {
            asked.push_back(r);
            if (rig) inputPaused.push_back(!rig->road->In().Delivering());
            return answer;
        };
    }
};

}  // namespace velmoray::testing
