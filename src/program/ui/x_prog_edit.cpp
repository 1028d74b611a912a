/*
 * Runs a panel that edits the parameters of the current oscillator, each identified by its row in
 * PrgParTable. Values to show come in through UpdateCon, which picks the control by the row's
 * kind; changes by the user go out through send, which is silent while the application's
 * IsUpdating is set. The lower bands can be made later than the rest: values for controls that do
 * not exist yet wait in held_, and MakeAllBands creates the controls, hands them those values and
 * leaves the placing to placeLowerBands. Envelope markers and master sliders act by moving the row
 * sliders.
 */
#include "program/ui/x_prog_edit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "program/prg_par_table.h"
#include "widgets/controls.h"

namespace velmoray {

// Rows with a fixed kind are listed first; the others are told apart by their range in the table.
// A range of -1 to 1 gives a Sign row, and what matches nothing becomes a horizontal slider.
// UpdateCon relies on the answer to know which control array holds the row.
ProgEditRowKind ProgEditKindOf(int row) {
    if (row < 0 || row >= PrgParCount) return ProgEditRowKind::None;
    switch (row) {
        case 2: case 3: case 7: case 8: return ProgEditRowKind::None;
        case 12: case 13: return ProgEditRowKind::Velocity;
        case 0: case 1: case 5: case 6: case 15: case 20: case 28: case 33: case 51: case 52:
            return ProgEditRowKind::Led;
        case 14: case 27: case 63: return ProgEditRowKind::Menu;
        case 4: case 9: case 101: case 103: case 105: case 107: case 109: case 131: case 141: case 143:
        case 145: case 147: case 173: case 174:
            return ProgEditRowKind::VSlider;
        default: break;
    }
    const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(row)];
    if (d.minimum == -1 && d.maximum == 1) return ProgEditRowKind::Sign;
    if (d.maximum == 42) return ProgEditRowKind::Menu;  // the alternate-modulation sources
    return ProgEditRowKind::HSlider;
}

// Meant for rows of kind Menu, which labelClicked checks first: a row not named here gets the
// AltMod menu whatever its kind.
ProgEditMenu ProgEditMenuOf(int row) {
    if (row == 14 || row == 27) return ProgEditMenu::Waveform;
    if (row == 63) return ProgEditMenu::FiltType;
    return ProgEditMenu::AltMod;
}

namespace {

// Posted on a show: once the panel is placed, whether the area it is seen in
// reaches below its upper bands.
const QEvent::Type CheckBandsInSight = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

X_ProgEdit::X_ProgEdit(AppState& app, ProgramState& prg, MIDI_Transmit& transmit, ProgEditHost* host,
                       QWidget* parent, LowerBands lower, Sizing sizing)
    : QWidget(parent), app_(app), prg_(prg), transmit_(transmit), host_(host) {
    setObjectName("X_PE");
    build(lower, sizing);
}

// Bands that are made but not placed bring their own resize. Otherwise the panel takes its
// preferred size and remembers it in madeSize_, by which placeLowerBands later tells whether
// somebody else has resized the panel.
void X_ProgEdit::TakeItsSize() {
    if (unplaced_) return placeLowerBands();
    adjustSize();
    madeSize_ = size();
}

void X_ProgEdit::MakeAllBands(Sizing sizing) {
    if (!lowerBuilt_) {
        // The children present now are noted so that the new ones can be told from them after the
        // build.
        const QList<QWidget*> before = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // The preferred height has to be read before the bands are built, since they change it.
        Unplaced unplaced{sizeHint().height(), {}};
        buildLowerBands();
        // The values the rows were given meanwhile.
        std::vector<Held> held = std::exchange(held_, {});
        // Runs after the build because UpdateCon would put a value aside again if its control were
        // still missing.
        for (std::size_t row = 0; row < held.size(); ++row)
            if (held[row].given) UpdateCon(static_cast<int>(row), held[row].value, held[row].text);
        // The new sections and borders count in the layout before they show, so
        // that they show in their places, under what the panel shows already.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (before.contains(child)) continue;
            unplaced.added << child;
            QSizePolicy policy = child->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            child->setSizePolicy(policy);
        }
        unplaced_ = std::move(unplaced);
    }
    // Stands outside the block above, so that a call with Sizing::Now also places bands that an
    // earlier call made and left unplaced.
    if (sizing == Sizing::Now) placeLowerBands();
}

void X_ProgEdit::placeLowerBands() {
    if (!unplaced_) return;
    // The member is emptied before the work starts, so a call that comes back here during the
    // resize below returns at once.
    const Unplaced unplaced = *std::exchange(unplaced_, std::nullopt);
    // The panel grows downwards: what it shows above the new bands stays where
    // it is and is not painted again.
    const bool wasStatic = testAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_StaticContents);
    // Made to its own size, it takes the new one; placed as high as it asked,
    // it grows by the new bands' height.
    if (size() == madeSize_) resize(sizeHint());
    else if (height() == unplaced.hintedHeight) resize(width(), sizeHint().height());
    // The layout is run now so that the new children have their geometry before they are shown.
    if (QLayout* bands = layout()) bands->activate();
    for (QWidget* child : unplaced.added) {
        if (!child) continue;
        // Children added to a visible parent stay hidden until they are shown. Those that were
        // explicitly shown or hidden already are left as they are. If the panel itself is not
        // visible, its own show brings them up.
        if (isVisible() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->show();
        QSizePolicy policy = child->sizePolicy();
        // Holding the room was only needed until the bands were placed. From here on a hidden
        // section gives its room back to the layout.
        policy.setRetainSizeWhenHidden(false);
        child->setSizePolicy(policy);
    }
    setAttribute(Qt::WA_StaticContents, wasStatic);
}

// The pointer is cleared only if it still names this panel, since another one may have registered
// itself there meanwhile.
X_ProgEdit::~X_ProgEdit() {
    if (prg_.Detail == this) prg_.Detail = nullptr;
}

// A row has a vertical or a horizontal slider; the vertical one is looked up first. The result is
// null for a row with neither.
ParamSlider* X_ProgEdit::sliderOf(int row) const {
    if (row < 0 || row >= PrgParCount) return nullptr;
    const auto r = static_cast<std::size_t>(row);
    return ParSV[r] ? ParSV[r] : ParSH[r];
}

// --- Sending -----------------------------------------------------------------------------

void X_ProgEdit::send(int row, int value) {
    // While IsUpdating is set, controls change because values are being shown, and sending those
    // would echo them back.
    if (app_.IsUpdating || row < 0 || row >= PrgParCount) return;
    const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(row)];
    // The table lists the pages of the first oscillator. With CurOsc 0 the page is used as it
    // stands, with 1 it moves up by one PrgOscPageStep.
    transmit_.SendPrgPar(ModeProgramEdit, d.page + PrgOscPageStep * prg_.CurOsc, d.parameter, value);
}

namespace {

// Returns a reference into the state of the current oscillator, so the click handlers change the
// stored value in place and then send it.
std::int8_t& SwitchCell(ProgramState& prg, int row) {
    const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(row)];
    const int page = d.page + PrgOscPageStep * prg.CurOsc;
    return prg.SwitchState[static_cast<std::size_t>(page)][static_cast<std::size_t>(d.parameter)];
}

}  // namespace

void X_ProgEdit::ledClicked(int row) {
    if (app_.IsUpdating) return;
    std::int8_t& cell = SwitchCell(prg_, row);
    cell = cell == 0 ? 1 : 0;
    send(row, cell);
}

void X_ProgEdit::signClicked(int row) {
    if (app_.IsUpdating) return;
    std::int8_t& cell = SwitchCell(prg_, row);
    // Steps through the three states in a circle: -1 to 0, 0 to 1, and 1 back to -1.
    cell = static_cast<std::int8_t>(cell > 0 ? -1 : cell + 1);
    send(row, cell);
}

void X_ProgEdit::labelClicked(int row) {
    // The panel may be used without a host; a click on a menu label then does nothing.
    if (app_.IsUpdating || !host_ || ProgEditKindOf(row) != ProgEditRowKind::Menu) return;
    const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(row)];
    host_->PopupMenu(ProgEditMenuOf(row), d.page + PrgOscPageStep * prg_.CurOsc, d.parameter,
                     ParLB[static_cast<std::size_t>(row)]);
}

// --- Showing -------------------------------------------------------------------------------

void X_ProgEdit::UpdateCon(int row, int value, const std::string& Zaption) {
    const ProgEditRowKind kind = ProgEditKindOf(row);
    const auto r = static_cast<std::size_t>(row);
    if (!lowerBuilt_ && kind != ProgEditRowKind::None) {
        // Which array shows whether the control exists depends on the kind. Slider, menu and
        // velocity rows are all judged by their label.
        const bool made = kind == ProgEditRowKind::Led ? ParLed[r] != nullptr
                        : kind == ProgEditRowKind::Sign ? ParSig[r] != nullptr
                                                       : ParLB[r] != nullptr;
        if (!made) {
            // The store is sized once for the whole table, so the row index fits from then on.
            if (held_.size() <= r) held_.resize(static_cast<std::size_t>(PrgParCount));
            // A later value for the same row replaces the earlier one, so only the latest is shown
            // once the control is made.
            held_[r] = {true, value, Zaption};
            return;
        }
    }
    switch (kind) {
        case ProgEditRowKind::None: return;
        case ProgEditRowKind::Led: ParLed[r]->Show(value ? 1 : 0); return;
        // The switch counts its pictures from 0, so the values -1, 0 and 1 become 0, 1 and 2.
        case ProgEditRowKind::Sign: ParSig[r]->Show(value + 1); return;
        case ProgEditRowKind::Velocity:
            SetVelLines(row == 13 ? 1 : 0, 0, value);
            ParLB[r]->setText(Latin1(Zaption));
            return;
        default: break;
    }
    // The curves are drawn from the points stored in the program state, not from the value passed
    // in, so those points must be up to date before this call.
    if (row >= 101 && row <= 109) EnvelopeFEG(prg_.CurOsc);
    if (row >= 141 && row <= 148) EnvelopeAEG(prg_.CurOsc);
    ParLB[r]->setText(Latin1(Zaption));
    if (kind == ProgEditRowKind::VSlider) ParSV[r]->ShowValue(value);
    else if (kind == ProgEditRowKind::HSlider) ParSH[r]->ShowValue(value);
}

// Takes an address instead of a row. Pages outside the oscillators' range are dropped, and a page
// of the second oscillator is moved down by PrgOscPageStep before it is compared, since the table
// holds only the first one's pages.
void X_ProgEdit::UpdateCon(int page, int parameter, int value, const std::string& text) {
    if (page < PrgFirstOscPage || page > PrgLastPcmPage) return;
    const int row = PrgParIndex(parameter, page);
    const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(row)];
    // A pair outside the catalogue reads row 0: make sure it is that row's own.
    const int oscillator1Page = page >= PrgFirstOscPage + PrgOscPageStep ? page - PrgOscPageStep : page;
    if (d.parameter != parameter || d.page != oscillator1Page) return;
    UpdateCon(row, value, text);
}

// The leading :: is needed because this member's own name hides the free function.
void X_ProgEdit::RefreshProgEdit() { ::velmoray::RefreshProgEdit(app_, prg_, *this, isVisible()); }

void X_ProgEdit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeLowerBands();  // made unseen and not placed yet
    RefreshProgEdit();
    // The area the panel is seen in growing may show what lies below the bands made.
    if (!lowerBuilt_ && parentWidget() && watchedParent_ != parentWidget()) {
        // Remembering the parent keeps repeated shows from installing the filter again, while a
        // new parent still gets one.
        watchedParent_ = parentWidget();
        watchedParent_->installEventFilter(this);
    }
    if (!lowerBuilt_) QCoreApplication::postEvent(this, new QEvent(CheckBandsInSight));
}

bool X_ProgEdit::event(QEvent* event) {
    if (event->type() == CheckBandsInSight) {
        makeBandsInSight();
        return true;
    }
    return QWidget::event(event);
}

void X_ProgEdit::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Moved once on screen: scrolled, the lower bands are about to show.
    if (painted_ && isVisible()) MakeAllBands();
    else makeBandsInSight();
}

void X_ProgEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    makeBandsInSight();
}

void X_ProgEdit::makeBandsInSight() {
    if (lowerBuilt_ || !isVisible() || !parentWidget()) return;
    if (LowerBandsInSight(y(), height(), parentWidget()->height())) MakeAllBands();
}

void X_ProgEdit::EnvelopeAEG(int osc) {
    if (osc < 0 || osc >= PrgOscCount) return;
    const auto& P = prg_.AmpEGPoints[static_cast<std::size_t>(osc)];
    // Only eight values are stored for this envelope; the closing 0 fills the ninth place, which
    // the filter envelope has among its own points.
    envA->Draw({P[0], P[1], P[2], P[3], P[4], P[5], P[6], P[7], 0});
    Lab_CorAEG();
}

// The filter envelope's view may not have been made yet. The call then does nothing.
void X_ProgEdit::EnvelopeFEG(int osc) {
    if (osc < 0 || osc >= PrgOscCount || !EnvB) return;
    EnvB->Draw(prg_.FilterEGPoints[static_cast<std::size_t>(osc)]);
    Lab_CorFEG();
}

void X_ProgEdit::Lab_CorAEG() { envA->PlaceMarkers(); }
void X_ProgEdit::Lab_CorFEG() {
    if (EnvB) EnvB->PlaceMarkers();
}

void X_ProgEdit::SetVelLines(int BorT, int zone, int value) { PanelV->SetVelLines(BorT, zone, value); }

// --- Envelope points and masters ---------------------------------------------------------

namespace {

// The slider rows that a dragged marker moves. The first marker of both envelopes has no time, and
// the last one of the amp envelope has no level.
struct MarkerRows {
    int level;  // -1: none
    int time;
};
constexpr MarkerRows kAmpMarkers[5] = {{141, -1}, {143, 142}, {145, 144}, {147, 146}, {-1, 148}};
constexpr MarkerRows kFilterMarkers[5] = {{101, -1}, {103, 102}, {105, 104}, {107, 106}, {109, 108}};

}  // namespace

void X_ProgEdit::DragEnvelopeMarker(bool filter, int marker, QPointF point) {
    if (app_.IsUpdating || marker < 0 || marker > 4) return;
    // The filter's view and sliders may still be missing, and the code below uses them without a
    // test.
    if (filter) MakeAllBands();
    const EnvelopeView* view = filter ? EnvB : envA;
    const MarkerRows rows = (filter ? kFilterMarkers : kAmpMarkers)[marker];
    if (rows.level >= 0) {
        const double y = point.y();
        // One pixel is one step, with 99 at the top: y = 50 gives 49, y = 99 gives 0 and y = 198
        // gives -99. Points above or below that stretch are held at the ends.
        int level = 0;
        if (y <= 0) level = 99;
        else if (y > 198) level = -99;
        else level = static_cast<int>(std::lround(99 - y));
        ParSV[static_cast<std::size_t>(rows.level)]->setValue(level);
    }
    if (rows.time >= 0) {
        // The reference: where the segment before the marker's own begins.
        double x0 = 0;
        if (marker == 2) x0 = view->Lines[0].p2().x();
        if (marker == 3) x0 = view->Lines[1].p2().x();
        if (marker == 4) x0 = view->Lines[3].p2().x();
        const double x = point.x();
        // The time is the distance from the reference, held between 0 and 99. With x0 = 40, a
        // point at 75.4 gives 35 and one at 150 gives 99.
        int time = 0;
        if (x <= x0) time = 0;
        else if (x > x0 + 99) time = 99;
        else time = static_cast<int>(std::lround(x - x0));
        ParSH[static_cast<std::size_t>(rows.time)]->setValue(time);
    }
}

// Records where the master and its targets stand at the start of a move. At most five targets are
// recorded and unused places stay 0. The target rows must have sliders, because the pointer is
// used untested.
void X_ProgEdit::masterStart(EGMasterSlider* master, int from, const std::vector<int>& targets) {
    std::array<int, 5> values{};
    for (std::size_t k = 0; k < targets.size() && k < values.size(); ++k)
        values[k] = sliderOf(targets[k])->value();
    EGMasterStart(prg_.EGMaster, from, values);
    (void)master;
}

// New target values are worked out from the start recorded in prg_.EGMaster and the master's
// position, not from where the targets stand now. masterStart must therefore have run for the
// move.
void X_ProgEdit::masterMoved(EGMasterSlider* master, const std::vector<int>& targets, MasterKind kind) {
    if (app_.IsUpdating) return;
    const int m = master->value();
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const int ki = static_cast<int>(k);
        int v = 0;
        switch (kind) {
            case MasterKind::Time: v = EGMasterTime(prg_.EGMaster, m, ki); break;
            // Amp levels are held to 0 to 99, so a result of 120 becomes 99 and one of -5 becomes
            // 0.
            case MasterKind::AmpLevel: v = std::clamp(EGMasterLevel(prg_.EGMaster, m, ki), 0, 99); break;
            case MasterKind::FilterLevel: v = EGMasterLevel2(prg_.EGMaster, m, ki); break;
        }
        sliderOf(targets[k])->setValue(v);
    }
    // The tag keeps the last master value that was applied. It is the starting point of the next
    // move without a press, and the release handler compares against it.
    master->Tag = QString::number(m);
}

void X_ProgEdit::bindMaster(EGMasterSlider* master, std::vector<int> targets, MasterKind kind) {
    master->Tag = QString::number(master->value());
    connect(master, &QSlider::sliderPressed, this,
            [this, master, targets] { masterStart(master, master->value(), targets); });
    connect(master, &QSlider::valueChanged, this, [this, master, targets, kind] {
        // A move by keyboard, wheel or a click beside the handle has no press:
        // it starts from the master's last value.
        if (!master->isSliderDown()) masterStart(master, master->Tag.toInt(), targets);
        masterMoved(master, targets, kind);
    });
    connect(master, &QSlider::sliderReleased, this, [this, master, targets, kind] {
        // Applies the final position only if it has not been handled already, so the release does
        // not repeat the last move.
        if (master->Tag.toInt() != master->value()) masterMoved(master, targets, kind);
    });
}

// --- Scrolling the host ----------------------------------------------------------------------

void X_ProgEdit::PrepareScrollCombo() {
    if (!host_) return;
    ScrollTag = "H";
    // Refilling the combo box changes its current index, and that must not be reported as a choice
    // by the user.
    const QSignalBlocker quiet(Scroll);
    Scroll->clear();
    // One blank entry stands for three scroll steps. A maximum of 100 gives 100 / 3 + 1 = 34
    // entries, and a scroll position of 50 selects entry 16. A maximum of 0 or less still leaves
    // one entry.
    const int items = std::max(0, host_->ScrollMaximum()) / 3 + 1;
    QStringList blanks;
    blanks.reserve(items);
    for (int i = 0; i < items; ++i) blanks << QStringLiteral(" ");
    Scroll->addItems(blanks);
    Scroll->setCurrentIndex(std::clamp(host_->ScrollValue() / 3, 0, items - 1));
    Scroll->setFocus(Qt::OtherFocusReason);
}

// The tops are those of the borders, so all bands are made first. A border that does not exist
// counts as 0.
std::array<int, 5> X_ProgEdit::ProgEditSectionTops() {
    MakeAllBands();
    std::array<int, 5> tops{};
    for (std::size_t k = 0; k < tops.size(); ++k) tops[k] = Bord[k] ? Bord[k]->y() : 0;
    return tops;
}

void X_ProgEdit::mousePressEvent(QMouseEvent* event) {
    // The background (and what passes its presses on), not a value label or switch.
    if (!qobject_cast<ClickLabel*>(childAt(event->position().toPoint()))) PrepareScrollCombo();
    QWidget::mousePressEvent(event);
}

// Serves two kinds of watched objects. On the parent only a resize matters, and its events are
// passed on untouched; a press on the others prepares the scroll combo box.
bool X_ProgEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedParent_.data()) {
        if (event->type() == QEvent::Resize) makeBandsInSight();
        return false;
    }
    // Captions and titles take the press like the background does.
    if (event->type() == QEvent::MouseButtonPress) PrepareScrollCombo();
    return QWidget::eventFilter(watched, event);
}

void X_ProgEdit::paintEvent(QPaintEvent*) {
    // From the first paint on, moveEvent takes a move as scrolling.
    painted_ = true;
    // Our own skin: a dark brushed band above the first border and below each one.
    QPainter p(this);
    std::vector<std::pair<int, int>> bands;
    int top = 0;
    for (QFrame* b : Bord) {
        if (!b) continue;
        bands.emplace_back(top, b->y());
        // The next band starts two pixels below the border: one at y = 100 with a height of 2
        // makes it start at 104.
        top = b->y() + b->height() + 2;
    }
    bands.emplace_back(top, height());
    for (const auto& [from, to] : bands) {
        // A border at the very top, or two that lie against each other, leaves a band without
        // height, and there is nothing to fill.
        if (to <= from) continue;
        QLinearGradient g(0, from, 0, to);
        g.setColorAt(0, QColor(0x3a, 0x40, 0x4a));
        g.setColorAt(1, QColor(0x24, 0x28, 0x2e));
        p.fillRect(QRect(0, from, width(), to - from), g);
    }
}

}  // namespace velmoray
