#pragma once
// Prg_PitchEG ("Pitch  EG"): the program's pitch envelope (page 1) on sliders
// and on a drawn envelope whose four points can be dragged, with a master
// slider for the three levels and one for the three times, the alternate
// modulation of levels and time, and the six modulation signs.

#include <QLineF>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "program/prog_edit.h"
#include "program/ui/prg_windows.h"

class QSlider;

namespace velmoray {

class ClickLabel;
class ParamSlider;
class PictureSwitch;
class PEGView;

// The envelope drawing `envA`: one unit per time step across, one per level
// step down (level L at y = 99 - L), about 402 x 207 units. It only paints and
// reports drags; the window decides what they set.
class PEGView : public QWidget {
    Q_OBJECT
public:
    explicit PEGView(QWidget* parent = nullptr);

    std::array<QLineF, 4> Plin{};     // the four segments
    std::array<QWidget*, 4> PPP{};    // the point markers
    int DRind = 0;                    // the marker under the pointer

    // A pixel of the view in envelope units, and back.
    QPointF ToUnits(QPointF pixel) const;
    QPointF ToPixel(QPointF units) const;
    // A marker dragged to (x, y) in envelope units.
    std::function<void(int marker, QPointF units)> DragOver;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Prg_PitchEG : public PrgToolWindow {
    Q_OBJECT
public:
    Prg_PitchEG(ProgramEditWindows& hub, QWidget* parent = nullptr);

    std::vector<ParamSlider*> TPh;      // vertical level sliders 0, 2, 5
    std::vector<ParamSlider*> TPs;      // horizontal sliders 1, 3, 4 (times), 7, 9, 11 (intensities)
    std::vector<ClickLabel*> TPv;       // value labels 0..11 (6, 8, 10 the source menus)
    std::vector<PictureSwitch*> ComS;   // sign images 12..17
    PEGView* envA = nullptr;
    QSlider* HSlider1 = nullptr;        // master of the times, 0..99
    QSlider* VSlider1 = nullptr;        // master of the levels, -99..99

    void UpDateMe() override;
    void PitchEGPar(int parameter, int value, const std::string& text, bool moveSlider);
    // Redraws the envelope from PitchEGPoints and places the markers (Lab_Cor).
    void PEGenvelope();
    void Lab_Cor();
    // A marker dragged to (x, y) in envelope units: sets its sliders, which send.
    void DragMarker(int marker, QPointF units);
    // The masters: the press takes the snapshot (a right-button press also sets
    // the three levels to the master's value); a move sets the targets.
    void MasterPressed(bool level, Qt::MouseButton button);
    void MasterMoved(bool level);

    void ComS_Click(int parameter);
    void TPv_Click(int parameter);

protected:
    int BackgroundBlock() const override { return 489; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    ParamSlider* sliderOf(int parameter) const;

    EGMasterState master_;
    bool pressed_ = false;          // a master is held down
    std::array<int, 2> lastMaster_{};  // each master's value when its targets were last set (times, levels)
};

}  // namespace velmoray
