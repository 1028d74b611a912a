#pragma once
// Prg_Out ("Output Mix"): levels, pans and sends of both oscillators side by
// side — amp level, high and low multisample levels, pan with its alternate
// modulation, send 1 and send 2 — in the groups " OSC 1" and " OSC 2". The
// controls follow the oscillator mode: oscillator 2 only in double mode, and in
// drum mode oscillator 1 without pan and multisample levels.

#include <string>
#include <vector>

#include "program/ui/prg_windows.h"

class QLabel;

namespace velmoray {

class ClickLabel;
class ParamSlider;

class Prg_Out : public PrgToolWindow {
    Q_OBJECT
public:
    Prg_Out(ProgramEditWindows& hub, QWidget* parent = nullptr);

    // Oscillator 1 | oscillator 2; sliders V / s / h, value labels P / v.
    std::vector<ParamSlider*> LaV, LbV;   // amp level (index 0)
    std::vector<ClickLabel*> LaP, LbP;
    std::vector<ParamSlider*> L0V, L1V;   // multisample levels (4 high, 9 low)
    std::vector<ClickLabel*> L0P, L1P;
    std::vector<ParamSlider*> TPs, TBs;   // pan (0), pan modulation intensity (2)
    std::vector<ParamSlider*> TPh, TBh;   // send 1 (3), send 2 (4)
    std::vector<ClickLabel*> TPv, TBv;    // their labels 0..4 (1 the source menu)
    std::vector<QLabel*> os1L;            // oscillator 1 captions switched by mode: "PAN", "Lv H", "Lv L"
    std::vector<QLabel*> os2L;            // every caption and group label of oscillator 2
    std::vector<ClickLabel*> GrpL;        // " OSC 1", oscillator 1's " Alternate Modulation", " OSC 2", oscillator 2's

    void UpDateMe() override;
    void OutputMixPar(OutputMixItem item, int osc, int value, const std::string& text, bool moveSlider);
    // Enables the controls the oscillator mode allows; nothing when the mode is
    // the one this window last followed (a new window follows single mode).
    void SwitchMode();

    void GroupClick(int group);  // 0..3 as in GrpL

protected:
    int BackgroundBlock() const override { return 0; }
    void Activated() override { SwitchMode(); }

private:
    void build();
    void enableOsc2(bool on);
    void enableOsc1Mix(bool on);

    int lastMode_ = 0;
};

}  // namespace velmoray
