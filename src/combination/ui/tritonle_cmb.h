#pragma once
// TritonLE_Cmb, the combination editor page (its one instance Karma_EditCmb
// sits on the Combination bank window in Combination Edit): the timbre grid,
// the mixer strip with its parameter list, the value pick-list, the solo
// buttons, the key and velocity zone strips, the effect row and the KARMA
// module summary, and the buttons that open the combination's other windows.
//
// The page is the combination model's editor-page view: it shows what the
// model tells it and never writes the record. Every edit goes out through the
// senders; the local echo (or the instrument's answer) stores it and comes
// back here to be shown.

#include <QFrame>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "combination/combi_state.h"
#include "combination/combi_views.h"
#include "widgets/controls.h"

class QTableWidget;
class QTableWidgetItem;

namespace velmoray {

struct AppState;
struct KarmaState;
class MIDI_Transmit;
class WindowRegistry;

// What the page works on; the composition root fills it.
struct CombiPageLinks {
    AppState* App = nullptr;
    CombiState* Cmb = nullptr;
    KarmaState* Karma = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    // The other windows (Cmb_Common, A_Cnt_EQ, Krm_*, Cmb_PrgSel) by name; an
    // absent one does nothing.
    WindowRegistry* Windows = nullptr;
    // The effect window of slot 0..6, opened with its opening sequence.
    std::function<void(int slot)> OpenFXWindow;
    // The Signal Flow and Mixer windows, filled and shown.
    std::function<void()> ShowFlow;
    std::function<void()> ShowMixer;
    // The host's category panel.
    std::function<void(int category, const std::string& name)> ShowCategory;
    // The Program Select window's channel Edit menu: its Copy and Initialize
    // captions and whether Paste is enabled, popped up at `where` (global).
    std::function<void(const QString& copy, const QString& init, bool pasteEnabled, const QPoint& where)>
        PopupChannelMenu;
};

// The value pick-list: whole numbers from a minimum up; hides when it loses
// the focus. Tag "c" (a mixer value), "vt" / "vb" (velocity top / bottom).
class PickList : public QListWidget {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);
    QString Tag;
    void Fill(int minimum, int maximum, int selected);

signals:
    void chosen(int value);

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class TritonLE_Cmb : public QWidget, public CombiEditorListener {
    Q_OBJECT
public:
    explicit TritonLE_Cmb(CombiPageLinks links, QWidget* parent = nullptr);
    ~TritonLE_Cmb() override;

    // CombiEditorListener.
    void CombiBlockStored(CombiBlock block, int index) override;
    void ShowGridCell(int row, int column, const std::string& text) override;
    void ShowPartLab(int index, const std::string& text) override;
    void SetZoneLines(int LorH, int timbre, int note) override;
    void SetVelLines(int BorT, int timbre, int velocity) override;
    void ShowParV(int index, const std::string& text) override;
    void ShowParS(int index, int on) override;
    void ShowInsertS(int i, int value, bool moveSlider) override;
    void ShowTPs(int index, int value, bool moveSlider) override;
    void ShowModS(int module, int on) override;
    void ShowParMV(int module, const std::string& name) override;
    void ShowCategory(int category, const std::string& name) override;

    // The timbre grid and its part labels.
    QTableWidget* PrGrid = nullptr;
    std::vector<ClickLabel*> PartLab;  // 0..4
    PickList* Scroller = nullptr;
    // The mixer: the parameter list and one slider, number and value per timbre.
    QTableWidget* MXGrid = nullptr;
    std::vector<ParamSlider*> Slid;
    std::vector<QLabel*> SndL;
    std::vector<ClickLabel*> SndP;
    std::vector<PictureSwitch*> SoloS;
    // Navigation.
    ClickLabel* Zones0 = nullptr;  // Zones(0): the Mixer window
    ClickLabel* Signal = nullptr;  // the Signal Flow window
    // The key strip: the keyboard, per timbre its strip, marks, span and note texts.
    QWidget* PianoG = nullptr;
    QLabel* PGLine = nullptr;
    std::vector<QWidget*> PianoScale;
    std::vector<QFrame*> LimL, LimU, TML;
    std::vector<QLabel*> TKLv, TKUv;
    // The velocity strips.
    QWidget* Panelv = nullptr;
    std::vector<QWidget*> VeloScale;
    std::vector<QFrame*> VimB, VimT, TMV;
    QFrame* VLine = nullptr;
    std::vector<ClickLabel*> TVLv, TVUv;
    // The effect row (indexes as named: ParV 32..36, 56, 76, 80, 81 ...).
    std::vector<ClickLabel*> GrpF;       // 0..6
    std::vector<ClickLabel*> ParV;       // 32..36, 56, 76, 80, 81
    std::vector<PictureSwitch*> ParS;    // 33..37, 57, 77
    std::vector<ParamSlider*> InsertS;   // 0..9
    std::vector<ClickLabel*> InsertV;    // 0..9
    std::vector<ParamSlider*> TPs;       // 80, 81
    std::vector<ClickLabel*> GrpP;       // 0, 7
    std::vector<ClickLabel*> GrpBM;      // 0..2
    std::vector<ClickLabel*> GrpL;       // 30..33, 100
    std::vector<ClickLabel*> ParMV;      // 0..3
    std::vector<PictureSwitch*> ModS;    // 0..3
    QFrame* FramX = nullptr;

    // The shown zones (per timbre 0 bottom, 1 top) and the remembered solo levels.
    std::array<std::array<int, 2>, TimbreCount> KeyZones{};
    std::array<std::array<int, 2>, TimbreCount> VelZones{};
    std::array<int, TimbreCount> SoloLevels{};
    bool MixerFilling = false;
    double VeloStep = 0;  // twips per velocity step
    int DragTimbre = 0;
    int VeloSide = -1;
    int ZoneSide = -1;

    // The mixer row (timbre parameter m) selected, -1 for none.
    int MixerRow() const;
    // The left edge of note k's key on the key strip, in the strips' pixels.
    static int KeyLeft(int note);
    static constexpr int KeyWidth = 4;
    // The top of velocity v on a velocity strip, in pixels.
    int VeloTop(int velocity) const;
    // The channel Edit menu's captions for CurTimbre (Copy, Initialize).
    QString CopyChannelCaption() const;
    QString InitChannelCaption() const;

    // Steps the page runs on the person's gestures (the tests drive them too).
    void SelectTimbreCell(int row, int column);
    void PlacePartLabels();
    void HidePartLabels();
    void SelectMixerRow(int m);
    void OpenValueList();          // the pick-list of the mixer row for CurTimbre
    void OpenVelocityList(int timbre, int side);
    void OpenFX(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildGridRow();
    QWidget* buildMixer();
    QWidget* buildVelocity();
    QWidget* buildNavigation();
    QWidget* buildKeyStrip();
    QWidget* buildEffectRow();
    void enterCell(int row, int column, int previousRow, int previousColumn);
    void fillMixerList();
    void fillMixerStrip();
    void sendSlid(int n, int value);
    void soloPressed(int n);
    void soloReleased(int n);
    void pickChosen(int value);
    void keyPress(int n, int x);
    void keyMove(int x);
    void veloPress(int n, int y);
    void veloMove(int n, int y);
    void framePress(QWidget* w);
    void open(const QString& name);
    void openModule(int module);
    void partLab0Clicked();
    void insertOnClicked(int slot);
    void masterOnClicked(int slot);
    void moduleOnClicked(int module);
    bool sendCmb(int page, int parameter, int value);
    std::string gridText(int row, int column) const;
    void fitGridColumn(int column, const QString& text);
    void layoutZones(int timbre);
    void layoutVelocity(int timbre);

    CombiPageLinks links_;
    LedPair magenta_, green_, red_, yellow_;
    QTableWidgetItem* entered_ = nullptr;
};

}  // namespace velmoray
