#pragma once
// Cmb_Common "Common": the common block of the current combination: the
// scale (type, key, random intensity), the two assignable switches
// (assignment, mode, on state), the four knob assignments and the realtime-
// control mode. Each edit goes out as one parameter change on page 0 and the
// window shows it when the echo has been stored. Its Edit menu (a click on a
// group caption) copies, pastes, compares or initialises the whole block and
// sends the rebuilt combination as one dump.

#include <QWidget>
#include <functional>
#include <vector>

#include "combination/combi_state.h"
#include "core/compare_slot.h"
#include "widgets/controls.h"

class QAction;
class QLabel;
class QMenu;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class MENUS;

struct CommonWindowLinks {
    AppState* App = nullptr;
    CombiState* Cmb = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    // The shared popup menus (Scales, SWAssign, KNAssign); null: no menu.
    std::function<MENUS*()> Menus;
};

class Cmb_Common : public QWidget, public CombiCommonView {
    Q_OBJECT
public:
    explicit Cmb_Common(CommonWindowLinks links, QWidget* parent = nullptr);
    ~Cmb_Common() override;

    // By common parameter number (null where a number has no control).
    std::vector<ClickLabel*> ComP;     // 1..5, 8..13, 15
    std::vector<ParamSlider*> ComV;    // 2, 3, 8, 9, 15
    std::vector<PictureSwitch*> ComS;  // 6, 7
    std::vector<ClickLabel*> GrpL;     // 0 " Switch 2", 1 " Switch 1", 2..5 " Knob 1".." Knob 4", 6 " Scale"
    std::vector<QLabel*> ComL;

    QMenu* Edit = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuCom = nullptr;
    QAction* mnuInit = nullptr;

    Bytes CmbCommonClipboard;
    CompareSlot CmbCommonCompare;

    // CombiCommonView.
    void ShowCommonText(int parameter, const std::string& text) override;
    void SetCommonSlider(int parameter, int value) override;
    void ShowCommonSwitch(int parameter, int on) override;
    void UpDateMe() override;

    void CopyCommon();
    void PasteCommon();
    void CompareCommon();
    void InitCommon();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void activate();
    void send(int parameter, int value);
    void switchClicked(int parameter);
    void popupMenu(int parameter);
    // Stores `common` and sends the rebuilt combination; nothing changes when
    // the combination would not be whole.
    void sendWithCommon(const Bytes& common);

    CommonWindowLinks links_;
    LedPair green_;
};

}  // namespace velmoray
