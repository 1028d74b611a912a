// "&Save All Karma Data" (Ctrl+S) writes the editor's whole set, its 320 user
// GEs always among it, from the main window and from each bank window; "&Load
// All Karma Data" of such a file into a changed editor puts the user GEs back,
// and a file without user GEs leaves the editor's as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/application.h"
#include "bankmanager/all_data_file.h"
#include "bankmanager/ui/zod_load.h"
#include "core/records.h"
#include "editor_folder.h"
#include "karma/ge_defs.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"
#include "shell/ui/bank_window.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// 320 user GEs, each named for its number and filled with bytes of its own.
Bytes NumberedUserGEs(const std::string& prefix) {
    Bytes all;
    for (int n = 0; n < UserGECount; ++n) {
        Bytes ge(GEDefSize, static_cast<std::uint8_t>(n * 7));
        Bytes name = Bytes::fromText(prefix + std::to_string(n));
        name.resize(GENameSize, ' ');
        ge.put(1, name);
        all += ge;
    }
    return all;
}

constexpr std::size_t WholeFileSize = 2581364;
constexpr std::size_t EndTagSize = 8;  // "EndDataI"

// The bytes between "KarmaUsrGE" and the end tag.
Bytes UserGESection(const Bytes& file) {
    if (file.size() < EndTagSize + UserGEBankSize + 10) return {};
    const std::size_t tag = file.size() - EndTagSize - UserGEBankSize - 10 + 1;
    if (file.text(tag, 10) != "KarmaUsrGE") return {};
    return file.mid(tag + 10, UserGEBankSize);
}

class AllDataUserGEs : public EditorFolderTest {
protected:
    Application& Start() {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = MidiRoad::WithoutPorts;
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        o.ChooseFile = [this](const FileDialogRequest& request) {
            titles.push_back(request.Title.toStdString());
            return answer;
        };
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        return *app;
    }
    // Ctrl+S in `window`, answered with `name` in the folder: the file written.
    Bytes SaveAllFrom(QWidget* window, const std::string& name) {
        window->show();
        QApplication::setActiveWindow(window);
        answer = QString::fromStdString((dir / name).string());
        titles.clear();
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(titles, std::vector<std::string>{"Save All Data [Karma]"}) << name;
        return FileBytes(dir / name);
    }
    // Ctrl+L in the main window with `file`, then "Transfer All to Editor"; the
    // contents window is closed and the question to send everything is cancelled.
    void LoadAllAndTransfer(const fs::path& file) {
        answer = QString::fromStdString(file.string());
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            const RegisteredWindow* contents = app->Window->Windows().Find("ZOD_Prop");
            if (contents && contents->widget && contents->widget->isVisible()) contents->widget->close();
            if (auto* box = qobject_cast<MsOK*>(QApplication::activeModalWidget())) box->cmdOK[0]->click();
        });
        closer.start(10);
        QTest::keyClick(app->Window->MidS, Qt::Key_L, Qt::ControlModifier);
        auto* manager = qobject_cast<Zod_Load*>(app->BankManagerWindow());
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return manager->Timer1 && !manager->Timer1->isActive(); }, 5000));
        QTest::qWait(50);
        ASSERT_EQ(app->BankManager.BankMgrSet, 0);
        manager->mnuTransfer->trigger();
        manager->close();
    }

    std::vector<std::string> messages;
    std::vector<std::string> titles;
    std::optional<QString> answer;
};

}  // namespace

TEST_F(AllDataUserGEs, CtrlSFromEveryWindowWritesTheWholeFileAndLoadingPutsTheGEsBack) {
    const Bytes ges = NumberedUserGEs("User GE ");
    PutFile(dir / GEUserFileName, ges);
    Application& a = Start();
    const struct {
        const char* what;
        QWidget* window;
    } windows[] = {
        {"main window", a.Window->MidS},
        {"Program bank window", a.Window->Windows().Get("BANKS_Prg")},
        {"Combination bank window", a.Window->Windows().Get("BANKS_Cmb")},
    };
    Bytes saved;
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        ASSERT_NE(w.window, nullptr);
        const Bytes file = SaveAllFrom(w.window, std::string(w.what) + ".kar");
        EXPECT_EQ(file.size(), WholeFileSize);
        EXPECT_EQ(UserGESection(file), ges);
        saved = file;
    }

    // The editor changed: other user GEs (as a received GE bank would bring).
    const Bytes others = NumberedUserGEs("Other ");
    for (int n = 0; n < UserGECount; ++n)
        StoreGEDef(a.State.WorkingSet, FirstUserGE + n, others.mid(1 + GEDefSize * n, GEDefSize));
    LoadAllAndTransfer(dir / "Combination bank window.kar");
    for (int n : {0, 1, 160, 319}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(a.State.WorkingSet.GEData[FirstUserGE + n], ges.mid(1 + GEDefSize * n, GEDefSize));
        EXPECT_EQ(a.State.WorkingSet.GENames[FirstUserGE + n].rfind("User GE " + std::to_string(n) + " ", 0), 0u);
    }
    EXPECT_EQ(UserGEFileBytes(a.State.WorkingSet), ges);

    // A file without user GEs (a Bank Manager set that holds none) leaves the
    // editor's as they are, and its next all-data file still carries them.
    BankSet noGEs;
    noGEs.PrgData[2] = a.State.WorkingSet.PrgData[2];
    noGEs.PrgBankPresent[2] = true;
    const Bytes withoutGEs = BuildAllDataFile(noGEs, AllDataStamp{});
    ASSERT_EQ(withoutGEs.text(withoutGEs.size() - 17, 18), "KarmaUsrGEEndDataI");
    PutFile(dir / "without.kar", withoutGEs);
    LoadAllAndTransfer(dir / "without.kar");
    EXPECT_FALSE(a.BankManager.Sets[0].UserGEPresent);
    EXPECT_EQ(UserGEFileBytes(a.State.WorkingSet), ges);
    EXPECT_EQ(UserGESection(SaveAllFrom(a.Window->MidS, "after.kar")), ges);
    EXPECT_TRUE(messages.empty()) << messages.front();
}
