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
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/midi_transmit.h"
#include "shell/window_registry.h"

namespace velmoray {

namespace {

constexpr int Twips = 15;  // twips per pixel
constexpr int GridRowHeight = 240 / Twips;
constexpr int FirstValueColumn = 5;
constexpr int LevelColumn = 6;
constexpr int StripHeight = 13;     // one timbre's key strip
constexpr int KeyboardHeight = 22;  // the keyboard above the strips
constexpr int PanelvHeight = 132;   // (1980 - 60) / 128 = 15 twips a step
constexpr int VeloBarHeight = 60 / Twips;
constexpr int VeloColumnWidth = 26;

const QColor EnteredBack(128, 64, 0), EnteredText(0, 255, 255);
const QColor LeftBack(0, 0, 0), LeftText(255, 224, 192);

template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QString Indexed(const char* name, int i) { return QString("%1_%2").arg(name).arg(i); }

// Column widths of the timbre grid, in twips.
int GridColumnTwips(int c) {
    switch (c) {
        case 3: return 1500;
        case 4: return 1300;
        case 5: return 390;
        case 8: case 13: case 24: return 670;
        case 25: return 610;
        case 12: return 820;
        case 14: case 15: case 16: case 17: return 580;
        default: break;
    }
    if (c <= 2) return 360;
    if (c <= 31) return 520;
    return 550;
}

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
            p.drawRect(key.adjusted(0, 0, -1, -1));
            if (k % 12 == 0) {
                p.setPen(QColor(200, 60, 20));
                p.drawLine(key.left(), height() - 3, key.left() + TritonLE_Cmb::KeyWidth - 1, height() - 3);
            }
        }
    }
};

QFrame* Bar(QWidget* parent, const QString& name, const QColor& colour) {
    auto* f = Named(new QFrame(parent), name);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colour);
    f->setPalette(pal);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    return f;
}

ClickLabel* Button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = Named(new ClickLabel(text, parent), name);
    b->setFrameShape(QFrame::Panel);
    b->setFrameShadow(QFrame::Raised);
    b->setAlignment(Qt::AlignCenter);
    b->setMargin(2);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

ClickLabel* ValueLabel(QWidget* parent, const QString& name, int width) {
    auto* l = Named(new ClickLabel("", parent), name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedWidth(width);
    return l;
}

}  // namespace

// ---- the pick-list ---------------------------------------------------------------------

PickList::PickList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) emit chosen(item->text().toInt());
    });
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) emit chosen(item->text().toInt());
    });
}

void PickList::Fill(int minimum, int maximum, int selected) {
    clear();
    for (int v = minimum; v <= maximum; ++v) addItem(QString::number(v));
    const int index = selected - minimum;
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        scrollToItem(item(index), QAbstractItemView::PositionAtCenter);
    }
}

void PickList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    hide();
}

// ---- the page --------------------------------------------------------------------------

TritonLE_Cmb::TritonLE_Cmb(CombiPageLinks links, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      magenta_(MagentaLedPics()),
      green_(GreenLedPics()),
      red_(RedLedPics()),
      yellow_(YellowLedPics()) {
    setObjectName("Karma_EditCmb");
    setMaximumWidth(15360 / Twips);
    VeloStep = (PanelvHeight * Twips - 60) / 128.0;
    for (auto& z : KeyZones) z = {0, 127};
    for (auto& z : VelZones) z = {1, 127};
    build();
    if (links_.Cmb) links_.Cmb->Panel = this;
}

TritonLE_Cmb::~TritonLE_Cmb() {
    if (links_.Cmb && links_.Cmb->Panel == this) links_.Cmb->Panel = nullptr;
}

void TritonLE_Cmb::build() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(44, 48, 58));
    pal.setColor(QPalette::WindowText, QColor(230, 230, 220));
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);
    column->addWidget(buildGridRow());

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    middle->addWidget(buildMixer());
    middle->addWidget(buildVelocity());
    middle->addWidget(buildNavigation());
    middle->addStretch(1);
    column->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(buildKeyStrip());
    bottom->addWidget(buildEffectRow());
    bottom->addStretch(1);
    column->addLayout(bottom);
    column->addStretch(1);

    Scroller = Named(new PickList(this), "Scroller");
    Scroller->setFixedSize(70, 160);
    Scroller->hide();
    connect(Scroller, &PickList::chosen, this, [this](int v) { pickChosen(v); });

    FramX = Named(new QFrame(this), "FramX");
    FramX->setFrameShape(QFrame::Box);
    FramX->setLineWidth(2);
    FramX->setStyleSheet("QFrame#FramX { border: 2px solid rgb(255, 200, 60); background: transparent; }");
    FramX->setAttribute(Qt::WA_TransparentForMouseEvents);
    FramX->hide();

    fillMixerList();
}

// The grid with its solo buttons and part labels.
QWidget* TritonLE_Cmb::buildGridRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    auto* solos = new QVBoxLayout;
    solos->setContentsMargins(0, 0, 0, 0);
    solos->setSpacing(0);
    solos->addSpacing(GridRowHeight + 1);
    for (int n = 0; n < TimbreCount; ++n) {
        auto* s = Named(new PictureSwitch(yellow_, box), Indexed("SoloS", n));
        s->setFixedSize(18, GridRowHeight);
        s->setAlignment(Qt::AlignCenter);
        s->setToolTip(QString("Solo timbre %1").arg(n + 1));
        s->Show(0);
        connect(s, &ClickLabel::pressed, this, [this, n](Qt::MouseButton b) {
            if (b == Qt::LeftButton) soloPressed(n);
        });
        connect(s, &ClickLabel::released, this, [this, n](Qt::MouseButton b) {
            if (b == Qt::LeftButton) soloReleased(n);
        });
        SoloS.push_back(s);
        solos->addWidget(s);
    }
    solos->addStretch(1);
    row->addLayout(solos);

    PrGrid = Named(new QTableWidget(1 + TimbreCount, TimbreGridColumns, box), "PrGrid");
    QFont small = PrGrid->font();
    small.setPointSize(std::max(7, small.pointSize() - 2));
    PrGrid->setFont(small);
    PrGrid->horizontalHeader()->hide();
    PrGrid->verticalHeader()->hide();
    PrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PrGrid->setSelectionMode(QAbstractItemView::NoSelection);
    PrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrGrid->setShowGrid(true);
    PrGrid->setStyleSheet("QTableWidget { background: black; gridline-color: rgb(70, 70, 70); }");
    PrGrid->verticalHeader()->setMinimumSectionSize(GridRowHeight);
    for (int r = 0; r <= TimbreCount; ++r) PrGrid->setRowHeight(r, GridRowHeight);
    for (int c = 0; c < TimbreGridColumns; ++c) {
        PrGrid->setColumnWidth(c, GridColumnTwips(c) / Twips);
        for (int r = 0; r <= TimbreCount; ++r) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(c <= 5 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            if (r == 0) {
                item->setText(QString::fromStdString(TimbreGridHeader(c)));
                item->setBackground(QColor(60, 60, 72));
                item->setForeground(QColor(255, 255, 255));
                item->setFlags(Qt::ItemIsEnabled);
            } else {
                if (c == 0) item->setText(QString("0%1").arg(r));
                item->setBackground(LeftBack);
                item->setForeground(LeftText);
            }
            PrGrid->setItem(r, c, item);
        }
    }
    PrGrid->setFixedHeight(2460 / Twips);
    PrGrid->setMinimumWidth(400);
    connect(PrGrid, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) { enterCell(r, c, pr, pc); });
    connect(PrGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { HidePartLabels(); });
    PrGrid->viewport()->installEventFilter(this);
    row->addWidget(PrGrid, 1);

    for (int i = 0; i < 5; ++i) {
        auto* l = Named(new ClickLabel("", this), Indexed("PartLab", i));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(30, 90, 140));
        p.setColor(QPalette::WindowText, QColor(255, 255, 255));
        l->setPalette(p);
        l->setFont(small);
        l->setCursor(Qt::PointingHandCursor);
        l->hide();
        if (i == 0) {
            connect(l, &ClickLabel::clicked, this, [this] { partLab0Clicked(); });
        } else {
            connect(l, &ClickLabel::clicked, this, [this] { open("Cmb_PrgSel"); });
        }
        PartLab.push_back(l);
    }
    return box;
}

QWidget* TritonLE_Cmb::buildMixer() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    MXGrid = Named(new QTableWidget(TimbreParCount, 1, box), "MXGrid");
    MXGrid->horizontalHeader()->hide();
    MXGrid->verticalHeader()->hide();
    MXGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MXGrid->setSelectionMode(QAbstractItemView::NoSelection);
    MXGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MXGrid->setStyleSheet("QTableWidget { background: black; }");
    MXGrid->setColumnWidth(0, 4000 / Twips);
    MXGrid->setFixedWidth(4000 / Twips + MXGrid->verticalScrollBar()->sizeHint().width() + 4);
    MXGrid->setFixedHeight(170);
    connect(MXGrid, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
        if (pr >= 0 && MXGrid->item(pr, 0)) {
            MXGrid->item(pr, 0)->setBackground(LeftBack);
            MXGrid->item(pr, 0)->setForeground(LeftText);
        }
        if (r < 0 || !MXGrid->item(r, 0)) return;
        MXGrid->item(r, 0)->setBackground(EnteredBack);
        MXGrid->item(r, 0)->setForeground(EnteredText);
        fillMixerStrip();
    });
    row->addWidget(MXGrid);

    auto* strip = new QGridLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setHorizontalSpacing(0);
    strip->setVerticalSpacing(2);
    for (int n = 0; n < TimbreCount; ++n) {
        auto* number = Named(new QLabel(QString::number(n + 1), box), Indexed("SndL", n));
        number->setAlignment(Qt::AlignCenter);
        auto* slider = Named(new ParamSlider(Qt::Vertical, box), Indexed("Slid", n));
        slider->setFixedHeight(120);
        slider->SetSender(links_.App, [this, n](int v) { sendSlid(n, v); });
        auto* value = ValueLabel(box, Indexed("SndP", n), 525 / Twips - 2);
        connect(value, &ClickLabel::clicked, this, [slider] { CycleValue(*slider); });
        SndL.push_back(number);
        Slid.push_back(slider);
        SndP.push_back(value);
        strip->addWidget(number, 0, n, Qt::AlignHCenter);
        strip->addWidget(slider, 1, n, Qt::AlignHCenter);
        strip->addWidget(value, 2, n, Qt::AlignHCenter);
        strip->setColumnMinimumWidth(n, 525 / Twips);
    }
    row->addLayout(strip);
    return box;
}

QWidget* TritonLE_Cmb::buildVelocity() {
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
        scale->setGeometry(n * VeloColumnWidth + 3, 0, VeloColumnWidth - 6, PanelvHeight);
        scale->setAutoFillBackground(true);
        QPalette sp = scale->palette();
        sp.setColor(QPalette::Window, QColor(36, 44, 60));
        scale->setPalette(sp);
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
    for (int n = 0; n < TimbreCount; ++n) layoutVelocity(n);
    return box;
}

QWidget* TritonLE_Cmb::buildNavigation() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);

    GrpP.assign(8, nullptr);
    GrpP[0] = Button(box, "GrpP_0", "Common");
    GrpP[7] = Button(box, "GrpP_7", "Master EQ");
    Signal = Button(box, "Signal", "Signal Flow");
    Zones0 = Button(box, "Zones_0", "Mixer");
    grid->addWidget(GrpP[0], 0, 0);
    grid->addWidget(GrpP[7], 0, 1);
    grid->addWidget(Signal, 1, 0);
    grid->addWidget(Zones0, 1, 1);
    connect(GrpP[0], &ClickLabel::clicked, this, [this] { open("Cmb_Common"); });
    connect(GrpP[7], &ClickLabel::clicked, this, [this] { open("A_Cnt_EQ"); });
    connect(Signal, &ClickLabel::clicked, this, [this] {
        if (links_.ShowFlow) links_.ShowFlow();
    });
    connect(Signal, &ClickLabel::pressed, this, [this](Qt::MouseButton) { Signal->setFrameShadow(QFrame::Plain); });
    connect(Signal, &ClickLabel::released, this, [this](Qt::MouseButton) { Signal->setFrameShadow(QFrame::Raised); });
    connect(Zones0, &ClickLabel::clicked, this, [this] {
        if (links_.ShowMixer) links_.ShowMixer();
    });

    GrpL.assign(101, nullptr);
    GrpL[100] = Named(new ClickLabel("K A R M A", box), "GrpL_100");
    GrpL[100]->setAlignment(Qt::AlignCenter);
    grid->addWidget(GrpL[100], 2, 0, 1, 2);
    GrpBM.assign(3, nullptr);
    const char* bm[] = {"Common", "Switches", "GE Param"};
    const char* bmWindow[] = {"Krm_Com", "Krm_Sw", "Krm_GE"};
    auto* bmRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        GrpBM[static_cast<std::size_t>(i)] = Button(box, Indexed("GrpBM", i), bm[i]);
        const QString name = bmWindow[i];
        connect(GrpBM[static_cast<std::size_t>(i)], &ClickLabel::clicked, this, [this, name] { open(name); });
        bmRow->addWidget(GrpBM[static_cast<std::size_t>(i)]);
    }
    grid->addLayout(bmRow, 3, 0, 1, 2);

    ParMV.assign(CmbModuleCount, nullptr);
    ModS.assign(CmbModuleCount, nullptr);
    auto* modules = new QGridLayout;
    modules->setSpacing(2);
    for (int m = 0; m < CmbModuleCount; ++m) {
        auto* letter = Button(box, Indexed("GrpL", 30 + m), QString(" %1").arg(QChar('A' + m)));
        letter->setFixedWidth(24);
        GrpL[static_cast<std::size_t>(30 + m)] = letter;
        auto* name = ValueLabel(box, Indexed("ParMV", m), 130);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setCursor(Qt::PointingHandCursor);
        ParMV[static_cast<std::size_t>(m)] = name;
        auto* led = Named(new PictureSwitch(red_, box), Indexed("ModS", m));
        led->setFixedSize(18, 18);
        led->setAlignment(Qt::AlignCenter);
        led->Show(0);
        ModS[static_cast<std::size_t>(m)] = led;
        connect(letter, &ClickLabel::clicked, this, [this, m] { openModule(m); });
        connect(name, &ClickLabel::clicked, this, [this, m] { openModule(m); });
        connect(led, &ClickLabel::clicked, this, [this, m] { moduleOnClicked(m); });
        modules->addWidget(letter, m, 0);
        modules->addWidget(name, m, 1);
        modules->addWidget(led, m, 2);
    }
    grid->addLayout(modules, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    // The press look: the frame over the pressed image.
    for (ClickLabel* w : {GrpP[0], GrpP[7], GrpBM[0], GrpBM[1], GrpBM[2], GrpL[30], GrpL[31], GrpL[32], GrpL[33],
                          ParMV[0], ParMV[1], ParMV[2], ParMV[3]}) {
        connect(w, &ClickLabel::pressed, this, [this, w](Qt::MouseButton) { framePress(w); });
        connect(w, &ClickLabel::released, this, [this](Qt::MouseButton) { FramX->hide(); });
    }
    return box;
}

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
    PGLine = Named(new QLabel(box), "PGLine");
    PGLine->setAutoFillBackground(true);
    QPalette lp = PGLine->palette();
    lp.setColor(QPalette::Window, QColor(255, 255, 255));
    PGLine->setPalette(lp);
    PGLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    PGLine->hide();
    return box;
}

QWidget* TritonLE_Cmb::buildEffectRow() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    GrpF.assign(CmbFXSlotCount, nullptr);
    ParV.assign(82, nullptr);
    ParS.assign(78, nullptr);
    InsertS.assign(10, nullptr);
    InsertV.assign(10, nullptr);
    TPs.assign(82, nullptr);
    grid->addWidget(new QLabel("Send 1", box), 0, 3, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel("Send 2", box), 0, 5, 1, 2, Qt::AlignCenter);

    auto typeRow = [&](int slot, int nameIndex, int ledIndex, const LedPair& leds, int row) {
        const QString caption = slot < 5 ? QString("IFX%1").arg(slot + 1) : QString("MFX%1").arg(slot - 4);
        GrpF[static_cast<std::size_t>(slot)] = Button(box, Indexed("GrpF", slot), caption);
        auto* name = ValueLabel(box, Indexed("ParV", nameIndex), 104);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setCursor(Qt::PointingHandCursor);
        ParV[static_cast<std::size_t>(nameIndex)] = name;
        auto* led = Named(new PictureSwitch(leds, box), Indexed("ParS", ledIndex));
        led->setFixedSize(18, 18);
        led->setAlignment(Qt::AlignCenter);
        led->Show(0);
        ParS[static_cast<std::size_t>(ledIndex)] = led;
        connect(GrpF[static_cast<std::size_t>(slot)], &ClickLabel::clicked, this, [this, slot] { OpenFX(slot); });
        connect(name, &ClickLabel::clicked, this, [this, slot] { OpenFX(slot); });
        connect(GrpF[static_cast<std::size_t>(slot)], &ClickLabel::pressed, this,
                [this, w = GrpF[static_cast<std::size_t>(slot)]](Qt::MouseButton) { framePress(w); });
        connect(GrpF[static_cast<std::size_t>(slot)], &ClickLabel::released, this,
                [this](Qt::MouseButton) { FramX->hide(); });
        grid->addWidget(GrpF[static_cast<std::size_t>(slot)], row, 0);
        grid->addWidget(name, row, 1);
        grid->addWidget(led, row, 2);
    };
    auto sendSlider = [&](int i, int row, int col) {
        auto* s = Named(new ParamSlider(Qt::Horizontal, box), Indexed("InsertS", i));
        s->setRange(0, 127);
        s->setFixedWidth(50);
        const int slot = i / 2, kind = i % 2 == 0 ? 7 : 8;
        s->SetSender(links_.App, [this, slot, kind](int v) {
            if (links_.Transmit) links_.Transmit->SendIFXRouting(slot, kind, v);
        });
        auto* v = ValueLabel(box, Indexed("InsertV", i), 28);
        BindCycleLabel(v, s);
        InsertS[static_cast<std::size_t>(i)] = s;
        InsertV[static_cast<std::size_t>(i)] = v;
        grid->addWidget(s, row, col);
        grid->addWidget(v, row, col + 1);
    };
    for (int s = 0; s < 5; ++s) {
        typeRow(s, 32 + s, 33 + s, magenta_, s + 1);
        connect(ParS[static_cast<std::size_t>(33 + s)], &ClickLabel::clicked, this, [this, s] { insertOnClicked(s); });
        sendSlider(2 * s, s + 1, 3);
        sendSlider(2 * s + 1, s + 1, 5);
    }
    for (int k = 0; k < 2; ++k) {
        const int slot = 5 + k;
        typeRow(slot, k == 0 ? 56 : 76, k == 0 ? 57 : 77, green_, 6 + k);
        connect(ParS[static_cast<std::size_t>(k == 0 ? 57 : 77)], &ClickLabel::clicked, this,
                [this, slot] { masterOnClicked(slot); });
        auto* caption = new QLabel(QString("Return %1").arg(k + 1), box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, 6 + k, 3);
        auto* s = Named(new ParamSlider(Qt::Horizontal, box), Indexed("TPs", 80 + k));
        s->setRange(0, 127);
        s->setFixedWidth(50);
        const int parameter = 4 + k;
        s->SetSender(links_.App, [this, parameter](int v) {
            if (links_.Transmit) links_.Transmit->SendMFXCommonPar(parameter, v);
        });
        auto* v = ValueLabel(box, Indexed("ParV", 80 + k), 28);
        BindCycleLabel(v, s);
        TPs[static_cast<std::size_t>(80 + k)] = s;
        ParV[static_cast<std::size_t>(80 + k)] = v;
        grid->addWidget(s, 6 + k, 4, 1, 2);
        grid->addWidget(v, 6 + k, 6);
    }
    grid->setRowStretch(8, 1);
    return box;
}

// ---- what the model tells ----------------------------------------------------------------

void TritonLE_Cmb::CombiBlockStored(CombiBlock block, int) {
    // A loaded timbre: the strip shows its new values.
    if (block == CombiBlock::Channel) fillMixerStrip();
}

void TritonLE_Cmb::ShowGridCell(int row, int column, const std::string& text) {
    if (row < 1 || row > TimbreCount || column < 1 || column >= TimbreGridColumns) return;
    if (QTableWidgetItem* item = PrGrid->item(row, column)) item->setText(Latin1(text));
    const int m = MixerRow();
    if (m < 0 || column != m + FirstValueColumn) return;
    // The mixer strip follows its row: the value label always, the slider
    // only with data being applied.
    const int n = row - 1;
    SndP[static_cast<std::size_t>(n)]->setText(Latin1(text));
    if (links_.App && links_.App->IsUpdating && links_.Cmb) {
        int v = TimbreParValue(*links_.Cmb, m, n);
        if (m == 18 && v == 255) v = -1;  // the program's own portamento
        const bool was = MixerFilling;
        MixerFilling = true;
        Slid[static_cast<std::size_t>(n)]->ShowValue(v);
        MixerFilling = was;
    }
}

void TritonLE_Cmb::ShowPartLab(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(PartLab.size())) return;
    PartLab[static_cast<std::size_t>(index)]->setText(Latin1(text));
}

void TritonLE_Cmb::SetZoneLines(int LorH, int timbre, int note) {
    if (timbre < 0 || timbre >= TimbreCount || (LorH != 0 && LorH != 1)) return;
    KeyZones[static_cast<std::size_t>(timbre)][static_cast<std::size_t>(LorH)] = note;
    (LorH ? TKUv : TKLv)[static_cast<std::size_t>(timbre)]->setText(QString::fromStdString(NoteOctaveText(note)));
    layoutZones(timbre);
}

void TritonLE_Cmb::SetVelLines(int BorT, int timbre, int velocity) {
    if (timbre < 0 || timbre >= TimbreCount || (BorT != 0 && BorT != 1)) return;
    auto& z = VelZones[static_cast<std::size_t>(timbre)];
    z[static_cast<std::size_t>(BorT)] = velocity;
    if (z[1] < z[0]) z[1] = z[0];
    (BorT ? TVUv : TVLv)[static_cast<std::size_t>(timbre)]->setText(QString::number(velocity));
    layoutVelocity(timbre);
}

void TritonLE_Cmb::ShowParV(int index, const std::string& text) {
    if (index < 0 || index >= static_cast<int>(ParV.size()) || !ParV[static_cast<std::size_t>(index)]) return;
    ParV[static_cast<std::size_t>(index)]->setText(Latin1(text));
}

void TritonLE_Cmb::ShowParS(int index, int on) {
    if (index < 0 || index >= static_cast<int>(ParS.size()) || !ParS[static_cast<std::size_t>(index)]) return;
    if (on == 0 || on == 1) ParS[static_cast<std::size_t>(index)]->Show(on);
}

void TritonLE_Cmb::ShowInsertS(int i, int value, bool moveSlider) {
    if (i < 0 || i >= static_cast<int>(InsertS.size())) return;
    InsertV[static_cast<std::size_t>(i)]->setText(QString::number(value));
    if (moveSlider) InsertS[static_cast<std::size_t>(i)]->ShowValue(value);
}

void TritonLE_Cmb::ShowTPs(int index, int value, bool moveSlider) {
    if (index != 80 && index != 81) return;
    ParV[static_cast<std::size_t>(index)]->setText(QString::number(value));
    if (moveSlider) TPs[static_cast<std::size_t>(index)]->ShowValue(value);
}

void TritonLE_Cmb::ShowModS(int module, int on) {
    if (module < 0 || module >= CmbModuleCount || (on != 0 && on != 1)) return;
    ModS[static_cast<std::size_t>(module)]->Show(on);
}

void TritonLE_Cmb::ShowParMV(int module, const std::string& name) {
    if (module < 0 || module >= CmbModuleCount) return;
    ParMV[static_cast<std::size_t>(module)]->setText(Latin1(name));
}

void TritonLE_Cmb::ShowCategory(int category, const std::string& name) {
    if (links_.ShowCategory) links_.ShowCategory(category, name);
}

// ---- the timbre grid -----------------------------------------------------------------------

std::string TritonLE_Cmb::gridText(int row, int column) const {
    const QTableWidgetItem* item = PrGrid->item(row, column);
    return item ? FromLatin1(item->text()) : std::string();
}

void TritonLE_Cmb::enterCell(int row, int column, int previousRow, int previousColumn) {
    if (previousRow >= 1 && previousColumn >= 0) {
        if (QTableWidgetItem* left = PrGrid->item(previousRow, previousColumn)) {
            left->setBackground(LeftBack);
            left->setForeground(LeftText);
        }
    }
    if (row < 1 || column < 0) return;
    if (links_.App && links_.App->IsUpdating) return;
    SelectTimbreCell(row, column);
    if (QTableWidgetItem* item = PrGrid->item(row, column)) {
        item->setBackground(EnteredBack);
        item->setForeground(EnteredText);
        entered_ = item;
    }
}

void TritonLE_Cmb::SelectTimbreCell(int row, int column) {
    if (column < FirstValueColumn || row < 1 || row > TimbreCount || !links_.Cmb) return;
    std::optional<UpdatingScope> raised;
    if (links_.App) raised.emplace(*links_.App);
    links_.Cmb->CurTimbre = row - 1;
    PlacePartLabels();
    SelectMixerRow(column - FirstValueColumn);
}

void TritonLE_Cmb::PlacePartLabels() {
    if (!links_.Cmb) return;
    const int row = links_.Cmb->CurTimbre + 1;
    for (int i = 0; i < 5; ++i) {
        ClickLabel* l = PartLab[static_cast<std::size_t>(i)];
        const QRect cell = PrGrid->visualRect(PrGrid->model()->index(row, i));
        const QPoint at = PrGrid->viewport()->mapTo(this, cell.topLeft());
        l->setGeometry(at.x(), at.y(), std::max(1, PrGrid->columnWidth(i) - 1), 225 / Twips);
        l->setText(" " + Latin1(gridText(row, i)));
        l->show();
        l->raise();
    }
}

void TritonLE_Cmb::HidePartLabels() {
    for (ClickLabel* l : PartLab) l->hide();
}

void TritonLE_Cmb::partLab0Clicked() {
    if (!links_.PopupChannelMenu || !links_.Cmb) return;
    links_.PopupChannelMenu(CopyChannelCaption(), InitChannelCaption(), !links_.Cmb->TimbreClipboard.empty(),
                            PartLab[0]->mapToGlobal(QPoint(0, PartLab[0]->height())));
}

QString TritonLE_Cmb::CopyChannelCaption() const {
    const int t = links_.Cmb ? links_.Cmb->CurTimbre : 0;
    return QString("&Copy Channel %1 %2:%3").arg(t + 1).arg(PartLab[1]->text(), PartLab[2]->text());
}

QString TritonLE_Cmb::InitChannelCaption() const {
    const int t = links_.Cmb ? links_.Cmb->CurTimbre : 0;
    return QString("&Initialize Channel %1").arg(t + 1);
}

// ---- the mixer ---------------------------------------------------------------------------

void TritonLE_Cmb::fillMixerList() {
    MXGrid->hide();
    const NameList& names = TimbreParLongNames();
    for (int m = 0; m < TimbreParCount; ++m) {
        auto* item = new QTableWidgetItem(QString::fromStdString(names[static_cast<std::size_t>(m)]));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        item->setBackground(LeftBack);
        item->setForeground(LeftText);
        MXGrid->setItem(m, 0, item);
        MXGrid->setRowHeight(m, GridRowHeight + 1);
    }
    MXGrid->show();
}

int TritonLE_Cmb::MixerRow() const { return MXGrid ? MXGrid->currentRow() : -1; }

void TritonLE_Cmb::SelectMixerRow(int m) {
    if (m < 0 || m >= TimbreParCount) return;
    if (MXGrid->currentRow() == m) {
        fillMixerStrip();
    } else {
        MXGrid->setCurrentCell(m, 0);
    }
    MXGrid->scrollToItem(MXGrid->item(m, 0), QAbstractItemView::PositionAtTop);
}

void TritonLE_Cmb::fillMixerStrip() {
    const int m = MixerRow();
    if (m < 0 || !links_.Cmb) return;
    MixerFilling = true;
    for (int n = 0; n < TimbreCount; ++n) {
        ParamSlider* s = Slid[static_cast<std::size_t>(n)];
        s->ShowRange(TimbreParMin(m), TimbreParMax(m));
        s->SetTickCount(TimbreParTicks(m));
        int v = TimbreParValue(*links_.Cmb, m, n);
        if (m == 18 && v == 255) v = -1;
        s->ShowValue(v);
        s->Tag = QString::number(v);
        SndP[static_cast<std::size_t>(n)]->setText(Latin1(gridText(n + 1, m + FirstValueColumn)));
    }
    MixerFilling = false;
}

void TritonLE_Cmb::sendSlid(int n, int value) {
    if (MixerFilling) return;
    const int m = MixerRow();
    const std::optional<int> number = TimbreParNumber(m);
    if (!number) return;
    sendCmb(n + 1, *number, value);
}

bool TritonLE_Cmb::sendCmb(int page, int parameter, int value) {
    if (!links_.Transmit) return false;
    return links_.Transmit->SendCmbPar(1, page, parameter, value);
}

void TritonLE_Cmb::OpenValueList() {
    const int m = MixerRow();
    if (m < 0 || !links_.Cmb) return;
    const int t = links_.Cmb->CurTimbre;
    std::optional<UpdatingScope> raised;
    if (links_.App) raised.emplace(*links_.App);
    const ParamSlider* s = Slid[static_cast<std::size_t>(t)];
    Scroller->Tag = "c";
    Scroller->Fill(s->minimum(), s->maximum(), s->value());
    const QPoint at = SndP[static_cast<std::size_t>(t)]->mapTo(this, QPoint(0, 0));
    Scroller->move(std::max(0, at.x() - Scroller->width() / 2), std::max(0, at.y() - Scroller->height()));
    Scroller->show();
    Scroller->raise();
    Scroller->setFocus();
}

void TritonLE_Cmb::OpenVelocityList(int timbre, int side) {
    if (timbre < 0 || timbre >= TimbreCount) return;
    std::optional<UpdatingScope> raised;
    if (links_.App) raised.emplace(*links_.App);
    DragTimbre = timbre;
    const auto& z = VelZones[static_cast<std::size_t>(timbre)];
    const int top = TVUv[static_cast<std::size_t>(timbre)]->text().toInt();
    const int bottom = TVLv[static_cast<std::size_t>(timbre)]->text().toInt();
    if (side == 0) {
        Scroller->Tag = "vb";
        Scroller->Fill(1, top, z[0]);
    } else {
        Scroller->Tag = "vt";
        Scroller->Fill(bottom, 127, z[1]);
    }
    const QPoint at = (side ? TVUv : TVLv)[static_cast<std::size_t>(timbre)]->mapTo(this, QPoint(0, 0));
    Scroller->move(std::max(0, at.x()), std::max(0, at.y() - Scroller->height()));
    Scroller->show();
    Scroller->raise();
    Scroller->setFocus();
}

void TritonLE_Cmb::pickChosen(int value) {
    if ((links_.App && links_.App->IsUpdating) || !Scroller->currentItem() || !links_.Cmb) return;
    if (Scroller->Tag == "c") {
        ParamSlider* s = Slid[static_cast<std::size_t>(links_.Cmb->CurTimbre)];
        if (value >= s->minimum() && value <= s->maximum()) s->setValue(value);
        return;
    }
    if (Scroller->Tag == "vt" || Scroller->Tag == "vb") {
        VeloSide = Scroller->Tag == "vt" ? 1 : 0;
        veloMove(DragTimbre, static_cast<int>(std::lround(VeloStep * (127 - value) / Twips)));
        VeloSide = -1;
    }
}

// ---- solo ------------------------------------------------------------------------------

void TritonLE_Cmb::soloPressed(int n) {
    SoloS[static_cast<std::size_t>(n)]->Show(1);
    for (int i = 0; i < TimbreCount; ++i)
        SoloLevels[static_cast<std::size_t>(i)] = QString::fromStdString(gridText(i + 1, LevelColumn)).toInt();
    for (int i = 0; i < TimbreCount; ++i)
        if (i != n) sendCmb(i + 1, 2, 0);
}

void TritonLE_Cmb::soloReleased(int n) {
    SoloS[static_cast<std::size_t>(n)]->Show(0);
    for (int i = 0; i < TimbreCount; ++i)
        if (i != n) sendCmb(i + 1, 2, SoloLevels[static_cast<std::size_t>(i)]);
}

// ---- key and velocity zones --------------------------------------------------------------

int TritonLE_Cmb::KeyLeft(int note) { return std::clamp(note, 0, 127) * KeyWidth; }

void TritonLE_Cmb::layoutZones(int n) {
    const auto& z = KeyZones[static_cast<std::size_t>(n)];
    const int h = StripHeight;
    LimL[static_cast<std::size_t>(n)]->setGeometry(KeyLeft(z[0]), 0, KeyWidth, h);
    LimU[static_cast<std::size_t>(n)]->setGeometry(KeyLeft(z[1]), 0, KeyWidth, h);
    const int width = KeyLeft(z[1]) - KeyLeft(z[0]);
    QFrame* span = TML[static_cast<std::size_t>(n)];
    if (width >= 0) span->setGeometry(KeyLeft(z[0]) + 30 / Twips, h / 3, width, h - 2 * (h / 3));
}

int TritonLE_Cmb::VeloTop(int velocity) const {
    return static_cast<int>(std::lround(VeloStep * (127 - velocity) / Twips));
}

void TritonLE_Cmb::layoutVelocity(int n) {
    const auto& z = VelZones[static_cast<std::size_t>(n)];
    const int w = VeloScale[static_cast<std::size_t>(n)]->width();
    const int top = VeloTop(z[1]), bottom = VeloTop(z[0]);
    VimT[static_cast<std::size_t>(n)]->setGeometry(0, top, w, VeloBarHeight);
    VimB[static_cast<std::size_t>(n)]->setGeometry(0, bottom, w, VeloBarHeight);
    if (bottom >= top) TMV[static_cast<std::size_t>(n)]->setGeometry(w / 3, top, w - 2 * (w / 3), bottom - top + 30 / Twips);
}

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
    const QPoint at = PianoScale[static_cast<std::size_t>(n)]->mapTo(PGLine->parentWidget(), QPoint(x, 0));
    PGLine->setGeometry(at.x(), PianoG->y(), 1, PianoScale.back()->geometry().bottom() - PianoG->y());
    PGLine->show();
    PGLine->raise();
    PianoScale[static_cast<std::size_t>(n)]->setCursor(Qt::SizeHorCursor);
}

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
    PGLine->move(at.x(), PGLine->y());
    const auto& z = KeyZones[static_cast<std::size_t>(n)];
    if (ZoneSide == 1 && note < z[0]) return;
    if (ZoneSide == 0 && note > z[1]) return;
    if (note == z[static_cast<std::size_t>(ZoneSide)]) return;  // already there
    sendCmb(n + 1, ZoneSide == 1 ? 31 : 34, note);
}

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
    const double steps = y * Twips / VeloStep;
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
    if (!mouse) return QWidget::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint pos = me->position().toPoint();

    if (watched == PrGrid->viewport()) {
        if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            if (PartLab[0]->isHidden()) {
                const QModelIndex cell = PrGrid->indexAt(pos);
                if (cell.isValid() && cell.row() >= 1 && !(links_.App && links_.App->IsUpdating))
                    SelectTimbreCell(cell.row(), cell.column());
            }
            if (PrGrid->indexAt(pos).isValid() && PrGrid->indexAt(pos).row() >= 1) OpenValueList();
        }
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
    if (!PartLab.empty() && !PartLab[0]->isHidden()) PlacePartLabels();
}

// ---- effect row and KARMA ------------------------------------------------------------------

void TritonLE_Cmb::insertOnClicked(int slot) {
    if (!links_.Cmb || !links_.Transmit) return;
    int& on = links_.Cmb->CmbFXOn[static_cast<std::size_t>(slot)];
    on = 1 - on;
    links_.Transmit->SendIFXRouting(slot, 1, on);
}

void TritonLE_Cmb::masterOnClicked(int slot) {
    if (!links_.Cmb || !links_.Transmit) return;
    int& on = links_.Cmb->CmbFXOn[static_cast<std::size_t>(slot)];
    on = 1 - on;
    links_.Transmit->SendMFXSlotPar(slot, 1, on);
}

void TritonLE_Cmb::moduleOnClicked(int module) {
    if (!links_.Karma) return;
    int& on = links_.Karma->CmbModuleSwitches[static_cast<std::size_t>(module)][13];
    on = on ? 0 : 1;
    sendCmb(10 + module, 2, on);
}

void TritonLE_Cmb::OpenFX(int slot) {
    if (slot >= 0 && slot < CmbFXSlotCount && links_.OpenFXWindow) links_.OpenFXWindow(slot);
}

void TritonLE_Cmb::open(const QString& name) {
    if (links_.Windows) links_.Windows->ShowRestored(name);
}

void TritonLE_Cmb::openModule(int module) {
    if (links_.Karma) links_.Karma->CurCmbModule = module;
    open("Krm_Mod");
}

void TritonLE_Cmb::framePress(QWidget* w) {
    FramX->setGeometry(QRect(w->mapTo(this, QPoint(0, 0)), w->size()));
    FramX->show();
    FramX->raise();
}

}  // namespace velmoray
