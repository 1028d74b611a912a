#pragma once
// The shell's own pictures (toolbar buttons, piano keys), drawn from the SVG
// resources that come with the library.

#include <QPixmap>
#include <QString>

namespace velmoray {

// The picture of a toolbar button by its key ("PRGmode", "Open" ...); a null
// pixmap for a key without one.
QPixmap ToolbarPicture(const QString& key, int size = 24);
// The piano panel's key pictures.
QPixmap KeyPicture(bool black);

}  // namespace velmoray
