/*
 * Builds the dialog that lists the failed saves and offers to retry or drop them. Both buttons end
 * it with accept(), so the result code does not tell them apart: the caller has to read Discard.
 */
#include "shell/ui/save_failed_box.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model.h"
#include "widgets/message_boxes.h"

namespace velmoray {

SaveFailed::SaveFailed(const std::vector<std::string>& failures, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName("SaveFailed");
    setWindowTitle(ProgramTitle);
    setProperty("noPianoKeys", true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("These could not be saved:", this));
    Files = new QPlainTextEdit(this);
    Files->setObjectName("Files");
    Files->setReadOnly(true);
    std::string text;
    // The line break goes before each entry but the first, so the list has no empty last line.
    for (const std::string& line : failures) text += (text.empty() ? "- " : "\n- ") + line;
    Files->setPlainText(MessageText(text));
    // Room for about a dozen wrapped lines; a longer list scrolls, so the box stays on the screen.
    const QFontMetrics fm(Files->font());
    Files->setFixedSize(fm.averageCharWidth() * 80, fm.lineSpacing() * 14);
    layout->addWidget(Files);
    label = new QLabel(
        "Try Again saves them again (after you have made room or made the folder writable).\n"
        "Close Without Saving ends the editor and loses what they hold.",
        this);
    label->setObjectName("label");
    // Keeps Qt from guessing whether the text is markup.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);

    auto* buttons = new QHBoxLayout;
    TryAgain = new QPushButton("&Try Again", this);
    TryAgain->setObjectName("TryAgain");
    TryAgain->setDefault(true);
    CloseWithoutSaving = new QPushButton("Close &Without Saving", this);
    CloseWithoutSaving->setObjectName("CloseWithoutSaving");
    // A focused auto-default button would take Enter in place of the default one; switched off,
    // reaching this button with Tab does not make Enter choose it.
    CloseWithoutSaving->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(TryAgain);
    buttons->addWidget(CloseWithoutSaving);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(TryAgain, &QPushButton::clicked, this, [this] {
        // Set again in case the same dialog is shown more than once.
        Discard = false;
        accept();
    });
    connect(CloseWithoutSaving, &QPushButton::clicked, this, [this] {
        Discard = true;
        accept();
    });
    TryAgain->setFocus();
}

}  // namespace velmoray
