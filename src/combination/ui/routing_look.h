#pragma once
// The helpers the Signal Flow and Mixer windows share: places kept in twips
// (15 twips = 1 pixel), the value labels that open a slider or a text box,
// the captions and the dark skin.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <cstddef>

#include "combination/ui/routing_windows.h"
#include "widgets/controls.h"

namespace velmoray::routinglook {

inline constexpr int Marker = 90;  // a marker's side, twips

inline int Px(int twips) { return twips / TwipsPerPixel; }

template <class W>
W* Place(W* w, int x, int y, int width, int height) {
    w->setGeometry(Px(x), Px(y), Px(width), Px(height));
    return w;
}

inline ClickLabel* Value(QWidget* parent, const QString& name, const QString& toolTip = {}) {
    auto* l = new ClickLabel("", parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(20, 24, 34));
    p.setColor(QPalette::WindowText, QColor(120, 230, 255));
    l->setPalette(p);
    l->setFrameShape(QFrame::Box);
    l->setCursor(Qt::PointingHandCursor);
    if (!toolTip.isEmpty()) l->setToolTip(toolTip);
    return l;
}

inline QLabel* Caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(230, 230, 220));
    l->setPalette(p);
    return l;
}

inline std::size_t At(int i) { return static_cast<std::size_t>(i); }

inline const Bytes* Slot(const CombiPageLinks& l, int slot) {
    if (!l.Cmb || slot < 0 || slot >= CmbFXSlotCount) return nullptr;
    const Bytes& b = l.Cmb->CmbRec.MFX[At(slot)];
    return b.size() >= 20 ? &b : nullptr;
}

inline void PaintSkin(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(44, 48, 58));
    p.setColor(QPalette::WindowText, QColor(230, 230, 220));
    w->setPalette(p);
}

}  // namespace velmoray::routinglook
