/*
 * Draws the MOSS panel as a widget that shows one page of the parameter table at a time. Showing a
 * page selects it in MossState, throws away the old page's controls and builds new ones, where
 * slot k stands for table row MossPageFirst + k. Moving a slider or clicking a switch sends a
 * parameter change; the model reports changes back through ChangeMossPar and ChangeMossMltPar,
 * which update the controls. The envelope graphs and master sliders live as long as the panel and
 * work through the page's sliders, reading them to draw and setting them to edit.
 */
#include "moss/ui/moss_cnt.h"

#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstdlib>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "moss/moss_block.h"
#include "moss/moss_text.h"
#include "moss/ui/moss_eg_view.h"
#include "program/prog_edit.h"

namespace velmoray {

namespace {

// Heights the rows leave to their controls (the rows give places and widths).
constexpr int TitleHeight = 20;
constexpr int GroupHeight = 16;
constexpr int TextHeight = 15;
constexpr int HSliderHeight = 18;
constexpr int VSliderWidth = 20;
constexpr int SwitchWidth = 17;
constexpr int SwitchHeight = 10;
constexpr int StartHeight = 533;  // as the Program bank window first places the panel

const QColor PanelColour(0x00, 0x00, 0x40);
const QColor GroupColour(0x00, 0x00, 0x80);
const QColor ValueBack(Qt::black);
const QColor MenuValueColour(0xFF, 0xC0, 0xC0);  // MossValueColor as red, green, blue
const QColor SliderValueColour(Qt::white);

QPalette Colours(const QPalette& base, const QColor& text, const QColor* back = nullptr) {
    QPalette p = base;
    p.setColor(QPalette::WindowText, text);
    if (back) p.setColor(QPalette::Window, *back);
    return p;
}

// The rows give each text its width; a text the font makes wider is drawn
// narrower (then smaller) until it fits, so the arrangement holds with any font.
void FitText(QLabel* label) {
    // Tries two narrower stretches first, then takes one pixel at a time off the size down to 8,
    // where it stops even if the text is still too wide. The label needs its final width and font
    // before the call, as both are read here.
    QFont f = label->font();
    const int room = label->width() - 1;
    for (int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
        if (QFontMetrics(f).horizontalAdvance(label->text()) <= room) break;
        f.setStretch(stretch);
    }
    while (QFontMetrics(f).horizontalAdvance(label->text()) > room && f.pixelSize() > 8) f.setPixelSize(f.pixelSize() - 1);
    if (f != label->font()) label->setFont(f);
}

// A value text, fitted from the panel's own font each time it changes.
void ShowValueText(ClickLabel* x, const std::string& text) {
    x->setText(Latin1(text));
    // FitText can make a font narrower but does not widen it again, so the panel's font is
    // restored first. Without this a short value following a long one would stay squeezed.
    if (x->font() != x->parentWidget()->font()) x->setFont(x->parentWidget()->font());
    FitText(x);
}

// The graphs' places: page 1 shows the four EGs side by side (each spanning 410
// time steps and levels 99..-99 plus the tail's room), page 7 the amp EG alone.
struct GraphPlace {
    int left, top, width, height;
};
constexpr GraphPlace EGPlaces[4] = {{4, 17, 187, 53}, {206, 17, 187, 53}, {409, 17, 187, 53}, {613, 17, 187, 53}};
constexpr GraphPlace AmpPlace = {250, 22, 306, 86};
constexpr double EGScaleWidth = 410, EGScaleHeight = 203, AmpScaleHeight = 103;

// The masters: times below each EG, levels beside it.
constexpr int HSMasterLeft[4] = {4, 206, 409, 613};
constexpr int VSMasterLeft[4] = {191, 393, 597, 801};
constexpr int MasterRange = 99;

}  // namespace

// App and Moss must be set, as both are dereferenced in the initialisers. These read links_ after
// it has taken over the argument, so links_ has to be declared before app_ and moss_ in the class.
MossCnt::MossCnt(MossCntLinks links, QWidget* parent)
    : QWidget(parent), links_(std::move(links)), app_(*links_.App), moss_(*links_.Moss),
      leds_(LedPics(LedColour::Red, SwitchHeight)) {
    setObjectName("MossC");
    // From here on EGMaster points to something, shared or the panel's own, and the master methods
    // use it unchecked.
    if (!links_.EGMaster) links_.EGMaster = &ownMaster_;
    if (moss_.CurMossBlock.empty()) moss_.CurMossBlock = InitialMossBlock();
    if (moss_.MossParTable.size() != MossTableSize) BuildMossTable(moss_);

    QFont base = font();
    base.setPixelSize(11);
    setFont(base);

    // Slots count from 1 to match a row's distance from the page title; index 0 is the title's
    // place, which is kept from page to page.
    const std::size_t count = MossSlotCount + 1;
    ParT.assign(count, nullptr);
    ParG.assign(count, nullptr);
    ParL.assign(count, nullptr);
    ParX.assign(count, nullptr);
    ParH.assign(count, nullptr);
    ParV.assign(count, nullptr);
    ParS.assign(count, nullptr);

    auto* title = new QLabel(this);
    title->setObjectName("ParT_0");
    QFont bold = base;
    bold.setPixelSize(15);
    bold.setBold(true);
    title->setFont(bold);
    title->setPalette(Colours(palette(), Qt::black));
    titleFont_ = bold;
    title->hide();
    ParT[0] = title;

    for (int g = 0; g < 4; ++g) {
        auto* view = new MossEGView(g, this);
        // The view reports which point was touched, then the drag positions; MossDragPoint carries
        // the point from one callback to the other.
        view->Touched = [this](int point) { MossDragPoint = point; };
        view->DragOver = [this](int graph, QPointF units) { DragMossPoint(graph, units); };
        view->hide();
        EGEV[static_cast<std::size_t>(g)] = view;

        auto* hs = new MossMasterSlider(Qt::Horizontal, this);
        hs->setObjectName(QString("HS_EG%1").arg(g + 1));
        hs->setToolTip("All times");
        hs->setGeometry(HSMasterLeft[g], 71, 186, 9);
        auto* vs = new MossMasterSlider(Qt::Vertical, this);
        vs->setObjectName(QString("VS_EG%1").arg(g + 1));
        vs->setToolTip("All levels");
        vs->setGeometry(VSMasterLeft[g], 17, 10, 53);
        for (MossMasterSlider* m : {hs, vs}) {
            m->setRange(-MasterRange, MasterRange);
            m->setValue(0);
            m->setCursor(Qt::SizeAllCursor);
            m->setStyleSheet(
                "QSlider::groove { background: #203040; border: 1px solid #101820; }"
                "QSlider::handle { background: #e0e4ea; border: 1px solid #303840; }"
                "QSlider::groove:horizontal { height: 3px; } QSlider::handle:horizontal { width: 8px; margin: -3px 0; }"
                "QSlider::groove:vertical { width: 3px; } QSlider::handle:vertical { height: 8px; margin: 0 -3px; }");
            m->hide();
        }
        HS_EG[static_cast<std::size_t>(g)] = hs;
        VS_EG[static_cast<std::size_t>(g)] = vs;
        // Bound after the range and value are set, so that setting them up does not run the
        // handlers. bindMaster counts EGs from 1, the arrays from 0.
        bindMaster(hs, g + 1, false);
        bindMaster(vs, g + 1, true);
    }

    setFixedSize(MossPanelWidth, StartHeight);
    hide();
    // Registering comes last, when the controls the callbacks use exist.
    moss_.Panel = this;
}

MossCnt::~MossCnt() {
    // Another panel may have registered since, and its registration must survive the end of this
    // one.
    if (moss_.Panel == this) moss_.Panel = nullptr;
}

// --- Pages ---------------------------------------------------------------------------------

void MossCnt::ShowMossPage(int page) {
    // Nothing set here sends, and the flag goes back as it was: a program
    // load that shows a page still has it raised afterwards.
    UpdatingScope quiet(app_);
    // Selecting first supplies the height and first row used below. A page the model refuses
    // leaves the panel as it was.
    if (!SelectMossPage(moss_, page)) return;
    // The show() below leads to showEvent, which would build the same controls a second time
    // without this flag.
    const QScopedValueRollback putting(showingPage_, true);
    hide();
    setFixedSize(MossPanelWidth, moss_.MossPageHeight);
    DispControls(moss_.MossPageFirst);
    show();
}

void MossCnt::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // ShowMossPage does its own building. Another cause of showing, such as the parent window
    // appearing, goes on and rebuilds the page from the block.
    if (showingPage_ || moss_.CurMossBlock.empty()) return;
    if (moss_.MossPageShown < 0) {
        ShowOscillatorPage(moss_.MossPageOsc);
        return;
    }
    UpdatingScope quiet(app_);
    DispControls(moss_.MossPageFirst);
}

void MossCnt::ShowOscillatorPage(int osc) {
    if (osc != 0 && osc != 1) return;
    // Set before the page is shown, because the model rows are built with this oscillator's byte
    // base. Rows 188 and 204 hold the two oscillator types: type 3 opens page 103.
    moss_.MossPageOsc = osc;
    ShowMossPage(MossModelPageBase + GetMossPar(moss_, osc == 0 ? 188 : 204));
}

void MossCnt::UnloadPageControls() {
    for (int k = 1; k <= MossSlotCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Deleting a child widget also takes it off the panel. The pointers are cleared because
        // readEG and sliderAt give null the meaning of a control that is not there.
        for (auto* list : {&ParT, &ParG, &ParL}) {
            delete (*list)[i];
            (*list)[i] = nullptr;
        }
        delete ParX[i];
        ParX[i] = nullptr;
        delete ParH[i];
        ParH[i] = nullptr;
        delete ParV[i];
        ParV[i] = nullptr;
        delete ParS[i];
        ParS[i] = nullptr;
        // showChange picks its control by this kind, so a stale one would lead it to a null
        // pointer.
        PageControlKinds[i] = MossSlotNone;
    }
}

void MossCnt::DispControls(int first) {
    UnloadPageControls();
    const MossParDef& head = MossRow(moss_, first);
    QLabel* title = ParT[0];
    title->setText(Latin1(std::string(head.Caption)));
    title->setFont(titleFont_);
    title->setGeometry(head.LabelLeft, head.LabelTop, head.LabelWidth, TitleHeight);
    FitText(title);
    title->show();
    const int rows = std::min(moss_.MossPageRows, MossSlotCount);
    // On page 1, which starts at row 28, slot 1 is row 29. Texts of EG rows call back into EGenvel
    // while this loop runs; readEG finds sliders missing and nothing is drawn until that EG is
    // complete.
    for (int k = 1; k <= rows; ++k) loadSlot(k, first + k);
    placeGraphs();
    // The graphs read their sliders, which are all there only now.
    if (moss_.MossPageShown == 1)
        for (int eg = 1; eg <= 4; ++eg) EGenvel(eg);
    if (moss_.MossPageShown == 7) AmpEenvel();
    update();
}

void MossCnt::loadSlot(int k, int row) {
    const auto i = static_cast<std::size_t>(k);
    const MossParDef& d = MossRow(moss_, row);
    const QString caption = Latin1(std::string(d.Caption));
    const auto label = [&](const char* name) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString("%1_%2").arg(name).arg(k));
        // A name ends where its value begins on the same line.
        int width = d.LabelWidth;
        // Applies when caption and value overlap in height: with LabelLeft 10 and ValueLeft 90 the
        // caption gets at most 79 pixels and ends just short of the value.
        if (d.IsParameter() && std::abs(d.ValueTop - d.LabelTop) < TextHeight && d.ValueLeft > d.LabelLeft)
            width = std::min(width, d.ValueLeft - d.LabelLeft - 1);
        l->setGeometry(d.LabelLeft, d.LabelTop, width, TextHeight);
        l->setPalette(Colours(palette(), Qt::black));  // black on the silver skin, whatever the desktop's colours
        FitText(l);
        return l;
    };
    const auto valueText = [&](const QColor& colour) {
        auto* x = new ClickLabel({}, this);
        x->setObjectName(QString("ParX_%1").arg(k));
        x->setAlignment(Qt::AlignCenter);
        // Without this Qt would not paint the label's black background, and the panel would show
        // through.
        x->setAutoFillBackground(true);
        x->setPalette(Colours(palette(), colour, &ValueBack));
        x->setCursor(Qt::CrossCursor);
        x->setGeometry(d.ValueLeft, d.ValueTop, d.ValueWidth, TextHeight);
        // The slot is captured and turned into a row at the click. The label is deleted with its
        // page, which ends the connection.
        connect(x, &ClickLabel::clicked, this, [this, k] { ShowPopUp(moss_.MossPageFirst + k); });
        ParX[i] = x;
        return x;
    };
    const auto slider = [&](Qt::Orientation o) {
        auto* s = new ParamSlider(o, this);
        s->setObjectName(QString(o == Qt::Horizontal ? "ParH_%1" : "ParV_%1").arg(k));
        s->ShowRange(d.MinValue, d.MaxValue);
        const int range = d.MaxValue - d.MinValue;
        if (o == Qt::Horizontal) {
            s->SetTickCount(range > 31 ? 14 : range + 1);
            s->setGeometry(d.SliderLeft(), d.SliderTop, d.SliderLength, HSliderHeight);
        } else {
            s->SetTickCount(range > 31 ? 14 : range);
            s->setGeometry(d.SliderLeft(), d.SliderTop, VSliderWidth, d.SliderLength);
            s->Tag = "32";  // what a fresh vertical slider counts as last sent
        }
        // Long ranges show no marks, short ones a mark per value on both sides.
        s->setTickPosition(range > 31 ? QSlider::NoTicks : QSlider::TicksBothSides);
        const int value = GetMossPar(moss_, row);
        s->ShowValue(value);
        // Attached after range and value are in place, so that filling the slider has no sender to
        // call.
        s->SetSender(&app_, [this, k](int v) { sliderSend(k, v); });
        return s;
    };

    switch (d.Kind) {
        case MossKind::Title: {
            auto* t = label("ParT");
            // label() fitted the caption in the panel's font; the larger title font needs a second
            // fit, for which the width is kept.
            t->setFont(titleFont_);
            t->resize(t->width(), TitleHeight);
            FitText(t);
            ParT[i] = t;
            PageControlKinds[i] = MossSlotTitle;
            t->show();
            return;
        }
        case MossKind::Group: {
            auto* g = label("ParG");
            QFont f = font();
            f.setPixelSize(13);
            g->setFont(f);
            g->resize(g->width(), GroupHeight);
            FitText(g);
            g->setPalette(Colours(palette(), GroupColour));
            ParG[i] = g;
            PageControlKinds[i] = MossSlotGroup;
            g->show();
            return;
        }
        case MossKind::Menu: {
            ParL[i] = label("ParL");
            ClickLabel* x = valueText(MenuValueColour);
            ShowValueText(x, MossParText(moss_, row, GetMossPar(moss_, row)));
            PageControlKinds[i] = MossSlotMenu;
            ParL[i]->show();
            x->show();
            return;
        }
        case MossKind::HSlider:
        case MossKind::VSlider: {
            const bool horizontal = d.Kind == MossKind::HSlider;
            ParL[i] = label("ParL");
            ClickLabel* x = valueText(SliderValueColour);
            ParamSlider* s = slider(horizontal ? Qt::Horizontal : Qt::Vertical);
            (horizontal ? ParH : ParV)[i] = s;
            PageControlKinds[i] = horizontal ? MossSlotHSlider : MossSlotVSlider;
            // The slider is in its array by now, which it must be: the text of an EG row may call
            // back and read it for the graph.
            ShowValueText(x, MossParText(moss_, row, s->value()));
            ParL[i]->show();
            x->show();
            s->show();
            return;
        }
        case MossKind::Switch: {
            ParL[i] = label("ParL");
            auto* sw = new PictureSwitch(leds_, this);
            sw->setObjectName(QString("ParS_%1").arg(k));
            sw->setAlignment(Qt::AlignCenter);
            sw->setCursor(Qt::CrossCursor);
            sw->setGeometry(d.ValueLeft, d.ValueTop, SwitchWidth, SwitchHeight);
            sw->Show(GetMossPar(moss_, row));
            connect(sw, &ClickLabel::clicked, this, [this, k] { switchClicked(k); });
            ParS[i] = sw;
            PageControlKinds[i] = MossSlotSwitch;
            ParL[i]->show();
            sw->show();
            return;
        }
        case MossKind::None: return;
    }
}

void MossCnt::placeGraphs() {
    const int page = moss_.MossPageShown;
    for (int g = 0; g < 4; ++g) {
        const auto i = static_cast<std::size_t>(g);
        const bool masters = page == 1;
        HS_EG[i]->setVisible(masters);
        VS_EG[i]->setVisible(masters);
        MossEGView* view = EGEV[i];
        // The first view serves two pages, EG 1 on page 1 and the amp EG on page 7, so its place
        // and scale are set anew each time. The other three appear on page 1 alone.
        if (page == 1) {
            const GraphPlace& at = EGPlaces[g];
            view->setGeometry(at.left, at.top, at.width, at.height);
            view->SetScale(EGScaleWidth, EGScaleHeight);
            view->show();
        } else if (page == 7 && g == 0) {
            view->setGeometry(AmpPlace.left, AmpPlace.top, AmpPlace.width, AmpPlace.height);
            view->SetScale(EGScaleWidth, AmpScaleHeight);
            view->show();
        } else {
            view->hide();
        }
        // The page's controls were created after the views and so lie above them; this brings the
        // graphs back on top to be seen and dragged.
        view->raise();
    }
}

// --- Sending -------------------------------------------------------------------------------

void MossCnt::ParXCHANGE(int row, int value) {
    // The address is worked out at the moment of sending, since for OSC 2 it depends on the page
    // now shown. The block is not written here.
    const MossAddress a = MossParAddress(moss_, row);
    if (a.Group == 0 || !links_.Transmit) return;
    links_.Transmit->SendPrgPar(ModeProgramEdit, a.Group, a.Number, value);
}

void MossCnt::sliderSend(int k, int value) { ParXCHANGE(moss_.MossPageFirst + k, value); }

void MossCnt::switchClicked(int k) {
    PictureSwitch* sw = ParS[static_cast<std::size_t>(k)];
    if (!sw) return;
    // The switch decides by what it shows; it changes with the echo.
    ParXCHANGE(moss_.MossPageFirst + k, sw->Shown() == 0 ? 1 : 0);
}

void MossCnt::ShowPopUp(int row) {
    MENUS* menus = links_.Menus ? links_.Menus() : nullptr;
    if (!menus) return;
    // Emptied first, so a row that is not a menu leaves no entries of an earlier one behind.
    menus->FillMossMenu({});
    const MossParDef& d = MossRow(moss_, row);
    if (d.Kind != MossKind::Menu) return;
    std::vector<std::string> captions;
    for (int v = 0; v <= d.MaxValue - d.MinValue; ++v) captions.push_back(MossParText(moss_, row, v));
    menus->FillMossMenu(captions);
    // Stored before popup(), which returns at once; the choice comes later and needs to know its
    // row.
    menus->MossPopupRow = row;
    menus->MossMenu->popup(QCursor::pos());
}

// --- Showing changes -----------------------------------------------------------------------

ParamSlider* MossCnt::sliderAt(int slot) const {
    if (slot < 1 || slot > MossSlotCount) return nullptr;
    const auto i = static_cast<std::size_t>(slot);
    return ParH[i] ? ParH[i] : ParV[i];
}

void MossCnt::showChange(int row, int value) {
    // On page 3, which starts at row 172, row 175 is slot 3. A difference of 0 is the title, which
    // has no value to show.
    const int k = row - moss_.MossPageFirst;
    if (k < 1 || k > MossSlotCount) return;  // not a row of the page shown
    const auto i = static_cast<std::size_t>(k);
    switch (PageControlKinds[i]) {
        case MossSlotSwitch: ParS[i]->Show(value); return;
        case MossSlotMenu: ShowValueText(ParX[i], MossParText(moss_, row, value)); return;
        case MossSlotHSlider:
        case MossSlotVSlider:
            // The slider first: the text of an EG row redraws its graph from the
            // sliders. The echo of the person's own move finds it in place (or
            // still held, then it shows on release).
            sliderAt(k)->ShowValue(value);
            ShowValueText(ParX[i], MossParText(moss_, row, value));
            return;
        default: return;
    }
}

void MossCnt::ChangeMossPar(int row, int value) { showChange(row, value); }

// Model pages of both oscillators use the same rows, so the row alone finds the slot.
void MossCnt::ChangeMossMltPar(int row, int /*osc*/, int value) { showChange(row, value); }

// --- Envelope graphs -----------------------------------------------------------------------

bool MossCnt::readEG(int eg, MossEGValues& v) const {
    if (eg < 1 || eg > 4) return false;
    // Each EG takes 20 slots, so EG 3 starts at slot 41. Its first nine alternate between levels
    // on vertical sliders and times on horizontal ones; changing the order of these rows in the
    // table would break the mapping.
    const std::size_t s = 20 * static_cast<std::size_t>(eg - 1);
    const std::array<ParamSlider*, 9> sliders = {ParV[s + 1], ParH[s + 2], ParV[s + 3], ParH[s + 4], ParV[s + 5],
                                                 ParH[s + 6], ParV[s + 7], ParH[s + 8], ParV[s + 9]};
    for (ParamSlider* slider : sliders)
        if (!slider) return false;  // the page is still being built
    v = {sliders[0]->value(), sliders[1]->value(), sliders[2]->value(), sliders[3]->value(), sliders[4]->value(),
         sliders[5]->value(), sliders[6]->value(), sliders[7]->value(), sliders[8]->value()};
    return true;
}

bool MossCnt::readAmpEG(MossAmpEGValues& v) const {
    // Slots 21 to 27 alternate between time and level, ending with the release time. This list
    // puts each level before its time, so its order differs from that of the slots.
    const std::array<ParamSlider*, 7> sliders = {ParV[22], ParH[21], ParV[24], ParH[23], ParV[26], ParH[25], ParH[27]};
    for (ParamSlider* slider : sliders)
        if (!slider) return false;
    v = {sliders[0]->value(), sliders[1]->value(), sliders[2]->value(), sliders[3]->value(),
         sliders[4]->value(), sliders[5]->value(), sliders[6]->value()};
    return true;
}

void MossCnt::EGenvel(int eg) {
    MossEGValues v;
    // A call on another page, or before the nine sliders exist, is ignored.
    if (moss_.MossPageShown != 1 || !readEG(eg, v)) return;
    EGEV[static_cast<std::size_t>(eg - 1)]->Draw(MossEGDrawing(v));
}

void MossCnt::AmpEenvel() {
    MossAmpEGValues v;
    if (moss_.MossPageShown != 7 || !readAmpEG(v)) return;
    EGEV[0]->Draw(MossAmpEGDrawing(v));
}

void MossCnt::DragMossPoint(int graph, QPointF units) {
    if (moss_.MossPageShown == 1) {
        MossEGValues v;
        if (!readEG(graph + 1, v)) return;
        // Works on the copy in v. Values it leaves alone go back as read, and a slider set to the
        // value it already has reports no change. The list below must keep the order of the nine
        // slots.
        DragMossEGPoint(MossDragPoint, units.x(), units.y(), v);
        const std::size_t s = 20 * static_cast<std::size_t>(graph);
        // Each slider that moves sends its own change.
        const int values[9] = {v.ST, v.Attack, v.AL, v.Decay, v.BL, v.Slope, v.SU, v.Release, v.RL};
        for (std::size_t n = 0; n < 9; ++n) sliderAt(static_cast<int>(s + 1 + n))->setValue(values[n]);
    } else if (moss_.MossPageShown == 7 && graph == 0) {
        MossAmpEGValues v;
        if (!readAmpEG(v)) return;
        DragMossAmpEGPoint(MossDragPoint, units.x(), units.y(), v);
        const int values[7] = {v.AttackTime, v.At, v.DecayTime, v.BL, v.SlopeTime, v.SU, v.ReleaseTime};
        for (int n = 0; n < 7; ++n) sliderAt(21 + n)->setValue(values[n]);
    }
}

// --- Master sliders --------------------------------------------------------------------------

namespace {
// The targets a master moves: times Attack, Decay, Slope, Release; levels ST, AL, BL, SU.
std::array<int, 4> MasterSlots(int eg, bool levels) {
    // For EG 2, s is 20: the levels are slots 21, 23, 25 and 27, the times 22, 24, 26 and 28. The
    // release level in slot 29 is left out and stays where it is.
    const int s = 20 * (eg - 1);
    return levels ? std::array<int, 4>{s + 1, s + 3, s + 5, s + 7} : std::array<int, 4>{s + 2, s + 4, s + 6, s + 8};
}
}  // namespace

void MossCnt::masterStart(MossMasterSlider* /*master*/, int from, int eg, bool levels) {
    std::array<int, 5> values{};
    const std::array<int, 4> targets = MasterSlots(eg, levels);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const ParamSlider* s = sliderAt(targets[k]);
        if (!s) return;
        values[k] = s->value();
    }
    EGMasterStart(*links_.EGMaster, from, values);
}

void MossCnt::masterMoved(MossMasterSlider* master, int eg, bool levels) {
    // A change made while the application is updating its own display must not move the sliders,
    // and on pages other than 1 these slots hold something else.
    if (app_.IsUpdating || moss_.MossPageShown != 1) return;
    const int m = master->value();
    const std::array<int, 4> targets = MasterSlots(eg, levels);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        ParamSlider* s = sliderAt(targets[k]);
        if (!s) return;
        const int ki = static_cast<int>(k);
        // The target is worked out from the start kept in EGMaster and the master's present value;
        // what the slider holds now is not passed in.
        s->setValue(levels ? EGMasterLevel(*links_.EGMaster, m, ki) : EGMasterTime(*links_.EGMaster, m, ki));
    }
    // Marks this value as dealt with. The early returns above skip this, which lets the release
    // handler notice a move not yet carried out.
    master->Tag = QString::number(m);
}

void MossCnt::bindMaster(MossMasterSlider* master, int eg, bool levels) {
    master->Tag = QString::number(master->value());
    // A press records the start once for the whole drag, and the moves that follow are measured
    // from it.
    connect(master, &QSlider::sliderPressed, this,
            [this, master, eg, levels] { masterStart(master, master->value(), eg, levels); });
    connect(master, &QSlider::valueChanged, this, [this, master, eg, levels] {
        // A move by keyboard, wheel or a click beside the handle has no press:
        // it starts from the master's last value.
        if (!master->isSliderDown()) masterStart(master, master->Tag.toInt(), eg, levels);
        masterMoved(master, eg, levels);
    });
    connect(master, &QSlider::sliderReleased, this, [this, master, eg, levels] {
        // The tag lags behind the value when the last move was not carried out, for instance while
        // IsUpdating was set; the move is then made at release.
        if (master->Tag.toInt() != master->value()) masterMoved(master, eg, levels);
    });
}

// --- The value menu's questions ------------------------------------------------------------

std::string MossCnt::RowName(int row) const { return std::string(MossRow(moss_, row).Caption); }

// Gives the number within the row's group. For the oscillator type parameters of group 41 that is
// 0 or 1, the same as the oscillator's index.
int MossCnt::RowOscillator(int row) const { return MossRow(moss_, row).Number; }

void MossCnt::SetVoiceCaption(int oscillator, const QString& caption) {
    if (links_.VoiceCaption) links_.VoiceCaption(oscillator, FromLatin1(caption));
}

int MossCnt::MossPageFirst() const { return moss_.MossPageFirst; }

// --- Skin -------------------------------------------------------------------------------------

void MossCnt::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), PanelColour);
    // Our own brushed-silver skin, laid twice like two plates, the second
    // starting 305 pixels down.
    for (int top : {305, 0}) {
        // The lower plate is laid first. Each is 310 pixels tall, so the upper one covers the
        // first 5 of the lower, from 305 to 309.
        const QRect plate(0, top, 826, 310);
        QLinearGradient g(plate.topLeft(), plate.bottomLeft());
        g.setColorAt(0, QColor(0xdc, 0xe0, 0xe6));
        g.setColorAt(0.5, QColor(0xc8, 0xcd, 0xd4));
        g.setColorAt(1, QColor(0xb4, 0xba, 0xc2));
        p.fillRect(plate, g);
        p.setPen(QColor(0xd0, 0xd4, 0xda));
        for (int y = plate.top() + 2; y < plate.bottom(); y += 3) p.drawLine(0, y, plate.right(), y);
    }
}

}  // namespace velmoray
