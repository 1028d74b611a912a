/*
 * Shows the effect routing two windows have in common and sends the edits made on it. A click
 * handler flips a flag in the combination state or a tag in the window, then hands the new value
 * to the MIDI sender, leaving the pictures alone. showCommon sets the LEDs and labels and keeps
 * the drawing in step with the chain switch. SetChainOn and SetChainValue change stored lines and
 * markers and ask the canvas to repaint; paintDiagram draws from that geometry. makeEffectLeds has
 * to run first, because showCommon and the clicks work on the LEDs it makes.
 */
#include "combination/ui/routing_windows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <optional>

#include "combination/combi_timbre.h"
#include "combination/timbre_table.h"
#include "combination/ui/routing_look.h"
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/par_pages.h"
#include "core/value_names.h"
#include "effects/effect_texts.h"
#include "midi/midi_transmit.h"
#include "shell/popup_menus.h"
#include "widgets/window_registry.h"

namespace velmoray {

using namespace routinglook;

// The hundreds of the code choose the sender and the rest is the parameter number: code 105 with
// index 2 sends parameter 5 of insert slot 2. The 200 and 300 ranges meet in the same parameters,
// so 206 and 306 both send common parameter 6, and neither uses the index. False also stands for a
// call that reached no sender.
bool ChangeMix(AppState& app, MIDI_Transmit* transmit, int code, int index, int value) {
    if (app.IsUpdating || !transmit) return false;
    if (code >= 0 && code <= 11) {
        // Codes 0..11 are not parameter numbers themselves: they are looked up, and a code without
        // a number is refused.
        const std::optional<int> number = TimbreParNumber(code);
        if (!number || index < 0 || index >= TimbreCount) return false;
        return transmit->SendCmbPar(ModeCombiEdit, CmbTimbrePage + index, *number, value);
    }
    if (code >= 100 && code <= 110) return transmit->SendIFXRouting(index, code - 100, value);
    if (code >= 200 && code <= 210) return transmit->SendMFXCommonPar(code - 200, value);
    if (code >= 300 && code <= 310) return transmit->SendMFXCommonPar(code - 300, value);
    return false;
}

// ---- what both windows share ---------------------------------------------------------

RoutingWindow::RoutingWindow(RoutingWindowLinks links, QWidget* parent)
    : QWidget(parent), links_(std::move(links)), magenta_(MagentaLedPics()), green_(GreenLedPics()) {
    PaintSkin(this);
}

// Appends to ParS and ParChJ in slot order, so a position there is the slot number showCommon
// uses. A second call would add LEDs behind the first ones and shift nothing, leaving showCommon
// on the old set.
void RoutingWindow::makeEffectLeds(QWidget* parent, const LedPair& insertOn, const LedPair& masterOn) {
    for (int s = 0; s < CmbFXSlotCount; ++s) {
        auto* led = new PictureSwitch(s < 5 ? insertOn : masterOn, parent);
        led->setObjectName(Indexed("ParS", s));
        led->setAlignment(Qt::AlignCenter);
        led->Show(0);
        // The slot is captured by value, since the loop variable is gone when a click arrives.
        connect(led, &ClickLabel::clicked, this, [this, s] { effectOnClicked(s); });
        ParS.push_back(led);
    }
    for (int s = 0; s < 5; ++s) {
        auto* led = new PictureSwitch(magenta_, parent);
        led->setObjectName(Indexed("ParChJ", s));
        led->setAlignment(Qt::AlignCenter);
        led->setToolTip("Chain");
        led->Show(0);
        connect(led, &ClickLabel::clicked, this, [this, s] { chainClicked(s); });
        ParChJ.push_back(led);
    }
    ParCH = new PictureSwitch(magenta_, parent);
    ParCH->setObjectName("ParCH");
    ParCH->setAlignment(Qt::AlignCenter);
    ParCH->setToolTip("Chain on/off");
    ParCH->Show(0);
    connect(ParCH, &ClickLabel::clicked, this, [this] { chainOnClicked(); });
}

// ChainShown reads just the first branch line, so the link, its branches and its markers have to
// change together. The canvas can still be null: the Mixer returns APIC, which starts that way.
void RoutingWindow::SetChainOn(bool on) {
    LineChai.Visible = on;
    for (auto& l : LineChain) l.Visible = on;
    for (auto& m : ShChainI) m.Visible = on;
    if (Canvas()) Canvas()->update();
}

void RoutingWindow::SetChainValue(int direction) {
    if (direction == 0 || direction == 1) {
        // Direction 0 puts end 0 on LineMFX[0] and end 1 on LineMFX[1]; direction 1 swaps them.
        // The 45 twips are half of Marker, which centres the dot on the line: a line at 3000 gets
        // a marker top of 2955.
        const int a = direction == 0 ? 0 : 1, b = 1 - a;
        ShChainI[0].Top = LineMFX[At(a)].Y1 - 45;
        ShChainI[1].Top = LineMFX[At(b)].Y1 - 45;
        LineChain[0].Y2 = LineMFX[At(a)].Y1;
        LineChain[1].Y2 = LineMFX[At(b)].Y1;
    }
    // Other directions leave the geometry alone but are still kept here, and a non-zero one reads
    // "2->1".
    iChainPTag = direction;
    if (iChainP) iChainP->setText(direction != 0 ? "2->1" : "1->2");
    if (Canvas()) Canvas()->update();
}

// Text items ignore the value and LED items ignore the text. An index outside the vector does
// nothing, and an LED value other than 0 or 1 leaves the picture as it was.
void RoutingWindow::showCommon(RoutingItem item, int index, int value, const std::string& text) {
    auto label = [&](std::vector<ClickLabel*>& v) {
        if (index >= 0 && index < static_cast<int>(v.size())) v[At(index)]->setText(Latin1(text));
    };
    auto led = [&](std::vector<PictureSwitch*>& v) {
        if (index >= 0 && index < static_cast<int>(v.size()) && (value == 0 || value == 1)) v[At(index)]->Show(value);
    };
    switch (item) {
        case RoutingItem::iLev: label(iLev); break;
        case RoutingItem::iPan: label(iPan); break;
        case RoutingItem::iBus: label(iBus); break;
        case RoutingItem::iSend1: label(iSend1); break;
        case RoutingItem::iSend2: label(iSend2); break;
        case RoutingItem::iIFX: label(iIFX); break;
        case RoutingItem::ParS: led(ParS); break;
        case RoutingItem::ParChJ: led(ParChJ); break;
        case RoutingItem::iPanIFX1: label(iPanIFX1); break;
        case RoutingItem::iBusIFX: label(iBusIFX); break;
        case RoutingItem::iSendI1: label(iSendI1); break;
        case RoutingItem::iSendI2: label(iSendI2); break;
        case RoutingItem::iReturn: label(iReturn); break;
        case RoutingItem::ParCH:
            if (value == 0 || value == 1) {
                // The tag has to follow the reported value, because chainOnClicked works out its
                // next value from it.
                ParCHTag = value;
                ParCH->Show(value);
                SetChainOn(value != 0);
            }
            break;
        case RoutingItem::iChainSig: iChainSig->setText(Latin1(text)); break;
        case RoutingItem::iChainLev: iChainLev->setText(Latin1(text)); break;
        // This class has no channel label to fill.
        case RoutingItem::PartCh: break;
    }
}

void RoutingWindow::openFX(int slot) {
    if (links_.Page.OpenFXWindow) links_.Page.OpenFXWindow(slot);
}

void RoutingWindow::openProgramSelect(int timbre) {
    // The timbre is set before the selection window comes up.
    if (links_.Page.Cmb) links_.Page.Cmb->CurTimbre = timbre;
    if (links_.Page.Windows) links_.Page.Windows->ShowRestored("Cmb_PrgSel");
}

void RoutingWindow::effectOnClicked(int slot) {
    CombiState* cmb = links_.Page.Cmb;
    MIDI_Transmit* tx = links_.Page.Transmit;
    if (!cmb || !tx) return;
    // A reference into the state, so the flip is stored before the message goes out. Any non-zero
    // flag turns to 0.
    int& on = cmb->CmbFXOn[At(slot)];
    on = on == 0 ? 1 : 0;
    if (slot < 5) {
        tx->SendIFXRouting(slot, 1, on);
    } else {
        // Master slots keep their number in the whole row, 5 or 6, instead of counting from 0
        // again.
        tx->SendMFXSlotPar(slot, 1, on);
    }
}

void RoutingWindow::chainClicked(int slot) {
    CombiState* cmb = links_.Page.Cmb;
    if (!cmb || !links_.Page.Transmit) return;
    int& on = cmb->FXChainOn[At(slot)];
    on = on == 0 ? 1 : 0;
    links_.Page.Transmit->SendIFXRouting(slot, 3, on);
}

void RoutingWindow::chainOnClicked() {
    if (!links_.Page.Transmit) return;
    // A tag other than 1 counts as off. It is stored at once, so a second quick click sends the
    // opposite value.
    ParCHTag = ParCHTag != 1 ? 1 : 0;
    links_.Page.Transmit->SendMFXCommonPar(6, ParCHTag);
}

void RoutingWindow::chainDirectionClicked() {
    if (!links_.Page.Transmit) return;
    iChainPTag = iChainPTag != 1 ? 1 : 0;
    links_.Page.Transmit->SendMFXCommonPar(7, iChainPTag);
}

void RoutingWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // The Mixer names a child widget as its canvas, so its own paint event stops here.
    if (Canvas() != this) return;
    QPainter p(this);
    paintDiagram(p);
}

// Twips become pixels only here, with the remainder dropped: 2955 gives 197 and 50 gives 3. Later
// calls paint over earlier ones, so the markers come last to lie on top of the lines.
void RoutingWindow::paintDiagram(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    auto line = [&](const FlowLine& l, const QColor& colour) {
        if (!l.Visible) return;
        p.setPen(QPen(colour, 2));
        p.drawLine(Px(l.X1), Px(l.Y1), Px(l.X2), Px(l.Y2));
    };
    auto marker = [&](const FlowMarker& m, const QColor& colour) {
        if (!m.Visible) return;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(Px(m.Left), Px(m.Top), Px(Marker), Px(Marker));
    };
    const QColor bus(230, 200, 90), send(110, 200, 120), fx(120, 170, 255), out(230, 120, 100), chain(220, 90, 220);
    for (const auto& l : LineiBUS) line(l, fx);
    for (const auto& l : LineIND) line(l, out);
    line(LineLRBUS, bus);
    line(Line3, bus);
    for (const auto& l : LineSend) line(l, send);
    for (const auto& l : LineMFX) line(l, send);
    for (const auto& l : LineLR) line(l, bus);
    for (const auto& l : LineBUS) line(l, bus);
    for (const auto& l : LineIFXBUS) line(l, fx);
    line(LineChai, chain);
    for (const auto& l : LineChain) line(l, chain);
    for (const auto& m : ShBus) marker(m, bus);
    for (const auto& m : ShBusI) marker(m, fx);
    for (const auto& m : ShChainI) marker(m, chain);
}

void RoutingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- registration --------------------------------------------------------------------------

void RegisterCombiWindows(WindowRegistry& windows, RoutingWindowLinks links, QWidget* owner) {
    // The factories run after this function has returned, so they hold copies of the links. The
    // owner is a plain pointer and has to outlive them.
    windows.AddFactory("Cmb_Flow", [links, owner] { return new Cmb_Flow(links, owner); });
    windows.AddFactory("Cmb_Mix", [links, owner] { return new Cmb_Mix(links, owner); });
}

void ShowFlow(WindowRegistry& windows) {
    // The window is filled before it is shown, so it does not come up with old values. A failed
    // cast, also from a null window, ends the call.
    auto* flow = qobject_cast<Cmb_Flow*>(windows.Get("Cmb_Flow"));
    if (!flow) return;
    flow->UpdateCMBFlow();
    windows.ShowRestored("Cmb_Flow");
}

void ShowMixer(WindowRegistry& windows) {
    auto* mixer = qobject_cast<Cmb_Mix*>(windows.Get("Cmb_Mix"));
    if (!mixer) return;
    mixer->UpdateCmb_Mixer();
    windows.ShowRestored("Cmb_Mix");
}

}  // namespace velmoray
