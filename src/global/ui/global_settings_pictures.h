#pragma once
// The pictures of the Global Settings window and the user scale editor, painted
// in code: the windows' background and the all-notes page picture (one octave
// of keys).

#include <QPixmap>

class QWidget;

namespace velmoray {

// Fills the widget with the windows' background (call from paintEvent).
void PaintGlobalSettingsSkin(QWidget* widget);
// One octave of piano keys, for the page pictures of the all-notes scale.
QPixmap ScalePagePicture(int width = 52, int height = 22);

}  // namespace velmoray
