/*
 * Draws the program editor's pictures with QPainter and styles its widgets. Picture is the way in
 * for drawings: it refuses empty sizes, builds a key from number and size, and gives SharedPicture
 * a function that calls PaintPicture. That picks one of the small painters by number, each of
 * which returns a finished pixmap of the requested size. The Style functions change only palette,
 * font and frame settings, so a window's skin has to be painted separately with PaintSkin.
 */
#include "program/ui/prg_look.h"

#include <QFont>
#include <QFrame>
#include <QVBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>

#include "widgets/shell_pictures.h"

namespace velmoray::prglook {

namespace {

// One colour for each family of pictures: 313 to 320 use the first, 321 to 324 the second, 331 to
// 333 and 341 the third.
const QColor InsertColour{0xd0, 0x40, 0xd0};
const QColor MasterColour{0x40, 0xc8, 0x50};
const QColor KarmaColour{0xff, 0x90, 0x30};

// A raised key with its caption, in `accent` along its top edge.
QPixmap Key(QSize size, const char* caption, QColor accent) {
    QPixmap picture(size);
    // A new pixmap has undefined contents. Without this fill the corners outside the rounded
    // outline could show garbage.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on its path, so the half pixel inset makes the outline cover
    // whole pixels and stay inside the picture.
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x5a, 0x62, 0x6e));
    g.setColorAt(1, QColor(0x2c, 0x30, 0x38));
    p.setPen(QPen(QColor(0x10, 0x10, 0x14), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(accent, 2));
    p.drawLine(QPointF(4, 2), QPointF(size.width() - 4.0, 2));
    QFont f;
    f.setBold(true);
    // Half the height, held between 7 and 11: a key 18 high starts at 9, one 30 high at 11.
    f.setPixelSize(std::max(7, std::min(size.height() / 2, 11)));
    p.setFont(f);
    // A caption too wide for the key goes on two lines, then the font narrows until it fits.
    QString text = QString::fromLatin1(caption);
    // Measures the longest line. It refers to `text` itself, so after the split below it measures
    // the two-line form.
    auto widest = [&text](const QFont& font) {
        int w = 0;
        for (const QString& line : text.split('\n')) w = std::max(w, QFontMetrics(font).horizontalAdvance(line));
        return w;
    };
    // Two lines need a height of at least 18, which leaves (18 - 2) / 2 = 8 pixels for each. A key
    // 20 high starts at 10 and drops to 9 when split.
    if (widest(f) > size.width() - 4 && text.contains(' ') && size.height() >= 18) {
        text.replace(' ', '\n');
        f.setPixelSize(std::max(7, std::min(f.pixelSize(), (size.height() - 2) / 2)));
        p.setFont(f);
    }
    // Stops at 6 pixels even if the caption is still too wide, so the loop ends for any width.
    while (f.pixelSize() > 6 && widest(f) > size.width() - 4) {
        f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
    }
    p.setPen(QColor(0xf0, 0xf0, 0xf0));
    // The text is centred in the area below the accent line, not in the whole key.
    p.drawText(r.adjusted(0, 2, 0, 0), Qt::AlignCenter, text);
    return picture;
}

// An empty number gives the bare frame; otherwise the number stands in the middle with "FX" below
// it.
QPixmap Frame(QSize size, QColor colour, const QString& number) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is two pixels wide, so an inset of one keeps all of it inside the picture.
    const QRectF r(1, 1, size.width() - 2.0, size.height() - 2.0);
    QLinearGradient g(0, 0, size.width(), size.height());
    // darker(260) divides the brightness by 2.6, so the fill starts as a dark shade of the
    // outline's colour and fades to near black.
    g.setColorAt(0, colour.darker(260));
    g.setColorAt(1, QColor(0x10, 0x12, 0x18));
    p.setBrush(g);
    p.setPen(QPen(colour, 2));
    p.drawRoundedRect(r, 5, 5);
    if (!number.isEmpty()) {
        QFont f;
        f.setBold(true);
        // Multiplying before dividing keeps the integer result exact enough: a height of 40 gives
        // 22 for the number and, below, 40 / 5 = 8 for "FX".
        f.setPixelSize(std::max(8, size.height() * 11 / 20));
        p.setFont(f);
        p.setPen(colour.lighter(140));
        p.drawText(r, Qt::AlignCenter, number);
        f.setPixelSize(std::max(6, size.height() / 5));
        p.setFont(f);
        p.setPen(colour);
        p.drawText(r.adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, "FX");
    }
    return picture;
}

// Only the letters are painted, so whatever lies behind the picture shows through. The font
// follows the height alone (15 gives 9) and is not narrowed as in Key, so the width must suit the
// caption.
QPixmap Text(QSize size, const char* text, QColor colour) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QFont f;
    f.setBold(true);
    f.setPixelSize(std::max(7, std::min(size.height() - 6, 11)));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(text));
    return picture;
}

// Just the plate, with no text of its own.
QPixmap ModeBack(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x80, 0x88, 0x90));
    g.setColorAt(1, QColor(0x50, 0x58, 0x60));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 3, 3);
    return picture;
}

QPixmap Module(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size.width() - 2.0, size.height() - 2.0);
    p.setPen(QPen(KarmaColour, 1.5));
    p.setBrush(QColor(0x30, 0x1c, 0x08));
    p.drawRoundedRect(r, 4, 4);
    // A little generated phrase: steps of notes.
    p.setPen(Qt::NoPen);
    p.setBrush(KarmaColour);
    const int steps = 6;
    // Four pixels are left free on each side. A picture 58 wide has an inner width of 56, so each
    // step gets 48 / 6 = 8 pixels, drawn as a bar of 6 and a gap of 2.
    const qreal w = (r.width() - 8) / steps;
    static const int heights[steps] = {3, 6, 4, 8, 5, 7};
    for (int k = 0; k < steps; ++k) {
        // The divisor 8 is the largest entry in heights, so the highest note uses the full
        // r.height() - 14. Its bar then starts 10 pixels below the top, which keeps room for the
        // caption.
        const qreal h = (r.height() - 14) * heights[k] / 8.0;
        p.drawRect(QRectF(r.left() + 4 + k * w, r.bottom() - 4 - h, w - 2, 3));
    }
    QFont f;
    f.setBold(true);
    f.setPixelSize(std::max(6, std::min(9, size.height() / 3)));
    p.setFont(f);
    p.setPen(KarmaColour.lighter(130));
    p.drawText(r.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "MODULE");
    return picture;
}

}  // namespace

// The results are string literals, so the pointers stay valid and need no freeing. The slot
// numbers are not here; PaintPicture works them out from the picture number.
const char* PictureCaption(int id) {
    switch (id) {
        case 301: return "VIEW";
        case 302: return "EQ";
        case 303: return "COMMON";
        case 304: return "PITCH EG";
        case 305: return "AMP";
        case 306: return "AMP EG";
        case 307: return "FILTER";
        case 308: return "FILTER EG";
        case 309: return "LFO";
        case 310: return "PITCH";
        case 319: return "S1";
        case 320: return "S2";
        case 324: return "RTN";
        case 328: return "OSC";
        case 329: return "EG";
        case 330: return "MIXER";
        case 331: return "COMMON";
        case 332: return "SWITCH";
        case 333: return "GE";
        default: return "";
    }
}

// The rules are counted from the top of `area`, so a caller that repaints part of a window must
// still pass the whole area or the stripes shift.
void PaintSkin(QPainter& p, const QRect& area) {
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    g.setColorAt(0, QColor(0x2a, 0x36, 0x48));
    g.setColorAt(1, QColor(0x16, 0x1e, 0x2a));
    p.fillRect(area, g);
    // The rules are one pixel high: filled rows, which the painter does far faster than lines.
    const QColor rule(0x24, 0x30, 0x40);
    // QRect::bottom() is the last row inside the area, and that row never gets a rule: an area 12
    // high from row 0 has rules at 3 and 7.
    for (int y = area.top() + 3; y < area.bottom(); y += 4) p.fillRect(QRect(area.left(), y, area.width(), 1), rule);
}

namespace {

QPixmap PaintPicture(int id, QSize size) {
    switch (id) {
        case 300: {
            // No transparent fill is needed, because the skin covers the whole picture.
            QPixmap picture(size);
            QPainter p(&picture);
            PaintSkin(p, QRect(QPoint(0, 0), size));
            return picture;
        }
        case 301: case 302: case 303: case 304: case 328:
            return Key(size, PictureCaption(id), Caption);
        case 305: case 306: case 307: case 308: case 309: case 310: case 329: case 330:
            return Key(size, PictureCaption(id), QColor(0xe0, 0xe0, 0x60));
        case 313: return Frame(size, InsertColour, {});
        case 314: case 315: case 316: case 317: case 318:
            // The slot number comes from the picture number: 314 gives 1 and 318 gives 5. Master
            // slots count from 321 in the same way, so 322 gives 1.
            return Frame(size, InsertColour, QString::number(id - 313));
        case 319: case 320: return Text(size, PictureCaption(id), InsertColour.lighter(130));
        case 321: return Frame(size, MasterColour, {});
        case 322: case 323: return Frame(size, MasterColour, QString::number(id - 321));
        case 324: return Text(size, PictureCaption(id), MasterColour.lighter(130));
        case 325: return ModeBack(size);
        case 331: case 332: case 333: return Key(size, PictureCaption(id), KarmaColour);
        case 341: return Module(size);
        default: break;
    }
    // An unknown number gives a transparent picture of the requested size, not a null one.
    QPixmap empty(size);
    empty.fill(Qt::transparent);
    return empty;
}

}  // namespace

QPixmap Picture(int id, QSize size) {
    // Checked first because QPainter cannot paint on a pixmap without an area.
    if (size.width() <= 0 || size.height() <= 0) return {};
    // The size is part of the key because the drawing depends on it, for example
    // "program/303/60x20". The function refers to the local id and size, so it must be called
    // before this returns.
    return SharedPicture(QString("program/%1/%2x%3").arg(id).arg(size.width()).arg(size.height()),
                         [&] { return PaintPicture(id, size); });
}

void StyleWindow(QWidget* window) {
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Background);
    pal.setColor(QPalette::WindowText, Caption);
    pal.setColor(QPalette::Text, ValueText);
    // Setting a role without naming a group sets it for all groups, so the disabled colours have
    // to come after the general ones or they would be overwritten.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Disabled);
    pal.setColor(QPalette::Disabled, QPalette::Text, Disabled);
    window->setPalette(pal);
    QFont f = window->font();
    f.setPixelSize(11);
    window->setFont(f);
}

void StyleCaption(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Disabled);
    label->setPalette(pal);
    // Keeps QLabel from treating text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
}

void StyleValueLabel(QLabel* label, Qt::Alignment align) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, ValueBack);
    pal.setColor(QPalette::WindowText, ValueText);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Disabled);
    label->setPalette(pal);
    // Without this the label would not paint its own Window colour and the parent would show
    // through behind the value.
    label->setAutoFillBackground(true);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(1);
    label->setAlignment(align);
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
}

// The box comes back without a parent, so the caller has to place it. The title, the layout and
// the widgets in it become the box's children.
QWidget* Group(QLabel* title, QLayout* body) {
    auto* box = new QFrame;
    box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 2, 6, 6);
    v->setSpacing(3);
    // Sets the default caption colour, replacing any the title had before.
    StyleCaption(title);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    // Left alignment keeps the title as wide as its text, so a click in the empty space beside it
    // does not hit it.
    v->addWidget(title, 0, Qt::AlignLeft);
    v->addLayout(body);
    return box;
}

}  // namespace velmoray::prglook
