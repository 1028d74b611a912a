#pragma once
// The one message box and the one OK/Cancel box of the editor. Both carry the
// program title, beep when they come up and block their caller until closed.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "core/model.h"

class QCheckBox;
class QFontMetrics;
class QLabel;
class QPushButton;

namespace velmoray {


// Answers of the OK/Cancel box.
inline constexpr int ConfirmOK = -1;
inline constexpr int ConfirmCancel = 0;

// The message box: a centred text (lines separated by line breaks) and "OK".
class Mesx : public QDialog {
    Q_OBJECT
public:
    explicit Mesx(const QString& text, QWidget* parent = nullptr);
    QLabel* Label = nullptr;
    QPushButton* OK = nullptr;

protected:
    bool event(QEvent* event) override;
};

// The OK/Cancel box: cmdOK[1] "OK" (the default), cmdOK[0] "Cancel"; Enter acts
// as OK and Esc as Cancel wherever the focus is.
class MsOK : public QDialog {
    Q_OBJECT
public:
    MsOK(const QString& text, bool cancelShown, bool checkShown, QWidget* parent = nullptr);
    QLabel* label = nullptr;
    std::array<QPushButton*, 2> cmdOK{};
    QCheckBox* DontShow = nullptr;
    int ConfirmAnswer = ConfirmCancel;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(int value);
};

// Shows the message modally; returns when the user has closed it.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

// Asks OK or Cancel modally and returns the answer: ConfirmOK (-1) or
// ConfirmCancel (0). Closing the box any other way counts as Cancel.
int AskConfirm(const QString& text, bool cancelShown = true, bool checkShown = false, QWidget* parent = nullptr);

// The question of a close with unsaved work: Save (the default), Discard or
// Cancel; Esc and closing the box count as Cancel.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer AskSaveChanges(const QString& text, QWidget* parent = nullptr);

// What stands in for AskSaveChanges where a caller supplies its own answer (the
// close on a signal, a test); the text is Latin-1 with CR LF between lines.
using SaveQuestion = std::function<SaveAnswer(const std::string& text)>;

// The question that guards unsaved work before it is replaced or left: asked
// through `ask` when set, else with AskSaveChanges; on Save it runs `save`.
// True when the caller may go on (the work was saved, or the user chose not to
// save it); false on Cancel and when the save did not complete, so that the
// caller goes back with nothing lost.
bool SaveBeforeGoingOn(const SaveQuestion& ask, const std::string& text, const std::function<bool()>& save,
                       QWidget* parent = nullptr);

// Message texts come from the model as Latin-1 bytes with CR LF or LF between lines.
QString MessageText(const std::string& text);

// A box's text runs at most this wide (in pixels) on a screen this wide: long
// lines (a long path) wrap, so that the box stays on the screen. A box whose
// lines are more than the screen's height holds shows them in a scrolling area.
int MessageTextWidth(int screenWidth);
// Breaks every line wider than `width` pixels, after a blank or a path's
// separator where one is near the end of the room, else after the last
// character that fits. Narrower lines stay as they are.
QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace velmoray
