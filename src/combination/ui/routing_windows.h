#pragma once
// The routing of the current combination in two windows: Cmb_Flow
// "Combination Signal Flow" draws it as a line diagram whose value labels open
// a pop-up slider (or a text box on a double click); Cmb_Mix "Combination
// Mixer" shows it as eight channel strips with the effect and chain rows and
// the master EQ section. Both are filled when they are opened and follow
// every echoed change the combination model tells them while they are open.
//
// Lines and markers are kept in twips (15 twips = 1 pixel) as the drawing
// routines place them, and painted from there.

#include <QDial>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "combination/combi_views.h"
#include "combination/ui/tritonle_cmb.h"
#include "widgets/controls.h"

namespace velmoray {

class MENUS;

// What the routing windows work on: the page's links and the shared menus.
struct RoutingWindowLinks {
    CombiPageLinks Page;
    std::function<MENUS*()> Menus;
    // The master EQ block of the current program (PrgRec), for the Program modes.
    std::function<const Bytes*()> ProgramEQ;
};

// The one dispatch of a MixerEditCode (the Mixer's ChangeMix): 0..11 a timbre
// parameter of timbre `index` (page index + 1), 100..110 the routing of insert
// slot `index`, 200..210 and 300..310 a master-effect common parameter. Nothing
// while data is applied, for another code or without a sender.
bool ChangeMix(AppState& app, MIDI_Transmit* transmit, int code, int index, int value);

struct FlowLine {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Visible = true;
};
struct FlowMarker {
    int Left = 0, Top = 0;
    bool Visible = true;
};

// What the two windows share: the drawn routing, the chain controls and the
// effect rows' clicks.
class RoutingWindow : public QWidget {
    Q_OBJECT
public:
    RoutingWindow(RoutingWindowLinks links, QWidget* parent);

    // The drawing, in twips (LineLR: the Signal Flow's timbre rows only).
    std::array<FlowLine, TimbreCount> LineLR{};
    std::array<FlowLine, TimbreCount> LineBUS{};
    std::array<FlowMarker, 16> ShBus{};
    std::array<FlowLine, 5> LineiBUS{};
    std::array<FlowLine, 5> LineIFXBUS{};
    std::array<FlowMarker, 10> ShBusI{};
    FlowLine LineLRBUS, Line3, LineChai;
    std::array<FlowLine, 4> LineIND{};
    std::array<FlowLine, 2> LineMFX{};
    std::array<FlowLine, 4> LineSend{};
    std::array<FlowLine, 2> LineChain{};
    std::array<FlowMarker, 2> ShChainI{};

    // The controls both windows have (effect slot 0..6, insert slot 0..4).
    std::vector<ClickLabel*> iInst, iLev, iPan, iBus, iSend1, iSend2;
    std::vector<ClickLabel*> iIFX, iPanIFX1, iBusIFX, iSendI1, iSendI2, iReturn;
    std::vector<PictureSwitch*> ParS, ParChJ;
    PictureSwitch* ParCH = nullptr;
    ClickLabel* iChainP = nullptr;
    ClickLabel* iChainSig = nullptr;
    ClickLabel* iChainLev = nullptr;
    int ParCHTag = 0;
    int iChainPTag = 0;

    // The chain link shown (SetChainOn) and its direction.
    void SetChainOn(bool on);
    void SetChainValue(int direction);
    bool ChainShown() const { return LineChain[0].Visible; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Where the drawing is painted (the window itself, or the Mixer's APIC).
    virtual QWidget* Canvas() { return this; }
    void paintDiagram(QPainter& p);

    void showCommon(RoutingItem item, int index, int value, const std::string& text);
    void openFX(int slot);
    void openProgramSelect(int timbre);
    void effectOnClicked(int slot);
    void chainClicked(int slot);
    void chainOnClicked();
    void chainDirectionClicked();
    void makeEffectLeds(QWidget* parent, const LedPair& insertOn, const LedPair& masterOn);

    RoutingWindowLinks links_;
    LedPair magenta_, green_;
};

class Cmb_Flow : public RoutingWindow, public CombiFlowView {
    Q_OBJECT
public:
    explicit Cmb_Flow(RoutingWindowLinks links, QWidget* parent = nullptr);
    ~Cmb_Flow() override;

    // CombiFlowView.
    void UpdateCMBFlow() override;
    void ShowInst(int timbre, const TimbreProgramText& program) override;
    void ShowItem(RoutingItem item, int index, int value, const std::string& text, bool moveKnob) override;
    void SetBusLines(int timbre, int bus) override;
    void SetIFXLines(int slot, int output) override;
    void SetChainOn(bool on) override { RoutingWindow::SetChainOn(on); }
    void SetChainValue(int direction) override { RoutingWindow::SetChainValue(direction); }

    ParamSlider* Slid = nullptr;
    QLineEdit* TextCnt = nullptr;
    int FlowEditCode = -1;
    int FlowEditIndex = 0;

    // A value label clicked / double-clicked (the tests call them too).
    void OpenSlider(ClickLabel* label, int code, int index, int maximum, int ticks, bool centred);
    void ShowFlowTextCnt(ClickLabel* label);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void textChanged(const QString& text);
};

class Cmb_Mix : public RoutingWindow, public CombiMixerView {
    Q_OBJECT
public:
    explicit Cmb_Mix(RoutingWindowLinks links, QWidget* parent = nullptr);
    ~Cmb_Mix() override;

    // The window's one dispatch (also the shared bus and channel menus').
    bool ChangeMix(int code, int index, int value);
    // Refill from the record (nothing is sent).
    void UpdateCmb_Mixer();
    // The master EQ of the current mode's record.
    void UpdateEQ();
    // The spacing of the channel strips, in twips: room for a name in `font`
    // where a screen `roomWidth` pixels wide has it.
    static int StripTwips(const QFont& font, int roomWidth);
    // The length of the channel faders, in twips: the most there is room for
    // so that the bus drawing below them ends in a window `roomHeight` pixels
    // high, and never shorter than a fader can be used at.
    static int FaderTwips(int roomHeight);

    // CombiMixerView.
    void EQPar(int parameter, int value, const std::string& text, bool moveSlider) override;
    void ShowInst(int timbre, const TimbreProgramText& program) override;
    void ShowItem(RoutingItem item, int index, int value, const std::string& text, bool moveKnob) override;
    void SetBusLines(int timbre, int bus) override;
    void SetIFXLines(int slot, int output) override;
    void SetChainOn(bool on) override { RoutingWindow::SetChainOn(on); }
    void SetChainValue(int direction) override { RoutingWindow::SetChainValue(direction); }

    QWidget* APIC = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::vector<QLabel*> PartTr;
    std::vector<QLabel*> PartBn, PartCat;
    std::vector<ClickLabel*> PartCh;
    std::vector<QSlider*> iLevVs, iBushs, iBusIFXhs;
    std::vector<QDial*> iPanKn, iSend1Kn, iSend2Kn, iPanIFX1Kn, iSendI1Kn, iSendI2Kn, iReturnKn;
    QSlider* iChainSigSv = nullptr;
    QDial* iChainLevKn = nullptr;
    std::vector<QSlider*> KGain, KFrq;
    QSlider* KQ = nullptr;
    std::vector<QLabel*> PGain, PFrq;
    QLabel* PQ = nullptr;

protected:
    QWidget* Canvas() override { return APIC; }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void wheelEvent(QWheelEvent* event) override;

private:
    void build();
    void buildEQ();
    // How far the faders are shorter than their full length, in twips: all
    // that lies below them moves up by as much.
    int lift_ = 0;
    void showEQ(int parameter, int value, const std::string& text, bool moveSlider);
};

// Registers "Cmb_Flow" and "Cmb_Mix" (made on first use, tool windows of `owner`).
void RegisterCombiWindows(WindowRegistry& windows, RoutingWindowLinks links, QWidget* owner);
// ShowFlow / ShowMixer: the window filled from the record, then shown.
void ShowFlow(WindowRegistry& windows);
void ShowMixer(WindowRegistry& windows);

}  // namespace velmoray
