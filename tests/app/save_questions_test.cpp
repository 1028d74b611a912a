// The questions that guard unsaved work: every library and phantom bank window,
// at its New, at its Load and at File > Exit, answered on the real box. Save
// writes the library's file, Don't Save goes on without writing it, Cancel goes
// back with the window, the library and the file as they were (and at Exit the
// editor stays open). A close on a signal afterwards asks nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "editor_folder.h"
#include "question_answerer.h"
#include "global/drum_kit_edits.h"
#include "global/ui/drum_library_window.h"
#include "library/library_fixtures.h"
#include "library/ui/effect_library_window.h"
#include "library/ui/library_window.h"
#include "library/ui/phantom_window.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// One window whose library is made changed, with its file on disk holding the
// library as it was before the change.
struct SaveSubject {
    // The name the window is registered under. The test fetches the window by it, and it heads the
    // trace of a failing run.
    const char* window;
    const char* question;  // how the question starts
    // False leaves out the New step for this subject, as for the phantom banks.
    bool hasNew;
    const char* loadItem;  // the File menu's Load item
    // Makes the change; returns the library's file.
    std::function<fs::path(Application&, QWidget*, const fs::path& dir)> prepare;
    // The library as the window holds it, and whether it is marked changed.
    std::function<Bytes(Application&, QWidget*)> held;
    std::function<bool(Application&, QWidget*)> changed;
};

// Fills positions 1 to EffectEntrySize with (p * 3 + seed) kept to seven bits, so that 130 becomes
// 2. The name then overwrites the first 16 positions, padded with spaces or cut to fit.
Bytes EffectEntry(const std::string& name, int seed) {
    Bytes e(EffectEntrySize);
    for (std::size_t p = 1; p <= e.size(); ++p) e.set(p, static_cast<int>((p * 3 + seed) & 0x7F));
    std::string n = name;
    n.resize(16, ' ');
    e.put(1, Bytes::fromText(n));
    return e;
}

// Neighbouring seeds differ at every position: position 1 holds 2 for seed 1 and 3 for seed 2.
Bytes DrumItem(int seed) {
    Bytes e(DrumLibItemSize);
    for (std::size_t p = 1; p <= e.size(); ++p) e.set(p, static_cast<int>((p + seed) & 0x7F));
    return e;
}

// The functions keep a reference to the kind, so it must outlive the subject. The window handed to
// them must be a Lib_PRG, as the cast is used without a check.
SaveSubject LibrarySubject(const LibraryKind& kind, const char* question) {
    return {kind.WindowName, question, true, "&Load Library",
            [&kind](Application&, QWidget* w, const fs::path& dir) {
                CategoryLibrary& lib = qobject_cast<Lib_PRG*>(w)->Library();
                const fs::path file = dir / (std::string(kind.WindowName) + "." + kind.FileEnding);
                PutFile(file, JoinRecords({LibRecord(kind, "One", 1, 1), LibRecord(kind, "Two", 2, 2)}));
                std::string problem;
                // EXPECT, not ASSERT: the function returns a value, and ASSERT's bare return would
                // not compile here.
                EXPECT_TRUE(lib.LoadLibrary(file, problem)) << problem;
                // Added after the load, so memory holds three records while the file still holds
                // two. Save therefore has something to write, and Don't Save something to leave
                // out.
                lib.PasteAdd(LibRecord(kind, "Added", 3, 3));
                return file;
            },
            [](Application&, QWidget* w) {
                CategoryLibrary& lib = qobject_cast<Lib_PRG*>(w)->Library();
                // The record count stands for the library: "3" after the preparation, still "3"
                // after Cancel, and something else after New.
                return Bytes::fromText(std::to_string(lib.TotalCount()));
            },
            [](Application&, QWidget* w) { return qobject_cast<Lib_PRG*>(w)->Library().LibChanged() == 1; }};
}

// Works on bank 0 alone. The question is given only as far as its fixed beginning, which is enough
// because the test compares the start of the text.
SaveSubject PhantomSubject(const PhantomKind& kind) {
    return {kind.WindowName, "The phantom bank ", false, "&Load Bank Data",
            [&kind](Application& a, QWidget* w, const fs::path& dir) {
                PhantomBanks& banks = qobject_cast<Phan_PRG*>(w)->Banks();
                const fs::path file = dir / (std::string(kind.WindowName) + ".kpb");
                banks.StorePhantomSlot(0, 0, PhantomRecord(kind, "Kept", 0, 1));
                EXPECT_TRUE(banks.SaveBank(0, file.string(), a.State.SysExHeader()).saved);
                // Must follow the save. Stored before it, this slot would already be in the file,
                // and the Save answer would leave the file's bytes as they were.
                banks.StorePhantomSlot(0, 1, PhantomRecord(kind, "Changed", 0, 2));
                return file;
            },
            [](Application&, QWidget* w) { return qobject_cast<Phan_PRG*>(w)->Banks().BankImage(0); },
            [](Application&, QWidget* w) { return qobject_cast<Phan_PRG*>(w)->Banks().Bank(0).Changed; }};
}

std::vector<SaveSubject> Subjects() {
    std::vector<SaveSubject> all = {
        LibrarySubject(ProgramLibraryKind, "Save Program Library? "),
        LibrarySubject(CombiLibraryKind, "Save Combination Library? "),
        LibrarySubject(MossLibraryKind, "Save Program Library? "),
    };
    // Each subject refers to the kind itself, not to the pointer in the list, so the kinds must
    // outlive the subjects.
    for (const PhantomKind* kind : PhantomKinds()) all.push_back(PhantomSubject(*kind));
    all.push_back({"PhanFX", "Save Effect System Library? ", true, "&Load Library",
                   [](Application&, QWidget* w, const fs::path& dir) {
                       EffectLibrary& lib = qobject_cast<PhanFX*>(w)->Library();
                       const fs::path file = dir / "effects.lfx";
                       PutFile(file, JoinRecords({EffectEntry("One", 1), EffectEntry("Two", 2)}));
                       std::string problem;
                       EXPECT_TRUE(lib.Load_Lib_Files(file, problem)) << problem;
                       // Clears the mark after the load, so that the mark the test checks comes
                       // from the entry added next.
                       lib.SetFXLibChanged(0);
                       lib.AddToLib(EffectEntry("Added", 3), 1);
                       return file;
                   },
                   [](Application&, QWidget* w) { return qobject_cast<PhanFX*>(w)->Library().JoinAll(); },
                   [](Application&, QWidget* w) { return qobject_cast<PhanFX*>(w)->Library().FXLibChanged() == 1; }});
    // This library lives in the application's DrumSounds, not in the window, so the functions
    // ignore the widget. Items, path and mark are set by hand: the file holds item 1, memory items
    // 1 and 2. The path lets Save write there without asking for a file name.
    all.push_back({"PhanDrm", "Save Drum Sound Library", true, "&Load Library",
                   [](Application& a, QWidget*, const fs::path& dir) {
                       const fs::path file = dir / "drums.dtl";
                       PutFile(file, DrumItem(1));
                       a.DrumSounds.Items = {DrumItem(1), DrumItem(2)};
                       a.DrumSounds.Path = file.string();
                       a.DrumSounds.Changed = true;
                       return file;
                   },
                   [](Application& a, QWidget*) { return a.DrumSounds.Joined(); },
                   [](Application& a, QWidget*) { return a.DrumSounds.Changed; }});
    return all;
}

enum class SaveStep { New, Load, Exit };
const char* StepName(SaveStep s) { return s == SaveStep::New ? "New" : s == SaveStep::Load ? "Load" : "Exit"; }

// The window's File menu item whose caption starts with `caption`.
QAction* MenuItem(QWidget* window, const QString& caption) {
    // Captions are compared with their ampersand. The parent check passes over actions of the same
    // caption that do not belong to a menu.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text().startsWith(caption) && qobject_cast<QMenu*>(a->parent())) return a;
    return nullptr;
}

class SaveQuestions : public EditorFolderTest {
protected:
    Application& Start(const std::string& folder) {
        home = dir / folder;
        fs::create_directories(home);
        Application::Options o;
        o.DataDir = home;
        o.MakeMidi = MidiRoad::WithoutPorts;
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        // Counts the dialogs by kind and picks no file. A Load that gets past the question thus
        // shows as opened == 1 without replacing the library.
        o.ChooseFile = [this](const FileDialogRequest& r) -> std::optional<QString> {
            (r.Open ? opened : savedAs)++;
            return std::nullopt;  // every file dialog cancelled
        };
        // The old editor goes before the new one is made. Assignment alone would build the second
        // while the first was still alive.
        app.reset();
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        // Steps the splash stages directly, in order, instead of waiting for them.
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        return *app;
    }

    // Answers every question box that comes up with the button of that caption.
    void AnswerWith(const QString& caption) { answerer = AnswerQuestionsWith(caption, asked); }

    fs::path home;
    std::unique_ptr<Application> app;
    // Answers boxes only while it is set; the test resets it after each step so that no later box
    // is answered unnoticed.
    std::unique_ptr<QTimer> answerer;
    std::vector<std::string> asked, messages;
    int opened = 0, savedAs = 0;
};

}  // namespace

// Every combination gets a fresh editor: nine runs for a subject with New, six for one without.
TEST_F(SaveQuestions, SaveSavesDontSaveGoesOnCancelGoesBackWithNothingLost) {
    struct Answer {
        const char* caption;
        SaveAnswer answer;
    };
    const Answer answers[] = {
        {"Save", SaveAnswer::Save}, {"Don't Save", SaveAnswer::Discard}, {"Cancel", SaveAnswer::Cancel}};
    int run = 0;
    for (const SaveSubject& s : Subjects())
        for (const SaveStep step : {SaveStep::New, SaveStep::Load, SaveStep::Exit})
            for (const Answer& answer : answers) {
                if (step == SaveStep::New && !s.hasNew) continue;
                SCOPED_TRACE(std::string(s.window) + " at " + StepName(step) + ", " + answer.caption);
                // The number gives each run its own folder, so no run finds the files of an
                // earlier one.
                Application& a = Start("run" + std::to_string(++run));
                a.Window->show();
                QWidget* w = a.Window->Windows().Get(s.window);
                ASSERT_NE(w, nullptr);
                w->show();
                const fs::path file = s.prepare(a, w, home);
                ASSERT_TRUE(s.changed(a, w));
                // Both pictures are taken after the change and before the question; every later
                // check compares with them.
                const Bytes onDisk = FileBytes(file);
                const Bytes before = s.held(a, w);
                asked.clear();
                opened = savedAs = 0;
                // Set before the step, because the box holds up close() or trigger() until it is
                // answered.
                AnswerWith(answer.caption);

                if (step == SaveStep::Exit) {
                    a.Window->close();
                } else {
                    QAction* item = MenuItem(w, step == SaveStep::New ? "&New" : s.loadItem);
                    ASSERT_NE(item, nullptr);
                    item->trigger();
                }
                answerer.reset();

                // One question, with the three answers.
                ASSERT_EQ(asked.size(), 1u);
                // rfind from position 0 matches only at the start, so a result of 0 means the text
                // begins with the question.
                EXPECT_EQ(asked[0].rfind(s.question, 0), 0u) << asked[0];
                EXPECT_NE(asked[0].find("[Cancel|Don't Save|Save]"), std::string::npos) << asked[0];
                // The library already has its file, so even Save must not ask for a name.
                EXPECT_EQ(savedAs, 0);

                switch (answer.answer) {
                case SaveAnswer::Save:
                    EXPECT_NE(FileBytes(file), onDisk);
                    // After Save at Exit the editor has ended, so the mark is read only at New and
                    // Load.
                    if (step != SaveStep::Exit) {
                        EXPECT_FALSE(s.changed(a, w));
                    }
                    break;
                case SaveAnswer::Discard:
                    EXPECT_EQ(FileBytes(file), onDisk);
                    break;
                case SaveAnswer::Cancel:  // the editor is still open at Exit
                    EXPECT_EQ(FileBytes(file), onDisk);
                    EXPECT_EQ(s.held(a, w), before);
                    EXPECT_TRUE(s.changed(a, w));
                    break;
                }
                if (step == SaveStep::Load) {
                    // Save and Don't Save both go on to the open dialog; Cancel must stop before
                    // it.
                    EXPECT_EQ(opened, answer.answer == SaveAnswer::Cancel ? 0 : 1);
                }
                if (step == SaveStep::New && answer.answer != SaveAnswer::Cancel) {
                    // New must have replaced the library, whether or not it was saved first.
                    EXPECT_NE(s.held(a, w), before);
                }
                if (step == SaveStep::Exit) {
                    EXPECT_EQ(a.Ended(), answer.answer != SaveAnswer::Cancel);
                    EXPECT_EQ(a.Window->isVisible(), answer.answer == SaveAnswer::Cancel);
                }
                // Reached after New and Load with any answer, and after Exit with Cancel.
                if (!a.Ended()) {
                    // A close on a signal asks nothing, and writes no library.
                    const Bytes now = FileBytes(file);
                    // Should a question come up after all, it is answered rather than left
                    // waiting, and both the count and the file would show it.
                    AnswerWith("Save");
                    a.CloseOnSignal(SIGTERM);
                    answerer.reset();
                    EXPECT_TRUE(a.Ended());
                    // The one question is the step's own, as the list has not been cleared since.
                    EXPECT_EQ(asked.size(), 1u);
                    EXPECT_EQ(FileBytes(file), now);
                }
                app.reset();
            }
}
