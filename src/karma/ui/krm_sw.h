#pragma once
// Krm_Sw "Karma Switch Setup": the KARMA switch block of the current program
// (Program Edit) or combination (Combination Edit): tempo, scene, latch,
// KARMA on/off, the switches of both scenes, the ten name IDs and the knob
// values of both scenes. Every edit goes out as one parameter change; the
// window changes only when its echo has been stored.

#include <QWidget>
#include <vector>

#include "widgets/controls.h"

class QLabel;

namespace velmoray {

class KarmaEditorWindows;

class Krm_Sw : public QWidget {
    Q_OBJECT
public:
    explicit Krm_Sw(KarmaEditorWindows& karma, QWidget* parent = nullptr);

    // Refills every control from the current block.
    void UpDateMe();
    // One stored change of switch parameter p (0..33): refreshes its controls.
    void ShowPar(int parameter);

    // Control arrays by their numbers (null where a number has no control).
    std::vector<ParamSlider*> TPs;   // 0 scene, 1 tempo, 194..212 step 2 name IDs, 214..229 knobs
    std::vector<ClickLabel*> TPv;    // the value label of each slider
    std::vector<PictureSwitch*> ComS;  // 0..3 scene switches, 4 latch, 5 KARMA on/off
    std::vector<QLabel*> ComL;
    std::vector<QLabel*> GrpL;

    // The parameter a slider sends (-1 for none).
    static int SliderParameter(int n);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void switchClicked(int n);
    void showSlider(int n, int value);

    KarmaEditorWindows& karma_;
    LedPair green_;
};

}  // namespace velmoray
