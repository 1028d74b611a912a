// The PCG Manager and the Bank Manager hold work that no working file keeps (a
// bank written into a PCG file, a renamed program in a bank set). Before that
// work is replaced or left — Ctrl+O, New, "Load All Karma Data", a file dropped
// on the manager or on the main window, File > Exit — the editor asks once:
// Save writes it where the save dialog says and goes on; a save dialog cancelled
// goes back with the work kept; Don't Save goes on; Cancel goes back with nothing
// lost and nothing done.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "bankmanager/all_data_file.h"
#include "bankmanager/pcg_fixtures.h"
#include "bankmanager/pcg_image.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "bankmanager/ui/zod_load.h"
#include "bankmanager/ui/zod_prop.h"
#include "editor_folder.h"
#include "question_answerer.h"
#include "shell/main_window.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

class ManagerQuestions;

// What a manager holds, as the test reads it: the name of the first program of
// bank A, or "" when the bank is not there.
using Held = std::function<std::string(Application&)>;
// Whether a saved file holds the work.
using SavedHolds = std::function<bool(Application&, const fs::path&)>;

struct Step {
    const char* name;
    std::function<void(ManagerQuestions&, Application&)> run;
    // Whether the step was carried out.
    std::function<bool(ManagerQuestions&, Application&)> done;
};

struct Subject {
    const char* name;
    const char* question;  // how the question starts
    const char* savedFile;  // the name the save dialog is answered with
    std::function<void(ManagerQuestions&, Application&)> prepare;  // opens the manager and changes its work
    Held held;
    SavedHolds savedHolds;
    std::vector<Step> steps;
};

std::string Name16(const Bytes& record) { return record.size() >= 16 ? record.text(1, 16) : std::string(); }

std::string FirstProgram(const BankSet& set) { return set.PrgBankPresent[0] ? Name16(set.PrgData[0][0]) : std::string(); }

// 128 programs "New 000".."New 127": a program bank file.
Bytes NewProgramBank() {
    Bytes bank;
    for (int n = 0; n < 128; ++n) bank.append(NamedRecord(812, "New " + Num3(n), n));
    return bank;
}

void Drop(QWidget* target, const fs::path& file) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class ManagerQuestions : public EditorFolderTest {
public:
    Application& Start(const std::string& folder) {
        home = dir / folder;
        fs::create_directories(home);
        PutFile(home / "k.pcg", KarmaPcg());
        PutFile(home / "bank.kpb", NewProgramBank());
        Application::Options o;
        o.DataDir = home;
        o.MakeMidi = MidiRoad::WithoutPorts;
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        o.ChooseFile = [this](const FileDialogRequest& r) -> std::optional<QString> {
            if (!r.Open) {
                ++savedAs;
                return toSave;
            }
            ++opened;
            if (toOpen.empty()) return std::nullopt;
            const QString path = toOpen.front();
            toOpen.erase(toOpen.begin());
            return path;
        };
        app.reset();
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->Window->show();
        Activate(app->Window.get());
        return *app;
    }

    // The modal boxes answered with `caption`; the contents window the Bank
    // Manager shows after a load is closed with its OK.
    void AnswerWith(const QString& caption) {
        answerer = AnswerQuestionsWith(caption, asked, [](QWidget* modal) {
            auto* contents = qobject_cast<ZOD_Prop*>(modal);
            if (contents) contents->cmdOK->click();
            return contents != nullptr || qobject_cast<Zod_Load*>(modal) != nullptr;
        });
    }

    QString Path(const char* name) const { return QString::fromStdString((home / name).string()); }

    Cnt_PCG* PcgManager(Application& a) { return qobject_cast<Cnt_PCG*>(a.Window->Windows().Get("Cnt_PCG")); }
    Zod_Load* BankManager(Application& a) { return qobject_cast<Zod_Load*>(a.Window->Windows().Get("Zod_Load")); }

    // Ctrl+`key` in the main window shows `w`, which then has the focus.
    static void OpenWithKey(Application& a, Qt::Key key, QWidget* w) {
        QTest::keyClick(a.Window.get(), key, Qt::ControlModifier);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        Activate(w);
    }

    // The window active, as after a click on it.
    static void Activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // Renames program 0 of the shown bank to `name`, by a double click and typing.
    void RenameFirstProgram(Zod_Load* w, const QString& name) {
        QTableWidget* grid = w->ZOZGrid[0];
        ASSERT_TRUE(grid->isVisible());
        const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(w->RenText->isVisible());
        QTest::keyClicks(w->RenText, name);
        QTest::keyClick(w->RenText, Qt::Key_Return);
    }

    fs::path home;
    std::unique_ptr<QTimer> answerer;
    std::vector<std::string> asked, messages;
    std::vector<QString> toOpen;
    std::optional<QString> toSave;
    int opened = 0, savedAs = 0;
};

// An all-data file holding the set with its first program renamed.
bool SavedSetHoldsTheRename(Application& a, const fs::path& file) {
    BankSet set;
    return ReadDataFileIntoSet(set, FileBytes(file), a.State.WorkingSet, {}) && FirstProgram(set) == "Renamed         ";
}

Step ExitStep() {
    return {"File > Exit", [](ManagerQuestions&, Application& a) { a.Window->close(); },
            [](ManagerQuestions&, Application& a) { return a.Ended(); }};
}

Subject PcgSubject() {
    Subject s{"PCG Manager", "The PCG file in the PCG Manager has changed.", "saved.pcg", {}, {}, {}, {}};
    s.prepare = [](ManagerQuestions& t, Application& a) {
        Cnt_PCG* w = t.PcgManager(a);
        ManagerQuestions::OpenWithKey(a, Qt::Key_W, w);
        if (::testing::Test::HasFatalFailure()) return;
        t.toOpen = {t.Path("k.pcg")};
        QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(w->PCGList[0]->item(0)->text().trimmed().toStdString(), "000 A000");
        // Global > Load from File with a program bank: written into bank A.
        t.toOpen = {t.Path("bank.kpb")};
        w->mnuGlbLoad->trigger();
        ASSERT_EQ(w->PCGList[0]->item(0)->text().trimmed().toStdString(), "000 New 000");
    };
    s.held = [](Application& a) { return Name16(a.BankManager.Pcg.Current().PrgItems[0][0]); };
    s.savedHolds = [](Application& a, const fs::path& file) {
        PcgImage image;
        return OpenPcgData(image, FileBytes(file), a.State.WorkingSet, {}) &&
               Name16(image.PrgItems[0][0]) == "New 000         " && Name16(image.PrgItems[1][0]) == "B000            ";
    };
    s.steps = {{"Ctrl+O",
                [](ManagerQuestions& t, Application& a) {
                    t.toOpen = {t.Path("k.pcg")};
                    QTest::keyClick(t.PcgManager(a), Qt::Key_O, Qt::ControlModifier);
                },
                [](ManagerQuestions& t, Application& a) {
                    return t.opened == 1 && Name16(a.BankManager.Pcg.Current().PrgItems[0][0]) == "A000            ";
                }},
               ExitStep()};
    return s;
}

Subject KarmaBanksManagerSubject() {
    Subject s{"Karma Banks Manager", "The bank set of the Karma Banks Manager has changed.", "saved.kar", {}, {}, {}, {}};
    s.prepare = [](ManagerQuestions& t, Application& a) {
        Zod_Load* w = t.BankManager(a);
        ManagerQuestions::OpenWithKey(a, Qt::Key_B, w);
        if (::testing::Test::HasFatalFailure()) return;
        w->mnuLoadAll->trigger();
        t.RenameFirstProgram(w, "Renamed");
        ASSERT_EQ(FirstProgram(a.BankManager.Sets[1]), "Renamed         ");
    };
    s.held = [](Application& a) { return FirstProgram(a.BankManager.Sets[1]); };
    s.savedHolds = SavedSetHoldsTheRename;
    s.steps = {{"New", [](ManagerQuestions& t, Application& a) { t.BankManager(a)->mnuNew->trigger(); },
                [](ManagerQuestions&, Application& a) { return FirstProgram(a.BankManager.Sets[1]).empty(); }},
               {"Ctrl+O",
                [](ManagerQuestions& t, Application& a) {
                    QTest::keyClick(t.BankManager(a)->ZOZGrid[0], Qt::Key_O, Qt::ControlModifier);
                },
                [](ManagerQuestions& t, Application&) { return t.opened == 1; }},
               {"a bank file dropped on its program list",
                [](ManagerQuestions& t, Application& a) {
                    Drop(t.BankManager(a)->ZOZGrid[0]->viewport(), t.home / "bank.kpb");
                },
                [](ManagerQuestions&, Application& a) {
                    return FirstProgram(a.BankManager.Sets[1]) == "New 000         ";
                }},
               ExitStep()};
    return s;
}

Subject LoadAllKarmaDataSubject() {
    Subject s{"Load All Karma Data", "The bank set of Load All Karma Data has changed.", "saved.kar", {}, {}, {}, {}};
    s.prepare = [](ManagerQuestions& t, Application& a) {
        // Ctrl+L: an empty set, and a second later the open dialog.
        t.toOpen = {t.Path("k.pcg")};
        QTest::keyClick(a.Window.get(), Qt::Key_L, Qt::ControlModifier);
        Zod_Load* w = t.BankManager(a);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&t] { return t.opened == 1; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                return !QApplication::activeModalWidget() ||
                       qobject_cast<Zod_Load*>(QApplication::activeModalWidget());
            },
            5000));
        ASSERT_EQ(FirstProgram(a.BankManager.Sets[0]), "A000            ");
        t.RenameFirstProgram(w, "Renamed");
        ASSERT_EQ(FirstProgram(a.BankManager.Sets[0]), "Renamed         ");
        w->mnuExit->trigger();
        ASSERT_FALSE(w->isVisible());
    };
    s.held = [](Application& a) { return FirstProgram(a.BankManager.Sets[0]); };
    s.savedHolds = SavedSetHoldsTheRename;
    s.steps = {{"Ctrl+L in the main window",
                [](ManagerQuestions&, Application& a) {
                    ManagerQuestions::Activate(a.Window.get());
                    QTest::keyClick(a.Window.get(), Qt::Key_L, Qt::ControlModifier);
                },
                [](ManagerQuestions&, Application& a) { return FirstProgram(a.BankManager.Sets[0]).empty(); }},
               {"a PCG file dropped on the main window",
                [](ManagerQuestions& t, Application& a) { Drop(a.Window.get(), t.home / "k.pcg"); },
                [](ManagerQuestions&, Application& a) {
                    return FirstProgram(a.BankManager.Sets[0]) == "A000            ";
                }},
               ExitStep()};
    return s;
}

enum class Answer { Save, SaveDialogCancelled, DontSave, Cancel };

const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Save: return "Save";
        case Answer::SaveDialogCancelled: return "Save, the save dialog cancelled";
        case Answer::DontSave: return "Don't Save";
        case Answer::Cancel: return "Cancel";
    }
    return "";
}

}  // namespace

TEST_F(ManagerQuestions, SaveSavesDontSaveGoesOnCancelGoesBackWithNothingLost) {
    int run = 0;
    for (const Subject& s : {PcgSubject(), KarmaBanksManagerSubject(), LoadAllKarmaDataSubject()})
        for (const Step& step : s.steps)
            for (const Answer answer : {Answer::Save, Answer::SaveDialogCancelled, Answer::DontSave, Answer::Cancel}) {
                SCOPED_TRACE(std::string(s.name) + ", " + step.name + ", " + AnswerName(answer));
                Application& a = Start("run" + std::to_string(++run));
                asked.clear();
                AnswerWith("Cancel");
                s.prepare(*this, a);
                answerer.reset();
                if (HasFatalFailure()) return;
                // Nothing was asked on the way: there was nothing to lose.
                ASSERT_EQ(asked, std::vector<std::string>{});
                const std::string before = s.held(a);
                const fs::path saved = home / s.savedFile;
                asked.clear();
                opened = savedAs = 0;
                toOpen.clear();
                toSave.reset();
                if (answer == Answer::Save) toSave = QString::fromStdString(saved.string());
                AnswerWith(answer == Answer::DontSave ? "Don't Save" : answer == Answer::Cancel ? "Cancel" : "Save");

                step.run(*this, a);
                answerer.reset();

                // One question, with the three answers.
                EXPECT_EQ(asked.size(), 1u);
                for (const std::string& question : asked) {
                    EXPECT_EQ(question.rfind(s.question, 0), 0u) << question;
                    EXPECT_NE(question.find("[Cancel|Don't Save|Save]"), std::string::npos) << question;
                }

                const bool saves = answer == Answer::Save || answer == Answer::SaveDialogCancelled;
                EXPECT_EQ(savedAs, saves ? 1 : 0);
                EXPECT_EQ(fs::exists(saved), answer == Answer::Save);
                if (answer == Answer::Save) {
                    EXPECT_TRUE(s.savedHolds(a, saved));
                }
                const bool goesOn = answer == Answer::Save || answer == Answer::DontSave;
                EXPECT_EQ(step.done(*this, a), goesOn);
                if (!goesOn) {
                    EXPECT_EQ(s.held(a), before);
                    EXPECT_TRUE(a.Window->isVisible());
                }
                app.reset();
            }
}
