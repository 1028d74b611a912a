/*
 * Follows a file choice from a kind number to a path. The kind fills the dialog's Settings,
 * Request turns them into a FileDialogRequest, and Chooser answers with a path or nothing; a path
 * is written to the caller's name and its folder to the shared last folder. Most tests replace
 * Chooser, so no window opens and the request itself can be inspected. One applies requests to a
 * real QFileDialog through SetUpFileDialog, and the last checks the conversions between instrument
 * names, paths and Qt strings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "widgets/file_dialog.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// A dialog whose chooser gives queued answers (nothing: Cancel) and keeps every request.
struct DialogRig {
    // Must be declared before `dialog`, which is built from it and later writes the chosen folder
    // back into it.
    fs::path lastFolder = "/start";
    FileDialog dialog{lastFolder};
    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRequest> asked;
    DialogRig() {
        dialog.Chooser = [this](const FileDialogRequest& r) {
            // Recorded before the answer is looked up, so cancelled requests are kept too.
            asked.push_back(r);
            // The lambda's return type is deduced, so both returns must have the same type. A bare
            // std::nullopt here would not compile beside the optional returned below.
            if (answers.empty()) return std::optional<QString>();
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

}  // namespace

// The request a kind sets up: title, filters in the form QFileDialog takes, suffix.
TEST(FileDialog, EachKindSetsTitleFiltersAndExtension) {
    struct Case {
        int kind;
        const char* action;
        bool open;
        const char* title;
        QStringList filters;
        const char* suffix;
    };
    // Titles and filters are compared exactly, with their leading and double spaces. The action
    // words vary in case because "OPEN" and "Save" must work like "open" and "save". In these rows
    // the suffix belongs to the first filter; the pattern "*_ml" has no dot, so its suffix is
    // empty.
    const Case cases[] = {
        {1, "open", true, "Load Single Program [Karma]",
         {" Single Program (*.k_p)", " Sysex (*.syx)", " All files (*.*)"}, "k_p"},
        {13, "OPEN", true, "Load Single MFX [Karma]", {" Single MFX (*.mfx) (*mfx)"}, "mfx"},
        {21, "open", true, "Load  User GE Banks [Karma]", {"  User GE Banks  (*.geb)"}, "geb"},
        {29, "open", true, "Load All Data [Karma]", {" Karma (*.kar)", "  'Karma PCG(*.pcg)"}, "kar"},
        {33, "open", true, "Load Text File", {" Text Documents (*.txt)"}, "txt"},
        {37, "Save", false, "Save Cakewalk Ins File", {" Cakewalk Ins (*.ins)"}, "ins"},
        {43, "save", false, "Save MOSS Program Library [Karma]", {" MOSS Program Library (*_ml)", " All files (*.*)"}, ""},
    };
    for (const Case& c : cases) {
        // A new rig for each case, because a dialog keeps its settings from one call to the next
        // and asked[0] must belong to this case.
        DialogRig rig;
        std::string name = "proposed";
        // No answer is queued, so this counts as Cancel: the result is false, yet the request was
        // still made and can be checked.
        EXPECT_FALSE(rig.dialog.ShowFileDialog(c.kind, name, c.action));
        ASSERT_EQ(rig.asked.size(), 1u);
        const FileDialogRequest& r = rig.asked[0];
        EXPECT_EQ(r.Open, c.open) << c.kind;
        EXPECT_EQ(r.Title, c.title) << c.kind;
        EXPECT_EQ(r.NameFilters, c.filters) << c.kind;
        EXPECT_EQ(r.DefaultSuffix, c.suffix) << c.kind;
        EXPECT_EQ(r.Folder, "/start");
        EXPECT_EQ(r.FileName, "proposed");
    }
}

// An unknown kind keeps the last run's settings; Cancel changes nothing; a file
// chosen in a new folder is where every next dialog starts.
TEST(FileDialog, LastSettingsCancelAndLastFolder) {
    DialogRig rig;
    std::string name = "bank";
    // One answer for each of the three calls below, in order: Cancel, a file, Cancel.
    rig.answers = {std::nullopt, QString("/music/karma/banks/a.kpb"), std::nullopt};
    EXPECT_FALSE(rig.dialog.ShowFileDialog(6, name, "save"));
    EXPECT_EQ(name, "bank");
    EXPECT_EQ(rig.lastFolder, fs::path("/start"));

    // The cancelled call before this had already stored the settings of kind 6, and these are what
    // the unknown kind finds. The chosen path replaces `name` whole, and its parent becomes the
    // last folder.
    EXPECT_TRUE(rig.dialog.ShowFileDialog(99, name, "save"));
    EXPECT_EQ(rig.asked[1].Title, "Save Program Bank [Karma]") << "kind 99 keeps the last settings";
    EXPECT_EQ(rig.asked[1].DefaultSuffix, "kpb");
    EXPECT_EQ(name, "/music/karma/banks/a.kpb");
    EXPECT_EQ(rig.lastFolder, fs::path("/music/karma/banks"));

    std::string other;
    EXPECT_FALSE(rig.dialog.ShowFileDialog(23, other, "open"));
    EXPECT_EQ(rig.asked[2].Folder, "/music/karma/banks");
    EXPECT_EQ(rig.asked[2].Title, "Load Drum Kit [Karma]");
    EXPECT_EQ(rig.lastFolder, fs::path("/music/karma/banks")) << "Cancel leaves the folder";
}

// The dialog runs inside the pause its owner gives (the instrument's input is
// paused while it is up), whatever the answer.
TEST(FileDialog, RunsInsideThePause) {
    fs::path folder = "/";
    FileDialog dialog(folder);
    bool paused = false;
    int pauses = 0;
    // The owner gets the dialog run as a function and must call it before returning, since
    // ShowFileDialog needs the answer when PauseInput comes back.
    dialog.PauseInput = [&](const std::function<void()>& run) {
        ++pauses;
        paused = true;
        run();
        paused = false;
    };
    std::vector<bool> during;
    for (bool choose : {true, false}) {
        dialog.Chooser = [&](const FileDialogRequest&) {
            // Notes whether the pause was on at the moment the chooser ran, which the flag could
            // no longer tell after the call.
            during.push_back(paused);
            return choose ? std::optional<QString>("/tmp/x.k_p") : std::nullopt;
        };
        std::string name = "old";
        EXPECT_EQ(dialog.ShowFileDialog(1, name, "open"), choose);
        EXPECT_EQ(name, choose ? "/tmp/x.k_p" : "old");
    }
    EXPECT_EQ(during, (std::vector<bool>{true, true}));
    EXPECT_EQ(pauses, 2);
}

// The QFileDialog behind the default chooser: open takes existing files only,
// save asks before replacing; a typed name gets the kind's extension, except
// for the MOSS program library, which has none.
TEST(FileDialog, TheQtDialogIsSetUpForTheRequest) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    fs::path folder = temp.path().toStdString();
    FileDialog files(folder);
    // Settings and Request are used directly here, so nothing is run and the last folder stays the
    // temporary one.
    files.Settings.SetKind(1);
    {
        QFileDialog dialog;
        SetUpFileDialog(dialog, files.Request(true));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.windowTitle(), "Load Single Program [Karma]");
        EXPECT_EQ(dialog.nameFilters().size(), 3);
        // Both sides are made canonical because the system's temporary folder may be reached
        // through a symbolic link.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(temp.path()).canonicalPath());
    }
    struct Case {
        int kind;
        const char* typed;
        const char* chosen;
    };
    // Kind 6 completes "bank" to "bank.kpb", kind 43 has no suffix to add, and "f.kmb" already has
    // its extension and must not get a second one.
    for (Case c : {Case{6, "bank", "bank.kpb"}, Case{43, "lib_ml", "lib_ml"}, Case{41, "f.kmb", "f.kmb"}}) {
        files.Settings.SetKind(c.kind);
        QFileDialog dialog;
        // Qt's own dialog holds the typed name itself, so accept() can complete it without the
        // dialog being shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        SetUpFileDialog(dialog, files.Request(false));
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        dialog.selectFile(c.typed);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // cast still runs QFileDialog's version, which adds the suffix. None of the names exists
        // in the temporary folder, so no question about replacing a file comes up.
        static_cast<QDialog&>(dialog).accept();
        ASSERT_EQ(dialog.selectedFiles().size(), 1);
        EXPECT_EQ(QFileInfo(dialog.selectedFiles()[0]).fileName(), c.chosen) << c.kind;
    }
    // A whole path proposed (a part's last file) opens its own folder.
    QFileDialog dialog;
    FileDialogRequest r = files.Request(false);
    // The name is now an absolute path, and its folder wins over the request's own Folder.
    r.FileName = temp.filePath("sub/last.kpb");
    // The folder has to exist before the dialog is set up, or the dialog could not move into it.
    // The file itself is not needed.
    QDir(temp.path()).mkdir("sub");
    SetUpFileDialog(dialog, r);
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(temp.filePath("sub")).canonicalPath());
}

TEST(FileDialog, ProposedNamesFromInstrumentData) {
    // Path separators are dropped so that a name cannot point into another folder, and the padding
    // at the end is cut. The space inside the name stays.
    EXPECT_EQ(ProposedPath("AC/DC \\Lead     "), "ACDC Lead");
    EXPECT_EQ(ProposedPath("Caf\xE9"), "Caf\xC3\xA9") << "Latin-1 in, the file system's UTF-8 out";
    EXPECT_EQ(PathQString(PathText(QString::fromUtf8("\xC3\xA9t\xC3\xA9.k_p"))), QString::fromUtf8("\xC3\xA9t\xC3\xA9.k_p"));
}
