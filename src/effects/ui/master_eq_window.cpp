/*
 * Shows the ten bytes of a master EQ block as labels, sliders and two menus, and sends out what
 * the user changes. The constructor creates the controls, connects them and then sets their
 * enabled state, in that order, because the later steps use the pointers stored by the first.
 * Edits leave through the hub's transmitter under a parameter number; values come back through
 * UpdateEQ for a whole block or EQPar for one parameter. The window events maintain the hub's
 * visible flag, which decides whether such changes are passed on, and each activation refills the
 * window.
 */
#include "effects/ui/master_eq_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <cstdlib>

#include "core/app_state.h"
#include "core/model.h"
#include "core/value_names.h"
#include "effects/ui/effect_ui_look.h"
#include "effects/ui/effect_windows.h"
#include "midi/midi_transmit.h"

namespace velmoray {

using fxlook::Twips;

namespace {

bool IsEditMode(int mode) { return mode == ModeProgramEdit || mode == ModeCombiEdit; }

// The rows of gains, frequencies and Q, top to bottom.
struct EQRow {
    // The label number is not the row order: Low Gain is the first row but is stored as S_EQl[2].
    int caption;  // S_EQl index
    const char* text;
    int top;
    int kind;     // 0 gain, 1 frequency, 2 Q
    // Also the index into the arrays of three. The Mid Q row holds 0, which its branch in build()
    // does not use, since PQ and KQ are single controls.
    int band;     // 0 low, 1 mid, 2 high
};
constexpr EQRow kRows[] = {
    {2, "Low Gain", 120, 0, 0}, {5, "Low Freq", 375, 1, 0}, {1, "Mid Gain", 705, 0, 1}, {0, "Mid Freq", 960, 1, 1},
    {6, "Mid Q", 1215, 2, 0},   {4, "Hi Gain", 1560, 0, 2}, {3, "Hi Freq", 1815, 1, 2},
};
// Highest slider step of each band; FrequencyText turns them into 1000, 10000 and 20000 Hz.
constexpr int kFrequencyMax[3] = {49, 97, 195};

}  // namespace

QString A_Cnt_EQ::GainText(int byte) {
    const int v = byte > 128 ? byte - 256 : byte;
    const int a = std::abs(v);
    return QString("%1%2.%3 dB ").arg(v < 0 ? "-" : "").arg(a / 2).arg(a % 2 ? 5 : 0);
}

// Steps are linear from the band's lowest frequency: band 1 with byte 7 is 300 + 100 * 7 = 1000
// Hz. A band outside 0..2 gives an empty text, which keeps both table lookups in bounds.
QString A_Cnt_EQ::FrequencyText(int band, int byte) {
    static constexpr int base[3] = {20, 300, 500};
    static constexpr int step[3] = {20, 100, 100};
    if (band < 0 || band > 2) return {};
    return QString("%1 Hz ").arg(base[band] + step[band] * byte);
}

// Byte 0 is 0.5 and each step adds a tenth. Whole values drop the decimal: byte 15 makes 20 tenths
// and reads "2", byte 16 reads "2.1".
QString A_Cnt_EQ::QText(int byte) {
    const int tenths = 5 + byte;
    return tenths % 10 == 0 ? QString::number(tenths / 10) : QString("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString A_Cnt_EQ::SourceText(int byte) {
    // A number the name list does not hold shows as the number.
    const std::string& name = DmodSourceNames()[byte];
    return name.empty() ? QString::number(byte) : Latin1(name);
}

// Channels are stored from 0 and shown from 1. The CntCh menu takes its item texts from here too,
// so the menu and the label agree.
QString A_Cnt_EQ::ChannelText(int byte) {
    if (byte >= 0 && byte <= 15) return QString(" Channel %1").arg(byte + 1);
    if (byte == 16) return " Global Channel";
    return QString::number(byte);
}

A_Cnt_EQ::A_Cnt_EQ(EffectWindows& hub, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      hub_(hub) {
    setObjectName("A_Cnt_EQ");
    setWindowTitle("Master EQ");
    // Closing destroys the window, so a later opening needs a new one, and a plain pointer kept to
    // this one would dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(fxlook::Px(3420), fxlook::Px(3255));
    // A small face: "20000 Hz " and "High Dyn Mod" fit their places.
    QFont f = font();
    f.setPixelSize(10);
    setFont(f);
    build();
    wire();
    FollowMode();
}

A_Cnt_EQ::~A_Cnt_EQ() = default;

void A_Cnt_EQ::build() {
    for (const EQRow& row : kRows) {
        auto* caption = new QLabel(row.text, this);
        caption->setObjectName(QString("S_EQl_%1").arg(row.caption));
        caption->setGeometry(Twips(60, row.top, 750, 210));
        fxlook::StyleCaption(caption);
        S_EQl[static_cast<size_t>(row.caption)] = caption;

        auto* value = new ClickLabel(QString("0"), this);
        // The value labels take a little of the sliders' width, so that
        // "20000 Hz " fits in any face.
        value->setGeometry(Twips(810, row.top, 870, 210));
        fxlook::StyleValueLabel(value, false, row.kind == 2 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        auto* slider = new ParamSlider(Qt::Horizontal, this);
        slider->setGeometry(Twips(1695, row.kind == 0 && row.band == 0 ? 105 : row.top, 1650, 225));
        slider->ReleaseAlwaysSends = true;
        slider->setFocusPolicy(Qt::NoFocus);
        const auto b = static_cast<size_t>(row.band);
        if (row.kind == 0) {
            value->setObjectName(QString("PGain_%1").arg(row.band));
            slider->setObjectName(QString("KGain_%1").arg(row.band));
            // Half-decibel steps, so the slider covers -18 dB to +18 dB.
            slider->setRange(-36, 36);
            PGain[b] = value;
            KGain[b] = slider;
        } else if (row.kind == 1) {
            value->setObjectName(QString("PFrq_%1").arg(row.band));
            slider->setObjectName(QString("KFrq_%1").arg(row.band));
            slider->setRange(0, kFrequencyMax[row.band]);
            PFrq[b] = value;
            KFrq[b] = slider;
        } else {
            value->setObjectName("PQ");
            slider->setObjectName("KQ");
            slider->setRange(0, 95);
            PQ = value;
            KQ = slider;
        }
    }

    // The address of each frame member is stored so that the loop can fill it. The array position
    // also numbers PMv: 0 low source, 1 high source, 2 control channel.
    const struct {
        QFrame** frame;
        const char* name;
        const char* caption;
        int top;
        int width;
    } panels[] = {{&qSd44, "qSd_44", "Low Dyn Mod", 2265, 1740},
                  {&qSd0, "qSd_0", "High Dyn Mod", 2565, 1740},
                  {&qSdc, "qSdc", "Control Chn.", 2865, 1725}};
    for (size_t i = 0; i < 3; ++i) {
        auto* panel = new QFrame(this);
        panel->setObjectName(panels[i].name);
        panel->setGeometry(Twips(105, panels[i].top, 3105, 285));
        fxlook::StylePanel(panel);
        auto* caption = new QLabel(panels[i].caption, panel);
        caption->setGeometry(Twips(45, 30, 1110, 210));
        fxlook::StyleCaption(caption);
        auto* value = new ClickLabel(QString("0"), panel);
        value->setObjectName(QString("PMv_%1").arg(i));
        value->setGeometry(Twips(1170, 30, panels[i].width - 90, 210));
        fxlook::StyleValueLabel(value);
        *panels[i].frame = panel;
        PMv[i] = value;
    }

    DMod = new QMenu("Dmod", this);
    DMod->setObjectName("DMod");
    // Item n sends source number n, so the order here must stay that of DmodSourceNames().
    for (int n = 0; n < 32; ++n) {
        QAction* item = DMod->addAction(n == 0 ? QString(" OFF") : Latin1(DmodSourceNames()[n]));
        item->setObjectName(QString("mnuMod_%1").arg(n));
        mnuMod.push_back(item);
    }
    CntCh = new QMenu("CntCh", this);
    CntCh->setObjectName("CntCh");
    for (int n = 0; n <= 16; ++n) {
        QAction* item = CntCh->addAction(ChannelText(n));
        item->setObjectName(QString("mnuCh_%1").arg(n));
        mnuCh.push_back(item);
    }
}

// The numbers sent are 0..2 for the gains, 3..5 for the frequencies, 6 for the Q, 7 and 8 for the
// low and high source. EQPar reads the same numbering, so the two must change together.
void A_Cnt_EQ::wire() {
    const AppState* state = &hub_.State();
    // Asked for at each send instead of being stored, so a null transmitter at that moment simply
    // means nothing is sent.
    auto tx = [this] { return hub_.Transmit(); };
    for (int i = 0; i < 3; ++i) {
        const auto b = static_cast<size_t>(i);
        KGain[b]->SetSender(state, [i, tx](int v) {
            if (tx()) tx()->SendEQPar(i, v);
        });
        KFrq[b]->SetSender(state, [i, tx](int v) {
            if (tx()) tx()->SendEQPar(i + 3, v);
        });
        BindCycleLabel(PGain[b], KGain[b]);
        BindCycleLabel(PFrq[b], KFrq[b]);
    }
    KQ->SetSender(state, [tx](int v) {
        if (tx()) tx()->SendEQPar(6, v);
    });
    BindCycleLabel(PQ, KQ);

    connect(PMv[0], &ClickLabel::clicked, this, [this] {
        // Both source labels open the same menu. The tag is set before the popup so that the item
        // handler can tell parameter 7 from 8.
        DModTag = "L";
        DMod->popup(QCursor::pos());
    });
    connect(PMv[1], &ClickLabel::clicked, this, [this] {
        DModTag = "H";
        DMod->popup(QCursor::pos());
    });
    connect(PMv[2], &ClickLabel::clicked, this, [this] { CntCh->popup(QCursor::pos()); });
    for (int n = 0; n < static_cast<int>(mnuMod.size()); ++n)
        connect(mnuMod[static_cast<size_t>(n)], &QAction::triggered, this, [this, n, tx] {
            if (!tx()) return;
            if (DModTag == "L") tx()->SendEQPar(7, n);
            else if (DModTag == "H") tx()->SendEQPar(8, n);
        });
    for (int n = 0; n < static_cast<int>(mnuCh.size()); ++n)
        connect(mnuCh[static_cast<size_t>(n)], &QAction::triggered, this, [this, n, tx] {
            // The control channel goes out as effect common parameter 12, not as an EQ parameter,
            // and only in Combination Edit.
            if (hub_.State().CurrentMode == ModeCombiEdit && tx()) tx()->SendMFXCommonPar(12, n);
        });
}

// PMv[2] is enabled with the rest even in Program Edit; there it is activate() that keeps the
// channel out of reach by hiding its panel.
void A_Cnt_EQ::FollowMode() {
    const bool on = IsEditMode(hub_.State().CurrentMode);
    for (size_t i = 0; i < 3; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(PGain[i]), static_cast<QWidget*>(KGain[i]),
                           static_cast<QWidget*>(PFrq[i]), static_cast<QWidget*>(KFrq[i]),
                           static_cast<QWidget*>(PMv[i])})
            w->setEnabled(on);
    }
    PQ->setEnabled(on);
    KQ->setEnabled(on);
}

void A_Cnt_EQ::UpdateEQ() {
    const Bytes* eq = hub_.ShownEQ();
    if (!eq || eq->size() < 10) return;
    // Texts are always renewed, but sliders move only while the shared updating flag is set. A
    // caller that wants the sliders to follow must set it around the call, as activate() does.
    const bool move = hub_.State().IsUpdating;
    for (size_t i = 0; i < 3; ++i) {
        const int gain = eq->at(1 + i);
        PGain[i]->setText(GainText(gain));
        // The slider takes the signed value, converted as in GainText: 250 becomes -6.
        if (move) KGain[i]->ShowValue(gain > 128 ? gain - 256 : gain);
        const int frequency = eq->at(4 + i);
        PFrq[i]->setText(FrequencyText(static_cast<int>(i), frequency));
        if (move) KFrq[i]->ShowValue(frequency);
    }
    PQ->setText(QText(eq->at(7)));
    if (move) KQ->ShowValue(eq->at(7));
    PMv[0]->setText(SourceText(eq->at(8)));
    PMv[1]->setText(SourceText(eq->at(9)));
    PMv[2]->setText(ChannelText(eq->at(10)));
}

void A_Cnt_EQ::EQPar(int parameter, int value, const std::string& text, bool moveSlider) {
    ClickLabel* label = nullptr;
    ParamSlider* slider = nullptr;
    if (parameter >= 0 && parameter <= 2) {
        label = PGain[static_cast<size_t>(parameter)];
        slider = KGain[static_cast<size_t>(parameter)];
    } else if (parameter >= 3 && parameter <= 5) {
        label = PFrq[static_cast<size_t>(parameter - 3)];
        slider = KFrq[static_cast<size_t>(parameter - 3)];
    } else if (parameter == 6) {
        label = PQ;
        slider = KQ;
    } else if (parameter == 7 || parameter == 8) {
        // The sources have no slider, and their name is looked up from the value, so the passed
        // text and moveSlider are ignored.
        PMv[static_cast<size_t>(parameter - 7)]->setText(SourceText(value));
        return;
    } else {
        return;
    }
    label->setText(Latin1(text));
    if (moveSlider) slider->ShowValue(value);
}

void A_Cnt_EQ::ShowEQChannel(int channel) { PMv[2]->setText(ChannelText(channel)); }

// ---- window events ----------------------------------------------------------------------

void A_Cnt_EQ::activate() {
    hub_.SetEQWinVisible(true);
    // Taken before the request, so the switch goes by the mode found at activation. FollowMode()
    // below reads the mode again and enables the controls only if it has changed by then;
    // otherwise a later FollowMode() call has to do it.
    const int mode = hub_.State().CurrentMode;
    const auto& ask = hub_.Links().RequestEditMode;
    switch (mode) {
        case ModeCombiEdit:
            qSdc->show();
            break;
        case ModeCombi:
            if (ask) ask(ModeCombiEdit);
            qSdc->show();
            break;
        case ModeProgram:
            if (ask) ask(ModeProgramEdit);
            qSdc->hide();
            break;
        default:
            qSdc->hide();
            break;
    }
    {
        // The scope makes UpdateEQ() move the sliders as well, and it ends before FollowMode()
        // runs.
        UpdatingScope filling(hub_.State());
        UpdateEQ();
    }
    FollowMode();
}

void A_Cnt_EQ::changeEvent(QEvent* event) {
    // Losing the activation is not the same as being hidden: a window still visible behind another
    // keeps its flag and goes on receiving changes.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) activate();
        else hub_.SetEQWinVisible(isVisible());
    }
    QWidget::changeEvent(event);
}

void A_Cnt_EQ::hideEvent(QHideEvent* event) {
    // Clears the flag for a window that is hidden without being closed.
    hub_.SetEQWinVisible(false);
    QWidget::hideEvent(event);
}

void A_Cnt_EQ::closeEvent(QCloseEvent* event) {
    hub_.SetEQWinVisible(false);
    event->accept();
}

void A_Cnt_EQ::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    fxlook::PaintBackground(painter, rect());
}

void A_Cnt_EQ::keyPressEvent(QKeyEvent* event) {
    // Escape counts only without modifier keys. It closes the window and thereby destroys it, so
    // nothing of the window is used after this branch.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    event->accept();  // typed characters are discarded
}

}  // namespace velmoray
