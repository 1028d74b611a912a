/*
 * Carries the receive dispatcher's program calls to free functions, all on one stored context.
 */
#include "transfer/program_editor_link.h"

#include "program/program_pack.h"
#include "program/program_update.h"

namespace velmoray {

// Without the velmoray:: qualifier, lookup would stop at this member and hide the free function.
void ProgramStateEditor::UnpackProgram(const Bytes& program) { (void)velmoray::UnpackProgram(ctx_, program); }

void ProgramStateEditor::UpdateProgram(const Bytes& body) { (void)velmoray::UpdateProgram(ctx_, body); }

Bytes ProgramStateEditor::GetProgramData() { return velmoray::GetProgramData(ctx_); }

}  // namespace velmoray
