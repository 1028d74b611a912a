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
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "effects/effect_texts.h"
#include "midi/midi_transmit.h"
#include "shell/popup_menus.h"
#include "shell/window_registry.h"

namespace velmoray {

namespace {

constexpr int Twips = 15;
constexpr int Marker = 90;  // a marker's side, twips

int Px(int twips) { return twips / Twips; }

template <class W>
W* Place(W* w, int x, int y, int width, int height) {
    w->setGeometry(Px(x), Px(y), Px(width), Px(height));
    return w;
}

ClickLabel* Value(QWidget* parent, const QString& name, const QString& toolTip = {}) {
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

QLabel* Caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(230, 230, 220));
    l->setPalette(p);
    return l;
}

QString Indexed(const char* name, int i) { return QString("%1_%2").arg(name).arg(i); }

std::size_t At(int i) { return static_cast<std::size_t>(i); }

const Bytes* Slot(const CombiPageLinks& l, int slot) {
    if (!l.Cmb || slot < 0 || slot >= CmbFXSlotCount) return nullptr;
    const Bytes& b = l.Cmb->CmbRec.MFX[At(slot)];
    return b.size() >= 20 ? &b : nullptr;
}

void PaintSkin(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(44, 48, 58));
    p.setColor(QPalette::WindowText, QColor(230, 230, 220));
    w->setPalette(p);
}

}  // namespace

bool ChangeMix(AppState& app, MIDI_Transmit* transmit, int code, int index, int value) {
    if (app.IsUpdating || !transmit) return false;
    if (code >= 0 && code <= 11) {
        const std::optional<int> number = TimbreParNumber(code);
        if (!number || index < 0 || index >= TimbreCount) return false;
        return transmit->SendCmbPar(ModeCombiEdit, index + 1, *number, value);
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

void RoutingWindow::makeEffectLeds(QWidget* parent, const LedPair& insertOn, const LedPair& masterOn) {
    for (int s = 0; s < CmbFXSlotCount; ++s) {
        auto* led = new PictureSwitch(s < 5 ? insertOn : masterOn, parent);
        led->setObjectName(Indexed("ParS", s));
        led->setAlignment(Qt::AlignCenter);
        led->Show(0);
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

void RoutingWindow::SetChainOn(bool on) {
    LineChai.Visible = on;
    for (auto& l : LineChain) l.Visible = on;
    for (auto& m : ShChainI) m.Visible = on;
    if (Canvas()) Canvas()->update();
}

void RoutingWindow::SetChainValue(int direction) {
    if (direction == 0 || direction == 1) {
        const int a = direction == 0 ? 0 : 1, b = 1 - a;
        ShChainI[0].Top = LineMFX[At(a)].Y1 - 45;
        ShChainI[1].Top = LineMFX[At(b)].Y1 - 45;
        LineChain[0].Y2 = LineMFX[At(a)].Y1;
        LineChain[1].Y2 = LineMFX[At(b)].Y1;
    }
    iChainPTag = direction;
    if (iChainP) iChainP->setText(direction != 0 ? "2->1" : "1->2");
    if (Canvas()) Canvas()->update();
}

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
                ParCHTag = value;
                ParCH->Show(value);
                SetChainOn(value != 0);
            }
            break;
        case RoutingItem::iChainSig: iChainSig->setText(Latin1(text)); break;
        case RoutingItem::iChainLev: iChainLev->setText(Latin1(text)); break;
        case RoutingItem::PartCh: break;
    }
}

void RoutingWindow::openFX(int slot) {
    if (links_.Page.OpenFXWindow) links_.Page.OpenFXWindow(slot);
}

void RoutingWindow::openProgramSelect(int timbre) {
    if (links_.Page.Cmb) links_.Page.Cmb->CurTimbre = timbre;
    if (links_.Page.Windows) links_.Page.Windows->ShowRestored("Cmb_PrgSel");
}

void RoutingWindow::effectOnClicked(int slot) {
    CombiState* cmb = links_.Page.Cmb;
    MIDI_Transmit* tx = links_.Page.Transmit;
    if (!cmb || !tx) return;
    int& on = cmb->CmbFXOn[At(slot)];
    on = on == 0 ? 1 : 0;
    if (slot < 5) {
        tx->SendIFXRouting(slot, 1, on);
    } else {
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
    if (Canvas() != this) return;
    QPainter p(this);
    paintDiagram(p);
}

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

// ---- Cmb_Flow ----------------------------------------------------------------------------

namespace {

// The Signal Flow diagram's places, in twips.
constexpr int FlowRow0 = 600;      // top of iInst(0)
constexpr int FlowRowStep = 375;
constexpr int FlowLineBelow = 300;  // a row's line under its labels
constexpr int FlowLineLeft = 2700;
constexpr int FlowDrop0 = 6000;     // x of LineBUS(0); each 90 further right
constexpr int FlowBusLeft = 6800;   // left of iBus(i)
constexpr int FlowIBus0 = 4000;     // y of LineiBUS(0), five rows
constexpr int FlowIBusStep = 360;
constexpr int FlowIBusRight = 11400;  // + 90 per slot
constexpr int FlowInd0 = 6000;      // y of LineIND(0), four rows
constexpr int FlowIndStep = 240;
constexpr int FlowLRBus = 12300;
constexpr int FlowSend0 = 12900;    // x of LineSend(0), LineSend(1) 300 further
constexpr int FlowMFX0 = 1500;      // y of LineMFX(0), LineMFX(1) 1200 lower
constexpr int FlowWidth = 17000;
constexpr int FlowHeight = 7500;

int FlowRowY(int i) { return FlowRow0 + FlowRowStep * i + FlowLineBelow; }

}  // namespace

Cmb_Flow::Cmb_Flow(RoutingWindowLinks links, QWidget* parent) : RoutingWindow(std::move(links), parent) {
    setObjectName("Cmb_Flow");
    setWindowTitle("Combination Signal Flow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool, parent != nullptr);
    setFixedSize(Px(FlowWidth), Px(FlowHeight));
    build();
    if (links_.Page.Cmb) links_.Page.Cmb->Flow = this;
}

Cmb_Flow::~Cmb_Flow() {
    if (CombiState* cmb = links_.Page.Cmb) {
        if (cmb->Flow == this) cmb->Flow = nullptr;
        cmb->CmbWinOpen[CmbWinFlow] = 0;
    }
}

void Cmb_Flow::build() {
    auto caption = [&](const QString& text, int x, int y, int w) { Place(Caption(this, text), x, y, w, 240); };
    caption("Level   Pan", 2750, 300, 1300);
    caption("Send 1 Send 2", 4200, 300, 1500);
    caption("BUS", FlowBusLeft, 300, 600);
    for (int i = 0; i < TimbreCount; ++i) {
        const int top = FlowRow0 + FlowRowStep * i;
        auto* inst = Place(Value(this, Indexed("iInst", i)), 120, top, 2500, 255);
        inst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(inst, &ClickLabel::clicked, this, [this, i] { openProgramSelect(i); });
        iInst.push_back(inst);
        const int y = top + 15;
        iLev.push_back(Place(Value(this, Indexed("iLev", i)), 2800, y, 450, 240));
        iPan.push_back(Place(Value(this, Indexed("iPan", i)), 3350, y, 550, 240));
        iSend1.push_back(Place(Value(this, Indexed("iSend1", i)), 4300, y, 450, 240));
        iSend2.push_back(Place(Value(this, Indexed("iSend2", i)), 4850, y, 450, 240));
        iBus.push_back(Place(Value(this, Indexed("iBus", i)), FlowBusLeft, y, 600, 240));
        const int row = FlowRowY(i);
        LineLR[At(i)] = {FlowLineLeft, row, FlowBusLeft - 60, row, true};
        const int dropX = FlowDrop0 + 90 * i;
        LineBUS[At(i)] = {dropX, row, dropX, row, true};
    }
    for (int j = 0; j < 4; ++j) {
        const int y = FlowInd0 + FlowIndStep * j;
        LineIND[At(j)] = {FlowDrop0 - 300, y, FlowLRBus + 1500, y, true};
        Place(Caption(this, QString::number(j + 1)), FlowLRBus + 1560, y - 120, 300, 240);
    }
    LineLRBUS = {FlowLRBus, 500, FlowLRBus, FlowInd0 - 300, true};
    Line3 = {FlowLRBus, FlowInd0 - 300, FlowLRBus + 1500, FlowInd0 - 300, true};
    Place(Caption(this, "L/R"), FlowLRBus + 1560, FlowInd0 - 420, 400, 240);
    caption("i BUS", FlowDrop0 - 1000, FlowIBus0 - 330, 700);
    caption("Pan", 8400, FlowIBus0 - 600, 500);
    caption("Send 1 Send 2", 9400, FlowIBus0 - 600, 1500);
    for (int k = 0; k < 5; ++k) {
        const int y = FlowIBus0 + FlowIBusStep * k;
        const int right = FlowIBusRight + 90 * k;
        LineiBUS[At(k)] = {FlowDrop0 - 300, y, right, y, true};
        LineIFXBUS[At(k)] = {right, y, right, y, true};
        auto* name = Place(Value(this, Indexed("iIFX", k)), 6400, y - 270, 1600, 240);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(name, &ClickLabel::clicked, this, [this, k] { openFX(k); });
        iIFX.push_back(name);
        iPanIFX1.push_back(Place(Value(this, Indexed("iPanIFX1", k)), 8400, y - 270, 550, 240));
        iSendI1.push_back(Place(Value(this, Indexed("iSendI1", k)), 9400, y - 270, 450, 240));
        iSendI2.push_back(Place(Value(this, Indexed("iSendI2", k)), 9950, y - 270, 450, 240));
        iBusIFX.push_back(Place(Value(this, Indexed("iBusIFX", k)), 10600, y - 270, 500, 240));
    }
    // The master effects on their send buses, the returns and the chain.
    for (int m = 0; m < 2; ++m) {
        const int x = FlowSend0 + 300 * m;
        LineSend[At(m)] = {x, 700, x, FlowIBus0 + FlowIBusStep * 4, true};
        LineSend[At(m + 2)].Visible = false;
        const int y = FlowMFX0 + 1200 * m;
        LineMFX[At(m)] = {x, y, FlowLRBus + 4500, y, true};
        auto* name = Place(Value(this, Indexed("iIFX", 5 + m)), 13600, y - 270, 1800, 240);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(name, &ClickLabel::clicked, this, [this, m] { openFX(5 + m); });
        iIFX.push_back(name);
        Place(Caption(this, QString("Return %1").arg(m + 1)), 15700, y - 570, 1100, 240);
        iReturn.push_back(Place(Value(this, Indexed("iReturn", m)), 15900, y - 270, 450, 240));
    }
    caption("Chain", 13600, FlowMFX0 + 330, 600);
    LineChai = {15100, FlowMFX0 + 600, 15400, FlowMFX0 + 600, true};
    LineChain[0] = {15100, FlowMFX0 + 600, 15100, FlowMFX0, true};
    LineChain[1] = {15400, FlowMFX0 + 600, 15400, FlowMFX0 + 1200, true};
    ShChainI[0] = {15100 - 45, FlowMFX0 - 45, true};
    ShChainI[1] = {15400 - 45, FlowMFX0 + 1200 - 45, true};
    iChainP = Place(Value(this, "iChainP"), 14450, FlowMFX0 + 300, 600, 240);
    connect(iChainP, &ClickLabel::clicked, this, [this] { chainDirectionClicked(); });
    caption("Chain", 13600, 4700, 600);
    iChainSig = Place(Value(this, "iChainSig"), 14300, 4700, 1100, 240);
    iChainLev = Place(Value(this, "iChainLev"), 15500, 4700, 450, 240);

    makeEffectLeds(this, magenta_, green_);
    for (int k = 0; k < 5; ++k) {
        const int y = FlowIBus0 + FlowIBusStep * k - 270;
        Place(ParS[At(k)], 8070, y, 240, 240);
        Place(ParChJ[At(k)], 11150, y, 240, 240);
    }
    Place(ParS[5], 13300, FlowMFX0 - 270, 240, 240);
    Place(ParS[6], 13300, FlowMFX0 + 1200 - 270, 240, 240);
    Place(ParCH, 14150, FlowMFX0 + 300, 240, 240);

    // Every value label opens the pop-up slider; all but the pans also the text box.
    struct Kind {
        std::vector<ClickLabel*>* labels;
        int code, maximum, ticks;
        bool centred;
    };
    const Kind kinds[] = {{&iLev, 1, 127, 13, false},     {&iPan, 2, 127, 13, false},     {&iSend1, 9, 127, 13, false},
                          {&iSend2, 10, 127, 13, false},  {&iBus, 11, 13, 14, false},     {&iPanIFX1, 105, 127, 13, true},
                          {&iBusIFX, 106, 7, 8, true},    {&iSendI1, 107, 127, 13, true}, {&iSendI2, 108, 127, 13, true},
                          {&iReturn, 204, 127, 13, true}};
    for (const Kind& k : kinds) {
        for (int n = 0; n < static_cast<int>(k.labels->size()); ++n) {
            ClickLabel* l = (*k.labels)[At(n)];
            const int code = k.code == 204 ? 204 + n : k.code;
            connect(l, &ClickLabel::clicked, this, [=, this] { OpenSlider(l, code, n, k.maximum, k.ticks, k.centred); });
            if (k.code != 2)
                connect(l, &ClickLabel::doubleClicked, this, [=, this] {
                    OpenSlider(l, code, n, k.maximum, k.ticks, k.centred);
                    ShowFlowTextCnt(l);
                });
        }
    }
    connect(iChainSig, &ClickLabel::clicked, this, [this] { OpenSlider(iChainSig, 308, 0, 2, 3, true); });
    connect(iChainSig, &ClickLabel::doubleClicked, this, [this] {
        OpenSlider(iChainSig, 308, 0, 2, 3, true);
        ShowFlowTextCnt(iChainSig);
    });
    connect(iChainLev, &ClickLabel::clicked, this, [this] { OpenSlider(iChainLev, 309, 0, 127, 13, true); });
    connect(iChainLev, &ClickLabel::doubleClicked, this, [this] {
        OpenSlider(iChainLev, 309, 0, 127, 13, true);
        ShowFlowTextCnt(iChainLev);
    });

    Slid = new ParamSlider(Qt::Vertical, this);
    Slid->setObjectName("Slid");
    Slid->setRange(0, 127);
    Slid->setFixedSize(22, 100);
    Slid->hide();
    Slid->SetSender(links_.Page.App, [this](int v) {
        if (links_.Page.App) ChangeMix(*links_.Page.App, links_.Page.Transmit, FlowEditCode, FlowEditIndex, v);
    });
    Slid->installEventFilter(this);
    TextCnt = new QLineEdit(this);
    TextCnt->setObjectName("TextCnt");
    TextCnt->hide();
    connect(TextCnt, &QLineEdit::textChanged, this, [this](const QString& t) { textChanged(t); });
}

void Cmb_Flow::OpenSlider(ClickLabel* label, int code, int index, int maximum, int ticks, bool centred) {
    // The release that ends a double click: the text box now lies over the label.
    if (TextCnt->isVisible() && TextCnt->geometry() == label->geometry()) return;
    FlowEditCode = code;
    FlowEditIndex = index;
    // A new range may move the slider's value: that is no edit and goes nowhere.
    Slid->ShowRange(0, maximum);
    Slid->SetTickCount(ticks);
    Slid->Tag = QString::number(Slid->value());
    const QRect r = label->geometry();
    const int top = centred ? r.top() - Slid->height() / 2 : r.top();
    Slid->move(r.left() + r.width(), std::clamp(top, 0, std::max(0, height() - Slid->height())));
    if (code != 2) TextCnt->hide();
    Slid->show();
    Slid->raise();
    Slid->setFocus();
}

void Cmb_Flow::ShowFlowTextCnt(ClickLabel* label) {
    TextCnt->setGeometry(label->geometry());
    {
        QSignalBlocker quiet(TextCnt);
        TextCnt->setText(label->text());
    }
    TextCnt->show();
    TextCnt->raise();
    Slid->hide();
    TextCnt->setFocus();
    TextCnt->selectAll();
}

void Cmb_Flow::textChanged(const QString& text) {
    if (TextCnt->isHidden()) return;
    // The leading number of the text; none reads 0.
    QString digits;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() || (i == 0 && (c == '-' || c == '+'))) {
            digits += c;
        } else {
            break;
        }
    }
    bool ok = false;
    long long v = digits.toLongLong(&ok);
    if (!ok) v = digits.size() > 1 ? (digits.startsWith('-') ? Slid->minimum() : Slid->maximum()) : 0;
    Slid->setValue(static_cast<int>(std::clamp<long long>(v, Slid->minimum(), Slid->maximum())));
}

bool Cmb_Flow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Slid && event->type() == QEvent::FocusOut) Slid->hide();
    return RoutingWindow::eventFilter(watched, event);
}

void Cmb_Flow::mousePressEvent(QMouseEvent* event) {
    // Only a press on the background itself (a label's press comes up here too).
    if (!childAt(event->position().toPoint())) {
        Slid->hide();
        TextCnt->hide();
    }
    RoutingWindow::mousePressEvent(event);
}

void Cmb_Flow::showEvent(QShowEvent* event) {
    RoutingWindow::showEvent(event);
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinFlow] = 1;
}

void Cmb_Flow::closeEvent(QCloseEvent* event) {
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinFlow] = 0;
    RoutingWindow::closeEvent(event);
}

void Cmb_Flow::UpdateCMBFlow() {
    const CombiPageLinks& l = links_.Page;
    if (!l.App || !l.Cmb) return;
    UpdatingScope filling(*l.App);
    const CombiState& s = *l.Cmb;
    for (int t = 0; t < TimbreCount; ++t) {
        const Bytes& timbre = s.CmbRec.Timbre[At(t)];
        if (timbre.size() != TimbreSize) continue;
        SetBusLines(t, timbre.at(17));
        auto text = [&](int column) { return Latin1(TimbreGridText(*l.App, timbre, t, column)); };
        iInst[At(t)]->setText(" " + text(1) + text(2) + "  " + text(3));
        iInst[At(t)]->setToolTip(text(4));
        iLev[At(t)]->setText(text(6));
        iPan[At(t)]->setText(text(7));
        iBus[At(t)]->setText(text(16));
        iSend1[At(t)]->setText(text(14));
        iSend2[At(t)]->setText(text(15));
    }
    for (int k = 0; k < 5; ++k) {
        const Bytes* fx = Slot(l, k);
        if (!fx || fx->size() < 24) continue;
        iIFX[At(k)]->setText(Latin1(MFXTypeNames()[fx->at(17) % 128]));
        iPanIFX1[At(k)]->setText(QString::fromStdString(PanText(fx->at(21))));
        iSendI1[At(k)]->setText(QString::number(fx->at(23)));
        iSendI2[At(k)]->setText(QString::number(fx->at(24)));
        iBusIFX[At(k)]->setText(QString::fromStdString(BusText(fx->at(22))));
        ParS[At(k)]->Show(s.CmbFXOn[At(k)] ? 1 : 0);
        // The chain LED shows the stored chain too.
        ParChJ[At(k)]->Show(s.FXChainOn[At(k)] ? 1 : 0);
        SetIFXLines(k, fx->at(22));
    }
    for (int m = 0; m < 2; ++m) {
        if (const Bytes* fx = Slot(l, 5 + m)) iIFX[At(5 + m)]->setText(Latin1(MFXTypeNames()[fx->at(17) % 128]));
        ParS[At(5 + m)]->Show(s.CmbFXOn[At(5 + m)] ? 1 : 0);
    }
    const Bytes& common = s.CmbRec.MFXCommon;
    if (common.size() >= 4) {
        iReturn[0]->setText(QString::number(common.at(1)));
        iReturn[1]->setText(QString::number(common.at(2)));
        const int on = common.bit(3, 3) ? 1 : 0;
        ParCHTag = on;
        ParCH->Show(on);
        iChainSig->setText(QString::fromStdString(ChainOutText(common.at(3) % 4)));
        iChainLev->setText(QString::number(common.at(4)));
        SetChainOn(true);
        SetChainValue(1);
        SetChainOn(on != 0);
        SetChainValue(common.bit(3, 2) ? 1 : 0);
    }
    update();
}

void Cmb_Flow::ShowInst(int timbre, const TimbreProgramText& program) {
    if (timbre < 0 || timbre >= TimbreCount) return;
    iInst[At(timbre)]->setText(Latin1(" " + program.Bank + program.Number + "  " + program.Name));
    iInst[At(timbre)]->setToolTip(Latin1(program.Category));
}

void Cmb_Flow::ShowItem(RoutingItem item, int index, int value, const std::string& text, bool) {
    showCommon(item, index, value, text);
}

void Cmb_Flow::SetBusLines(int i, int v) {
    if (i < 0 || i >= TimbreCount) return;
    FlowLine& row = LineLR[At(i)];
    FlowLine& drop = LineBUS[At(i)];
    FlowMarker& a = ShBus[At(i)];
    FlowMarker& b = ShBus[At(i + 8)];
    const int y = row.Y1;
    const int busLeft = iBus[At(i)]->x() * Twips;
    auto dropTo = [&](int end, int topA, int topB) {
        row.X2 = busLeft;
        drop.Y2 = end;
        a.Left = b.Left = drop.X1 - 45;
        a.Top = topA;
        b.Top = topB;
    };
    if (v == 0 || v == 13) {
        row.X2 = busLeft - 60;
        drop.Y2 = y;
        a.Left = b.Left = row.X2 - 30;
        a.Top = b.Top = y - 60;
    } else if (v == 1) {
        row.X2 = LineLRBUS.X1;
        drop.Y2 = y;
        a.Left = b.Left = row.X2 - 60;
        a.Top = b.Top = y - 60;
    } else if (v >= 2 && v <= 6) {
        const int end = LineiBUS[At(v - 2)].Y1;
        dropTo(end, end - 60, end - 60);
    } else if (v >= 7 && v <= 10) {
        const int end = LineIND[At(v - 7)].Y1;
        dropTo(end, end - 60, end - 60);
    } else if (v == 11) {
        dropTo(LineIND[1].Y1, LineIND[0].Y1 - 60, LineIND[1].Y1 - 60);
    } else if (v == 12) {
        dropTo(LineIND[3].Y1, LineIND[2].Y1 - 60, LineIND[3].Y1 - 60);
    } else {
        return;
    }
    update();
}

void Cmb_Flow::SetIFXLines(int k, int v) {
    if (k < 0 || k >= 5 || v < 0 || v > 7) return;
    FlowLine& line = LineIFXBUS[At(k)];
    int endX = line.X1, endY = LineiBUS[At(k)].Y1;
    int topA = 0, topB = 0;
    if (v == 0) {
        endX = LineLRBUS.X1;
    } else if (v >= 1 && v <= 4) {
        endY = LineIND[At(v - 1)].Y1;
    } else if (v == 5) {
        endY = LineIND[1].Y1;
    } else if (v == 6) {
        endY = LineIND[3].Y1;
    }
    topA = topB = endY - 60;
    if (v == 5) topA = LineIND[0].Y1 - 60;
    if (v == 6) topA = LineIND[2].Y1 - 60;
    line.X2 = endX;
    line.Y2 = endY;
    ShBusI[At(k)] = {endX - 45, topA, true};
    ShBusI[At(k + 5)] = {endX - 45, topB, true};
    update();
}

// ---- Cmb_Mix -----------------------------------------------------------------------------

namespace {

constexpr int MixStrip = 780;     // strip spacing
constexpr int MixStripTop = 60;
constexpr int MixDrop0 = 6800;    // drop lines start below the strips
constexpr int MixIBus0 = 7100;    // LineiBUS(0); five rows 240 apart
constexpr int MixLRBus = 8400;
constexpr int MixInd0 = 8700;     // LineIND(0); four rows 240 apart
constexpr int MixFX0 = 6420;      // x of insert column 0; 900 apart
constexpr int MixEQTop = 9800;
constexpr int MixContentWidth = 14400;

QDial* Knob(QWidget* parent, const QString& name) {
    auto* d = new QDial(parent);
    d->setObjectName(name);
    d->setRange(0, 127);
    d->setNotchesVisible(false);
    return d;
}

QSlider* HSlider(QWidget* parent, const QString& name, int maximum) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    s->setRange(0, maximum);
    return s;
}

QLabel* Panel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

}  // namespace

Cmb_Mix::Cmb_Mix(RoutingWindowLinks links, QWidget* parent) : RoutingWindow(std::move(links), parent) {
    setObjectName("Cmb_Mix");
    setWindowTitle("Combination Mixer");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool, parent != nullptr);
    build();
    resize(Px(MixContentWidth) + 24, 640);
    if (links_.Page.Cmb) links_.Page.Cmb->Mixer = this;
}

Cmb_Mix::~Cmb_Mix() {
    if (CombiState* cmb = links_.Page.Cmb) {
        if (cmb->Mixer == this) cmb->Mixer = nullptr;
        cmb->CmbWinOpen[CmbWinMixer] = 0;
    }
}

bool Cmb_Mix::ChangeMix(int code, int index, int value) {
    if (!links_.Page.App) return false;
    return velmoray::ChangeMix(*links_.Page.App, links_.Page.Transmit, code, index, value);
}

void Cmb_Mix::build() {
    for (auto& l : LineLR) l.Visible = false;  // the strips' drops start below them
    APIC = new QWidget(this);
    APIC->setObjectName("APIC");
    PaintSkin(APIC);
    APIC->installEventFilter(this);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName("VScroll1");
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { APIC->move(0, -Px(180 * v)); });

    QWidget* a = APIC;
    auto knobRow = [&](std::vector<QDial*>& knobs, std::vector<ClickLabel*>& labels, const char* knob,
                       const char* label, int i, int x, int y, int code) {
        QDial* d = Place(Knob(a, Indexed(knob, i)), x + 90, y, 540, 540);
        connect(d, &QDial::valueChanged, this, [this, code, i](int v) { ChangeMix(code, i, v); });
        knobs.push_back(d);
        labels.push_back(Place(Value(a, Indexed(label, i)), x, y + 540, 720, 240));
    };
    for (int i = 0; i < TimbreCount; ++i) {
        const int x = MixStrip * i + 30;
        PartTr.push_back(Place(Caption(a, QString("Chn. %1").arg(i + 1)), x, MixStripTop, 720, 240));
        PartTr.back()->setAlignment(Qt::AlignCenter);
        PartBn.push_back(Place(Panel(a, Indexed("PartBn", i)), x, 330, 720, 240));
        auto* inst = Place(Value(a, Indexed("iInst", i)), x, 600, 720, 240);
        inst->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(inst, &ClickLabel::clicked, this, [this, i] { openProgramSelect(i); });
        iInst.push_back(inst);
        PartCat.push_back(Place(Panel(a, Indexed("PartCat", i)), x, 870, 720, 240));
        PartCat.back()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* ch = Place(Value(a, Indexed("PartCh", i)), x, 1140, 720, 240);
        connect(ch, &ClickLabel::clicked, this, [this, i, ch] {
            MENUS* menus = links_.Menus ? links_.Menus() : nullptr;
            if (!menus || !menus->mnuMixCh) return;
            menus->MixChTag = QString::number(i);
            PopupBelow(menus->mnuMixCh, ch);
        });
        PartCh.push_back(ch);
        knobRow(iPanKn, iPan, "iPanKn", "iPan", i, x, 1440, 2);
        knobRow(iSend1Kn, iSend1, "iSend1Kn", "iSend1", i, x, 2280, 9);
        knobRow(iSend2Kn, iSend2, "iSend2Kn", "iSend2", i, x, 3120, 10);
        auto* fader = new QSlider(Qt::Vertical, a);
        fader->setObjectName(Indexed("iLevVs", i));
        fader->setRange(0, 127);
        Place(fader, x + 180, 3960, 360, 1800);
        connect(fader, &QSlider::valueChanged, this, [this, i](int v) { ChangeMix(1, i, v); });
        iLevVs.push_back(fader);
        iLev.push_back(Place(Value(a, Indexed("iLev", i)), x, 5790, 720, 240));
        auto* bus = Place(Value(a, Indexed("iBus", i)), x, 6060, 720, 240);
        connect(bus, &ClickLabel::clicked, this, [this, i, bus] {
            MENUS* menus = links_.Menus ? links_.Menus() : nullptr;
            if (!menus || !menus->mnuMixOut) return;
            menus->MixOutTag = QString::number(i);
            PopupBelow(menus->mnuMixOut, bus);
        });
        iBus.push_back(bus);
        QSlider* hs = Place(HSlider(a, Indexed("iBushs", i), 13), x, 6330, 720, 240);
        connect(hs, &QSlider::valueChanged, this, [this, i](int v) { ChangeMix(11, i, v); });
        iBushs.push_back(hs);
        const int dropX = MixStrip * i + 360;
        LineBUS[At(i)] = {dropX, MixDrop0, dropX, MixDrop0, true};
        ShBus[At(i)] = {dropX - 30, MixDrop0 + 60, true};
        ShBus[At(i + 8)] = {dropX - 30, MixDrop0 + 60, true};
    }
    for (int k = 0; k < 5; ++k) {
        const int x = MixFX0 + 900 * k;
        const int y = MixIBus0 + 240 * k;
        LineiBUS[At(k)] = {150, y, x + 420, y, true};
        LineIFXBUS[At(k)] = {x + 420, y, x + 420, y, true};
        Place(Caption(a, QString("IFX %1").arg(k + 1)), x, MixStripTop, 840, 240)->setAlignment(Qt::AlignCenter);
        auto* name = Place(Value(a, Indexed("iIFX", k)), x, 330, 840, 540);
        name->setWordWrap(true);
        QFont small = name->font();
        small.setPointSize(std::max(6, small.pointSize() - 2));
        name->setFont(small);
        connect(name, &ClickLabel::clicked, this, [this, k] { openFX(k); });
        iIFX.push_back(name);
        knobRow(iPanIFX1Kn, iPanIFX1, "iPanIFX1Kn", "iPanIFX1", k, x + 60, 1440, 105);
        knobRow(iSendI1Kn, iSendI1, "iSendI1Kn", "iSendI1", k, x + 60, 2280, 107);
        knobRow(iSendI2Kn, iSendI2, "iSendI2Kn", "iSendI2", k, x + 60, 3120, 108);
        iBusIFX.push_back(Place(Value(a, Indexed("iBusIFX", k)), x + 60, 3960, 720, 240));
        QSlider* hs = Place(HSlider(a, Indexed("iBusIFXhs", k), 7), x + 60, 4230, 720, 240);
        connect(hs, &QSlider::valueChanged, this, [this, k](int v) { ChangeMix(106, k, v); });
        iBusIFXhs.push_back(hs);
    }
    LineLRBUS = {150, MixLRBus, MixFX0 + 900 * 5, MixLRBus, true};
    Place(Caption(a, "L/R"), MixFX0 + 900 * 5 + 60, MixLRBus - 120, 500, 240);
    for (int j = 0; j < 4; ++j) {
        const int y = MixInd0 + 240 * j;
        LineIND[At(j)] = {150, y, MixFX0 + 900 * 5, y, true};
        auto* l = Place(Caption(a, QString::number(j + 1)), MixFX0 + 900 * 5 + 60, y - 120, 300, 240);
        if (j == 3) l->setObjectName("LabTop");
    }
    // Master effects, returns and the chain at the right.
    const int mx = MixFX0 + 900 * 5 + 120;
    for (int m = 0; m < 2; ++m) {
        const int x = mx + 900 * m;
        Place(Caption(a, QString("MFX %1").arg(m + 1)), x, MixStripTop, 840, 240)->setAlignment(Qt::AlignCenter);
        auto* name = Place(Value(a, Indexed("iIFX", 5 + m)), x, 330, 840, 480);
        name->setWordWrap(true);
        connect(name, &ClickLabel::clicked, this, [this, m] { openFX(5 + m); });
        iIFX.push_back(name);
        Place(Caption(a, QString("Return %1").arg(m + 1)), x, 1140, 840, 240)->setAlignment(Qt::AlignCenter);
        QDial* d = Place(Knob(a, Indexed("iReturnKn", m)), x + 150, 1440, 540, 540);
        connect(d, &QDial::valueChanged, this, [this, m](int v) { ChangeMix(204 + m, m, v); });
        iReturnKn.push_back(d);
        iReturn.push_back(Place(Value(a, Indexed("iReturn", m)), x + 60, 1980, 720, 240));
        LineSend[At(m)] = {MixFX0 - 150 + 60 * m, MixDrop0, MixFX0 - 150 + 60 * m, MixIBus0 - 120, false};
        LineMFX[At(m)] = {x, 2400 + 300 * m, x + 840, 2400 + 300 * m, true};
    }
    Place(Caption(a, "Chain"), mx, 3000, 840, 240);
    iChainP = Place(Value(a, "iChainP"), mx + 900, 3000, 600, 240);
    connect(iChainP, &ClickLabel::clicked, this, [this] {
        if (ChainShown()) chainDirectionClicked();
    });
    iChainSig = Place(Value(a, "iChainSig"), mx, 3600, 1700, 240);
    iChainSigSv = Place(HSlider(a, "iChainSigSv", 2), mx, 3870, 1700, 240);
    connect(iChainSigSv, &QSlider::valueChanged, this, [this](int v) {
        if (ChainShown()) ChangeMix(308, 0, v);
    });
    iChainLevKn = Place(Knob(a, "iChainLevKn"), mx + 600, 4200, 540, 540);
    connect(iChainLevKn, &QDial::valueChanged, this, [this](int v) {
        if (ChainShown()) ChangeMix(309, 0, v);
    });
    iChainLev = Place(Value(a, "iChainLev"), mx + 500, 4740, 720, 240);
    LineChai = {mx + 1500, 2550, mx + 1500, 2550, true};
    LineChain[0] = {mx + 1500, 2550, mx + 1500, 2400, true};
    LineChain[1] = {mx + 1620, 2550, mx + 1620, 2700, true};
    ShChainI[0] = {mx + 1500 - 45, 2400 - 45, true};
    ShChainI[1] = {mx + 1620 - 45, 2700 - 45, true};

    makeEffectLeds(a, green_, green_);
    for (int k = 0; k < 5; ++k) {
        const int x = MixFX0 + 900 * k;
        Place(ParS[At(k)], x + 120, 900, 240, 240);
        Place(ParChJ[At(k)], x + 480, 900, 240, 240);
    }
    Place(ParS[5], mx + 300, 900, 240, 240);
    Place(ParS[6], mx + 1200, 900, 240, 240);
    Place(ParCH, mx + 600, 3000, 240, 240);
    buildEQ();
    const QLabel* top = APIC->findChild<QLabel*>("LabTop");
    const int contentHeight = std::max(top ? top->geometry().bottom() : 0, Px(MixEQTop + 2400));
    APIC->setFixedSize(Px(MixContentWidth), contentHeight);
}

void Cmb_Mix::buildEQ() {
    QWidget* a = APIC;
    auto* frame = Place(new QLabel(" EQ", a), 150, MixEQTop, 7 * 1100 + 300, 2300);
    frame->setObjectName("EQFrame");
    frame->setFrameShape(QFrame::Box);
    frame->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const char* captions[] = {"Low Gain", "Mid Gain", "Hi Gain", "Low Freq", "Mid Freq", "Hi Freq", "Mid Q"};
    const int maxima[] = {36, 36, 36, 49, 97, 195, 95};
    for (int n = 0; n < 7; ++n) {
        const int x = 300 + 1100 * n;
        Place(Caption(a, captions[n]), x, MixEQTop + 240, 1050, 240)->setAlignment(Qt::AlignCenter);
        auto* s = new QSlider(Qt::Vertical, a);
        s->setRange(n < 3 ? -36 : 0, maxima[n]);
        Place(s, x + 360, MixEQTop + 500, 360, 1400);
        auto* value = Panel(a, "");
        Place(value, x, MixEQTop + 1950, 1050, 240);
        if (n < 3) {
            s->setObjectName(Indexed("KGain", n));
            value->setObjectName(Indexed("PGain", n));
            KGain.push_back(s);
            PGain.push_back(value);
        } else if (n < 6) {
            s->setObjectName(Indexed("KFrq", n - 3));
            value->setObjectName(Indexed("PFrq", n - 3));
            KFrq.push_back(s);
            PFrq.push_back(value);
        } else {
            s->setObjectName("KQ");
            value->setObjectName("PQ");
            KQ = s;
            PQ = value;
        }
        connect(s, &QSlider::valueChanged, this, [this, n](int v) {
            if (!links_.Page.App || links_.Page.App->IsUpdating || !links_.Page.Transmit) return;
            links_.Page.Transmit->SendEQPar(n, v);
        });
    }
}

void Cmb_Mix::resizeEvent(QResizeEvent* event) {
    RoutingWindow::resizeEvent(event);
    const int barWidth = VScroll1->sizeHint().width();
    VScroll1->setGeometry(width() - barWidth, 0, barWidth, height());
    const int contentTwips = APIC->height() * Twips;
    const int visibleTwips = height() * Twips;
    VScroll1->setMaximum(std::max(0, (contentTwips - visibleTwips + 179) / 180));
    VScroll1->setPageStep(std::max(1, visibleTwips / 180));
    VScroll1->setValue(0);
    APIC->move(0, 0);
}

bool Cmb_Mix::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinMixer] = 1;
        UpdateEQ();
    }
    return RoutingWindow::event(event);
}

void Cmb_Mix::showEvent(QShowEvent* event) {
    RoutingWindow::showEvent(event);
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinMixer] = 1;
    UpdateEQ();
}

void Cmb_Mix::closeEvent(QCloseEvent* event) {
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinMixer] = 0;
    RoutingWindow::closeEvent(event);
}

bool Cmb_Mix::eventFilter(QObject* watched, QEvent* event) {
    if (watched == APIC && event->type() == QEvent::Paint) {
        QPainter p(APIC);
        paintDiagram(p);
        return false;
    }
    return RoutingWindow::eventFilter(watched, event);
}

void Cmb_Mix::UpdateEQ() {
    AppState* app = links_.Page.App;
    if (!app) return;
    const int mode = app->CurrentMode;
    const bool edit = mode == ModeCombiEdit || mode == ModeProgramEdit;
    // The EQ sliders send nothing outside the edit modes: they are disabled there.
    for (QSlider* s : KGain) s->setEnabled(edit);
    for (QSlider* s : KFrq) s->setEnabled(edit);
    KQ->setEnabled(edit);
    const Bytes* eq = nullptr;
    if ((mode == ModeCombi || mode == ModeCombiEdit) && links_.Page.Cmb) eq = &links_.Page.Cmb->CmbRec.MasterEQ;
    if ((mode == ModeProgram || mode == ModeProgramEdit) && links_.ProgramEQ) eq = links_.ProgramEQ();
    if (!eq || eq->size() < 10) return;
    UpdatingScope filling(*app);
    for (int n = 0; n < 3; ++n) {
        const int b = eq->at(static_cast<std::size_t>(n + 1));
        showEQ(n, b > 127 ? b - 256 : b, MasterEQText(n, b > 127 ? 1 : 0, b & 0x7F), true);
    }
    for (int n = 3; n < 7; ++n) {
        const int b = eq->at(static_cast<std::size_t>(n + 1));
        showEQ(n, b, MasterEQText(n, b >> 7, b & 0x7F), true);
    }
}

void Cmb_Mix::showEQ(int parameter, int value, const std::string& text, bool moveSlider) {
    QSlider* s = nullptr;
    QLabel* l = nullptr;
    if (parameter >= 0 && parameter < 3) {
        s = KGain[At(parameter)];
        l = PGain[At(parameter)];
    } else if (parameter >= 3 && parameter < 6) {
        s = KFrq[At(parameter - 3)];
        l = PFrq[At(parameter - 3)];
    } else if (parameter == 6) {
        s = KQ;
        l = PQ;
    } else {
        return;
    }
    l->setText(QString::fromStdString(text));
    if (moveSlider && !s->isSliderDown()) s->setValue(value);
}

void Cmb_Mix::EQPar(int parameter, int value, const std::string& text, bool moveSlider) {
    showEQ(parameter, value, text, moveSlider);
}

void Cmb_Mix::ShowInst(int timbre, const TimbreProgramText& program) {
    if (timbre < 0 || timbre >= TimbreCount) return;
    iInst[At(timbre)]->setText(Latin1(program.Name));
    iInst[At(timbre)]->setToolTip(Latin1(program.Name));
    PartBn[At(timbre)]->setText(Latin1(program.Bank + program.Number));
    PartCat[At(timbre)]->setText(Latin1(program.Category));
}

void Cmb_Mix::ShowItem(RoutingItem item, int index, int value, const std::string& text, bool moveKnob) {
    auto knob = [&](std::vector<QDial*>& v) {
        if (moveKnob && index >= 0 && index < static_cast<int>(v.size()) && !v[At(index)]->isSliderDown())
            v[At(index)]->setValue(value);
    };
    switch (item) {
        case RoutingItem::iLev:
            if (moveKnob && index >= 0 && index < TimbreCount && !iLevVs[At(index)]->isSliderDown())
                iLevVs[At(index)]->setValue(value);
            break;
        case RoutingItem::iPan: knob(iPanKn); break;
        case RoutingItem::iSend1: knob(iSend1Kn); break;
        case RoutingItem::iSend2: knob(iSend2Kn); break;
        case RoutingItem::iPanIFX1: knob(iPanIFX1Kn); break;
        case RoutingItem::iSendI1: knob(iSendI1Kn); break;
        case RoutingItem::iSendI2: knob(iSendI2Kn); break;
        case RoutingItem::iReturn: knob(iReturnKn); break;
        case RoutingItem::iChainLev:
            if (moveKnob && !iChainLevKn->isSliderDown()) iChainLevKn->setValue(value);
            break;
        case RoutingItem::PartCh:
            if (index >= 0 && index < TimbreCount) PartCh[At(index)]->setText(Latin1(text));
            return;
        default: break;
    }
    showCommon(item, index, value, text);
}

void Cmb_Mix::SetBusLines(int i, int v) {
    if (i < 0 || i >= TimbreCount) return;
    FlowLine& drop = LineBUS[At(i)];
    FlowMarker& a = ShBus[At(i)];
    FlowMarker& b = ShBus[At(i + 8)];
    a.Left = b.Left = drop.X1 - 30;
    if (v == 0 || v == 13) {
        drop.Y2 = drop.Y1;
        a.Top = b.Top = drop.Y1 + 60;
    } else if (v == 1) {
        drop.Y2 = LineLRBUS.Y1;
        a.Top = b.Top = drop.Y2 - 60;
    } else if (v >= 2 && v <= 6) {
        drop.Y2 = LineiBUS[At(v - 2)].Y1;
        a.Top = b.Top = drop.Y2 - 60;
    } else if (v >= 7 && v <= 10) {
        drop.Y2 = LineIND[At(v - 7)].Y1;
        a.Top = b.Top = drop.Y2 - 60;
    } else if (v == 11) {
        drop.Y2 = LineIND[1].Y1;
        a.Top = LineIND[0].Y1 - 60;
        b.Top = LineIND[1].Y1 - 60;
    } else if (v == 12) {
        drop.Y2 = LineIND[3].Y1;
        a.Top = LineIND[2].Y1 - 60;
        b.Top = LineIND[3].Y1 - 60;
    }
    APIC->update();
}

void Cmb_Mix::SetIFXLines(int k, int v) {
    if (k < 0 || k >= 5 || v < 0 || v > 7) return;
    FlowLine& line = LineIFXBUS[At(k)];
    int endY = LineiBUS[At(k)].Y1;
    if (v == 0) endY = LineLRBUS.Y1;
    if (v >= 1 && v <= 4) endY = LineIND[At(v - 1)].Y1;
    if (v == 5) endY = LineIND[1].Y1;
    if (v == 6) endY = LineIND[3].Y1;
    line.X2 = line.X1;
    line.Y2 = endY;
    int topA = endY - 60;
    if (v == 5) topA = LineIND[0].Y1 - 60;
    if (v == 6) topA = LineIND[2].Y1 - 60;
    ShBusI[At(k)] = {line.X1 - 45, topA, true};
    ShBusI[At(k + 5)] = {line.X1 - 45, endY - 60, true};
    APIC->update();
}

void Cmb_Mix::UpdateCmb_Mixer() {
    const CombiPageLinks& l = links_.Page;
    if (!l.App || !l.Cmb) return;
    UpdatingScope filling(*l.App);
    CombiState& s = *l.Cmb;
    for (int t = 0; t < TimbreCount; ++t) {
        const Bytes& timbre = s.CmbRec.Timbre[At(t)];
        if (timbre.size() != TimbreSize) continue;
        SetBusLines(t, timbre.at(17));
        auto text = [&](int column) { return Latin1(TimbreGridText(*l.App, timbre, t, column)); };
        iInst[At(t)]->setText(text(3));
        iInst[At(t)]->setToolTip(text(3));
        PartBn[At(t)]->setText(text(1) + text(2));
        PartCat[At(t)]->setText(text(4));
        iLev[At(t)]->setText(text(6));
        iPan[At(t)]->setText(text(7));
        iBus[At(t)]->setText(text(16));
        iSend1[At(t)]->setText(QString::number(timbre.at(13)));
        iSend2[At(t)]->setText(QString::number(timbre.at(14)));
        iSend1Kn[At(t)]->setValue(timbre.at(13));
        iSend2Kn[At(t)]->setValue(timbre.at(14));
        iPanKn[At(t)]->setValue(timbre.at(12));
        iLevVs[At(t)]->setValue(iLev[At(t)]->text().toInt());
        iBushs[At(t)]->setValue(timbre.at(17));
        const int channel = timbre.at(3) % 32;
        PartCh[At(t)]->setText(channel > 15 ? QString("GBL") : QString("Ch.%1").arg(channel + 1));
    }
    for (int k = 0; k < 5; ++k) {
        const Bytes* fx = Slot(l, k);
        if (!fx || fx->size() < 24) continue;
        iIFX[At(k)]->setText(Latin1(MFXTypeNames()[fx->at(17) % 128]));
        iPanIFX1[At(k)]->setText(QString::fromStdString(PanText(fx->at(21))));
        iPanIFX1Kn[At(k)]->setValue(fx->at(21));
        iSendI1[At(k)]->setText(QString::number(fx->at(23)));
        iSendI1Kn[At(k)]->setValue(fx->at(23));
        iSendI2[At(k)]->setText(QString::number(fx->at(24)));
        iSendI2Kn[At(k)]->setValue(fx->at(24));
        iBusIFX[At(k)]->setText(QString::fromStdString(BusText(fx->at(22))));
        iBusIFXhs[At(k)]->setValue(fx->at(22));
        ParS[At(k)]->Show(s.CmbFXOn[At(k)] ? 1 : 0);
        SetIFXLines(k, fx->at(22));
    }
    for (int m = 0; m < 2; ++m) {
        if (const Bytes* fx = Slot(l, 5 + m)) iIFX[At(5 + m)]->setText(Latin1(MFXTypeNames()[fx->at(17) % 128]));
        ParS[At(5 + m)]->Show(s.CmbFXOn[At(5 + m)] ? 1 : 0);
    }
    const Bytes& common = s.CmbRec.MFXCommon;
    if (common.size() >= 4) {
        for (int r = 0; r < 2; ++r) {
            iReturn[At(r)]->setText(QString::number(common.at(At(r + 1))));
            iReturnKn[At(r)]->setValue(common.at(At(r + 1)));
        }
        const int on = common.bit(3, 3) ? 1 : 0;
        ParCHTag = on;
        ParCH->Show(on);
        iChainSig->setText(QString::fromStdString(ChainOutText(common.at(3) % 4)));
        iChainSigSv->setValue(common.at(3) % 4);
        iChainLev->setText(QString::number(common.at(4)));
        iChainLevKn->setValue(common.at(4));
        SetChainOn(true);
        SetChainValue(1);
        SetChainOn(on != 0);
        SetChainValue(common.bit(3, 2) ? 1 : 0);
    }
    for (int k = 0; k < 5; ++k) {
        const Bytes* fx = Slot(l, k);
        if (!fx) continue;
        s.FXChainOn[At(k)] = fx->at(18) / 128 % 2;
        ParChJ[At(k)]->Show(s.FXChainOn[At(k)]);
    }
    APIC->update();
}

// ---- registration --------------------------------------------------------------------------

void RegisterCombiWindows(WindowRegistry& windows, RoutingWindowLinks links, QWidget* owner) {
    windows.AddFactory("Cmb_Flow", [links, owner] { return new Cmb_Flow(links, owner); });
    windows.AddFactory("Cmb_Mix", [links, owner] { return new Cmb_Mix(links, owner); });
}

void ShowFlow(WindowRegistry& windows) {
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
