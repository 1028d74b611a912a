#pragma once
// Every window that another part of the editor shows, hides or sends keys to is
// registered here under its name ("BANKS_Prg", "Lib_PRG", "FXWindows3" ...).
// Windows are made on first use by their factory; a name nobody registered is
// simply absent, and every call on it does nothing. A registered window that is
// hidden gives its native window and backing store back (window_release.h).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

namespace velmoray {

struct RegisteredWindow {
    QString name;
    QPointer<QWidget> widget;
    // Makes the window on its first use (owned by the main window).
    std::function<QWidget*()> create;
    // The window's own open or loaded flag; without one, a window that exists
    // counts as open.
    std::function<bool()> isOpen;
    // Ctrl+letter shortcuts of the window (its MENUSHORT); gets the key code.
    std::function<void(int key)> menuShort;
    // Whether the mode switcher hides it when its mode is left; unset: always
    // (while open).
    std::function<bool()> hideWithMode;
    // The window laid out for a mode and shown (the bank windows' Me_show).
    std::function<void(int mode)> showForMode;
    // Window number of the shortcut dispatcher; from ShortcutWindowNumber(name).
    int windowId = 0;
    // Esc closes the window (the key protocol every tool window follows).
    bool escCloses = true;
};

// A window whose close only hides it until shutdown (the choosers, Snapshots
// ...) sets this property true and checks it in its closeEvent;
// WindowRegistry::Unload clears it before it closes the window.
inline constexpr char HideOnCloseProperty[] = "hideOnClose";

// Window numbers of the shortcut dispatcher: 1 the main window, 2 "BANKS_Cmb",
// 3 "BANKS_Prg", 10 "CubDrmMap", 11 "GENE", 12 "Lib_CMB", 13 "Lib_PRG",
// 14 "Lib_MOSS", 15 "Phan_CMB", 16 "Phan_MOSS", 17 "Phan_PRG", 19 "PhanDrm",
// 20 "PhanFX", 21 "SNAP", 22 each effect-slot window "FXWindows0".."FXWindows6";
// 0 any other window.
int ShortcutWindowNumber(const QString& name);
// Windows whose Esc key does not close them.
bool KeepsOpenOnEsc(const QString& name);

class WindowRegistry {
public:
    // Registers (or replaces) a window. Window number and Esc behaviour follow
    // the name; the returned entry may be changed further.
    RegisteredWindow& Add(const QString& name, QWidget* widget = nullptr);
    RegisteredWindow& AddFactory(const QString& name, std::function<QWidget*()> create);
    void Remove(const QString& name);

    // Every registered name, in name order.
    QStringList Names() const;
    RegisteredWindow* Find(const QString& name);
    const RegisteredWindow* Find(const QString& name) const;
    // The registered window that holds `widget` (itself or an ancestor), or null.
    RegisteredWindow* FindHolding(const QWidget* widget);
    // The first registered window with this window number, or null.
    RegisteredWindow* FindById(int windowId);

    // The window, made by its factory when it does not exist yet; null when absent.
    QWidget* Get(const QString& name);
    // The window's open flag (false when the window is absent).
    bool IsOpen(const QString& name) const;

    // Each acts only on a registered window; they return whether one was there.
    bool HideIfOpen(const QString& name);
    bool CloseIfOpen(const QString& name);
    // Closes the window for good, also one that only hides when closed (shutdown).
    bool Unload(const QString& name);
    bool ShowRestored(const QString& name);     // shown, restored when minimised, raised
    bool ShowOnTop(const QString& name);        // see ShowOnTop(QWidget*)
    bool ShowForMode(const QString& name, int mode);
    bool MenuShort(int windowId, int key, const QWidget* from = nullptr);

private:
    std::map<QString, RegisteredWindow> windows_;
};

// The window registered under `name` when it is made and is a W; null otherwise.
template <class W>
W* Existing(const WindowRegistry& windows, const char* name) {
    const RegisteredWindow* entry = windows.Find(name);
    return entry ? qobject_cast<W*>(entry->widget.data()) : nullptr;
}

}  // namespace velmoray
