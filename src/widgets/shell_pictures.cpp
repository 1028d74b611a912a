/*
 * Picture requests go through SharedPicture, which asks Qt's pixmap cache first and has Render
 * draw the SVG resource only when the cache has no entry.
 */
#include "widgets/shell_pictures.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// The resources of a static library are registered by name, outside any namespace.
static void InitShellResources() { Q_INIT_RESOURCE(shell); }

namespace velmoray {

namespace {

QPixmap Render(const QString& file, QSize size) {
    // The static makes the registration run once, and it must come before the exists test, which
    // looks in those resources.
    static const bool once = (InitShellResources(), true);
    (void)once;
    if (!QFile::exists(file)) return {};
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return {};
    QPixmap picture(size);
    // A new pixmap's pixels are uninitialized, so they are cleared before drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

}  // namespace

QPixmap SharedPicture(const QString& key, const std::function<QPixmap()>& paint) {
    const QString cacheKey = QStringLiteral("velmoray/") + key;
    QPixmap picture;
    if (QPixmapCache::find(cacheKey, &picture)) return picture;
    picture = paint();
    // A null picture is not cached, so a key without a resource is looked up again on each call.
    if (!picture.isNull()) QPixmapCache::insert(cacheKey, picture);
    return picture;
}

QPixmap ToolbarPicture(const QString& key, int size) {
    return SharedPicture(QString("toolbar/%1/%2").arg(key).arg(size),
                         [&] { return Render(QString(":/shell/icons/%1.svg").arg(key), QSize(size, size)); });
}

QPixmap KeyPicture(bool black) {
    return SharedPicture(black ? "key/black" : "key/white", [black] {
        return Render(black ? ":/shell/icons/key_black.svg" : ":/shell/icons/key_white.svg", QSize(8, 48));
    });
}

}  // namespace velmoray
