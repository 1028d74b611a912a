/*
 * Runs the editor's modal boxes. Text is turned from Latin-1 into a QString, wrapped to a width
 * taken from the screen, and laid in a label that moves into a scrolling area when it is too tall.
 * The calls that open a box share one order of steps: DialogOwner settles the parent, the box runs
 * and dies in an inner scope, and GiveFocusBack then returns the focus to that parent.
 * SaveBeforeGoingOn builds on this and turns the answer, and the outcome of the save, into a plain
 * go or stop.
 */
#include "widgets/message_boxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/placement.h"

namespace velmoray {

namespace {

// The room a box has on the screen it comes up on.
QRect ScreenRoom(const QWidget* box) {
    // A widget may have no screen yet and the application may have none at all; the fixed size
    // keeps the width and height sums below meaningful then.
    QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QLabel* CentredLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps characters such as < and & in names and paths from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(260);
    label->setContentsMargins(16, 12, 16, 12);
    const QRect room = ScreenRoom(parent);
    // The wrapping measures with this label's own font, so the font must not be changed after this
    // line.
    label->setText(WrapMessageText(text, label->fontMetrics(), MessageTextWidth(room.width())));
    return label;
}

// The label as it is, or in a scrolling area when its lines are more than the
// screen's height holds beside the box's frame and buttons.
QWidget* FittedText(QLabel* label, QWidget* box) {
    const QRect room = ScreenRoom(box);
    // 160 pixels are kept back for the frame and the buttons: a room 768 high allows 608 of text.
    // The floor of 120 leaves some lines visible on a very low screen.
    const int tallest = std::max(120, room.height() - 160);
    const QSize wanted = label->sizeHint();
    if (wanted.height() <= tallest) return label;
    auto* area = new QScrollArea(box);
    area->setObjectName("MessageArea");
    area->setFrameShape(QFrame::NoFrame);
    // The area becomes the label's parent here. The pointer the box keeps to its label stays
    // valid, as both live until the box is destroyed.
    area->setWidget(label);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The bar is always shown and takes width from the view. Without adding it, the line ends
    // would be cut off, and there is no horizontal bar to reach them.
    const int bar = area->verticalScrollBar()->sizeHint().width();
    area->setFixedSize(wanted.width() + bar, tallest);
    return area;
}

// Reacts to each activation, so a box also beeps when the user comes back to it from another
// window.
void BeepOnActivation(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) QApplication::beep();
}

}  // namespace

// For example 1024 gives 864, held to 720; 800 gives 640; 300 gives 140, raised to 240.
int MessageTextWidth(int screenWidth) { return std::clamp(screenWidth - 160, 240, 720); }

QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList out;
    for (QString line : text.split('\n')) {
        while (line.size() > 1 && metrics.horizontalAdvance(line) > width) {
            // The most characters that fit (at least one).
            qsizetype fit = 1;
            while (fit < line.size() && metrics.horizontalAdvance(line.left(fit + 1)) <= width) ++fit;
            // Steps back so that a surrogate pair is not split between two lines. The test for fit
            // > 1 keeps the cut above 0; a cut of 0 would never shorten the line and the loop
            // would not end.
            if (fit < line.size() && line.at(fit).isLowSurrogate() && fit > 1) --fit;
            // Rather after a blank or a path's separator, when one is not too far back.
            qsizetype cut = fit;
            // Looks back over the last half of what fits only, so that a break does not leave a
            // very short line. With fit 40, i runs from 40 down to 21.
            for (qsizetype i = fit; i > fit / 2; --i) {
                const QChar c = line.at(i - 1);
                if (c == ' ' || c == '/' || c == '\\' || c == '-' || c == '_' || c == '.' || c == ',') {
                    cut = i;
                    break;
                }
            }
            // When the first character that does not fit is a blank, it goes with the head, where
            // the trimming below drops it, and does not indent the next line.
            if (cut == fit && fit < line.size() && line.at(fit) == ' ') cut = fit + 1;
            QString head = line.left(cut);
            while (head.endsWith(' ') && head.size() > 1) head.chop(1);
            out << head;
            line = line.mid(cut);
        }
        // What is left fits as it is. Empty lines pass through here too, so blank lines between
        // paragraphs survive.
        out << line;
    }
    return out.join('\n');
}

QString MessageText(const std::string& text) {
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // The pairs must go first: replacing single CRs first would turn one CR LF into two line
    // breaks.
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

Mesx::Mesx(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint) {
    setObjectName("Mesx");
    setWindowTitle(ProgramTitle);
    setProperty("noPianoKeys", true);
    auto* layout = new QVBoxLayout(this);
    Label = CentredLabel(text, this);
    Label->setObjectName("Label");
    layout->addWidget(FittedText(Label, this));
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    OK->setAutoDefault(true);
    layout->addWidget(OK, 0, Qt::AlignHCenter);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    // The layout holds the box at its size hint, so it follows the text and cannot be resized by
    // the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Mesx::event(QEvent* event) {
    BeepOnActivation(event);
    return QDialog::event(event);
}

MsOK::MsOK(const QString& text, bool cancelShown, bool checkShown, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setObjectName("MsOK");
    setWindowTitle(ProgramTitle);
    setProperty("noPianoKeys", true);
    auto* layout = new QVBoxLayout(this);
    label = CentredLabel(text, this);
    label->setObjectName("label");
    layout->addWidget(FittedText(label, this));
    DontShow = new QCheckBox("Do not show this again", this);
    DontShow->setVisible(checkShown);
    layout->addWidget(DontShow, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    cmdOK[1] = new QPushButton("OK", this);
    cmdOK[0] = new QPushButton("Cancel", this);
    cmdOK[1]->setObjectName("cmdOK_1");
    cmdOK[0]->setObjectName("cmdOK_0");
    cmdOK[1]->setDefault(true);
    // Cancel is built even when it is not shown, so both entries of cmdOK can be used without a
    // null test, and Esc still answers Cancel.
    cmdOK[0]->setVisible(cancelShown);
    buttons->addStretch();
    buttons->addWidget(cmdOK[1]);
    buttons->addWidget(cmdOK[0]);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A key press goes to the focused widget first, so the filter sits on the controls as well as
    // on the box.
    for (QWidget* w : std::initializer_list<QWidget*>{this, cmdOK[0], cmdOK[1], DontShow}) w->installEventFilter(this);
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { answer(ConfirmOK); });
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { answer(ConfirmCancel); });
}

bool MsOK::event(QEvent* event) {
    BeepOnActivation(event);
    return QDialog::event(event);
}

bool MsOK::eventFilter(QObject* watched, QEvent* event) {
    // The box sees Enter and Esc before any of its controls: Enter on the focused
    // "Cancel" still means OK.
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            answer(ConfirmOK);
            return true;
        case Qt::Key_Escape:
            answer(ConfirmCancel);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Stores the answer before done() ends exec(). A box closed without coming through here keeps the
// initial ConfirmCancel.
void MsOK::answer(int value) {
    ConfirmAnswer = value;
    done(value == ConfirmOK ? QDialog::Accepted : QDialog::Rejected);
}

void ShowMessage(const QString& text, QWidget* parent) {
    parent = DialogOwner(parent);
    {
        // The inner scope destroys the box before the focus is handed back to its owner.
        Mesx box(text, parent);
        box.exec();
    }
    GiveFocusBack(parent);
}

int AskConfirm(const QString& text, bool cancelShown, bool checkShown, QWidget* parent) {
    parent = DialogOwner(parent);
    int answer = ConfirmCancel;
    {
        MsOK box(text, cancelShown, checkShown, parent);
        box.exec();
        // Must be read inside the scope, while the box still exists.
        answer = box.ConfirmAnswer;
    }
    GiveFocusBack(parent);
    return answer;
}

SaveAnswer AskSaveChanges(const QString& text, QWidget* parent) {
    parent = DialogOwner(parent);
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    {
        QMessageBox box(QMessageBox::Question, ProgramTitle, text,
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setObjectName("AskSave");
        box.setProperty("noPianoKeys", true);
        box.button(QMessageBox::Discard)->setText("Don't Save");
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        // QMessageBox does not have the activation beep of the other boxes, so this one beeps
        // once, just before it opens.
        QApplication::beep();
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    GiveFocusBack(parent);
    if (answer == QMessageBox::Save) return SaveAnswer::Save;
    if (answer == QMessageBox::Discard) return SaveAnswer::Discard;
    // Whatever is neither Save nor Discard counts as Cancel, the answer that loses nothing.
    return SaveAnswer::Cancel;
}

bool SaveBeforeGoingOn(const SaveQuestion& ask, const std::string& text, const std::function<bool()>& save,
                       QWidget* parent) {
    // A supplied `ask` gets the raw Latin-1 text; only the box's own text is converted.
    const SaveAnswer answer = ask ? ask(text) : AskSaveChanges(MessageText(text), parent);
    if (answer == SaveAnswer::Cancel) return false;
    if (answer == SaveAnswer::Discard) return true;
    // Without a `save` function nothing can have been saved, so the caller is told to stop.
    return save && save();
}

}  // namespace velmoray
