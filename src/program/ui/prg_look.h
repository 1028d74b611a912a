#pragma once
// The look of the program editor's overview panel and its Common, Pitch EG and
// Output Mix windows: colours, the styles of captions, value labels and group
// boxes, and our own pictures (drawn here) for the panel's skins, buttons,
// frames and captions, known by their resource numbers 300..341.

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>

class QLayout;
class QLabel;
class QPainter;
class QWidget;

namespace velmoray::prglook {

inline const QColor Background{0x1e, 0x2a, 0x3a};
inline const QColor Caption{0x00, 0xc8, 0xc8};
inline const QColor ValueText{0xe0, 0xe0, 0xe0};
inline const QColor ValueBack{0x08, 0x0c, 0x10};
inline const QColor Disabled{0x70, 0x78, 0x80};
inline const QColor ModeOn{0x00, 0xff, 0xff};  // the current oscillator mode (cyan)
inline const QColor ModeOff{0x00, 0x00, 0x00};

// A place in twips as pixels (15 twips to a pixel).
inline int Px(int twips) { return (twips + 7) / 15; }
inline QRect Twips(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// A window's dark skin (resource picture 300) and its palette.
void StyleWindow(QWidget* window);
void PaintSkin(QPainter& painter, const QRect& area);
// Captions: caption colour on the skin.
void StyleCaption(QLabel* label, const QColor& colour = Caption);
// Value labels: light text on black, sunken, hand pointer.
void StyleValueLabel(QLabel* label, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
// A group: a sunken frame holding a title label (clickable, objectName
// `name`) above `body`.
QWidget* Group(QLabel* title, QLayout* body);

// The panel's pictures by resource number, drawn at `size`:
// 300 the skin; 301..304 the buttons GrpBM(0..3) "VIEW", "EQ", "COMMON",
// "PITCH EG"; 305..310 the section buttons "AMP", "AMP EG", "FILTER",
// "FILTER EG", "LFO", "PITCH"; 313 an insert slot's frame, 314..318 its number
// 1..5; 319, 320 the send captions "S1", "S2"; 321 a master slot's frame,
// 322, 323 its number 1, 2; 324 the return caption "RTN"; 325 the background
// of a mode caption; 328..330 the MOSS skins of GrpBM(3), GrpBp(1), GrpBp(3)
// "OSC", "EG", "MIXER"; 331..333 the KARMA buttons "COMMON", "SWITCH", "GE";
// 341 the KARMA module picture. Any other number: an empty picture.
QPixmap Picture(int id, QSize size);
// The caption a button picture carries ("" for pictures without one).
const char* PictureCaption(int id);

}  // namespace velmoray::prglook
