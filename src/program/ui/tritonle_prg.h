#pragma once
// TritonLE_Prg: the program overview panel, the strip at the top of the
// Program bank window (instance TritonLE_EditPrg). It shows the whole program
// at a glance — the oscillator mode; per oscillator its high and low
// multisample with their levels, the amp level and the pan; the five insert
// effects with type, on/off and both sends; the two master effects with type,
// on/off and return level; the KARMA module's GE and the drum kit — and every
// click sends its change or opens its window: the effect, EQ, KARMA, Common,
// Pitch EG and Output Mix windows, the multisample chooser, the drum kit
// editor, and (for a MOSS program in bank F) the MOSS panel's pages.
//
// It is the program's overview listener: what it shows comes from the record
// through the appliers; a switch or menu never changes its own display.
// Everything of the Program bank window it needs goes through TritonLE_PrgHost;
// other folders' windows through the registry or the links' hooks (absent, the
// click does nothing).

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "program/program_state.h"

class QFrame;

namespace velmoray {

struct AppState;
struct MossState;
class ClickLabel;
class DrumKitModel;
class MIDI_Transmit;
class ParamSlider;
class PictureSwitch;
class ProgramEditWindows;
class SampleNameTable;
class WindowRegistry;
class X_ProgEdit;

// What the panel needs of the Program bank window that holds it.
class TritonLE_PrgHost {
public:
    virtual ~TritonLE_PrgHost() = default;
    // The drum kit list (DBNList): hidden; or cleared, filled with `names`,
    // placed with its top-left corner at `at` (in the panel's coordinates),
    // shown and brought to the front. Choosing an entry is the host's.
    virtual void HideDrumKitList() = 0;
    virtual void ShowDrumKitList(const std::vector<std::string>& names, QPoint at) = 0;
    // The vertical scroll bar VScroll1, in steps of 30 twips (2 pixels).
    virtual void SetScrollValue(int value) = 0;
    // The host's copy of the panel's height (pixels).
    virtual void PanelHeightChanged(int height) = 0;
    // The Program bank window is hidden (the drum kit editor takes its place).
    virtual void HideHost() = 0;
    // The category panel and the notices of stored blocks.
    virtual void ShowCategory(int /*category*/) {}
    virtual void BlockStored(ProgramBlock /*block*/, int /*index*/) {}
};

struct TritonLE_PrgLinks {
    AppState* App = nullptr;
    ProgramState* Prg = nullptr;
    MossState* Moss = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    const SampleNameTable* Multisamples = nullptr;
    // The Common, Pitch EG and Output Mix windows (ShowPrgWindow).
    ProgramEditWindows* PrgWindows = nullptr;
    // The KARMA windows "Krm_Com", "Krm_Sw", "Krm_GE", "Krm_Mod", the Drum Kits
    // window "BANKS_Drm" (its drum editor "Karma_Drm") and the multisample
    // chooser "A_Snd_Voice".
    WindowRegistry* Windows = nullptr;
    // The drum kit the Drum Kits window shows (ShowDrumKit).
    DrumKitModel* Drums = nullptr;
    // The main window (the Drum Kits window opens at its top-left corner).
    QWidget* Owner = nullptr;

    // Other folders' windows.
    std::function<void(int slot)> OpenFXWindow;       // the effect window of slot 0..6
    std::function<void()> ShowEQWindow;               // the Master EQ window
    std::function<void(int page)> ShowMossPage;       // the MOSS panel's page
    std::function<void(int row)> ShowMossPopUp;       // the MOSS panel's value menu of a row
    // The multisample chooser "A_Snd_Voice" aimed at oscillator page `page`
    // (2 or 15) and its high (1) or low (6) multisample (SampleTarget), shown
    // in normal state.
    std::function<void(int page, int numberPar)> ShowChooser;
    std::function<void(const QString& mode)> SendDatas;  // the one-kit popup RPQ ("RDRM")
    std::function<void()> HidePianoPanel;             // the main window's on-screen piano
    std::function<void(const std::string& text)> ShowMessage;
};

// A button of the panel showing one of its pictures (by resource number).
class SkinButton : public QLabel {
    Q_OBJECT
public:
    explicit SkinButton(int picture, QWidget* parent = nullptr);
    // Takes the picture (and its caption as the tooltip) and draws it at the button's size.
    void SetPicture(int picture);
    // Takes the picture without drawing it: drawn by SetPicture or as the button is next resized.
    void ChoosePicture(int picture);
    int Picture() const { return picture_; }

signals:
    void clicked();
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int picture_;
};

class TritonLE_Prg : public QWidget, public ProgramOverviewListener {
    Q_OBJECT
public:
    // Heights in pixels: full 3780 twips.
    static constexpr int FullHeight = 252;

    // Its controls' pictures are drawn as it is made, or (Later) kept to be
    // drawn a few at a time by DrawPictures: the rest of them as it shows, at
    // the latest.
    enum class Pictures { Now, Later };
    TritonLE_Prg(TritonLE_PrgLinks links, TritonLE_PrgHost* host = nullptr, QWidget* parent = nullptr,
                 Pictures pictures = Pictures::Now);
    ~TritonLE_Prg() override;

    // Draws up to `count` of the pictures kept, in the order the controls were
    // made; true while some are left.
    bool DrawPictures(int count);
    int PicturesLeft() const { return static_cast<int>(picturesLeft_.size()); }

    void SetHost(TritonLE_PrgHost* host) { host_ = host; }
    // The panels below it on the host: the oscillator detail panel X_PE and
    // the MOSS panel MossC (either may be null).
    void SetPanels(X_ProgEdit* detail, QWidget* moss);
    QPointer<X_ProgEdit> X_PE;
    QPointer<QWidget> MossC;

    // Controls (arrays indexed as the panel's control arrays).
    std::array<ClickLabel*, 2> OSCIL{};
    std::vector<ClickLabel*> VoiceH, VoiceL, LevHV, LevLV, VolV, PanV;  // by oscillator
    std::vector<QLabel*> PaL, PrL;        // "H" / "L" captions (0 and 2)
    std::vector<ClickLabel*> GrpBMd;      // "SINGLE", "DOUBLE", "DRUM"
    QLabel* LMode = nullptr;
    ClickLabel* DrumName = nullptr;
    ClickLabel* SSEdit = nullptr;
    std::vector<ClickLabel*> GrpPn;       // 0..6 effect slot pictures, 411 the KARMA module
    std::vector<ClickLabel*> ParV;        // 32..36, 56, 76 types; 80, 81 return levels
    std::vector<PictureSwitch*> ParS;     // 33..37, 57, 77 on/off
    std::vector<ClickLabel*> InsertV;     // 0..9 sends
    std::vector<ParamSlider*> InsertS;
    std::vector<ParamSlider*> TPs;        // 80, 81 return levels
    QFrame* PCMBar = nullptr;
    std::vector<SkinButton*> GrpBp;       // 0..5 section buttons
    std::vector<SkinButton*> GrpBM;       // 0..3 view, EQ, Common, Pitch EG; 4..6 KARMA common, switch, GE
    PictureSwitch* ArpS = nullptr;        // the KARMA on/off switch
    ClickLabel* ParMV = nullptr;          // the module's GE name
    std::vector<ClickLabel*> GrpL;        // 7, 25 the oscillator captions, 100 "K A R M A"
    QLabel* FramX = nullptr;
    QLabel* FramY = nullptr;

    // The panel's own KARMA on/off, sent by ArpS; it follows the echo of the
    // program's KARMA on/off (not a program load).
    int PanelKarmaOn = 0;
    bool Full() const { return full_; }

    // Display properties.
    void oVoiceH(int o, int n);
    void oVoiceL(int o, int n);
    void oLevelH(int o, int v);
    void oLevelL(int o, int v);
    void oVolume(int o, int v);
    void oPan(int o, int v);
    void PROGRAMMODE(int m);
    void ChangeBank(int bank);
    void ChangeOSC(int o);
    void VoiceHCap(int o, const QString& text);

    // Clicks, as the controls call them.
    void GrpBMd_Click(int m);
    void ArpS_Click();
    void ParS_Click(int i);
    void GrpPn_Click(int i);
    void ParV_Click(int i);
    void GrpL_Click(int i);
    void OSCIL_Click(int o);
    void VoiceH_Click(int o);
    void VoiceL_Click(int o);
    void MixClick();                      // PanV, VolV
    void DrumName_Click();
    void SSEdit_Click();
    void GrpBM_Click(int i);
    void GrpBp_Click(int i);

    // ProgramOverviewListener.
    void BlockStored(ProgramBlock block, int index) override;
    void ShowOscMode(int mode) override;
    void ShowKarmaOn(int on) override;
    void ShowCategory(int category) override;
    void ShowVoice(int osc, int layer, int bank, int number) override;
    void ShowOscLevel(int osc, int layer, int level) override;
    void ShowVolume(int osc, int volume) override;
    void ShowPan(int osc, int pan) override;
    void ShowModuleGE(int ge, const std::string& name) override;
    void ShowFXType(int slot, int type) override;
    void ShowFXOn(int slot, bool on) override;
    void ShowFXSend(int slot, int send, int value, bool moveSlider) override;
    void ShowReturnLevel(int master, int value, bool moveSlider) override;
    void ShowMossOscType(int osc, const std::string& text) override;
    void ShowMossPage(int page) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A control's picture at its size: drawn now, or kept while the panel's pictures wait.
    void showPicture(QLabel* label, int picture);
    void showPicture(SkinButton* button, int picture);
    void build();
    void buildOscillator(int o);
    void buildBar();
    void buildEffects();
    void placeLayout();
    // Insert slot s in the full panel (two lines) or the compact one (one line).
    void placeInsertRow(int s);
    // The compact panel's height: `least`, or more where the insert slots need it.
    int compactHeight(int least) const;
    void setPanelHeight(int height);
    void tellHostHeight();
    void showSample(int layer, int o, int n);
    void enableOsc(int o, bool on);
    void hideDrumList();
    // The multisample chooser for oscillator page `page` (2 or 15) and the
    // high (1) or low (6) multisample.
    void showChooser(int page, int numberPar);
    void framePressed(QLabel* frame, QWidget* over, bool modeCaption);
    bool mossBank() const;
    AppState& app() const { return *links_.App; }
    ProgramState& prg() const { return *links_.Prg; }

    TritonLE_PrgLinks links_;
    TritonLE_PrgHost* host_;
    bool full_ = true;
    // The oscillator mode the panel shows (-1: none yet).
    int shownMode_ = -1;
    // The widgets of the effect rows with their row's geometry, shown only
    // where the panel's height leaves room for the whole row.
    std::vector<QWidget*> rowWidgets_;
    // The pictures kept to be drawn: a control and its picture (-1: a button's own).
    struct KeptPicture {
        QPointer<QLabel> label;
        int picture;
    };
    bool picturesLater_ = false;
    std::vector<KeptPicture> picturesLeft_;
};

}  // namespace velmoray
