#pragma once
// Prg_Common ("Common"): the program's common block (page 0) — voice assign,
// legato, priority, single trigger, hold, bus select, the drum kit setting, the
// scale, the two switches, the four knobs and the realtime controls. Arrays are
// indexed by parameter number; a control sends its parameter and shows what
// comes back through the record.

#include <string>
#include <vector>

#include "program/ui/prg_windows.h"

namespace velmoray {

class ClickLabel;
class ParamSlider;
class PictureSwitch;

class Prg_Common : public PrgToolWindow {
    Q_OBJECT
public:
    Prg_Common(ProgramEditWindows& hub, QWidget* parent = nullptr);

    std::vector<ClickLabel*> ComP;      // value labels, by parameter (null where none)
    std::vector<ParamSlider*> ComV;     // sliders
    std::vector<PictureSwitch*> ComS;   // switch images (3, 5, 6, 8, 14, 15)
    std::vector<ClickLabel*> GrpL;      // the group labels

    void UpDateMe() override;
    // One parameter of page 0 as the record now holds it (an LED comes as its
    // on state with an empty text).
    void CommonPar(int parameter, int value, const std::string& text, bool moveSlider);

    void ComS_Click(int parameter);
    void ComP_Click(int parameter);

protected:
    int BackgroundBlock() const override { return 477; }

private:
    void build();
};

}  // namespace velmoray
