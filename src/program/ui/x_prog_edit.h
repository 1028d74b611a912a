#pragma once
// X_ProgEdit: the oscillator detail panel of the Program bank window. It shows
// and edits every per-oscillator parameter of the shown oscillator
// (ProgramState::CurOsc) of the current PCM program, one set of controls per
// row of the parameter catalogue, in six bands separated by five borders:
// amp and oscillator output; amp EG; filter, filter A and B; filter EG; LFO 1
// and 2; pitch.
//
// The first view shows the amp and amp EG bands only: a panel made with
// LowerBands::Later makes the four below them when they are first needed:
// the panel moved once on screen (scrolled), the area it is seen in reaching
// below the bands made, ProgEditSectionTops, a drag on the filter EG. Until
// then the values they would show are kept for them.
//
// A control sends one parameter change (page = row page + 13 x CurOsc) and
// never changes what it shows: the change comes back through the program's
// appliers, which call UpdateCon; RefreshProgEdit fills the whole panel from
// the record.

#include <QList>
#include <QPointer>
#include <QSlider>
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "program/prog_edit.h"
#include "program/program_state.h"
#include "program/ui/prog_edit_host.h"
#include "program/ui/prog_edit_views.h"

class QComboBox;
class QFrame;
class QLabel;

namespace velmoray {

struct AppState;
class ClickLabel;
class MIDI_Transmit;
class ParamSlider;
class PictureSwitch;

// How a catalogue row is shown.
enum class ProgEditRowKind { None, HSlider, VSlider, Menu, Velocity, Led, Sign };
ProgEditRowKind ProgEditKindOf(int row);
// The menu of a menu row (waveform, alternate-modulation source, filter type).
ProgEditMenu ProgEditMenuOf(int row);

// An envelope master slider (HS_AEG, VS_AEG, HS_FEG, VS_FEG): it moves its
// target sliders and keeps the text of its last value in Tag.
class EGMasterSlider : public QSlider {
public:
    using QSlider::QSlider;
    QString Tag;
};

class X_ProgEdit : public QWidget, public ProgramDetailListener, public ProgEditRows {
    Q_OBJECT
public:
    // When the filter, filter EG, LFO and pitch bands are made: with the panel,
    // or when first needed.
    enum class LowerBands { Now, Later };
    // When the panel takes the size its bands ask for: as it is made, or
    // (Later) at TakeItsSize, which measures every label of the bands made
    // (or of the lower bands, when they were made without their size).
    enum class Sizing { Now, Later };
    X_ProgEdit(AppState& app, ProgramState& prg, MIDI_Transmit& transmit, ProgEditHost* host = nullptr,
               QWidget* parent = nullptr, LowerBands lower = LowerBands::Now, Sizing sizing = Sizing::Now);
    ~X_ProgEdit() override;
    void TakeItsSize();

    void SetHost(ProgEditHost* host) { host_ = host; }

    // Makes the lower bands if they are not made yet. A panel as high as it
    // asked to be grows by their height: as they are made, or (Later) at
    // TakeItsSize, which then measures them, or when the panel shows or is
    // asked where its sections start, whichever comes first.
    void MakeAllBands(Sizing sizing = Sizing::Now);
    bool AllBandsMade() const { return lowerBuilt_; }
    // The lower bands were made without their size, which TakeItsSize gives them.
    bool LowerBandsWaitForTheirSize() const { return unplaced_.has_value(); }
    // Whether the lower bands show: the upper bands, placed `top` pixels down
    // the area the panel is seen in, end above that area's bottom. The panel
    // asks it where it is placed, and the window made while the editor is
    // idle asks it of the place the edit view will give the panel.
    static bool LowerBandsInSight(int top, int upperHeight, int areaHeight) { return top + upperHeight < areaHeight; }

    // Controls by catalogue row (null where a row has none of that kind, and
    // for the lower bands' rows until they are made).
    std::vector<ParamSlider*> ParSH;
    std::vector<ParamSlider*> ParSV;
    std::vector<ClickLabel*> ParLB;
    std::vector<PictureSwitch*> ParLed;
    std::vector<PictureSwitch*> ParSig;
    std::vector<QLabel*> plb;  // caption beside each row (by row; 166 of them)
    std::vector<QLabel*> ParCat;  // 10 section titles
    std::vector<QLabel*> GrpL;    // 11 group titles
    std::array<QFrame*, 5> Bord{};
    EnvelopeView* envA = nullptr;
    EnvelopeView* EnvB = nullptr;
    EGMasterSlider* HS_AEG = nullptr;
    EGMasterSlider* VS_AEG = nullptr;
    EGMasterSlider* HS_FEG = nullptr;
    EGMasterSlider* VS_FEG = nullptr;
    VelocityView* PanelV = nullptr;
    QComboBox* Scroll = nullptr;
    QString ScrollTag;  // "H" once prepared

    // Shows `value` and its text on the controls of catalogue row `row`.
    void UpdateCon(int row, int value, const std::string& Zaption) override;
    // ProgramDetailListener: a change of page 2..27 for the shown oscillator.
    void UpdateCon(int page, int parameter, int value, const std::string& text) override;
    void RefreshProgEdit() override;

    void EnvelopeAEG(int osc);
    void EnvelopeFEG(int osc);
    void Lab_CorAEG();
    void Lab_CorFEG();
    void SetVelLines(int BorT, int zone, int value);

    // Fills the combo Scroll with one item per 3 steps of the host's scroll bar
    // and gives it the focus, so that the arrow keys scroll the host.
    void PrepareScrollCombo();

    // The tops of the five section borders in the panel (the overview panel's
    // section buttons scroll the host to them).
    std::array<int, 5> ProgEditSectionTops();

    // An envelope marker dragged to (x, y) in its view's coordinates: sets the
    // sliders of that marker's level and time rows.
    void DragEnvelopeMarker(bool filter, int marker, QPointF point);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Shown (the edit view opens): the current oscillator's values, whatever
    // arrived while the panel was hidden.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct ProgEditBuilder;
    void build(LowerBands lower, Sizing sizing);
    void buildLowerBands();
    // The lower bands made take their place: the panel grows by them, and they show where it does.
    void placeLowerBands();
    // Makes the lower bands when the panel, shown, leaves room below it in
    // the area it is seen in.
    void makeBandsInSight();
    void send(int row, int value);
    void ledClicked(int row);
    void signClicked(int row);
    void labelClicked(int row);
    // Kinds of master: times (0..99), amp levels (0..99), filter levels (-99..99).
    enum class MasterKind { Time, AmpLevel, FilterLevel };
    void bindMaster(EGMasterSlider* master, std::vector<int> targets, MasterKind kind);
    void masterStart(EGMasterSlider* master, int from, const std::vector<int>& targets);
    void masterMoved(EGMasterSlider* master, const std::vector<int>& targets, MasterKind kind);
    ParamSlider* sliderOf(int row) const;

    AppState& app_;
    ProgramState& prg_;
    MIDI_Transmit& transmit_;
    ProgEditHost* host_;
    bool lowerBuilt_ = false;
    bool painted_ = false;             // the panel has been on screen
    QPointer<QWidget> watchedParent_;  // the area the panel is seen in, watched for its size
    QSize madeSize_;                   // the size the panel gave itself when made
    // The lower bands made and not placed yet: the panel's height asked before
    // them, and what they added.
    struct Unplaced {
        int hintedHeight = 0;
        QList<QPointer<QWidget>> added;
    };
    std::optional<Unplaced> unplaced_;
    // What a row of the lower bands was last given before these were made.
    struct Held {
        bool given = false;
        int value = 0;
        std::string text;
    };
    std::vector<Held> held_;  // by row
};

}  // namespace velmoray
