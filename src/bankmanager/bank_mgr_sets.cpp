#include "bankmanager/bank_mgr_sets.h"

namespace velmoray {

void CopyGEToClipboard(GEClipboard& clip, const Bytes& data) {
    clip.Record = data;
    clip.Name = data.text(1, 32);
    clip.HoldsData = true;
}

}  // namespace velmoray
