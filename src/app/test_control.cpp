/*
 * Lets another program drive the editor by lines of text and hear what it does. A socket notifier
 * on the standard input feeds readCommands, which cuts the bytes into lines for command; answers
 * go out through say, one line each. Once the main window is visible, the object puts itself in
 * the window's place as the receiver of status texts, passes each one on to the window and reports
 * what the labels then show. A timer looks at the labels as well, to catch changes that came
 * another way.
 */
#include "app/test_control.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <sstream>

#include "app/application.h"
#include "shell/main_window.h"

namespace velmoray {

namespace {

// One line of output: a line break inside a text is written as "\n".
void say(const std::string& head, const std::string& text) {
    std::string line = head;
    if (!text.empty()) line += " ";
    for (const char c : text) line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    std::printf("%s\n", line.c_str());
    // Output to a pipe is buffered in blocks, so without the flush the driving program could wait
    // for an answer that is still held here.
    std::fflush(stdout);
}

// A menu item's text as the user reads it: without its "&" and its shortcut.
std::string ItemText(const QAction* item) {
    // For example, "&Open\tCtrl+O" becomes "Open".
    QString text = item->text();
    text.remove('&');
    return text.section('\t', 0, 0).trimmed().toStdString();
}

// Chooses the item under `path` of the window's menu bar, opening each menu on
// the way (a menu brings its items up to date as it opens); false when there
// is none, or it is disabled.
bool ChooseMenuItem(QWidget* window, const std::string& path) {
    auto* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    if (!bar) return false;
    QList<QAction*> items = bar->actions();
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        QAction* found = nullptr;
        // The search does not stop at a match, so of several items with the same text the last one
        // is taken.
        for (QAction* item : items)
            if (ItemText(item) == part) found = item;
        if (!found) return false;
        if (QMenu* menu = found->menu()) {
            // The menu is not really shown, so the signal that makes it refresh its items is sent
            // by hand, before they are read.
            emit menu->aboutToShow();
            items = menu->actions();
            continue;
        }
        // getline reaches the end of the path only on its last part. "File/Exit/More" therefore
        // fails at Exit, an item without a menu, because a part is still left.
        if (!found->isEnabled() || !parts.eof()) return false;
        found->trigger();
        return true;
    }
    // The path was empty or ended on a menu, so there was no item to trigger.
    return false;
}

}  // namespace

TestControl::TestControl(Application& editor)
    : editor_(editor), commands_(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&commands_, &QSocketNotifier::activated, this, &TestControl::readCommands);
    connect(&statusLook_, &QTimer::timeout, this, &TestControl::lookAtStatus);
    statusLook_.start(20);
}

TestControl::~TestControl() {
    // Until "ready" was said the status was never taken over, so there is nothing to give back.
    if (ready_) editor_.Status.Attach(editor_.Window.get());
}

void TestControl::readCommands() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        // At the end of input the descriptor stays readable, and the notifier would fire without
        // pause.
        commands_.setEnabled(false);  // the driving program is gone: the editor runs on as it is
        return;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    // A read may end in the middle of a line. After "show RPQ\nqu" the first command runs and "qu"
    // waits in pending_ for its rest.
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        const std::string line = pending_.substr(0, end);
        // The line is taken out before it runs: a command may open a dialog with its own event
        // loop, which can enter this method again and must not find the same line.
        pending_.erase(0, end + 1);
        lookAtStatus();  // what a command changes is told after what came before it
        command(line);
    }
}

void TestControl::command(const std::string& line) {
    std::istringstream words(line);
    std::string verb, window, control, rest;
    words >> verb >> window >> control;
    // The rest keeps its inner spaces, so an entry of several words can be picked.
    std::getline(words >> std::ws, rest);
    if (verb == "quit") {
        if (editor_.Window) editor_.Window->close();
        return;
    }
    if (!editor_.Window) return;
    if (verb == "show") {
        say(editor_.Window->Windows().ShowRestored(QString::fromStdString(window)) ? "opened" : "no window", window);
        return;
    }
    // Get, unlike Find, makes the window if needed, so these commands also reach windows that have
    // not been shown.
    QWidget* w = editor_.Window->Windows().Get(QString::fromStdString(window));
    if (verb == "menu") {
        // A menu path may hold spaces: "File/Save As" was split into "File/Save" and "As", and is
        // joined again here.
        const std::string path = control + (rest.empty() ? "" : " " + rest);
        say(ChooseMenuItem(w, path) ? "menu" : "none", window + " " + path);
        return;
    }
    // A control named "-" stands for the window itself.
    QWidget* c = !w ? nullptr : control == "-" ? w : w->findChild<QWidget*>(QString::fromStdString(control));
    if (!c) {
        say("none", window + " " + control);
        return;
    }
    const std::string name = window + " " + control;
    auto* button = qobject_cast<QAbstractButton*>(c);
    auto* list = qobject_cast<QComboBox*>(c);
    auto* label = qobject_cast<QLabel*>(c);
    if (verb == "click" && button) {
        button->click();
    } else if (verb == "pick" && list) {
        const int at = list->findText(QString::fromStdString(rest), Qt::MatchExactly);
        if (at < 0) {
            say("none", name + " " + rest);
            return;
        }
        list->setCurrentIndex(at);
        // Setting the index in code does not send activated, which Qt keeps for a choice by the
        // user, so it is sent here. A successful pick or click gives no answer line of its own.
        emit list->activated(at);
    } else if (verb == "get") {
        // The order matters: the window's title comes first, and a checkable button tells its
        // state instead of its text. Other kinds of widget answer with an empty text, not with
        // "none".
        const QString text = c == w                          ? w->windowTitle()
                             : list                          ? list->currentText()
                             : button && button->isCheckable() ? QString(button->isChecked() ? "checked" : "unchecked")
                             : button                        ? button->text()
                             : label                         ? label->text()
                                                             : QString();
        say("got", name + " " + text.toStdString());
    } else if (verb == "style") {
        say("style", name + " " + c->styleSheet().toStdString());
    } else if (verb == "place") {
        const QPoint at = c->mapToGlobal(QPoint(0, 0));
        say("place", name + " " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
                         std::to_string(c->width()) + " " + std::to_string(c->height()));
    } else if (verb == "entries" && list) {
        std::string all;
        for (int i = 0; i < list->count(); ++i) all += (i ? "\t" : "") + list->itemText(i).toStdString();
        say("entries", name + (all.empty() ? "" : " " + all));
    } else {
        // Also reached when the verb does not fit the control, such as "click" on a label.
        say("none", name);
    }
}

void TestControl::lookAtStatus() {
    if (!editor_.Window || !editor_.Window->isVisible()) return;
    if (!ready_) {
        ready_ = true;
        // From here on status texts come to this object first. "ready" goes out before any status
        // line, so the driving program can wait for it.
        editor_.Status.Attach(this);
        say("ready", "");
    }
    sayStatus();
}

void TestControl::SetStatA(const std::string& text) { TellStatus(StatusField::A, StatusHold::Passing, text); }

void TestControl::SetStatB(const std::string& text) { TellStatus(StatusField::B, StatusHold::Passing, text); }

void TestControl::TellStatus(StatusField field, StatusHold hold, const std::string& text) {
    if (!editor_.Window) return;
    // The window gets the text first, and the label is then read back, so the line tells what is
    // really shown. It is said even when unchanged; storing it in lastA_ or lastB_ keeps the next
    // look from repeating it.
    editor_.Window->TellStatus(field, hold, text);
    if (field == StatusField::A)
        say("statA", lastA_ = editor_.Window->StatA->text().toStdString());
    else
        say("statB", lastB_ = editor_.Window->StatB->text().toStdString());
}

void TestControl::EndStatus(const std::string& text) {
    if (!editor_.Window) return;
    editor_.Window->EndStatus(text);
    // Ending a status may change either label, so both are compared.
    sayStatus();
}

// What the labels show now: said when it changed.
void TestControl::sayStatus() {
    // A text that comes and goes between two looks is missed here, unless it came through
    // TellStatus.
    const std::string a = editor_.Window->StatA->text().toStdString();
    const std::string b = editor_.Window->StatB->text().toStdString();
    if (a != lastA_) say("statA", lastA_ = a);
    if (b != lastB_) say("statB", lastB_ = b);
}

}  // namespace velmoray
