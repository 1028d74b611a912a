/*
 * Builds the help pages as HTML and shows them in one text browser. HelpPage turns a context
 * number into a page, and ShowContext stores the number and displays that page. Links inside the
 * pages have the form help:number; the window catches their clicks and leads them back to
 * ShowContext.
 */
#include "shell/help_window.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/message_boxes.h"
#include "widgets/pc_keys.h"

namespace velmoray {

namespace {

// The rows come from the key tables themselves, so a change there reaches this page without an
// edit here.
QString KeyboardPage() {
    QString html = "<h2>Keyboard Assignment</h2>"
                   "<p>Every window passes its keys to the PC-keyboard piano. The note keys play from the "
                   "octave base (the note of X, C3 at start):</p><table border=\"1\" cellpadding=\"3\">"
                   "<tr><th>Key</th><th>Note</th></tr>";
    // Offsets get an explicit plus sign from zero up: 0 shows as +0 and 12 as +12, while -1 brings
    // its own minus.
    for (const PcNoteKey& k : PcNoteKeys())
        html += QString("<tr><td>%1</td><td>%2%3</td></tr>")
                    .arg(QString(k.label).toHtmlEscaped())
                    .arg(k.offset < 0 ? "" : "+")
                    .arg(k.offset);
    html += "</table><p>Other keys:</p><table border=\"1\" cellpadding=\"3\"><tr><th>Key</th><th>Action</th></tr>";
    // Escaping keeps a key such as < from being read as a tag. Both texts go in with one arg call,
    // so a percent sign and digit in the first is not taken for a place marker.
    for (const PcKeyUse& k : PcOtherKeys())
        html += QString("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(QString::fromStdString(k.keys).toHtmlEscaped(),
                         QString::fromStdString(k.action).toHtmlEscaped());
    html += "</table><p><a href=\"help:0\">Contents</a></p>";
    return html;
}

// The number in the help:3 link is written out and must stay equal to HelpKeyboardAssignment.
QString ContentsPage() {
    return QString("<h2>%1</h2>"
                   "<p>A sound editor and librarian for the Korg KARMA.</p>"
                   "<ul>"
                   "<li><b>Mode</b>: the editor follows the instrument's mode; F3, F4 and F5 switch to "
                   "Program, Combination and Sequencer mode.</li>"
                   "<li><b>Midi</b>: F2 opens the MIDI setup; Ctrl+G the Global Settings.</li>"
                   "<li><b>Options</b>: OFF-LINE Editing works on the local data without sending anything.</li>"
                   "<li><b>Tools</b>: F6 shows the V-Piano, Ctrl+F6 the controller window, Shift+F6 the "
                   "joystick window.</li>"
                   "<li><a href=\"help:3\">Keyboard Assignment</a></li>"
                   "</ul>")
        .arg(ProgramTitle);
}

}  // namespace

QString HelpPage(int context) {
    return context == HelpKeyboardAssignment ? KeyboardPage() : ContentsPage();
}

// Qt::Window makes this a separate window even with a parent, which still owns it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle(QString(ProgramTitle) + " Help");
    auto* layout = new QVBoxLayout(this);
    Text = new QTextBrowser(this);
    // Without this the browser would try to load help:3 as a document itself; the click signal
    // arrives either way.
    Text->setOpenLinks(false);
    layout->addWidget(Text);
    connect(Text, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // For help:3 the path is "3". A path that is no number converts to 0, the contents.
        if (url.scheme() == "help") ShowContext(url.path().toInt());
    });
    resize(560, 520);
    // Needs Text, so it comes after the browser is made.
    ShowContext(HelpContents);
}

// Esc closes it, as it closes the other windows (the text leaves Esc to its window).
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::ShowContext(int context) {
    // Stores the page really shown: asked for 7, Context() answers 0.
    context_ = context == HelpKeyboardAssignment ? context : HelpContents;
    Text->setHtml(HelpPage(context_));
}

}  // namespace velmoray
