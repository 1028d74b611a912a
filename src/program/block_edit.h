#pragma once
// The block edit menu's commands on one block of the current PCM program, named
// by its packed start (477 common, 489 pitch EG, the thirteen blocks of each
// oscillator: see GetPrgBlock). Compare, Paste and Initialize rebuild the whole
// program, make it the working set's current program and send it as one
// edit-buffer dump, whose echo reloads every open window.
//
// A block the record does not hold (no program, a MOSS program, a start that
// names no block) is left alone: nothing is stored and nothing is sent.

#include <functional>

#include "program/program_state.h"

namespace velmoray {

// Sends the packed program to the instrument's edit buffer (and feeds it back).
using ProgramDumpSender = std::function<bool(const Bytes& program)>;

// Whether the clipboard of blocks holds data for the block (the menu's "&Paste").
bool BlockClipHasData(const ProgramState& prg, int start);

// Copy: the block into the clipboard of blocks, and into the entries of the
// blocks it can be pasted on as well: the same block of the other oscillator;
// an LFO into both LFOs, a filter A or B into both filters, of both oscillators.
bool BlockCopy(ProgramState& prg, int start);
// Paste: the clipboard's block stored in place (only when it has the block's
// length) and the program sent.
bool BlockPaste(ProgramContext c, int start, const ProgramDumpSender& send);
// Initialize: the block's bytes of the initial PCM program stored and sent.
bool BlockInitialize(ProgramContext c, int start, const ProgramDumpSender& send);
// Compare: switches the block between the version its window last showed whole
// and the edited one; a new edit made while comparing becomes the edited one.
// A block neither edited nor compared since it was last shown stays as it is.
bool BlockCompare(ProgramContext c, int start, const ProgramDumpSender& send);

}  // namespace velmoray
