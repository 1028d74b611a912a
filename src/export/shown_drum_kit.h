#pragma once
// The drum kit shown in the Drum Kits window, as the DAW drum exports read it:
// its caption and the high and low sample texts of keys 0..127, exactly as the
// window shows them. WorkingDrumKit reads them from the working set's current
// kit, so the exports work whether the Drum Kits window is open or not.

#include <string>
#include <vector>

#include "core/app_state.h"
#include "global/drum_links.h"

namespace velmoray {

class ShownDrumKit {
public:
    virtual ~ShownDrumKit() = default;
    // The kit's display name (DrumKitName of CurDrumKit): "003 MyKit       ".
    virtual std::string Caption() const = 0;
    // One entry per key 0..127: " ROM:000 BD-Dry 1" and its low-sample text.
    virtual std::vector<DrumKeyTexts> KeyTexts() const = 0;
};

// The current kit of the working set; a kit without data reads as the initial kit.
class WorkingDrumKit : public ShownDrumKit {
public:
    WorkingDrumKit(const AppState& app, const DrumSampleNaming& names) : app_(app), names_(names) {}
    std::string Caption() const override;
    std::vector<DrumKeyTexts> KeyTexts() const override;

private:
    const AppState& app_;
    const DrumSampleNaming& names_;
};

}  // namespace velmoray
