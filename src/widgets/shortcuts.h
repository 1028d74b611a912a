#pragma once
// The shortcut dispatcher every window uses. One application-wide event filter
// reads every key of every window: keys without a modifier go to the PC-keyboard
// piano, keys with Shift, Ctrl or Alt to HandleShortcut with the window's number,
// key releases to the piano's key-up; Esc closes a tool window. Text boxes, spin
// boxes and popup lists keep every key but Esc, dialogs that nobody registered
// (file dialogs, the message boxes) keep all of theirs, as do windows that read
// their own keys. A key that a menu of a window shows (as its shortcut, or named
// after a tab in its caption) runs that item from anywhere in the window, ahead
// of the main window's menus; a key that two menus carry runs one item: the
// focused window's, else the main window's.

#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QKeySequence;
class QWidget;

namespace velmoray {

class WindowRegistry;

// A window whose menus name keys that act only through its MENUSHORT letters
// sets this property true: its menu items are not run by the keys they name.
inline constexpr char MenuKeysAreLabelsProperty[] = "menuKeysAreLabels";

// The PC-keyboard piano, as the windows hand it their keys.
class PcKeyboardPiano {
public:
    virtual ~PcKeyboardPiano() = default;
    // True when the key was used up (the focused control must not see it).
    virtual bool PcKeyDown(int key) = 0;
    virtual void PcKeyUp(int key) = 0;
};

// The key code of a Qt key event (0 for keys the editor has no code for).
int VirtualKeyCode(const QKeyEvent& event);
// The shift state bits (1 Shift, 2 Ctrl, 4 Alt) of a key event.
int ShiftState(const QKeyEvent& event);

class ShortcutDispatcher {
public:
    explicit ShortcutDispatcher(WindowRegistry& windows) : windows_(windows) {}

    // A key that a menu of the window shows runs that item (the window holding
    // `from`, else window number `w`); else Shift+F6 the joystick window "jsk",
    // Ctrl+F6 the controller window "CntCnt" on top, Ctrl+G Global Settings
    // "A_Cnt_Glb", then every Ctrl+letter to the MENUSHORT of window number `w`
    // (for an effect-slot window, 22, the one in `from`). Anything else does
    // nothing. Returns whether something acted.
    bool HandleShortcut(int w, int key, int shift, const QWidget* from = nullptr);

    // The item that a menu of the window holding `from` (else of window number
    // `w`) shows for `keys`: the innermost registered window first, up to the top
    // of its window, the main window's menu bar excepted; null when none does.
    QAction* ShownItem(int w, const QKeySequence& keys, const QWidget* from = nullptr);
    // Runs that item when it is enabled as its menu would show it now.
    bool RunShownItem(int w, const QKeySequence& keys, const QWidget* from = nullptr);

private:
    WindowRegistry& windows_;
};

class ShortcutFilter : public QObject {
    Q_OBJECT
public:
    ShortcutFilter(ShortcutDispatcher& dispatcher, WindowRegistry& windows, QObject* parent = nullptr);
    PcKeyboardPiano* Piano = nullptr;
    // The menu item a key runs when several menus carry it: the item of the
    // window that holds the focus, else the main window's; null when neither has one.
    QAction* KeyOwner(const QKeySequence& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyDown(QWidget* target, QKeyEvent* event);
    bool isPropagation(QWidget* target, const QKeyEvent* event);
    // Whether the filter sees the keys of `target` at all.
    bool keysReach(QWidget* target) const;

    ShortcutDispatcher& dispatcher_;
    WindowRegistry& windows_;
    QPointer<QWidget> lastTarget_;
    int lastType_ = 0;
    int lastKey_ = 0;
    unsigned long long lastTime_ = 0;
};

}  // namespace velmoray
