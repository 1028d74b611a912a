#pragma once
// The combination editor as the receive road reaches it, built from the parts
// of it that exist: the record's unpacking, the common page and the KARMA pages.
// Pages the combination editor takes over later (timbres, effects, EQ) are
// left to its own UpdateCombi; here they change nothing.

#include "combination/combi_record.h"
#include "core/app_state.h"
#include "karma/karma_state.h"
#include "midi/receive_links.h"

namespace velmoray {

class CombiStateEditor : public CombiEditor {
public:
    CombiStateEditor(const AppState& app, CombiState& combi, KarmaState* karma = nullptr)
        : app_(app), combi_(combi), karma_(karma) {}

    // Unpacks into CmbRec and keeps the GE numbers of the four KARMA modules.
    void UnpackCombi(const Bytes& combination) override;
    // Page 0 (common) and pages 9..13 (KARMA switches, common and modules A..D).
    void UpdateCombi(const Bytes& body) override;

private:
    const AppState& app_;
    CombiState& combi_;
    KarmaState* karma_;
};

}  // namespace velmoray
