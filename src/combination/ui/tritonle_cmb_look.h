#pragma once
// What the combination editor page's parts share: its sizes (kept in twips,
// 15 to a pixel, where the page places them so), the colours of the entered
// grid cell and the part labels, and the small named controls it is made of.

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QString>

#include "combination/ui/tritonle_cmb.h"
#include "widgets/controls.h"

namespace velmoray::cmbpage {

inline constexpr int GridRowHeight = 240 / TwipsPerPixel;
inline constexpr int FirstValueColumn = 5;
inline constexpr int LevelColumn = 6;
inline constexpr int StripHeight = 13;     // one timbre's key strip
inline constexpr int KeyboardHeight = 22;  // the keyboard above the strips
inline constexpr int PanelvHeight = 132;   // (1980 - 60) / 128 = 15 twips a step
inline constexpr int VeloBarHeight = 60 / TwipsPerPixel;
inline constexpr int VeloColumnWidth = 26;

inline const QColor EnteredBack(128, 64, 0), EnteredText(0, 255, 255);
inline const QColor LeftBack(0, 0, 0), LeftText(255, 224, 192);

template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

inline QFrame* Bar(QWidget* parent, const QString& name, const QColor& colour) {
    auto* f = Named(new QFrame(parent), name);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colour);
    f->setPalette(pal);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

inline ClickLabel* Button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = Named(new ClickLabel(text, parent), name);
    b->setFrameShape(QFrame::Panel);
    b->setFrameShadow(QFrame::Raised);
    b->setAlignment(Qt::AlignCenter);
    b->setMargin(2);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

inline ClickLabel* ValueLabel(QWidget* parent, const QString& name, int width) {
    auto* l = Named(new ClickLabel("", parent), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(width);
    return l;
}

}  // namespace velmoray::cmbpage
