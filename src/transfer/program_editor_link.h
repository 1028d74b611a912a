#pragma once
// The program editor as the receive road reaches it: the program record's
// unpacking and packing and its change dispatcher.

#include "program/program_state.h"
#include "transfer/receive_links.h"

namespace velmoray {

class ProgramStateEditor : public ProgramEditor {
public:
    explicit ProgramStateEditor(ProgramContext context) : ctx_(context) {}

    void UnpackProgram(const Bytes& program) override;
    void UpdateProgram(const Bytes& body) override;
    Bytes GetProgramData() override;

private:
    ProgramContext ctx_;
};

}  // namespace velmoray
