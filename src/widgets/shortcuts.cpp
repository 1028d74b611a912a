#include "widgets/shortcuts.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "widgets/pc_keys.h"
#include "widgets/window_registry.h"

namespace velmoray {

int VirtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VKey::Numpad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return VKey::Multiply;
        case Qt::Key_Plus: return VKey::Add;
        case Qt::Key_Minus: return VKey::Subtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VKey::Decimal;
        case Qt::Key_Slash: return VKey::Divide;
        case Qt::Key_Enter: return VKey::Enter;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VKey::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VKey::Enter;
    case Qt::Key_Escape: return VKey::Escape;
    case Qt::Key_Space: return VKey::Space;
    case Qt::Key_Delete: return VKey::Delete;
    case Qt::Key_Shift: return VKey::Shift;
    case Qt::Key_Control: return VKey::Control;
    case Qt::Key_Alt: return VKey::Alt;
    // The punctuation keys by their place on the keyboard, shifted or not.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VKey::Semicolon;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VKey::Equals;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VKey::Comma;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VKey::Minus;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VKey::Period;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VKey::Slash;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VKey::Grave;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VKey::BracketLeft;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VKey::Backslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VKey::BracketRight;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VKey::Quote;
    default: return 0;
    }
}

int ShiftState(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return (m & Qt::ShiftModifier ? ShiftBit : 0) | (m & Qt::ControlModifier ? CtrlBit : 0) |
           (m & Qt::AltModifier ? AltBit : 0);
}

namespace {

// The keys a menu item shows: its shortcuts, and the key its caption names
// after a tab (the menus that open as popups name their keys that way).
bool ShowsKeys(const QAction* a, const QKeySequence& keys) {
    if (a->shortcuts().contains(keys)) return true;
    const QString text = a->text();
    const qsizetype tab = text.lastIndexOf(QChar('\t'));
    return tab >= 0 && QKeySequence::fromString(text.mid(tab + 1).trimmed(), QKeySequence::PortableText) == keys;
}

// The items of the menus a window holds (in its menu bar or opened as popups),
// those of another registered window inside it left out.
QList<QAction*> MenuItems(RegisteredWindow& holder, WindowRegistry& windows) {
    QList<QAction*> items;
    if (!holder.widget) return items;
    for (QMenu* menu : holder.widget->findChildren<QMenu*>())
        if (windows.FindHolding(menu) == &holder) items += menu->actions();
    return items;
}

// The keys of a key code and shift state, for the keys a menu may name.
QKeySequence KeysOfCode(int key, int shift) {
    int qtKey = 0;
    if (key >= 'A' && key <= 'Z') qtKey = Qt::Key_A + (key - 'A');
    else if (key >= '0' && key <= '9') qtKey = Qt::Key_0 + (key - '0');
    else if (key >= VKey::F1 && key <= VKey::F1 + 11) qtKey = Qt::Key_F1 + (key - VKey::F1);
    else if (key == VKey::Delete) qtKey = Qt::Key_Delete;
    if (qtKey == 0) return {};
    Qt::KeyboardModifiers modifiers;
    if (shift & ShiftBit) modifiers |= Qt::ShiftModifier;
    if (shift & CtrlBit) modifiers |= Qt::ControlModifier;
    if (shift & AltBit) modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(qtKey)));
}

}  // namespace

QAction* ShortcutDispatcher::ShownItem(int w, const QKeySequence& keys, const QWidget* from) {
    if (keys.isEmpty()) return nullptr;
    // The window that holds `from` and the windows around it, up to its top; the
    // main window's own menu bar excepted, whose keys are shortcuts of their own.
    RegisteredWindow* holder = from ? windows_.FindHolding(from) : windows_.FindById(w);
    // A window of its own that another one owns (a dialog nobody registered) has none of its menus.
    if (from && holder && holder->widget && holder->widget->window() != from->window()) holder = nullptr;
    while (holder && holder->widget && holder->name != QLatin1String("Qmain")) {
        QWidget* window = holder->widget;
        if (!window->property(MenuKeysAreLabelsProperty).toBool())
            for (QAction* a : MenuItems(*holder, windows_))
                if (ShowsKeys(a, keys)) return a;
        if (window->isWindow()) break;
        holder = windows_.FindHolding(window->parentWidget());
    }
    return nullptr;
}

bool ShortcutDispatcher::RunShownItem(int w, const QKeySequence& keys, const QWidget* from) {
    QAction* item = ShownItem(w, keys, from);
    if (!item) return false;
    // The item as its menu would show it now (a menu brings its items up to date as it opens).
    for (QObject* at : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(at)) emit menu->aboutToShow();
    if (!item->isEnabled()) return false;
    item->trigger();
    return true;
}

bool ShortcutDispatcher::HandleShortcut(int w, int key, int shift, const QWidget* from) {
    // A key that a menu of the window shows runs that item; the letters no
    // menu shows (and those of an item disabled for now) go to its MENUSHORT.
    if (RunShownItem(w, KeysOfCode(key, shift), from)) return true;
    if (key >= VKey::F1 && key <= VKey::F10) {
        if (key != VKey::F6) return false;
        if (shift == ShiftBit) return windows_.ShowRestored("jsk");
        if (shift == CtrlBit) return windows_.ShowOnTop("CntCnt");
        return false;
    }
    if (shift != CtrlBit) return false;
    bool acted = false;
    if (key == 'G') acted = windows_.ShowRestored("A_Cnt_Glb");
    return windows_.MenuShort(w, key, from) || acted;
}

ShortcutFilter::ShortcutFilter(ShortcutDispatcher& dispatcher, WindowRegistry& windows, QObject* parent)
    : QObject(parent), dispatcher_(dispatcher), windows_(windows) {}

namespace {

bool TakesText(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return false;
}

// A key typed into a text box or a spin box belongs to it, also when the key
// travels on to the box's parents.
bool KeepsItsKeys(const QWidget* target) {
    return TakesText(target) || (QApplication::focusWidget() && TakesText(QApplication::focusWidget()));
}

// The items of a window's own menus: a frame's menu bar, else every item in the
// window that no other registered window inside it holds.
QList<QAction*> OwnItems(RegisteredWindow& holder, WindowRegistry& windows) {
    QList<QAction*> items;
    if (!holder.widget) return items;
    if (auto* frame = qobject_cast<QMainWindow*>(holder.widget.data()); frame && frame->menuWidget())
        return frame->menuWidget()->findChildren<QAction*>();
    for (QAction* a : holder.widget->findChildren<QAction*>()) {
        const auto* at = qobject_cast<const QWidget*>(a->parent());
        if (!at || windows.FindHolding(at) == &holder) items.push_back(a);
    }
    return items;
}

QAction* ItemFor(const QList<QAction*>& items, const QKeySequence& keys) {
    for (QAction* a : items)
        if (a->isEnabled() && a->shortcuts().contains(keys)) return a;
    return nullptr;
}

QKeySequence KeysOf(const QKeyEvent& event) {
    return QKeySequence(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key())));
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Whether the registered window is `window` itself or lies inside it.
bool RegisteredWithin(const RegisteredWindow* holder, const QWidget* window) {
    return holder && holder->widget && (holder->widget == window || window->isAncestorOf(holder->widget));
}

}  // namespace

QAction* ShortcutFilter::KeyOwner(const QKeySequence& keys) {
    if (RegisteredWindow* holder = windows_.FindHolding(QApplication::focusWidget()))
        if (QAction* item = ItemFor(OwnItems(*holder, windows_), keys)) return item;
    if (RegisteredWindow* frame = windows_.Find("Qmain"))
        if (QAction* item = ItemFor(OwnItems(*frame, windows_), keys)) return item;
    return nullptr;
}

bool ShortcutFilter::isPropagation(QWidget* target, const QKeyEvent* event) {
    // A key a child left unused travels on to its parents; it was handled already.
    const bool same = lastTarget_ && event->type() == lastType_ && event->key() == lastKey_ &&
                      event->timestamp() == lastTime_ && lastTarget_ != target && target->isAncestorOf(lastTarget_);
    lastTarget_ = target;
    lastType_ = event->type();
    lastKey_ = event->key();
    lastTime_ = event->timestamp();
    return same;
}

bool ShortcutFilter::keysReach(QWidget* target) const {
    // Popups (menus, a completer's list, a combo box's list) and unregistered
    // dialogs keep their keys. A dialog belongs to the window that opened it,
    // but its keys are its own: Esc in a file dialog cancels the dialog, never
    // closes that window.
    QWidget* window = target->window();
    if (window->windowType() == Qt::Popup || QApplication::activePopupWidget()) return false;
    return !(qobject_cast<QDialog*>(window) && !RegisteredWithin(windows_.FindHolding(target), window));
}

bool ShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // A key with a modifier that a menu of the focused window shows is that
        // window's: no menu elsewhere takes it as a shortcut, it comes as a key press.
        auto* target = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!target || key->modifiers() == Qt::NoModifier || IsModifierKey(key->key()) || !keysReach(target) ||
            KeepsItsKeys(target) || !dispatcher_.ShownItem(0, KeysOf(*key), target))
            return false;
        event->accept();
        return true;
    }
    if (event->type() == QEvent::Shortcut) {
        // Two menus that carry the same key (the main window's and the active
        // window's): the active window's item runs, else the main window's.
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!shortcut->isAmbiguous()) return false;
        if (QAction* owner = KeyOwner(shortcut->key())) owner->trigger();
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (isPropagation(target, key)) return false;

    // Windows that read their own keys keep them.
    if (!keysReach(target) || target->window()->property("noPianoKeys").toBool()) return false;

    if (event->type() == QEvent::KeyRelease) {
        if (key->isAutoRepeat() || !Piano || KeepsItsKeys(target)) return false;
        Piano->PcKeyUp(VirtualKeyCode(*key));
        return false;
    }
    return keyDown(target, key);
}

bool ShortcutFilter::keyDown(QWidget* target, QKeyEvent* event) {
    const int code = VirtualKeyCode(*event);
    if (code == 0) return false;
    const int shift = ShiftState(*event);
    RegisteredWindow* holder = windows_.FindHolding(target);
    if (code == VKey::Escape && shift == 0) {
        // Esc in a dialog the window owns (a file dialog, a question) is the
        // dialog's: the window is never closed under a dialog it runs.
        if (holder && holder->escCloses && holder->widget && target->window() == holder->widget->window()) {
            holder->widget->close();
            return true;
        }
        return false;
    }
    // Typing in a text box, a spin box or a popup list never plays a note nor
    // runs a shortcut.
    if (KeepsItsKeys(target)) return false;
    const int w = holder ? holder->windowId : 0;
    if (shift != 0) {
        // Pressing the modifier itself is no shortcut yet.
        if (code == VKey::Shift || code == VKey::Control || code == VKey::Alt) return false;
        return dispatcher_.HandleShortcut(w, code, shift, target);
    }
    // A key the piano leaves that a menu of the window shows (Del) runs that item.
    if (Piano && Piano->PcKeyDown(code)) return true;
    return dispatcher_.RunShownItem(w, KeysOf(*event), target);
}

}  // namespace velmoray
