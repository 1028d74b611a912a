#pragma once
// The question of a close whose saves failed: the files that could not be
// written, in a list that scrolls when it is long, "Try Again" (the default;
// Enter chooses it, and Esc or closing the box leaves Discard unset too) and
// "Close Without Saving", which only a click or Alt+W chooses, so nothing is
// dropped by a stray key.

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmoray {

class SaveFailed : public QDialog {
    Q_OBJECT
public:
    SaveFailed(const std::vector<std::string>& failures, QWidget* parent = nullptr);
    QLabel* label = nullptr;          // what happened and what the two answers do
    QPlainTextEdit* Files = nullptr;  // one failure a line
    QPushButton* TryAgain = nullptr;
    QPushButton* CloseWithoutSaving = nullptr;
    bool Discard = false;  // "Close Without Saving" was chosen
};

}  // namespace velmoray
