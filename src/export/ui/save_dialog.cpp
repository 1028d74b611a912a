#include "export/ui/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace velmoray {

std::optional<QString> RunSaveDialog(const SaveDialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.suffix);
    if (!request.proposed.isEmpty()) {
        const QFileInfo proposed(request.proposed);
        if (request.proposed.contains('/')) dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace velmoray
