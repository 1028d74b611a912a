/*
 * Draws a combination's signal path as a diagram of fixed size and lets its values be edited on
 * the spot. build() creates the labels and the line and marker records, in twips; UpdateCMBFlow()
 * fills them from the CombiState, and ShowItem() and ShowInst() refresh single entries. A click on
 * a value label goes to OpenSlider(), which notes the edit code and index and shows one shared
 * slider, whose moves go on to ChangeMix(). The text box of a double click sends nothing itself
 * but sets that slider. SetBusLines() and SetIFXLines() bend the lines to a given bus value.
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
#include "core/value_names.h"
#include "effects/effect_texts.h"
#include "midi/midi_transmit.h"
#include "shell/popup_menus.h"
#include "widgets/window_registry.h"

namespace velmoray {

using namespace routinglook;

// ---- Cmb_Flow ----------------------------------------------------------------------------

namespace {

// The Signal Flow diagram's places, in twips.
constexpr int FlowRow0 = 600;      // top of iInst(0)
// The eighth row starts at 600 + 375 * 7 = 3225, which leaves its line just above the insert buses
// at 4000.
constexpr int FlowRowStep = 375;
constexpr int FlowLineBelow = 300;  // a row's line under its labels
constexpr int FlowLineLeft = 2700;
// The eight drops stand at 6000 to 6630, left of the bus labels at 6800; the 90 between them keeps
// one timbre's drop from covering another's.
constexpr int FlowDrop0 = 6000;     // x of LineBUS(0); each 90 further right
constexpr int FlowBusLeft = 6800;   // left of iBus(i)
constexpr int FlowIBus0 = 4000;     // y of LineiBUS(0), five rows
constexpr int FlowIBusStep = 360;
// The insert rows end at 11400 to 11760, short of the L/R bus at 12300, so the five drops that
// start there stay apart too.
constexpr int FlowIBusRight = 11400;  // + 90 per slot
constexpr int FlowInd0 = 6000;      // y of LineIND(0), four rows
constexpr int FlowIndStep = 240;
constexpr int FlowLRBus = 12300;
constexpr int FlowSend0 = 12900;    // x of LineSend(0), LineSend(1) 300 further
constexpr int FlowMFX0 = 1500;      // y of LineMFX(0), LineMFX(1) 1200 lower
constexpr int FlowWidth = 17000;
constexpr int FlowHeight = 7500;

// Height of timbre i's line: 900 for row 0, 3525 for row 7.
int FlowRowY(int i) { return FlowRow0 + FlowRowStep * i + FlowLineBelow; }

}  // namespace

Cmb_Flow::Cmb_Flow(RoutingWindowLinks links, QWidget* parent) : RoutingWindow(std::move(links), parent) {
    setObjectName("Cmb_Flow");
    setWindowTitle("Combination Signal Flow");
    setAttribute(Qt::WA_DeleteOnClose);
    // With a parent, the Tool flag makes this a window of its own floating over the parent, not a
    // child drawn inside it.
    setWindowFlag(Qt::Tool, parent != nullptr);
    setFixedSize(Px(FlowWidth), Px(FlowHeight));
    build();
    // The links parameter has been moved from, so links_ is read here. The pointer is handed out
    // after build(), when the labels that the update methods index exist.
    if (links_.Page.Cmb) links_.Page.Cmb->Flow = this;
}

Cmb_Flow::~Cmb_Flow() {
    if (CombiState* cmb = links_.Page.Cmb) {
        // Closing deletes the window, so the shared pointer must not outlive it. The comparison
        // leaves the pointer alone if it already names another window.
        if (cmb->Flow == this) cmb->Flow = nullptr;
        cmb->CmbWinOpen[CmbWinFlow] = 0;
    }
}

// The label vectors are filled by push_back, and the other methods index them by timbre or slot
// number, so the order and number of pushes matter. The Kind table further down walks the finished
// vectors and has to stay behind the loops that fill them.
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
        // Both ends lie on the row, so the drop has no length until SetBusLines() moves its Y2.
        LineBUS[At(i)] = {dropX, row, dropX, row, true};
    }
    for (int j = 0; j < 4; ++j) {
        const int y = FlowInd0 + FlowIndStep * j;
        LineIND[At(j)] = {FlowDrop0 - 300, y, FlowLRBus + 1500, y, true};
        Place(Caption(this, QString::number(j + 1)), FlowLRBus + 1560, y - 120, 300, 240);
    }
    // The L/R bus runs down from 500 to 5700, where Line3 turns it right towards its caption.
    // SetBusLines() and SetIFXLines() take its X1 as the end of a line routed to L/R.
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
        // Again without length: SetIFXLines() moves X2 and Y2 while X1 and Y1 stay at the end of
        // the insert's row.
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
        // The diagram draws two send lines; the other two entries of the array are switched off.
        LineSend[At(m + 2)].Visible = false;
        const int y = FlowMFX0 + 1200 * m;
        LineMFX[At(m)] = {x, y, FlowLRBus + 4500, y, true};
        auto* name = Place(Value(this, Indexed("iIFX", 5 + m)), 13600, y - 270, 1800, 240);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        connect(name, &ClickLabel::clicked, this, [this, m] { openFX(5 + m); });
        // The master effects become entries 5 and 6 of iIFX, behind the five inserts pushed above;
        // UpdateCMBFlow() reaches them as 5 + m.
        iIFX.push_back(name);
        Place(Caption(this, QString("Return %1").arg(m + 1)), 15700, y - 570, 1100, 240);
        iReturn.push_back(Place(Value(this, Indexed("iReturn", m)), 15900, y - 270, 450, 240));
    }
    caption("Chain", 13600, FlowMFX0 + 330, 600);
    LineChai = {15100, FlowMFX0 + 600, 15400, FlowMFX0 + 600, true};
    // The two uprights lead from the cross piece at 2100 up to the first master effect's line at
    // 1500 and down to the second's at 2700.
    LineChain[0] = {15100, FlowMFX0 + 600, 15100, FlowMFX0, true};
    LineChain[1] = {15400, FlowMFX0 + 600, 15400, FlowMFX0 + 1200, true};
    ShChainI[0] = {15100 - 45, FlowMFX0 - 45, true};
    ShChainI[1] = {15400 - 45, FlowMFX0 + 1200 - 45, true};
    iChainP = Place(Value(this, "iChainP"), 14450, FlowMFX0 + 300, 600, 240);
    connect(iChainP, &ClickLabel::clicked, this, [this] { chainDirectionClicked(); });
    caption("Chain", 13600, 4700, 600);
    iChainSig = Place(Value(this, "iChainSig"), 14300, 4700, 1100, 240);
    iChainLev = Place(Value(this, "iChainLev"), 15500, 4700, 450, 240);

    // The LEDs have to exist before the Place calls below can position them.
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
        // One row per group of labels. The two bus rows have a tick for each value, so 0 to 13
        // gives 14 ticks and 0 to 7 gives 8; centred puts the slider's middle, not its top, at the
        // label's top edge.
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
            // The two returns have an edit code each, 204 and 205, while elsewhere the label's
            // index alone tells the entries of a group apart.
            const int code = k.code == 204 ? 204 + n : k.code;
            // The copy capture also copies the Kind that k refers to, so the handler stays valid
            // after the local table is gone. Capturing k by reference would leave it dangling.
            connect(l, &ClickLabel::clicked, this, [=, this] { OpenSlider(l, code, n, k.maximum, k.ticks, k.centred); });
            if (k.code != 2)
                connect(l, &ClickLabel::doubleClicked, this, [=, this] {
                    // OpenSlider() comes first because it sets the code, index and range that the
                    // text box depends on; ShowFlowTextCnt() then hides the slider again.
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
    // The code and index are read when the slider sends, not when this is set up, which is how one
    // slider can serve all the labels.
    Slid->SetSender(links_.Page.App, [this](int v) {
        if (links_.Page.App) ChangeMix(*links_.Page.App, links_.Page.Transmit, FlowEditCode, FlowEditIndex, v);
    });
    // Lets eventFilter() see the slider lose the focus.
    Slid->installEventFilter(this);
    TextCnt = new QLineEdit(this);
    TextCnt->setObjectName("TextCnt");
    TextCnt->hide();
    connect(TextCnt, &QLineEdit::textChanged, this, [this](const QString& t) { textChanged(t); });
}

void Cmb_Flow::OpenSlider(ClickLabel* label, int code, int index, int maximum, int ticks, bool centred) {
    // The release that ends a double click: the text box now lies over the label.
    if (TextCnt->isVisible() && TextCnt->geometry() == label->geometry()) return;
    // Set before the slider is touched, as its sender reads both members to address the edit.
    FlowEditCode = code;
    FlowEditIndex = index;
    // A new range may move the slider's value: that is no edit and goes nowhere.
    Slid->ShowRange(0, maximum);
    Slid->SetTickCount(ticks);
    Slid->Tag = QString::number(Slid->value());
    const QRect r = label->geometry();
    // The slider is 100 pixels high, so a centred one starts 50 above the label's top. For a label
    // at 20 that gives -30, which the clamp turns into 0; at the lower edge it keeps the whole
    // slider inside the window. The inner max keeps the clamp's upper bound from falling below its
    // lower one.
    const int top = centred ? r.top() - Slid->height() / 2 : r.top();
    Slid->move(r.left() + r.width(), std::clamp(top, 0, std::max(0, height() - Slid->height())));
    if (code != 2) TextCnt->hide();
    Slid->show();
    Slid->raise();
    // Without the focus the slider would never get the FocusOut that hides it.
    Slid->setFocus();
}

// Lays the text box exactly over the label. OpenSlider() compares the two geometries to recognise
// the click that ends a double click, so the box must not be given a margin. The slider is hidden
// but goes on holding the range and value for textChanged().
void Cmb_Flow::ShowFlowTextCnt(ClickLabel* label) {
    TextCnt->setGeometry(label->geometry());
    {
        // Copying the label's text into the box is no edit; unblocked, it would run textChanged()
        // if the box was already showing.
        QSignalBlocker quiet(TextCnt);
        TextCnt->setText(label->text());
    }
    TextCnt->show();
    TextCnt->raise();
    Slid->hide();
    TextCnt->setFocus();
    TextCnt->selectAll();
}

// Runs on each change of the text, not at the end of the entry: typing 300 with a range of 0 to
// 127 sets the slider to 3, then 30, then 127. "12a" reads as 12, and a text that starts with a
// letter reads as 0.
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
    // Conversion fails for no digits, a lone sign or a number too long for the type. The first two
    // have at most one character and give 0; a number that is too long goes to the end of the
    // range its sign points to.
    if (!ok) v = digits.size() > 1 ? (digits.startsWith('-') ? Slid->minimum() : Slid->maximum()) : 0;
    Slid->setValue(static_cast<int>(std::clamp<long long>(v, Slid->minimum(), Slid->maximum())));
}

bool Cmb_Flow::eventFilter(QObject* watched, QEvent* event) {
    // The event itself is not swallowed; it still goes to the base class below.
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
    // The open flag follows showing and closing, separately from the Flow pointer, which is set
    // once in the constructor.
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinFlow] = 1;
}

void Cmb_Flow::closeEvent(QCloseEvent* event) {
    if (links_.Page.Cmb) links_.Page.Cmb->CmbWinOpen[CmbWinFlow] = 0;
    RoutingWindow::closeEvent(event);
}

// Refills the whole diagram from the record. A timbre or effect slot whose data is missing or has
// the wrong size is skipped, so its labels and lines keep what they showed before.
void Cmb_Flow::UpdateCMBFlow() {
    const CombiPageLinks& l = links_.Page;
    if (!l.App || !l.Cmb) return;
    // Stays in place until the method returns and so covers the whole fill.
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
        // The remainder drops the byte's top bit and keeps the index within 128 names: 130 reads
        // name 2.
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
        // The remainder keeps the two low bits of the byte, so 13 selects output 1.
        iChainSig->setText(QString::fromStdString(ChainOutText(common.at(3) % 4)));
        iChainLev->setText(QString::number(common.at(4)));
        // The chain drawing is first put into a fixed state, on with value 1, whatever it showed
        // before. The stored settings must come second, as the last two calls decide what remains.
        SetChainOn(true);
        SetChainValue(1);
        SetChainOn(on != 0);
        SetChainValue(common.bit(3, 2) ? 1 : 0);
    }
    update();
}

// Builds the same text as the full fill, with its leading blank, so a single update looks no
// different. A timbre number out of range is ignored.
void Cmb_Flow::ShowInst(int timbre, const TimbreProgramText& program) {
    if (timbre < 0 || timbre >= TimbreCount) return;
    iInst[At(timbre)]->setText(Latin1(" " + program.Bank + program.Number + "  " + program.Name));
    iInst[At(timbre)]->setToolTip(Latin1(program.Category));
}

// The unnamed flag asks for a knob to be moved; this window has none, so the shared part is all
// there is to do.
void Cmb_Flow::ShowItem(RoutingItem item, int index, int value, const std::string& text, bool) {
    showCommon(item, index, value, text);
}

// Routes timbre i to bus v. A route is the horizontal row, a vertical drop and two markers, which
// lie on each other unless v names a pair of outputs. Each accepted value sets the ends of both
// lines again, since the value before may have left either of them long. A value outside 0 to 13
// changes nothing.
void Cmb_Flow::SetBusLines(int i, int v) {
    if (i < 0 || i >= TimbreCount) return;
    FlowLine& row = LineLR[At(i)];
    FlowLine& drop = LineBUS[At(i)];
    FlowMarker& a = ShBus[At(i)];
    FlowMarker& b = ShBus[At(i + 8)];
    const int y = row.Y1;
    // Taken from the placed label, converted back to twips, so the row meets the label where it
    // really stands.
    const int busLeft = iBus[At(i)]->x() * TwipsPerPixel;
    auto dropTo = [&](int end, int topA, int topB) {
        row.X2 = busLeft;
        drop.Y2 = end;
        a.Left = b.Left = drop.X1 - 45;
        a.Top = topA;
        b.Top = topB;
    };
    // Neither value leads to a bus: the row stops 60 short of the label and the drop shrinks to
    // nothing.
    if (v == 0 || v == 13) {
        row.X2 = busLeft - 60;
        drop.Y2 = y;
        a.Left = b.Left = row.X2 - 30;
        a.Top = b.Top = y - 60;
    } else if (v == 1) {
        // The row itself runs on to the L/R bus at 12300, and no drop is needed.
        row.X2 = LineLRBUS.X1;
        drop.Y2 = y;
        a.Left = b.Left = row.X2 - 60;
        a.Top = b.Top = y - 60;
    } else if (v >= 2 && v <= 6) {
        // Values 2 to 6 are the insert buses: 4 picks LineiBUS[2] at 4720, and the markers go to
        // 4660.
        const int end = LineiBUS[At(v - 2)].Y1;
        dropTo(end, end - 60, end - 60);
    } else if (v >= 7 && v <= 10) {
        const int end = LineIND[At(v - 7)].Y1;
        dropTo(end, end - 60, end - 60);
    } else if (v == 11) {
        // Outputs 1 and 2 together: one drop down to the lower line at 6240, with a marker on each
        // line, at 5940 and 6180. Value 12 does the same for outputs 3 and 4.
        dropTo(LineIND[1].Y1, LineIND[0].Y1 - 60, LineIND[1].Y1 - 60);
    } else if (v == 12) {
        dropTo(LineIND[3].Y1, LineIND[2].Y1 - 60, LineIND[3].Y1 - 60);
    } else {
        return;
    }
    update();
}

// Routes the output of insert k. The line starts at the end of the insert's row; value 0 takes it
// sideways to the L/R bus, 1 to 6 take it down to the individual outputs. Value 7 matches no
// branch and leaves it without length. For k = 1 and v = 3 it drops at x 11490 to 6480.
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
    // For a pair the line already ends on the lower output, so only the first marker is moved up
    // to the upper one.
    if (v == 5) topA = LineIND[0].Y1 - 60;
    if (v == 6) topA = LineIND[2].Y1 - 60;
    line.X2 = endX;
    line.Y2 = endY;
    ShBusI[At(k)] = {endX - 45, topA, true};
    ShBusI[At(k + 5)] = {endX - 45, topB, true};
    update();
}

}  // namespace velmoray
