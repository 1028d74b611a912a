#pragma once
// Small routines that place and show controls and windows.

class QWidget;
class QLineEdit;
class QAbstractItemView;
class QString;

namespace velmoray {

// Shows a window above all others without taking the focus and keeps its size.
void ShowOnTop(QWidget* window);

// The target takes the source's position and size and is shown (a control laid
// over another).
void CopyPlacement(const QWidget* source, QWidget* target);

// Lays a text box exactly over the grid's current cell, fills it with `text`,
// keeps the row in its "Tag" property (decimal text), raises it, shows it and
// gives it the focus. Without a current cell the box stays hidden.
void PlaceRenameBox(QLineEdit* box, QAbstractItemView* grid, const QString& text);

}  // namespace velmoray
