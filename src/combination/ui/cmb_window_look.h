#pragma once
// The look the Common, Program Select, Song Setup and properties windows
// share: a dark blue skin painted in code, black bordered value cells with a
// hand pointer, light captions.

#include <QString>

#include "widgets/controls.h"

class QLabel;
class QWidget;

namespace velmoray {

// Paints the window's background (our own skin) and its caption colours.
void CmbPaintSkin(QWidget* window);
// A black, bordered, centred value cell named `name` ("ComP_3"), wide enough
// for `widthChars` characters.
ClickLabel* CmbValueCell(QWidget* parent, const QString& name, int widthChars = 8);
// A caption label named `name`.
QLabel* CmbCaption(QWidget* parent, const QString& text, const QString& name = {});
// A raised panel that acts as a button (pressed look while held).
ClickLabel* CmbPanelButton(QWidget* parent, const QString& text, const QString& name);

}  // namespace velmoray
