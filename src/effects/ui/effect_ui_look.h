#pragma once
// The look the effect windows and the Master EQ window share: their colours,
// the background picture (our own, painted here), the value-label and panel
// styles, and places given in twips (15 twips to a pixel).

#include <QColor>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPainter;
class QWidget;

namespace velmoray::fxlook {

// Colours (the instrument editors' &H00BBGGRR& values as RGB).
inline const QColor Background{0x23, 0x3C, 0x69};  // &H00693C23&
inline const QColor Caption{0x00, 0xC0, 0xC0};     // &H00C0C000&
inline const QColor ValueText{0xC0, 0xC0, 0xC0};   // &H00C0C0C0&
inline const QColor RowValueText{0xE0, 0xE0, 0xE0};  // &H00E0E0E0&
inline const QColor ChannelText{0xFF, 0xC0, 0x80};  // &H0080C0FF&
inline const QColor Separator{0x80, 0x80, 0x80};   // &H00808080&

// A place in twips as pixels.
inline int Px(int twips) { return (twips + 7) / 15; }
inline QRect Twips(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The background picture, stretched over `area`.
void PaintBackground(QPainter& painter, const QRect& area);

// Colours are set through palettes: much quicker to build than style sheets
// on the windows' hundred-odd labels.
// Captions and headings: caption colour (or the control channel's orange) on a
// transparent background.
void StyleCaption(QLabel* label, bool channel = false);
// Value labels: black, light grey text (brighter for the parameter rows),
// bordered, centred, hand pointer.
void StyleValueLabel(QLabel* label, bool row = false, Qt::Alignment align = Qt::AlignCenter);
// A raised panel (the three-dimensional panels of the editors).
void StylePanel(QFrame* frame);
// A plain area of one colour (the separator bar).
void StyleFill(QWidget* widget, const QColor& colour);
// The effect type list: black with caption-coloured text.
void StyleList(QWidget* list);
// A panel used as a button or value display (raised, text centred, hand pointer).
void StyleButtonPanel(QLabel* label);

}  // namespace velmoray::fxlook
