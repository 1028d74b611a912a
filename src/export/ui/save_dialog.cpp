/*
 * Runs a modal save dialog prefilled from the request, then hands the focus back to the owner
 * window and returns the chosen path or nothing.
 */
#include "export/ui/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "widgets/placement.h"

namespace velmoray {

std::optional<QString> RunSaveDialog(const SaveDialogRequest& request, QWidget* parent) {
    // The dialog belongs to the window it was opened from, which has the focus again after it.
    parent = DialogOwner(parent);
    QStringList chosen;
    {
        // The inner block destroys the dialog before the focus is given back below.
        QFileDialog dialog(parent, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(request.filter);
        dialog.setDefaultSuffix(request.suffix);
        if (!request.proposed.isEmpty()) {
            const QFileInfo proposed(request.proposed);
            // A bare file name sets no folder; absolutePath would otherwise turn it into the
            // process's working directory.
            if (request.proposed.contains('/')) dialog.setDirectory(proposed.absolutePath());
            dialog.selectFile(proposed.fileName());
        }
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.selectedFiles();
    }
    GiveFocusBack(parent);
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace velmoray
