/*
 * Passes the receive side's calls on to the free combination functions, using the stored context.
 */
#include "transfer/combi_editor_link.h"

#include "combination/combi_load.h"
#include "combination/combi_record.h"
#include "combination/combi_update.h"

namespace velmoray {

// Unqualified, the name would find this member instead of the free function.
void CombiStateEditor::UnpackCombi(const Bytes& combination) { (void)velmoray::UnpackCombi(ctx_, combination); }

void CombiStateEditor::UpdateCombi(const Bytes& body) { (void)velmoray::UpdateCombi(ctx_, body); }

Bytes CombiStateEditor::GetCombiData() { return velmoray::GetCombiData(ctx_.Cmb.CmbRec); }

}  // namespace velmoray
