#pragma once
// The combination editor as the receive road reaches it: the record's
// unpacking and its change dispatcher, which serves every page.

#include "combination/combi_state.h"
#include "transfer/receive_links.h"

namespace velmoray {

class CombiStateEditor : public CombiEditor {
public:
    explicit CombiStateEditor(CombiContext context) : ctx_(context) {}

    // Unpacks into CmbRec and shows it on every view.
    void UnpackCombi(const Bytes& combination) override;
    // Any page 0..23 (UpdateCombi).
    void UpdateCombi(const Bytes& body) override;
    Bytes GetCombiData() override;

private:
    CombiContext ctx_;
};

}  // namespace velmoray
