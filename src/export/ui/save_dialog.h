#pragma once
// The save dialogs of the export windows: a QFileDialog with its title, filter,
// default suffix and proposed file, asking before it replaces a file. Windows
// take the dialog as a function so that tests can answer it.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace velmoray {

struct SaveDialogRequest {
    QString title;
    QString filter;    // Qt form: "Cubase Patchname File (*.txt)"
    QString suffix;    // added when the typed name has none
    QString proposed;  // the file (and folder) the dialog starts with
};

// The chosen path, or nothing when the user cancelled.
using SaveDialogFn = std::function<std::optional<QString>(const SaveDialogRequest& request, QWidget* parent)>;

// The dialog itself (modal; overwriting an existing file asks first).
std::optional<QString> RunSaveDialog(const SaveDialogRequest& request, QWidget* parent);

}  // namespace velmoray
