/*
 * Builds and runs the strips on which each timbre's key and velocity limits are dragged with the
 * mouse. The two build methods create the strips and place their bars from KeyZones and VelZones,
 * where index 0 is the lower limit and 1 the upper. eventFilter receives the strips' mouse events:
 * a left press on a bar picks a limit, moves send new values through sendCmb, and a release ends
 * the drag. ZoneSide and VeloSide hold the picked limit with the same 0 and 1, or -1 for none, and
 * DragTimbre its timbre.
 */
#include "combination/ui/tritonle_cmb.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "combination/timbre_table.h"
#include "combination/combi_timbre.h"
#include "combination/ui/tritonle_cmb_look.h"
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/midi_transmit.h"
#include "widgets/window_registry.h"

namespace velmoray {

using namespace cmbpage;

namespace {

// Takes the remainder within the octave, counted from C: 60 gives 0 and is white, 61 gives 1 and
// is black.
bool IsBlackKey(int note) {
    switch (note % 12) {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

// The keyboard above the key strips: 128 keys, each KeyWidth wide.
class PianoKeys : public QWidget {
public:
    explicit PianoKeys(QWidget* parent) : QWidget(parent) {
        // The strips below have the same width and share this grid column, so a key stands
        // directly above its place on every strip.
        setFixedSize(128 * TritonLE_Cmb::KeyWidth, KeyboardHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (int k = 0; k < 128; ++k) {
            const QRect key(TritonLE_Cmb::KeyLeft(k), 0, TritonLE_Cmb::KeyWidth, height());
            const bool black = IsBlackKey(k);
            p.fillRect(key, black ? QColor(20, 20, 20) : QColor(240, 240, 232));
            p.setPen(QColor(90, 90, 90));
            // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so
            // without the adjustment it would spill into the next key.
            p.drawRect(key.adjusted(0, 0, -1, -1));
            // Marks each C, notes 0, 12, 24 up to 120, with a short line near the lower edge.
            if (k % 12 == 0) {
                p.setPen(QColor(200, 60, 20));
                p.drawLine(key.left(), height() - 3, key.left() + TritonLE_Cmb::KeyWidth - 1, height() - 3);
            }
        }
    }
};

}  // namespace

// ---- the key and velocity strips, built ------------------------------------------------

QWidget* TritonLE_Cmb::buildVelocity() {
    // Stacks caption, upper labels, panel and lower labels in grid rows 0 to 3, one column per
    // timbre. The widgets are appended to their lists, so entry n belongs to timbre n only as long
    // as this runs once.
    auto* box = new QWidget(this);
    auto* col = new QGridLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setHorizontalSpacing(0);
    col->setVerticalSpacing(1);
    auto* caption = new QLabel("Velocity", box);
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(caption, 0, 0, 1, TimbreCount);

    Panelv = Named(new QWidget(box), "Panelv");
    Panelv->setFixedSize(VeloColumnWidth * TimbreCount, PanelvHeight);
    Panelv->setAutoFillBackground(true);
    QPalette p = Panelv->palette();
    p.setColor(QPalette::Window, QColor(16, 20, 28));
    Panelv->setPalette(p);
    for (int n = 0; n < TimbreCount; ++n) {
        auto* scale = Named(new QWidget(Panelv), Indexed("VeloScale", n));
        // Leaves 3 pixels free on either side of a 20-pixel strip, so that it sits centred in its
        // 26-pixel column.
        scale->setGeometry(n * VeloColumnWidth + 3, 0, VeloColumnWidth - 6, PanelvHeight);
        scale->setAutoFillBackground(true);
        QPalette sp = scale->palette();
        sp.setColor(QPalette::Window, QColor(36, 44, 60));
        scale->setPalette(sp);
        // Without tracking, moves would arrive only while a button is held, and the cursor could
        // not change when the pointer passes over a bar.
        scale->setMouseTracking(true);
        scale->installEventFilter(this);
        TMV.push_back(Bar(scale, Indexed("TMV", n), QColor(60, 140, 200)));
        VimT.push_back(Bar(scale, Indexed("VimT", n), QColor(250, 220, 80)));
        VimB.push_back(Bar(scale, Indexed("VimB", n), QColor(250, 140, 60)));
        VeloScale.push_back(scale);
        auto* top = ValueLabel(box, Indexed("TVUv", n), VeloColumnWidth - 1);
        auto* bottom = ValueLabel(box, Indexed("TVLv", n), VeloColumnWidth - 1);
        connect(top, &ClickLabel::released, this, [this, n](Qt::MouseButton) { OpenVelocityList(n, 1); });
        connect(bottom, &ClickLabel::released, this, [this, n](Qt::MouseButton) { OpenVelocityList(n, 0); });
        TVUv.push_back(top);
        TVLv.push_back(bottom);
        col->addWidget(top, 1, n);
        col->addWidget(bottom, 3, n);
    }
    col->addWidget(Panelv, 2, 0, 1, TimbreCount);
    VLine = Bar(Panelv, "VLine", QColor(255, 255, 255));
    VLine->setGeometry(0, 0, Panelv->width(), 1);
    VLine->hide();
    // Needs the strips and bars in their lists, and the strip's width already set, because
    // layoutVelocity reads all of them.
    for (int n = 0; n < TimbreCount; ++n) layoutVelocity(n);
    return box;
}

// Row 0 holds the keyboard and row n + 1 the strip of timbre n. As in buildVelocity, the lists are
// filled by appending, so the order of creation gives the index.
QWidget* TritonLE_Cmb::buildKeyStrip() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    PianoG = Named(new PianoKeys(box), "PianoG");
    grid->addWidget(PianoG, 0, 1);
    auto* lo = new QLabel("Bottom", box);
    auto* hi = new QLabel("Top", box);
    grid->addWidget(lo, 0, 2);
    grid->addWidget(hi, 0, 3);
    for (int n = 0; n < TimbreCount; ++n) {
        auto* number = new QLabel(QString::number(n + 1), box);
        grid->addWidget(number, n + 1, 0);
        auto* scale = Named(new QWidget(box), Indexed("PianoScale", n));
        scale->setFixedSize(128 * KeyWidth, StripHeight);
        scale->setAutoFillBackground(true);
        QPalette p = scale->palette();
        p.setColor(QPalette::Window, QColor(26, 30, 40));
        scale->setPalette(p);
        scale->setMouseTracking(true);
        scale->installEventFilter(this);
        TML.push_back(Bar(scale, Indexed("TML", n), QColor(60, 140, 200)));
        LimL.push_back(Bar(scale, Indexed("LimL", n), QColor(250, 140, 60)));
        LimU.push_back(Bar(scale, Indexed("LimU", n), QColor(250, 220, 80)));
        PianoScale.push_back(scale);
        grid->addWidget(scale, n + 1, 1);
        auto* bottom = Named(new QLabel(box), Indexed("TKLv", n));
        auto* top = Named(new QLabel(box), Indexed("TKUv", n));
        bottom->setFixedWidth(30);
        top->setFixedWidth(30);
        TKLv.push_back(bottom);
        TKUv.push_back(top);
        grid->addWidget(bottom, n + 1, 2);
        grid->addWidget(top, n + 1, 3);
        layoutZones(n);
    }
    // The guide line is a child of the box and not of one strip, so it can run from the keyboard
    // down across all the strips.
    PGLine = Named(new QLabel(box), "PGLine");
    PGLine->setAutoFillBackground(true);
    QPalette lp = PGLine->palette();
    lp.setColor(QPalette::Window, QColor(255, 255, 255));
    PGLine->setPalette(lp);
    PGLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    PGLine->hide();
    return box;
}

// ---- key and velocity zones --------------------------------------------------------------

int TritonLE_Cmb::KeyLeft(int note) { return std::clamp(note, 0, 127) * KeyWidth; }

// Places the two limit bars and the span between them. Call it again for a timbre whenever its
// KeyZones entry changes.
void TritonLE_Cmb::layoutZones(int n) {
    const auto& z = KeyZones[static_cast<std::size_t>(n)];
    const int h = StripHeight;
    LimL[static_cast<std::size_t>(n)]->setGeometry(KeyLeft(z[0]), 0, KeyWidth, h);
    LimU[static_cast<std::size_t>(n)]->setGeometry(KeyLeft(z[1]), 0, KeyWidth, h);
    const int width = KeyLeft(z[1]) - KeyLeft(z[0]);
    QFrame* span = TML[static_cast<std::size_t>(n)];
    // The span starts 2 pixels into the lower key and ends 2 pixels into the upper one; of the 13
    // pixels of height it takes the middle 5. If the upper limit lies below the lower, the width
    // is negative and the span keeps its last place.
    if (width >= 0) span->setGeometry(KeyLeft(z[0]) + 30 / TwipsPerPixel, h / 3, width, h - 2 * (h / 3));
}

// The scale runs downwards: velocity 127 is at 0 and lower values lie further down. At 15 twips a
// step, 100 lands at pixel 27. veloMove does the reverse.
int TritonLE_Cmb::VeloTop(int velocity) const {
    return static_cast<int>(std::lround(VeloStep * (127 - velocity) / TwipsPerPixel));
}

void TritonLE_Cmb::layoutVelocity(int n) {
    const auto& z = VelZones[static_cast<std::size_t>(n)];
    const int w = VeloScale[static_cast<std::size_t>(n)]->width();
    const int top = VeloTop(z[1]), bottom = VeloTop(z[0]);
    VimT[static_cast<std::size_t>(n)]->setGeometry(0, top, w, VeloBarHeight);
    VimB[static_cast<std::size_t>(n)]->setGeometry(0, bottom, w, VeloBarHeight);
    // The extra 2 pixels carry the span halfway into the 4-pixel lower bar and keep it visible
    // when both limits are equal. With reversed limits it stays where it was.
    if (bottom >= top) TMV[static_cast<std::size_t>(n)]->setGeometry(w / 3, top, w - 2 * (w / 3), bottom - top + 30 / TwipsPerPixel);
}

// Starts a drag if x is on a limit bar; elsewhere ZoneSide stays -1 and keyMove does nothing. The
// lower bar is tested first, so it wins when both limits are on the same key.
void TritonLE_Cmb::keyPress(int n, int x) {
    ZoneSide = -1;
    auto within = [x](const QFrame* f) { return x >= f->x() && x < f->x() + f->width(); };
    if (within(LimL[static_cast<std::size_t>(n)])) {
        ZoneSide = 0;
    } else if (within(LimU[static_cast<std::size_t>(n)])) {
        ZoneSide = 1;
    } else {
        return;
    }
    DragTimbre = n;
    // x counts from the strip's left edge, while the guide line is placed in its parent's
    // coordinates.
    const QPoint at = PianoScale[static_cast<std::size_t>(n)]->mapTo(PGLine->parentWidget(), QPoint(x, 0));
    PGLine->setGeometry(at.x(), PianoG->y(), 1, PianoScale.back()->geometry().bottom() - PianoG->y());
    PGLine->show();
    PGLine->raise();
    PianoScale[static_cast<std::size_t>(n)]->setCursor(Qt::SizeHorCursor);
}

// Turns x into a key, moves the guide line to that key's centre and sends the new limit. The strip
// keeps the mouse while the button is down, so x may lie outside it: the left side gives 0, the
// right side 127.
void TritonLE_Cmb::keyMove(int x) {
    if (ZoneSide == -1) return;
    int note = 127;
    if (x < 0) {
        note = 0;
    } else {
        for (int k = 0; k < 127; ++k)
            if (KeyLeft(k) <= x && x < KeyLeft(k + 1)) {
                note = k;
                break;
            }
    }
    const int n = DragTimbre;
    const QPoint at = PianoScale[static_cast<std::size_t>(n)]->mapTo(PGLine->parentWidget(),
                                                                     QPoint(KeyLeft(note) + KeyWidth / 2, 0));
    // The line moves before the checks below, so it follows the pointer even where the value is
    // refused. With limits 40 and 60, dragging the lower one to 70 moves the line but sends
    // nothing.
    PGLine->move(at.x(), PGLine->y());
    const auto& z = KeyZones[static_cast<std::size_t>(n)];
    if (ZoneSide == 1 && note < z[0]) return;
    if (ZoneSide == 0 && note > z[1]) return;
    if (note == z[static_cast<std::size_t>(ZoneSide)]) return;  // already there
    // Timbres count from 1 in this call; 31 carries the upper limit and 34 the lower. KeyZones and
    // the bars are not changed here.
    sendCmb(n + 1, ZoneSide == 1 ? 31 : 34, note);
}

// The velocity counterpart of keyPress. The bars are 4 pixels high, so limits a few steps apart
// overlap; the upper bar is tested first and wins there.
void TritonLE_Cmb::veloPress(int n, int y) {
    VeloSide = -1;
    auto within = [y](const QFrame* f) { return y >= f->y() && y < f->y() + f->height(); };
    if (within(VimT[static_cast<std::size_t>(n)])) {
        VeloSide = 1;
    } else if (within(VimB[static_cast<std::size_t>(n)])) {
        VeloSide = 0;
    } else {
        return;
    }
    DragTimbre = n;
    VLine->move(0, y);
    VLine->show();
    VLine->raise();
    VeloScale[static_cast<std::size_t>(n)]->setCursor(Qt::SizeVerCursor);
}

void TritonLE_Cmb::veloMove(int n, int y) {
    if (VeloSide == -1) return;
    const double steps = y * TwipsPerPixel / VeloStep;
    // At 15 twips a step, y = 27 gives 100, and y = 130 gives -3, which is raised to 1. A drag
    // therefore never sends velocity 0.
    const int v = std::clamp(static_cast<int>(std::lround(127 - steps)), 1, 127);
    VLine->move(0, y);
    const auto& z = VelZones[static_cast<std::size_t>(n)];
    if (VeloSide == 1 && v < z[0]) return;
    if (VeloSide == 0 && v > z[1]) return;
    if (v == z[static_cast<std::size_t>(VeloSide)]) return;  // already there
    sendCmb(n + 1, VeloSide == 1 ? 35 : 38, v);
}

bool TritonLE_Cmb::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                       type == QEvent::MouseButtonRelease;
    // This return must come before the lists are indexed: while a strip is being built, its filter
    // is already installed and it gets events for its new child bars, though it is not yet in its
    // list.
    if (!mouse) return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint pos = me->position().toPoint();

    if (watched == PrGrid->viewport()) {
        if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            // A cell is selected only while the part labels are hidden and no received or loaded
            // data is being written. The value list below opens in either case, but not for row 0.
            if (PartLab[0]->isHidden()) {
                const QModelIndex cell = PrGrid->indexAt(pos);
                if (cell.isValid() && cell.row() >= 1 && !(links_.App && links_.App->IsUpdating))
                    SelectTimbreCell(cell.row(), cell.column());
            }
            if (PrGrid->indexAt(pos).isValid() && PrGrid->indexAt(pos).row() >= 1) OpenValueList();
        }
        // Returning false lets the grid handle the event as well, whereas the strips below consume
        // theirs.
        return false;
    }
    for (int n = 0; n < TimbreCount; ++n) {
        if (watched == PianoScale[static_cast<std::size_t>(n)]) {
            if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) keyPress(n, pos.x());
            if (type == QEvent::MouseMove) {
                if (me->buttons() & Qt::LeftButton) {
                    keyMove(pos.x());
                } else {
                    const bool over = (pos.x() >= LimL[static_cast<std::size_t>(n)]->x() &&
                                       pos.x() < LimL[static_cast<std::size_t>(n)]->x() + KeyWidth) ||
                                      (pos.x() >= LimU[static_cast<std::size_t>(n)]->x() &&
                                       pos.x() < LimU[static_cast<std::size_t>(n)]->x() + KeyWidth);
                    PianoScale[static_cast<std::size_t>(n)]->setCursor(over ? Qt::SizeHorCursor : Qt::ArrowCursor);
                }
            }
            // Any button's release ends the drag, and resetting the side makes later moves
            // harmless until a bar is pressed again.
            if (type == QEvent::MouseButtonRelease) {
                PGLine->hide();
                ZoneSide = -1;
            }
            return true;
        }
        if (watched == VeloScale[static_cast<std::size_t>(n)]) {
            if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) veloPress(n, pos.y());
            if (type == QEvent::MouseMove) {
                if (me->buttons() & Qt::LeftButton) {
                    // Adding the strip's own x gives the position in Panelv, so moves beyond the
                    // panel's left edge are ignored.
                    if (pos.x() + VeloScale[static_cast<std::size_t>(n)]->x() >= 0) veloMove(DragTimbre, pos.y());
                } else {
                    auto on = [&](const QFrame* f) { return pos.y() >= f->y() && pos.y() < f->y() + f->height(); };
                    const bool over = on(VimT[static_cast<std::size_t>(n)]) || on(VimB[static_cast<std::size_t>(n)]);
                    VeloScale[static_cast<std::size_t>(n)]->setCursor(over ? Qt::SizeVerCursor : Qt::ArrowCursor);
                }
            }
            if (type == QEvent::MouseButtonRelease) {
                VLine->hide();
                VeloSide = -1;
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TritonLE_Cmb::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can arrive before the part labels exist, so the list is checked before its first
    // entry is read.
    if (!PartLab.empty() && !PartLab[0]->isHidden()) PlacePartLabels();
}

}  // namespace velmoray
