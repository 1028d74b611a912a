#pragma once
// The shell's own pictures (toolbar buttons, piano keys), drawn from the SVG
// resources that come with the library.

#include <QPixmap>
#include <QString>
#include <functional>

namespace velmoray {

// A picture painted once and shared by every control that shows it (Qt's
// pixmap cache holds it under `key`; a control keeps its copy, which shares the
// pixels, whatever the cache later drops). `paint` makes it when the cache has
// none. The key names everything the picture depends on.
QPixmap SharedPicture(const QString& key, const std::function<QPixmap()>& paint);

// The picture of a toolbar button by its key ("PRGmode", "Open" ...); a null
// pixmap for a key without one.
QPixmap ToolbarPicture(const QString& key, int size = 24);
// The piano panel's key pictures.
QPixmap KeyPicture(bool black);

}  // namespace velmoray
