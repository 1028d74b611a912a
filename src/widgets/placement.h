#pragma once
// Small routines that place and show controls and windows.

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QLineEdit;
class QAbstractItemView;
class QString;

namespace velmoray {

// Shows a window above all others without taking the focus and keeps its size.
void ShowOnTop(QWidget* window);

// A top-level window with an owner (its parent) is named as owned by that
// owner's window to the window manager, at each show: the window manager then
// keeps it above its owner whatever brings the owner forward (a click on it, a
// message box or dialog it owns). The window keeps its kind and frame. Windows
// of other kinds (dialogs and tool windows are named so already), windows
// without an owner and controls are left alone; so is a display that is not X.
// Calling it again for the same window does nothing more.
void KeepAboveOwner(QWidget* window);

// Shows a window owned by `owner` (null: it keeps its parent), application-
// modal when `modal` (the caller goes on; the other windows take no input until
// it closes). A shown window whose owner or modality changes is shown again;
// a minimised one is restored. It is raised, without taking the focus (a
// window refilled on every selection elsewhere leaves that focus alone).
// It stays above its owner (KeepAboveOwner).
void ShowOwned(QWidget* window, QWidget* owner, bool modal);

// The target takes the source's position and size and is shown (a control laid
// over another).
void CopyPlacement(const QWidget* source, QWidget* target);

// Lays a text box exactly over the grid's current cell, fills it with `text`,
// keeps the row in its "Tag" property (decimal text), raises it, shows it and
// gives it the focus. Without a current cell the box stays hidden.
void PlaceRenameBox(QLineEdit* box, QAbstractItemView* grid, const QString& text);

// The window a dialog belongs to: the active window, when nothing is given or
// when the active window is `given` or one of the windows it owns; else `given`.
QWidget* DialogOwner(QWidget* given);
// After a dialog has closed, the window it belonged to is in front again and
// has the focus: it returns once the window system has given it the focus, or
// after FocusBackWaitMs when it does not.
inline constexpr int FocusBackWaitMs = 500;
void GiveFocusBack(QWidget* owner);

// Where a window opens, as frame rectangles on the screen. A window without a
// position of its own is centred on `owner`; then it is kept inside `screen`,
// below `clearTop` (the bottom of the main window's menu bar and tool bar) and
// above `clearBottom` (the top of its status line; 0: none) when it fits there,
// else below `clearTop` alone. A window larger than that room shrinks to it,
// never below `minimum`.
QRect PlacedFrame(QRect frame, bool ownPosition, const QRect& owner, const QRect& screen, int clearTop,
                  const QSize& minimum, int clearBottom = 0);

// Places every window the editor opens (tool windows, dialogs, message boxes)
// as it is shown: centred on the window that owns it unless it was given a
// position, inside the screen, and clear of the main window's menu bar and
// tool bar. Installed for the whole application by the main window.
class WindowPlacer : public QObject {
    Q_OBJECT
public:
    // `main` is the editor's main window; windows stay below the top of its
    // `workArea` (under its menu bar and tool bar) and above its `statusLine`.
    WindowPlacer(QWidget* main, QWidget* workArea, QWidget* statusLine, QObject* parent = nullptr);
    // Places `window` now (what the show of a window does).
    void Place(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> main_;
    QPointer<QWidget> workArea_;
    QPointer<QWidget> statusLine_;
};

}  // namespace velmoray
