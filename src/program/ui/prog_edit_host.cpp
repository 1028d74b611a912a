/*
 * Lends a panel the vertical scroll bar of its window and opens value menus for it; without a bar
 * reads give 0 and writes do nothing, and without a menus object no menu opens.
 */
#include "program/ui/prog_edit_host.h"

#include <QScrollArea>
#include <QScrollBar>

#include "widgets/controls.h"
#include "shell/popup_menus.h"

namespace velmoray {

ScrollAreaProgEditHost::ScrollAreaProgEditHost(QScrollArea* area, std::function<MENUS*()> menus)
    : bar_(area ? area->verticalScrollBar() : nullptr), menus_(std::move(menus)) {}

ScrollAreaProgEditHost::ScrollAreaProgEditHost(QScrollBar* bar, std::function<MENUS*()> menus)
    : bar_(bar), menus_(std::move(menus)) {}

int ScrollAreaProgEditHost::ScrollValue() const { return bar_ ? bar_->value() : 0; }

int ScrollAreaProgEditHost::ScrollMaximum() const { return bar_ ? bar_->maximum() : 0; }

void ScrollAreaProgEditHost::SetScrollValue(int value) {
    if (bar_) bar_->setValue(value);
}

void ScrollAreaProgEditHost::PopupMenu(ProgEditMenu menu, int page, int parameter, QWidget* over) {
    MENUS* menus = menus_ ? menus_() : nullptr;
    if (!menus) return;
    // Stored before the popup opens, because the chosen entry sends on the page and parameter held
    // here.
    menus->PopupPage = page;
    menus->PopupPar = parameter;
    QMenu* m = menu == ProgEditMenu::Waveform ? menus->Waveform
               : menu == ProgEditMenu::AltMod ? menus->AltMod
                                              : menus->FiltType;
    if (m) PopupBelow(m, over);
}

}  // namespace velmoray
