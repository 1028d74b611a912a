#pragma once
// The one open/save dialog every file command goes through. ShowFileDialog sets
// it up for a file kind (core/file_kinds.h: default extension, filter, title)
// and runs it; RunFileDialog runs it as it stands. Every dialog starts in
// LastFolder, which follows the folder of each file chosen (the application
// keeps it for the next run).
// While the dialog is up the instrument's MIDI input is paused.
//
// The dialog itself is a QFileDialog: an open dialog takes existing files only,
// a save dialog asks before an existing file is replaced, and a typed name
// without an extension gets the kind's default one. Tests (and any caller that
// must not block) give a Chooser instead, which answers the request.
//
// Paths are std::string in the file system's encoding (UTF-8 here); a name
// proposed from instrument data (Latin-1 bytes) goes through ProposedPath first.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/file_kinds.h"

class QFileDialog;
class QWidget;

namespace velmoray {

// What one dialog run shows.
struct FileDialogRequest {
    bool Open = true;          // open: existing files only; save: asks before replacing
    QString Title;
    QStringList NameFilters;   // Qt form, one per description and pattern pair
    QString DefaultSuffix;     // added to a typed name without one; empty: none
    QString Folder;            // where the dialog starts
    QString FileName;          // the proposed name (may be empty, or a whole path)
};

// Answers a request with the chosen path, or nothing when cancelled.
using FileChooser = std::function<std::optional<QString>(const FileDialogRequest&)>;

// A filter's pairs in the form QFileDialog takes: the description as it is, and
// " (pattern)" after it unless it already ends with exactly that pattern in
// brackets (" Single MFX (*.mfx)" with its pattern "*mfx" keeps "*mfx").
QStringList QtNameFilters(const std::string& filter);

// Sets up a QFileDialog for the request (used by the default chooser).
void SetUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request);
// Runs the QFileDialog modally.
std::optional<QString> ChooseWithQFileDialog(const FileDialogRequest& request, QWidget* parent);

// A name from instrument data (Latin-1 bytes), cleaned for a save dialog (no
// "/", "\", control bytes or outer blanks) and put in the file system's encoding.
std::string ProposedPath(const std::string& latin1Name);
// Paths between QString and the file system's encoding.
std::string PathText(const QString& path);
QString PathQString(const std::string& path);

class FileDialog {
public:
    // `lastFolder` is where every dialog starts (the application's LastFolder);
    // it lives as long as this dialog.
    explicit FileDialog(std::filesystem::path& lastFolder);

    FileChooser Chooser;          // unset: the QFileDialog
    QWidget* Parent = nullptr;    // owner of the QFileDialog
    // Runs the dialog (`run`) with the instrument's input paused; unset: nothing is paused.
    std::function<void(const std::function<void()>& run)> PauseInput;
    FileDialogSettings Settings;  // extension, filter, title and name of the last run

    // Sets the dialog up for `kind` (an unknown kind keeps the last settings) and
    // runs it with the proposed `name` and `action` "open" or "save" (any case).
    // Returns true when a file was chosen; `name` then holds its path. On cancel
    // `name` stays as it was.
    bool ShowFileDialog(int kind, std::string& name, const std::string& action);
    // The dialog as it stands, with the file name `name`.
    bool RunFileDialog(const std::string& action, std::string& name);

    const std::filesystem::path& LastFolder() const { return lastFolder_; }
    // True once a file has been chosen in this dialog.
    bool FileChosen() const { return fileChosen_; }
    // The request the next run would show (also what the chooser is given).
    FileDialogRequest Request(bool open) const;

private:
    std::filesystem::path& lastFolder_;
    bool fileChosen_ = false;
};

}  // namespace velmoray
