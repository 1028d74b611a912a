#pragma once
// MossCnt: the editor panel of MOSS programs (its one instance, MossC, stands on
// the Program bank window in the place of the oscillator detail panel). It has
// no fixed layout: each page loads one set of controls per row of the MOSS
// parameter table, at the pixel places the rows give, and removes them again
// when the next page is shown.
//
// A control sends one program parameter change and never changes what it shows:
// the change comes back through UpdateMossPar (the instrument's echo, the local
// echo off-line, or the instrument's own change), which calls ChangeMossPar or
// ChangeMossMltPar. Page 1 draws the four EGs with their master sliders, page 7
// the amp EG; their points can be dragged.

#include <QSlider>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "moss/moss_eg.h"
#include "moss/moss_state.h"
#include "program/prog_edit.h"
#include "widgets/controls.h"
#include "shell/popup_menus.h"

class QLabel;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class MossEGView;

// What the panel needs of the editor around it.
struct MossCntLinks {
    AppState* App = nullptr;
    MossState* Moss = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    // The press snapshot of the envelope masters, shared with the oscillator panel's.
    EGMasterState* EGMaster = nullptr;
    // The popup menus (MENUS), whose MossMenu shows a row's values.
    std::function<MENUS*()> Menus;
    // VoiceHCap: the program overview's label of oscillator `osc` shows `caption`.
    std::function<void(int osc, const std::string& caption)> VoiceCaption;
};

// A master slider (HS_EG1..4, VS_EG1..4); Tag keeps the text of its last value.
class MossMasterSlider : public QSlider {
public:
    using QSlider::QSlider;
    QString Tag;
};

// Kinds of controls a slot holds (PageControlKinds).
enum MossSlotKind {
    MossSlotNone = 0,
    MossSlotTitle = 1,    // ParT
    MossSlotGroup = 2,    // ParG
    MossSlotMenu = 3,     // ParL, ParX
    MossSlotHSlider = 4,  // ParL, ParX, ParH
    MossSlotVSlider = 5,  // ParL, ParX, ParV
    MossSlotSwitch = 6,   // ParL, ParS
};

inline constexpr int MossSlotCount = 80;  // slots 1..80 follow a page's first row
inline constexpr int MossPanelWidth = 828;

class MossCnt : public QWidget, public MossPanelListener, public MossPopupTarget {
    Q_OBJECT
public:
    explicit MossCnt(MossCntLinks links, QWidget* parent = nullptr);
    ~MossCnt() override;

    // Shows page 0..8 (static) or 100 + type (the model of that oscillator type
    // for MossPageOsc). Sends nothing and gives IsUpdating back as it found it;
    // any other page leaves the panel as it is.
    void ShowMossPage(int page) override;
    // The oscillator buttons: oscillator `osc` (0 or 1) becomes MossPageOsc and
    // the model page of its type is shown.
    void ShowOscillatorPage(int osc);
    // Builds the controls of rows first .. first + MossPageRows.
    void DispControls(int first);
    // Opens the value menu of a menu row; any other row opens nothing.
    void ShowPopUp(int row);
    // Sends row `row`'s parameter change with `value` (the value menu's click).
    void ParXCHANGE(int row, int value) override;

    // MossPanelListener: a changed value of a row on the page shown.
    void ChangeMossPar(int row, int value) override;
    void ChangeMossMltPar(int row, int osc, int value) override;
    void EGenvel(int eg) override;
    void AmpEenvel() override;

    // MossPopupTarget: what the value menu's click needs.
    std::string RowName(int row) const override;
    int RowOscillator(int row) const override;
    void SetVoiceCaption(int oscillator, const QString& caption) override;
    int MossPageFirst() const override;

    // Control arrays, indexed by slot 0..80 (null where a slot has no such
    // control). ParT[0] is the page title; the others' element 0 is unused.
    std::vector<QLabel*> ParT;
    std::vector<QLabel*> ParG;
    std::vector<QLabel*> ParL;
    std::vector<ClickLabel*> ParX;
    std::vector<ParamSlider*> ParH;
    std::vector<ParamSlider*> ParV;
    std::vector<PictureSwitch*> ParS;
    std::array<int, MossSlotCount + 1> PageControlKinds{};

    // The envelope graphs and their masters (times below, levels beside each).
    std::array<MossEGView*, 4> EGEV{};
    std::array<MossMasterSlider*, 4> HS_EG{};
    std::array<MossMasterSlider*, 4> VS_EG{};
    // The point marker last touched (0..4), shared by the graphs.
    int MossDragPoint = 0;

    // A marker of graph `graph` (0..3) dragged to `units` (the graph's drawing
    // units): page 1 sets that EG's sliders, page 7 the amp EG's.
    void DragMossPoint(int graph, QPointF units);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Shown (the edit view opens on bank F): the page with the current MOSS
    // block's values, the oscillator page when none was shown yet.
    void showEvent(QShowEvent* event) override;

private:
    void UnloadPageControls();
    void loadSlot(int k, int row);
    void placeGraphs();
    void sliderSend(int k, int value);
    void switchClicked(int k);
    void showChange(int row, int value);
    ParamSlider* sliderAt(int slot) const;
    bool readEG(int eg, MossEGValues& v) const;
    bool readAmpEG(MossAmpEGValues& v) const;
    void bindMaster(MossMasterSlider* master, int eg, bool levels);
    void masterStart(MossMasterSlider* master, int from, int eg, bool levels);
    void masterMoved(MossMasterSlider* master, int eg, bool levels);

    MossCntLinks links_;
    AppState& app_;
    bool showingPage_ = false;  // a page is being put up: its own show refreshes nothing
    MossState& moss_;
    LedPair leds_;
    QFont titleFont_;
    EGMasterState ownMaster_;  // when no shared one is given
};

}  // namespace velmoray
