#pragma once
// The question of a close whose saves failed: the files that could not be
// written, "Try Again" (the default; Enter chooses it, and Esc or closing the
// box leaves Discard unset too) and "Close Without Saving", which only a click
// or Alt+W chooses, so nothing is dropped by a stray key.

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace velmoray {

class SaveFailed : public QDialog {
    Q_OBJECT
public:
    SaveFailed(const std::vector<std::string>& failures, QWidget* parent = nullptr);
    QLabel* label = nullptr;
    QPushButton* TryAgain = nullptr;
    QPushButton* CloseWithoutSaving = nullptr;
    bool Discard = false;  // "Close Without Saving" was chosen
};

// The box's text: the failures, one per line, and what the two answers do.
std::string SaveFailedText(const std::vector<std::string>& failures);

}  // namespace velmoray
