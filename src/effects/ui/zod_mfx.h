#pragma once
// ZOD_MFX: the editor window of one effect slot of the current program or
// combination ("MFX-Insert 1".."MFX-Insert 5", "MFX-1", "MFX-2"). It shows the
// slot's type, its parameters as up to 24 rows of caption, value text and
// slider, the wet/dry level and its modulation, and the insert routing or the
// master chain. It never writes the record: every edit goes out as a
// parameter change, and the change comes back through the editors, which
// refresh the one row that shows it.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "effects/catalogue.h"
#include "program/program_state.h"
#include "widgets/controls.h"

namespace velmoray {

class EffectWindows;
struct MFXRowShow;

class ZOD_MFX : public QWidget {
    Q_OBJECT
public:
    ZOD_MFX(EffectWindows& hub, int slot, QWidget* parent = nullptr);
    ~ZOD_MFX() override;

    int Slot() const { return slot_; }
    bool IsInsert() const { return slot_ < 5; }

    // Decodes a slot string (24 or 20 bytes) of `type` into the rows, the
    // wet/dry controls, the type caption and the panels.
    void ShowMFX(const Bytes& block, int type);
    // Hides and empties the 24 rows and the wet/dry texts.
    void ClearMFXRows();
    // Sets up one row (or the wet/dry control its caption names) for `value`.
    void ReadMFXParam(const MFXParamDef& row, int value);
    // One changed parameter: its row follows (the slider only while data is applied).
    void ShowMFXParam(int type, int index, int high, int low);
    void ApplyRowShow(const MFXRowShow& show);
    // The on/off LED and the routing or chain controls from the current record.
    void ShowMe();
    // One routing, chain or switch value told by the editors.
    void SlotPar(SlotItem item, int value, const std::string& text, bool moveSlider);
    // The panels for the slot kind and the mode (what activation does).
    void ShowForMode();
    // Ctrl+letter: "c" Copy, "v" Paste, "o" Load MFX, "s" Save Current MFX As.
    void MENUSHORT(int key);

    // The value stepper: armed over a row's value text (tag "m") or the wet/dry
    // text (tag "w").
    void ArmScroller(QChar tag, int row);

    // Top bar.
    QFrame* SSPan = nullptr;
    std::array<ClickLabel*, 3> mnpFile{};  // 0 "&File", 1 "&Library", 2 "&Edit"
    PictureSwitch* S_Ci = nullptr;
    ClickLabel* MFXType = nullptr;
    QListWidget* FXList = nullptr;
    // Insert routing.
    QFrame* InsPanel = nullptr;
    PictureSwitch* InsChain = nullptr;
    ClickLabel* InsBusV = nullptr;
    ParamSlider* InsBusS = nullptr;
    ParamSlider* InsPanS = nullptr;
    ClickLabel* InsPanV = nullptr;
    std::array<ClickLabel*, 2> InsertV{};
    std::array<ParamSlider*, 2> InsertS{};
    // Master chain.
    QLabel* MFXChL = nullptr;
    QFrame* MxChP = nullptr;
    PictureSwitch* CHainON = nullptr;
    ClickLabel* ChainDir = nullptr;
    ClickLabel* CHainLvV = nullptr;
    ParamSlider* CHainLvS = nullptr;
    ClickLabel* CHainOutV = nullptr;
    ParamSlider* CHainOutS = nullptr;
    // Wet/dry and its modulation.
    QLabel* TPl106 = nullptr;    // "Level"
    ClickLabel* MidiCnt = nullptr;
    ParamSlider* WFXH = nullptr;
    ClickLabel* WFXP = nullptr;
    QLabel* Label1_1 = nullptr;  // "Control Source"
    QFrame* qSd0 = nullptr;
    ClickLabel* WFXL = nullptr;
    ClickLabel* WFXV = nullptr;
    ParamSlider* WFXS = nullptr;
    QFrame* Shape1 = nullptr;
    // The 24 parameter rows.
    std::vector<QLabel*> MFXL;
    std::vector<ClickLabel*> MFXV;
    std::vector<ParamSlider*> MFXS;
    QComboBox* Scroller = nullptr;

    // The row numbers the wet/dry controls send as, and the chain switch's state.
    QString WFXHTag = "32";
    QString WFXSTag;
    QString WFXLTag = "0";
    QString CHainONTag = "0";
    // The stepper's target: "m" a row (ScrollerRow), "w" the wet/dry slider.
    QString ScrollerTag;
    int ScrollerRow = 0;

    // Pop-up menus.
    QMenu* mnuF = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QMenu* mnuE = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QMenu* mnuChain = nullptr;
    std::array<QAction*, 2> mnuCN{};

    // The menu items' actions.
    void LoadMFX();
    void SaveMFX();
    void CopyMFX();
    void PasteMFX();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildTopBar();
    void buildInsertPanel();
    void buildChainPanel();
    void buildWetDry();
    void buildRows();
    void buildMenus();
    void wire();
    void activate();
    void scrollerChanged(int index);
    void showMidiChannel(int channel);
    ParamSlider* makeSlider(QWidget* parent, int x, int y, int w, int h, const QString& name,
                            Qt::Orientation orientation = Qt::Horizontal);
    ClickLabel* makeValueLabel(QWidget* parent, int x, int y, int w, int h, const QString& name);
    bool updating() const;

    EffectWindows& hub_;
    const int slot_;
};

}  // namespace velmoray
