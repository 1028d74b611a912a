#include "shell/ui/save_failed_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model.h"
#include "shell/message_boxes.h"

namespace velmoray {

std::string SaveFailedText(const std::vector<std::string>& failures) {
    std::string text = "These could not be saved:\n";
    for (const std::string& line : failures) text += "\n" + line;
    text +=
        "\n\nTry Again saves them again (after you have made room or made the folder writable).\n"
        "Close Without Saving ends the editor and loses what they hold.";
    return text;
}

SaveFailed::SaveFailed(const std::vector<std::string>& failures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName("SaveFailed");
    setWindowTitle(ProgramTitle);
    setProperty("noPianoKeys", true);
    auto* layout = new QVBoxLayout(this);
    label = new QLabel(MessageText(SaveFailedText(failures)), this);
    label->setObjectName("label");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(420);
    label->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    TryAgain = new QPushButton("&Try Again", this);
    TryAgain->setObjectName("TryAgain");
    TryAgain->setDefault(true);
    CloseWithoutSaving = new QPushButton("Close &Without Saving", this);
    CloseWithoutSaving->setObjectName("CloseWithoutSaving");
    CloseWithoutSaving->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(TryAgain);
    buttons->addWidget(CloseWithoutSaving);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(TryAgain, &QPushButton::clicked, this, [this] {
        Discard = false;
        accept();
    });
    connect(CloseWithoutSaving, &QPushButton::clicked, this, [this] {
        Discard = true;
        accept();
    });
}

}  // namespace velmoray
