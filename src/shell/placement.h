#pragma once
// Small routines that place and show controls and windows.

class QWidget;
class QLineEdit;
class QAbstractItemView;
class QString;

namespace velmoray {

// Shows a window above all others without taking the focus and keeps its size.
void ShowOnTop(QWidget* window);

// Shows a window owned by `owner` (null: it keeps its parent), application-
// modal when `modal` (the caller goes on; the other windows take no input until
// it closes). A shown window whose owner or modality changes is shown again;
// a minimised one is restored. It is raised, without taking the focus (a
// window refilled on every selection elsewhere leaves that focus alone).
void ShowOwned(QWidget* window, QWidget* owner, bool modal);

// The target takes the source's position and size and is shown (a control laid
// over another).
void CopyPlacement(const QWidget* source, QWidget* target);

// Lays a text box exactly over the grid's current cell, fills it with `text`,
// keeps the row in its "Tag" property (decimal text), raises it, shows it and
// gives it the focus. Without a current cell the box stays hidden.
void PlaceRenameBox(QLineEdit* box, QAbstractItemView* grid, const QString& text);

}  // namespace velmoray
