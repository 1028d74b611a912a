// The panel's controls and their arrangement: six bands separated by five
// borders, each band made of titled sections laid out by Qt layouts.

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "core/value_names.h"
#include "program/prg_par_table.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/controls.h"

namespace velmoray {

namespace {

// Our own look, set by palettes (a style sheet on several hundred controls
// would slow the panel's first show several times over).
QPalette Coloured(QPalette base, QColor text, QColor back = {}) {
    // Either colour may be left out: a default QColor is invalid, so that role keeps what the base
    // has, as border() does by passing {} for the text. Light and Dark get the same grey, which
    // gives sunken frames one even edge colour instead of a shaded one.
    if (text.isValid()) base.setColor(QPalette::WindowText, text);
    if (back.isValid()) base.setColor(QPalette::Window, back);
    base.setColor(QPalette::Light, QColor(0x50, 0x56, 0x5e));
    base.setColor(QPalette::Dark, QColor(0x50, 0x56, 0x5e));
    return base;
}

}  // namespace

// Builds the controls into the panel's arrays; one helper per kind of row.
struct ProgEditBuilder {
    // A builder lives for one building step only: build() and X_ProgEdit::buildLowerBands() each
    // make a temporary one. What must last goes into the panel's own members; `main`, `at`, the
    // palettes and the widths start afresh each time.
    explicit ProgEditBuilder(X_ProgEdit& panel) : p(panel) {}
    X_ProgEdit& p;
    // Null until buildUpperBands() creates the layout or buildLowerBands() fetches it from the
    // panel; band() and border() use it unchecked.
    QVBoxLayout* main = nullptr;  // the panel's bands and borders
    int at = 0;                   // where the next band or border goes in `main`
    int valueWidth = 0;
    int menuWidth = 0;
    QPalette valuePalette, menuPalette, sectionPalette, groupPalette;
    QFont bold;

    // The row is not checked, so it must be a valid index into the catalogue.
    const PrgParDef& def(int row) const { return PrgParTable()[static_cast<std::size_t>(row)]; }

    // Rows that never come here keep a null plb entry: 12 and 13 (bare values around the velocity
    // view), 14 and 27 (LFO waveforms), 51 (its group title stands in for a caption), and 2, 3, 7
    // and 8, which have no controls at all. The event filter passes the label's events to the
    // panel's eventFilter.
    QLabel* caption(int row, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text));
        l->setTextFormat(Qt::PlainText);
        l->setObjectName(QString("plb_%1").arg(row));
        l->installEventFilter(&p);
        p.plb[static_cast<std::size_t>(row)] = l;
        return l;
    }

    // Needs prepare() to have run, or the label gets an empty palette and no minimum width. ParLB
    // has one slot per row, so a second label for the same row would replace the first there while
    // both stayed on screen.
    ClickLabel* valueLabel(int row, bool menu) {
        auto* l = new ClickLabel;
        l->setTextFormat(Qt::PlainText);
        l->setObjectName(QString("ParLB_%1").arg(row));
        l->setPalette(menu ? menuPalette : valuePalette);
        // Without this the label would not paint the dark Window colour of its palette.
        l->setAutoFillBackground(true);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMargin(2);
        l->setMinimumWidth(menu ? menuWidth : valueWidth);
        l->setAlignment(menu ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        if (menu) l->setCursor(Qt::PointingHandCursor);
        p.ParLB[static_cast<std::size_t>(row)] = l;
        return l;
    }

    ParamSlider* slider(int row, Qt::Orientation o) {
        auto* s = new ParamSlider(o);
        const PrgParDef& d = def(row);
        // The range comes before the sender, so a value that setRange moves into the range cannot
        // go out as a parameter change.
        s->setRange(d.minimum, d.maximum);
        s->setFocusPolicy(Qt::ClickFocus);
        // The lambda holds the panel's address and the row by value, never the builder, which is
        // gone by the time a slider moves.
        s->SetSender(&p.app_, [panel = &p, row](int v) { panel->send(row, v); });
        (o == Qt::Vertical ? p.ParSV : p.ParSH)[static_cast<std::size_t>(row)] = s;
        s->setObjectName(QString(o == Qt::Vertical ? "ParSV_%1" : "ParSH_%1").arg(row));
        return s;
    }

    // caption | slider | value
    void hrow(QGridLayout* g, int row, const char* text) {
        // rowCount() is read once, before anything is added, because the first addWidget raises
        // it. Qt reports 1 for an empty grid, so the first appended row is row 1 and row 0 stays
        // free; an empty row takes no space.
        const int r = g->rowCount();
        ParamSlider* s = slider(row, Qt::Horizontal);
        s->setMinimumWidth(110);
        ClickLabel* v = valueLabel(row, false);
        BindCycleLabel(v, s);
        g->addWidget(caption(row, text), r, 0);
        g->addWidget(s, r, 1);
        g->addWidget(v, r, 2);
    }

    // caption | the menu's value label
    void menurow(QGridLayout* g, int row, const char* text) {
        const int r = g->rowCount();
        ClickLabel* v = menuLabel(row);
        // A null text leaves the caption column empty, as for the waveform menus of the LFOs.
        if (text) g->addWidget(caption(row, text), r, 0);
        // Spans the slider and value columns, since a menu row has no slider.
        g->addWidget(v, r, 1, 1, 2);
    }

    ClickLabel* menuLabel(int row) {
        ClickLabel* v = valueLabel(row, true);
        // The panel is the connection's context object, so Qt drops the connection when the panel
        // is destroyed.
        QObject::connect(v, &ClickLabel::clicked, &p, [panel = &p, row] { panel->labelClicked(row); });
        return v;
    }

    PictureSwitch* led(int row) {
        auto* s = new PictureSwitch(GreenLedPics());
        s->setObjectName(QString("ParLed_%1").arg(row));
        s->setCursor(Qt::PointingHandCursor);
        QObject::connect(s, &ClickLabel::clicked, &p, [panel = &p, row] { panel->ledClicked(row); });
        p.ParLed[static_cast<std::size_t>(row)] = s;
        return s;
    }

    // caption | LED
    void ledrow(QGridLayout* g, int row, const char* text) {
        const int r = g->rowCount();
        if (text) g->addWidget(caption(row, text), r, 0);
        g->addWidget(led(row), r, 1, Qt::AlignLeft);
    }

    // caption above the vertical slider, value below
    QWidget* vcol(int row, const char* text) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(2, 0, 2, 0);
        l->setSpacing(2);
        ParamSlider* s = slider(row, Qt::Vertical);
        s->setMinimumHeight(90);
        ClickLabel* v = valueLabel(row, false);
        BindCycleLabel(v, s);
        QLabel* c = caption(row, text);
        l->addWidget(c, 0, Qt::AlignHCenter);
        // The slider alone has a stretch factor, so extra height goes to it while caption and
        // value keep their own.
        l->addWidget(s, 1, Qt::AlignHCenter);
        l->addWidget(v, 0, Qt::AlignHCenter);
        return w;
    }

    // caption above the sign switch
    QWidget* sign(int row, const char* text) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(1, 0, 1, 0);
        l->setSpacing(1);
        auto* s = new PictureSwitch(SignPics());
        s->setObjectName(QString("ParSig_%1").arg(row));
        s->setCursor(Qt::PointingHandCursor);
        s->Show(1);
        QObject::connect(s, &ClickLabel::clicked, &p, [panel = &p, row] { panel->signClicked(row); });
        p.ParSig[static_cast<std::size_t>(row)] = s;
        l->addWidget(caption(row, text), 0, Qt::AlignHCenter);
        l->addWidget(s, 0, Qt::AlignHCenter);
        return w;
    }

    // A row of sign switches, in the grid's slider column.
    void signs(QGridLayout* g, std::initializer_list<std::pair<int, const char*>> rows) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(4);
        for (const auto& [row, text] : rows) l->addWidget(sign(row, text));
        // Takes up the spare width, keeping the switches together at the left.
        l->addStretch();
        g->addWidget(w, g->rowCount(), 1, 1, 2);
    }

    QLabel* title(const char* text, const char* role, std::vector<QLabel*>& into, const char* name) {
        auto* l = new QLabel(QString::fromLatin1(text));
        l->setTextFormat(Qt::PlainText);
        // Compares the characters; comparing the two char pointers would depend on whether equal
        // literals share an address.
        const bool section = std::string_view(role) == "section";
        l->setPalette(section ? sectionPalette : groupPalette);
        if (section) l->setFont(bold);
        // The size before push_back is the label's index, so names follow creation order. The
        // upper bands make ParCat_0 to ParCat_2 and the lower ones go on from FILTER as ParCat_3
        // to PITCH as ParCat_9. Making a title earlier or later renumbers those after it.
        l->setObjectName(QString("%1_%2").arg(name).arg(into.size()));
        l->installEventFilter(&p);
        into.push_back(l);
        return l;
    }

    void group(QGridLayout* g, const char* text) {
        g->addWidget(title(text, "group", p.GrpL, "GrpL"), g->rowCount(), 0, 1, 3);
    }

    QGridLayout* grid() {
        auto* g = new QGridLayout;
        g->setContentsMargins(0, 0, 0, 0);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(2);
        // Spare width goes to column 1, the sliders; captions and values keep their natural width.
        g->setColumnStretch(1, 1);
        return g;
    }

    // A titled section; its content goes into the returned box.
    QHBoxLayout* section(QBoxLayout* into, const char* text, int stretch = 0) {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(6, 4, 6, 4);
        v->setSpacing(4);
        v->addWidget(title(text, "section", p.ParCat, "ParCat"));
        auto* h = new QHBoxLayout;
        h->setSpacing(10);
        v->addLayout(h);
        // Pushes the content to the top when a neighbouring section makes the band higher.
        // `stretch` is the section's share of the band's width: AMP with 3 and OSC OUTPUT with 2
        // divide the spare width 3 to 2.
        v->addStretch();
        into->addWidget(w, stretch);
        return h;
    }

    // Controls are made without a parent. They get the section's widget as parent, and with it
    // their owner, when their grid joins the section's layout through this column; a grid never
    // passed here or added elsewhere would leave its controls as stray top-level widgets.
    static QVBoxLayout* column(QHBoxLayout* into, QLayout* first = nullptr) {
        auto* v = new QVBoxLayout;
        v->setSpacing(2);
        if (first) v->addLayout(first);
        into->addLayout(v);
        return v;
    }

    EGMasterSlider* master(const char* name, Qt::Orientation o, int minimum, int maximum, const char* tip) {
        auto* s = new EGMasterSlider(o);
        s->setObjectName(name);
        s->setRange(minimum, maximum);
        // Starts in the middle, rounded up: 0..99 gives 50 and 0..127 gives 64. bindMaster() runs
        // later, so this first value cannot move the target sliders.
        s->setValue(minimum + (maximum - minimum + 1) / 2);
        s->setToolTip(tip);
        s->setFocusPolicy(Qt::ClickFocus);
        return s;
    }

    void border(int k) {
        auto* f = new QFrame;
        f->setObjectName(QString("Bord_%1").arg(k));
        f->setFixedHeight(3);
        f->setAutoFillBackground(true);
        f->setPalette(Coloured(f->palette(), {}, QColor(0xc0, 0x80, 0x30)));
        p.Bord[static_cast<std::size_t>(k)] = f;
        // Inserts at `at` and steps past it, as band() does, so the order of the calls is the
        // order on screen.
        main->insertWidget(at++, f);
    }

    QHBoxLayout* band() {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(4, 2, 4, 2);
        h->setSpacing(12);
        // The band joins the panel's layout before it is filled, so each section added to it
        // becomes a child of the panel at once.
        main->insertLayout(at++, h);
        return h;
    }

    // Palettes, font and widths (the panel's own palette set).
    void prepare();
    // The amp and amp EG bands, each with the border under it.
    void buildUpperBands();
    // The filter, filter EG, LFO and pitch bands and their borders, put
    // between the upper ones and the closing stretch.
    void buildLowerBands();
    void ampBand(QHBoxLayout* b);
    void envelopeBand(QHBoxLayout* b, bool filter);
    void filterBand(QHBoxLayout* b);
    void lfoBand(QHBoxLayout* b);
    void pitchBand(QHBoxLayout* b);
    void filterAB(QHBoxLayout* b, const char* name, int first);
};

// The amp section shows rows 131 to 140 and 166 to 169; the output section shows rows 0, 1, 4 to
// 6, 9 to 13 and 170 to 174. Screen order differs from row order, and the row number is what ties
// a control to its parameter.
void ProgEditBuilder::ampBand(QHBoxLayout* b) {
    // AMP
    QHBoxLayout* amp = section(b, "AMP", 3);
    amp->addWidget(vcol(131, "Level"));
    QGridLayout* g = grid();
    hrow(g, 132, "Int By Velocity");
    group(g, " Amp Keyboard Track");
    hrow(g, 166, "Key Low");
    hrow(g, 167, "Ramp Low");
    hrow(g, 168, "Key High");
    hrow(g, 169, "Ramp High");
    column(amp, g)->addStretch();
    g = grid();
    group(g, " Alternate Modulation");
    menurow(g, 133, "AM Source");
    hrow(g, 134, "Int By AM");
    hrow(g, 135, "Int By LFO 1");
    hrow(g, 136, "Int By LFO 2");
    menurow(g, 137, "AM Source  LFO 1");
    hrow(g, 138, "Int By AM LFO 1");
    menurow(g, 139, "AM Source  LFO 2");
    hrow(g, 140, "Int By AM LFO 2");
    column(amp, g)->addStretch();

    // OSC OUTPUT
    QHBoxLayout* out = section(b, "OSC OUTPUT", 2);
    g = grid();
    auto* leds = new QGridLayout;
    leds->setHorizontalSpacing(6);
    auto ledCell = [&](int row, const char* text, int r, int c) {
        // Each cell takes two grid columns, caption then LED: c = 1 lands in columns 2 and 3.
        leds->addWidget(caption(row, text), r, c * 2);
        leds->addWidget(led(row), r, c * 2 + 1);
    };
    ledCell(0, "Hi Start Offset", 0, 0);
    ledCell(1, "Hi Reverse", 0, 1);
    ledCell(5, "Low Start Offset", 1, 0);
    ledCell(6, "Low Reverse", 1, 1);
    // Uses row 0, which the appending helpers leave free; Delay Start then follows in row 1.
    g->addLayout(leds, 0, 0, 1, 3);
    hrow(g, 10, "Delay Start");
    hrow(g, 11, "Vel M.Sample Sw (For Velocity Split)");
    hrow(g, 170, "Panning");
    group(g, " Alternate Modulation");
    menurow(g, 171, "AM Source  PAN ");
    hrow(g, 172, "Intens");
    column(out, g)->addStretch();

    auto* vel = new QVBoxLayout;
    vel->setSpacing(2);
    // Rows 13 and 12 have a value label but no slider or caption. Edits made in the view between
    // them go out through PanelV->Send, set in X_ProgEdit::build().
    vel->addWidget(valueLabel(13, false), 0, Qt::AlignHCenter);
    p.PanelV = new VelocityView;
    p.PanelV->setObjectName("PanelV");
    vel->addWidget(p.PanelV, 0, Qt::AlignHCenter);
    vel->addWidget(valueLabel(12, false), 0, Qt::AlignHCenter);
    vel->addStretch();
    out->addLayout(vel);
    out->addWidget(vcol(4, "Lv H"));
    out->addWidget(vcol(9, "Lv L"));
    out->addWidget(vcol(173, "Send 1"));
    out->addWidget(vcol(174, "Send 2"));
}

// Serves both envelopes. Level and time rows alternate in the catalogue: levels 141, 143, 145, 147
// and times 142, 144, 146, 148 for the amp, levels 101 to 107 and times 102 to 108 for the filter,
// which has a fifth level at 109. The bindMaster() calls list the same rows and must change along
// with these.
void ProgEditBuilder::envelopeBand(QHBoxLayout* b, bool filter) {
    QHBoxLayout* s = section(b, filter ? "FILTER EG" : "AMP EG", 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* view = new EnvelopeView(filter);
    view->setObjectName(filter ? "EnvB" : "envA");
    (filter ? p.EnvB : p.envA) = view;
    left->addWidget(view);
    QGridLayout* times = grid();
    const int t0 = filter ? 102 : 142;
    hrow(times, t0, "AT");
    hrow(times, t0 + 2, filter ? "DY" : "DT");
    hrow(times, t0 + 4, "ST");
    hrow(times, t0 + 6, "RT");
    EGMasterSlider* hs = master(filter ? "HS_FEG" : "HS_AEG", Qt::Horizontal, 0, 99, "All times");
    times->addWidget(hs, times->rowCount(), 1);
    left->addLayout(times);
    left->addStretch();
    s->addLayout(left);

    auto* levels = new QHBoxLayout;
    levels->setSpacing(2);
    const int l0 = filter ? 101 : 141;
    levels->addWidget(vcol(l0, "SL"));
    levels->addWidget(vcol(l0 + 2, "AL"));
    levels->addWidget(vcol(l0 + 4, "BP"));
    levels->addWidget(vcol(l0 + 6, "SU"));
    if (filter) levels->addWidget(vcol(109, "RL"));
    // Both level masters run 0..127, although the filter levels they move can be negative; the
    // MasterKind given to bindMaster() tells the two apart.
    EGMasterSlider* vs = master(filter ? "VS_FEG" : "VS_AEG", Qt::Vertical, 0, 127, "All levels");
    vs->setMinimumHeight(90);
    levels->addWidget(vs);
    auto* lv = new QVBoxLayout;
    lv->addLayout(levels);
    lv->addStretch();
    s->addLayout(lv);

    QGridLayout* am = grid();
    if (filter) {
        menurow(am, 121, "AM Source  Lv1");
        hrow(am, 122, "Int By AM");
        signs(am, {{110, "AT"}, {111, "DY"}, {112, "ST"}, {113, "RL"}});
        menurow(am, 123, "AM Source  Lv2");
        hrow(am, 124, "Int By AM");
        signs(am, {{114, "AT"}, {115, "DY"}, {116, "ST"}, {117, "RL"}});
        menurow(am, 125, "AM Source Tm");
        hrow(am, 126, "Int By AM");
        signs(am, {{118, "SL"}, {119, "AT"}, {120, "BL"}});
    } else {
        menurow(am, 149, "AM Source  Lv1");
        hrow(am, 150, "Int By AM");
        signs(am, {{155, "AT"}, {156, "DC"}, {157, "SL"}, {158, "RL"}});
        menurow(am, 151, "AM Source  Lv2");
        hrow(am, 152, "Int By AM");
        signs(am, {{159, "AT"}, {160, "DC"}, {161, "SL"}, {162, "RL"}});
        menurow(am, 153, "AM Source Tm");
        hrow(am, 154, "Int By AM");
        signs(am, {{163, "ST"}, {164, "AT"}, {165, "BR"}});
    }
    column(s, am)->addStretch();

    // Handed to the panel here because bindMaster() takes them from these members once the builder
    // has finished.
    if (filter) {
        p.HS_FEG = hs;
        p.VS_FEG = vs;
    } else {
        p.HS_AEG = hs;
        p.VS_AEG = vs;
    }
}

// `first` is the start of a block of 15 consecutive rows laid out alike for both filters: 71 to 85
// for A and 86 to 100 for B.
void ProgEditBuilder::filterAB(QHBoxLayout* b, const char* name, int first) {
    QHBoxLayout* s = section(b, name, 1);
    QGridLayout* g = grid();
    hrow(g, first, "Frequency");
    hrow(g, first + 1, "Kbd Track Int");
    group(g, " Alternate Modulation");
    menurow(g, first + 2, "AM Source  Mod1");
    hrow(g, first + 3, "Int By AM Mod1 ");
    menurow(g, first + 4, "AM Source  Mod2");
    hrow(g, first + 5, "Int By AM Mod2");
    hrow(g, first + 6, "EG Intensity");
    hrow(g, first + 7, "EG Velocity");
    hrow(g, first + 8, "Int By LFO1");
    hrow(g, first + 9, "Int By LFO2");
    hrow(g, first + 10, "LFO1 By JS(-Y)");
    hrow(g, first + 11, "LFO2 By JS(-Y)");
    hrow(g, first + 12, "Int By AM EG");
    hrow(g, first + 13, "Int By AM LFO1");
    hrow(g, first + 14, "Int By AM LFO2");
    column(s, g)->addStretch();
}

void ProgEditBuilder::filterBand(QHBoxLayout* b) {
    QHBoxLayout* s = section(b, "FILTER", 1);
    QGridLayout* g = grid();
    menurow(g, 63, "Filter Type");
    hrow(g, 64, "Trim");
    hrow(g, 65, "Resonance");
    group(g, " Alternate Modulation");
    menurow(g, 66, "AM Source  Reson.");
    hrow(g, 67, "Int By AM Reso.");
    menurow(g, 68, "AM Source  EG");
    menurow(g, 69, "AM Source  LFO 1");
    menurow(g, 70, "AM Source  LFO 2");
    group(g, " Filter Keyboard Track");
    hrow(g, 127, "Key Low");
    hrow(g, 128, "Ramp Low");
    hrow(g, 129, "Key High");
    hrow(g, 130, "Ramp High");
    column(s, g)->addStretch();
    filterAB(b, "FILTER A", 71);
    filterAB(b, "FILTER B", 86);
}

void ProgEditBuilder::lfoBand(QHBoxLayout* b) {
    for (int lfo = 0; lfo < 2; ++lfo) {
        // LFO 1 takes rows 14 to 26 and LFO 2 rows 27 to 39, so the waveform menu is row 14 or 27.
        const int o = lfo * 13;  // LFO 2's rows follow 13 later
        QHBoxLayout* s = section(b, lfo ? "LFO 2" : "LFO 1", 1);
        QGridLayout* g = grid();
        menurow(g, 14 + o, nullptr);
        ledrow(g, 15 + o, "Key Sync.");
        ledrow(g, 20 + o, "Midi/Tempo Sync.");
        hrow(g, 21 + o, "Sync Base Note");
        hrow(g, 22 + o, "Times");
        column(s, g)->addStretch();
        g = grid();
        hrow(g, 16 + o, "Freq.");
        hrow(g, 17 + o, "Offset");
        hrow(g, 18 + o, "Delay");
        hrow(g, 19 + o, "Fade");
        menurow(g, 23 + o, "AM Source  Freq 1");
        hrow(g, 24 + o, lfo ? "Int By AM" : "Intensity By AM");
        menurow(g, 25 + o, "AM Source  Fq2");
        hrow(g, 26 + o, "Int By AM");
        column(s, g)->addStretch();
    }
}

void ProgEditBuilder::pitchBand(QHBoxLayout* b) {
    QHBoxLayout* s = section(b, "PITCH", 1);
    QGridLayout* g = grid();
    g->addWidget(title("Tunning", "group", p.GrpL, "GrpL"), 0, 0, 1, 3);
    hrow(g, 40, "Octave");
    hrow(g, 41, "Transpose");
    hrow(g, 42, "Tune");
    hrow(g, 45, "Pitch Slope");
    QGridLayout* g2 = grid();
    group(g2, "Pitch By Control");
    hrow(g2, 54, "Joystick (+X)");
    hrow(g2, 55, "Joystick (-X)");
    hrow(g2, 56, "Ribbon X");
    hrow(g2, 57, "LFO1 Int JS(+Y)");
    hrow(g2, 58, "LFO2 Int JS(+Y)");
    QGridLayout* g3 = grid();
    group(g3, "Alternate Modulation");
    menurow(g3, 43, "AM Source  Pitch");
    hrow(g3, 44, "Int By AM Pitch");
    hrow(g3, 46, "Int By Pitch EG");
    menurow(g3, 47, "AM Source  P.EG");
    hrow(g3, 48, "Int By AM P. EG");
    menurow(g3, 59, "AM Source LFO1 Int");
    hrow(g3, 60, "Int By AM LFO1i");
    menurow(g3, 61, "AM Source LFO2 Int");
    hrow(g3, 62, "Int By AM LFO2i");
    hrow(g3, 49, "Int By LFO 1");
    hrow(g3, 50, "Int By LFO 2");
    // Portamento under the tuning: its switch right under the group title.
    QLabel* portamento = title("Portamento", "group", p.GrpL, "GrpL");
    // group() would span all three columns and leave no room for the switch, so title and LED are
    // placed by hand in one row. With the title in row 0 and four sliders in rows 1 to 4, r is 5
    // here, and it must be read before the title is added.
    const int r = g->rowCount();
    g->addWidget(portamento, r, 0);
    g->addWidget(led(51), r, 1, Qt::AlignLeft);
    ledrow(g, 52, "Fingered");
    hrow(g, 53, "Time");
    column(s, g)->addStretch();
    column(s, g2)->addStretch();
    column(s, g3)->addStretch();
}

// Each builder has to call this before making controls. The palettes derive from the panel's
// palette and the widths from its font, so both must be set on the panel first.
void ProgEditBuilder::prepare() {
    valuePalette = Coloured(p.palette(), QColor(0xff, 0xd0, 0x60), QColor(0x10, 0x12, 0x14));
    menuPalette = Coloured(p.palette(), QColor(0x80, 0xe0, 0xff), QColor(0x10, 0x12, 0x14));
    sectionPalette = Coloured(p.palette(), QColor(0xff, 0xb0, 0x40));
    groupPalette = Coloured(p.palette(), QColor(0x90, 0xc0, 0xff));
    bold = p.font();
    bold.setBold(true);

    const QFontMetrics fm(p.font());
    // Room for a signed four-digit value, plus 10 pixels for frame and margins.
    valueWidth = fm.horizontalAdvance(QStringLiteral(" -1200")) + 10;
    // One width serves all menus, so they line up. The loop reads 43 names from both lists, which
    // must each hold at least that many. It is a minimum width, so a longer text can still widen
    // its label.
    int longest = 0;
    for (const auto* list : {&AltModSourceNames(), &LFOWaveNames()})
        for (int i = 0; i < 43; ++i) longest = std::max(longest, fm.horizontalAdvance(Latin1((*list)[i])));
    menuWidth = longest + 12;
}

void ProgEditBuilder::buildUpperBands() {
    // All slots are made and nulled at once, because the helpers write by row without growing the
    // arrays; the count must exceed 174, the highest row used. The lower bands' slots stay null
    // until those bands are made.
    const auto n = static_cast<std::size_t>(PrgParCount);
    p.ParSH.assign(n, nullptr);
    p.ParSV.assign(n, nullptr);
    p.ParLB.assign(n, nullptr);
    p.ParLed.assign(n, nullptr);
    p.ParSig.assign(n, nullptr);
    p.plb.assign(n, nullptr);
    // Comes before prepare(), which copies this palette into the label palettes.
    p.setPalette(Coloured(p.palette(), QColor(0xd8, 0xdc, 0xe2)));
    prepare();

    main = new QVBoxLayout(&p);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    ampBand(band());
    border(0);
    envelopeBand(band(), false);
    border(1);
    // Must stay the last item of the layout: buildLowerBands() finds its place by counting back
    // over it.
    main->addStretch();

    // Keyboard scrolling of the host: a combo of blank items that takes the focus.
    p.Scroll = new QComboBox(&p);
    p.Scroll->setObjectName("Scroll");
    // Not part of the layout, so it takes no room from the bands; it only has to exist and be able
    // to hold the focus.
    p.Scroll->setGeometry(0, 0, 1, 1);
    p.Scroll->setFocusPolicy(Qt::StrongFocus);
}

// Runs once, after buildUpperBands(): it needs the layout and the arrays from there, and a second
// run would add the bands and titles again.
void ProgEditBuilder::buildLowerBands() {
    prepare();
    main = qobject_cast<QVBoxLayout*>(p.layout());
    // The upper bands leave five items: two bands, two borders and the stretch, so `at` starts at
    // 4. The four bands and three borders made here take places 4 to 10 and the stretch ends at
    // 11.
    at = main->count() - 1;  // above the closing stretch
    filterBand(band());
    border(2);
    envelopeBand(band(), true);
    border(3);
    lfoBand(band());
    border(4);
    pitchBand(band());
}

void X_ProgEdit::build(LowerBands lower, Sizing sizing) {
    // Comes first, since everything below uses the controls and views it creates.
    ProgEditBuilder{*this}.buildUpperBands();

    bindMaster(HS_AEG, {142, 144, 146, 148}, MasterKind::Time);
    bindMaster(VS_AEG, {141, 143, 145, 147}, MasterKind::AmpLevel);

    envA->DragOver = [this](int marker, QPointF at) { DragEnvelopeMarker(false, marker, at); };
    PanelV->Send = [this](int parameter, int value) {
        // While this flag is set, changes in the view come from the program itself and must not be
        // sent out again.
        if (app_.IsUpdating) return;
        // The page is worked out at each send, so the same callback serves whichever oscillator is
        // shown at that moment.
        transmit_.SendPrgPar(ModeProgramEdit, PrgFirstOscPage + PrgOscPageStep * prg_.CurOsc, parameter, value);
    };
    connect(Scroll, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The tag keeps index changes from scrolling before the combo is prepared: adding the
        // first item to an empty combo already makes it current. The index is -1 when nothing is
        // selected, and the host may be null. Item 4 scrolls to 12.
        if (ScrollTag == "H" && host_ && index >= 0) host_->SetScrollValue(index * 3);
    });
    EnvelopeAEG(prg_.CurOsc);
    if (lower == LowerBands::Now) buildLowerBands();
    // Comes last because it measures the labels of every band made so far. With Sizing::Later the
    // caller has to call TakeItsSize() itself.
    if (sizing == Sizing::Now) TakeItsSize();
}

void X_ProgEdit::buildLowerBands() {
    // Set before the controls exist, so code reached while they are being made already finds
    // AllBandsMade() true, though some entries may still be null.
    lowerBuilt_ = true;
    ProgEditBuilder{*this}.buildLowerBands();

    bindMaster(HS_FEG, {102, 104, 106, 108}, MasterKind::Time);
    // Five targets against the amp's four, as the filter envelope also has the release level in
    // row 109.
    bindMaster(VS_FEG, {101, 103, 105, 107, 109}, MasterKind::FilterLevel);
    // Can only be set here, since EnvB is null until the lower bands are made.
    EnvB->DragOver = [this](int marker, QPointF at) { DragEnvelopeMarker(true, marker, at); };
    EnvelopeFEG(prg_.CurOsc);
}

}  // namespace velmoray
