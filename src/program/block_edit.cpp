/*
 * Copies, pastes, initializes and compares single blocks of the held PCM program, each named by
 * its start position. The actions read the block through HeldBlock and give up when it is empty.
 * Those that change the program end in StoreAndSend, which updates the record, then CurProgram,
 * then calls the sender; copying touches only the clipboard.
 */
#include "program/block_edit.h"

#include "core/app_state.h"
#include "core/records.h"
#include "program/program_pack.h"

namespace velmoray {

namespace {

bool ValidStart(int start) { return start > 0 && start < BlockStartCount; }
std::size_t At(int start) { return static_cast<std::size_t>(start); }

Bytes HeldBlock(const ProgramState& prg, int start) {
    if (!ValidStart(start) || prg.Held != HeldProgram::Pcm) return {};
    return GetPrgBlock(prg.PrgRec, At(start));
}

// True means stored, even without a sender; a failed store leaves CurProgram as it was and sends
// nothing.
bool StoreAndSend(ProgramContext c, int start, const Bytes& block, const ProgramDumpSender& send) {
    if (!SetPrgBlock(c.Prg.PrgRec, At(start), block)) return false;
    c.App.WorkingSet.CurProgram = GetProgramData(c);
    if (send) send(c.App.WorkingSet.CurProgram);
    return true;
}

}  // namespace

bool BlockClipHasData(const ProgramState& prg, int start) {
    return ValidStart(start) && !prg.PrgBlockClipboard[At(start)].empty();
}

bool BlockCopy(ProgramState& prg, int start) {
    const Bytes block = HeldBlock(prg, start);
    if (block.empty()) return false;
    // Starting from an empty map means the merge below replaces only this copy's entries, and
    // blocks copied earlier stay.
    PrgBlockClipboard mirrored;
    mirrored[At(start)] = block;
    MirrorPrgBlock(mirrored, At(start));
    for (const auto& [at, copied] : mirrored)
        if (at < BlockStartCount) prg.PrgBlockClipboard[at] = copied;
    return true;
}

bool BlockPaste(ProgramContext c, int start, const ProgramDumpSender& send) {
    const Bytes block = HeldBlock(c.Prg, start);
    if (block.empty() || !BlockClipHasData(c.Prg, start)) return false;
    const Bytes& clip = c.Prg.PrgBlockClipboard[At(start)];
    // A block of another length would shift every byte after it in the dump.
    if (clip.size() != block.size()) return false;
    return StoreAndSend(c, start, clip, send);
}

bool BlockInitialize(ProgramContext c, int start, const ProgramDumpSender& send) {
    const Bytes block = HeldBlock(c.Prg, start);
    if (block.empty()) return false;
    const Bytes initial = InitialPcmPrg();
    // Positions count from 1: a block of 3 bytes at 5 ends at 5 + 3 - 1 = 7, so 7 bytes are
    // enough.
    if (At(start) + block.size() - 1 > initial.size()) return false;
    return StoreAndSend(c, start, initial.mid(At(start), block.size()), send);
}

// With A as reference and B as the edit, the first press notes B in Text[1] and stores A; the next
// finds A, sees Toggle set and stores B.
bool BlockCompare(ProgramContext c, int start, const ProgramDumpSender& send) {
    const Bytes cur = HeldBlock(c.Prg, start);
    if (cur.empty()) return false;
    CompareSlot& slot = c.Prg.CompareSlots[At(start)];
    if (slot.Text[0].empty()) slot.Text[0] = cur;
    if (cur != slot.Text[0]) {
        // Edited since the block was last shown whole: that is the other version now.
        slot.Text[1] = cur;
        slot.Toggle = false;
    }
    // Held by value across the send, because the refresh it causes may replace Text[0] and lose
    // the reference.
    const Bytes saved = slot.Text[0];
    Bytes stored;
    if (!slot.Toggle) {
        stored = slot.Text[0];
    } else {
        if (slot.Text[1].empty()) slot.Text[1] = cur;
        stored = slot.Text[1];
    }
    // Leaving here keeps Toggle unflipped, so the next press does not skip a version.
    if (stored.size() != cur.size()) return false;
    // The dump's echo refreshes the windows, which take the stored block as shown.
    const bool sent = StoreAndSend(c, start, stored, send);
    slot.Text[0] = saved;
    slot.Toggle = !slot.Toggle;
    return sent;
}

}  // namespace velmoray
