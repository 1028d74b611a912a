/*
 * Turns the settings of a file kind into one dialog request, runs it and hands back the chosen
 * path. ShowFileDialog loads the kind's settings and passes on to RunFileDialog, which builds the
 * request and gives it to the Chooser or to a QFileDialog, inside PauseInput when that is set. A
 * choice updates the caller's name, the settings and the shared last folder together; a cancel
 * leaves the name and the folder alone.
 */
#include "widgets/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "widgets/placement.h"

#include "core/file_names.h"

namespace velmoray {
namespace fs = std::filesystem;

QStringList QtNameFilters(const std::string& filter) {
    QStringList out;
    for (const auto& [description, pattern] : FilterPairs(filter)) {
        const QString desc = QString::fromLatin1(description);
        const QString pat = QString::fromLatin1(pattern);
        // Without the first test an empty pattern would add " ()" to the description.
        if (pat.isEmpty() || desc.trimmed().endsWith("(" + pat + ")")) out << desc;
        else out << desc + " (" + pat + ")";
    }
    return out;
}

void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.Title);
    dialog.setAcceptMode(request.Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(request.NameFilters);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    dialog.setDirectory(request.Folder);
    if (!request.FileName.isEmpty()) {
        const QFileInfo proposed(request.FileName);
        // A whole path (a part's last file) opens the dialog in its own folder.
        if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
}

std::optional<QString> ChooseWithQFileDialog(const FileDialogRequest& request, QWidget* parent) {
    // The dialog belongs to the window it was opened from, which has the focus again after it.
    parent = DialogOwner(parent);
    QStringList chosen;
    {
        // The inner block destroys the dialog before the focus goes back to its owner.
        QFileDialog dialog(parent);
        SetUpFileDialog(dialog, request);
        const int result = dialog.exec();
        if (result == QDialog::Accepted) chosen = dialog.selectedFiles();
    }
    GiveFocusBack(parent);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

std::string PathText(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathQString(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string ProposedPath(const std::string& latin1Name) {
    return PathText(QString::fromLatin1(ProposedFileName(latin1Name)));
}

FileDialog::FileDialog(fs::path& lastFolder) : lastFolder_(lastFolder) {}

FileDialogRequest FileDialog::Request(bool open) const {
    FileDialogRequest r;
    r.Open = open;
    r.Title = QString::fromLatin1(Settings.DialogTitle);
    r.NameFilters = QtNameFilters(Settings.Filter);
    r.DefaultSuffix = QString::fromLatin1(Settings.DefaultExt);
    r.Folder = PathQString(lastFolder_.string());
    r.FileName = PathQString(Settings.FileName);
    return r;
}

bool FileDialog::ShowFileDialog(int kind, std::string& name, const std::string& action) {
    Settings.SetKind(kind);
    return RunFileDialog(action, name);
}

bool FileDialog::RunFileDialog(const std::string& action, std::string& name) {
    // Must come before Request, which reads the proposed name from Settings.
    Settings.FileName = name;
    const FileDialogRequest request = Request(IsOpenAction(action));
    const auto run = [&] { return Chooser ? Chooser(request) : ChooseWithQFileDialog(request, Parent); };
    std::optional<QString> chosen;
    if (PauseInput) {
        // The lambda writes to a local of this function, so PauseInput must call it before
        // returning; if it is not called, the result counts as a cancel.
        PauseInput([&] { chosen = run(); });
    } else {
        chosen = run();
    }
    if (!chosen || chosen->isEmpty()) return false;
    const QFileInfo file(*chosen);
    name = PathText(file.absoluteFilePath());
    Settings.FileName = name;
    // lastFolder_ refers to the path given to the constructor, so the owner's copy changes here:
    // choosing "/a/b.mfx" makes it "/a", where the next request starts.
    lastFolder_ = fs::path(PathText(file.absolutePath()));
    fileChosen_ = true;
    return true;
}

}  // namespace velmoray
