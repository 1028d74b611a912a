#pragma once
// The fixture of the tests that run the editor program on a JACK server of
// the test's own with the instrument's program and other JACK programs beside
// it, each a process of its own (real_ports_rig.h). A test of it runs on each
// kind of server (INSTANTIATE_TEST_SUITE_P with ServerKinds()).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/real_ports_rig.h"

namespace velmoray::testing {

inline const std::string kRemovedElsewhere = "removed in another program";

inline bool Has(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
}

// The lines of a text file (its line breaks "\r\n" or "\n").
inline std::vector<std::string> FileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    const std::string whole = ReadWhole(path);
    for (std::size_t at = 0; at < whole.size();) {
        std::size_t end = whole.find('\n', at);
        if (end == std::string::npos) end = whole.size();
        std::string line = whole.substr(at, end - at);
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

inline auto ServerKinds() { return ::testing::Values(ServerKind::Patient, ServerKind::JackDefaults); }
inline std::string ServerKindName(const ::testing::TestParamInfo<ServerKind>& info) { return KindName(info.param); }

class ProgramsTest : public ::testing::TestWithParam<ServerKind>, protected ProgramsRig {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        if (!SetUpRig(name, GetParam(), PortMax())) GTEST_SKIP() << server->Why();
    }
    void TearDown() override {
        EXPECT_EQ(CycleFaults(), "") << "JACK's thread, inside the editor's process callback";
        TearDownRig();
    }
    // At most this many ports on the test's server; 0: JACK's own limit.
    virtual int PortMax() const { return 0; }

    Instrument& StartProgram(const std::string& client, const std::vector<std::string>& options = {}) {
        Instrument& program = ProgramsRig::StartProgram(client, options);
        EXPECT_TRUE(program.WaitReady()) << client << " did not start: " << program.Errors();
        return program;
    }
    Instrument& Restart(Instrument& program, int signal) {
        const std::string client = program.Client;
        Instrument& again = ProgramsRig::Restart(program, signal);
        EXPECT_TRUE(again.WaitReady()) << client << " did not start again: " << again.Errors();
        return again;
    }
    EditorProgram& StartEditor(const std::string& name = "editor") {
        EditorProgram& editor = ProgramsRig::StartEditor(name);
        EXPECT_TRUE(EditorReady()) << "the editor did not start: " << editor.Errors();
        return editor;
    }
    void ChooseAndEnable(EditorProgram& editor, Instrument& instrument) {
        const std::string problem = ProgramsRig::ChooseAndEnable(editor, instrument);
        ASSERT_TRUE(problem.empty()) << problem;
    }
    // An editor that chose `instrument` in MIDI Setup and quit: the next editor
    // started on its data folder finds that choice saved.
    void SaveChoice(Instrument& instrument) {
        EditorProgram& first = StartEditor();
        ChooseAndEnable(first, instrument);
        ASSERT_TRUE(first.Quit()) << first.Errors();
        std::erase_if(editors, [&](const auto& e) { return e.get() == &first; });
    }
    // The editor on the data folder `name` started once more (after it quit).
    EditorProgram& StartEditorAgain(const std::string& name = "editor") {
        std::erase_if(editors, [&](const auto& e) { return !e->Running(); });
        return StartEditor(name);
    }
    // Clicks `control` ("Gtt" Poll Karma, "okwc" Enable): `to` hears the device
    // inquiry and `notTo` does not. Empty when so; otherwise what went wrong.
    std::string InquiryReachesOnly(EditorProgram& editor, const std::string& control, Instrument& to,
                                   Instrument& notTo) {
        const std::size_t fromTo = to.LineCount(), fromOther = notTo.LineCount();
        editor.Click(control);
        if (to.WaitForLine("sysex 6 01", fromTo).empty()) return to.Client + " did not hear it: " + Saw(editor, to);
        std::this_thread::sleep_for(300ms);
        if (notTo.Heard("sysex 6 01", fromOther)) return notTo.Client + " heard it too: " + Saw(editor, to);
        return {};
    }
    // The instrument's identity reply reached the editor: MIDI Setup's caption names it.
    bool Identified(EditorProgram& editor) {
        return WaitUntil([&] { return editor.Get("-").starts_with("KORG KAR"); }, 10s);
    }
    // Waits for a status line from line `from` on that starts with `start`; the line, or empty.
    static std::string Told(EditorProgram& editor, const std::string& start, std::size_t from,
                            std::chrono::milliseconds limit = 10s) {
        std::string found;
        WaitUntil(
            [&] {
                for (const std::string& text : editor.StatusLines(from))
                    if (text.starts_with(start)) found = text;
                return !found.empty();
            },
            limit);
        return found;
    }
    static void ExpectNotToldAsRemovedElsewhere(EditorProgram& editor, std::size_t fromLine) {
        for (const std::string& text : editor.StatusLines(fromLine))
            EXPECT_EQ(text.find(kRemovedElsewhere), std::string::npos) << text;
    }
};

}  // namespace velmoray::testing
