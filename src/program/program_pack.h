#pragma once
// Making a packed program the current one, and packing the current one back.
//
// The record's length decides its kind: 812 bytes is a PCM program, 876 bytes
// a MOSS program, whatever its byte 477 says. The receive road hands a
// received current-program dump (after 7-bit unpacking) to UnpackProgram; the
// toolbar dump, the block edit menu, clipboards, snapshots and libraries read
// GetProgramData.

#include "core/bytes.h"
#include "program/program_state.h"

namespace velmoray {

// Fills PrgRec from a packed program, block by block in packed order, telling
// the overview panel and the open windows of each block.
//  - 812 bytes: the PCM blocks are stored and the MOSS block of the previous
//    program is dropped (CurMossBlock becomes empty); the detail panel refills.
//  - 876 bytes: bytes 477..876 become CurMossBlock and the PCM blocks of the
//    previous program are emptied; the overview shows the two MOSS oscillator
//    types, and in Program Edit the MOSS panel the model page of its oscillator.
// IsUpdating is raised meanwhile (and given back as found), so that no control
// moved on the way sends anything. Any other length is refused (false) and the
// current program stays as it was.
bool UnpackProgram(ProgramContext c, const Bytes& text);

// The packed current program, following the kind the record holds: 812 bytes
// for a PCM program; for a MOSS program bytes 1..476 and CurMossBlock (876),
// where an empty CurMossBlock is first set to the initial MOSS block and keeps
// it. A record never filled gives the empty text. Nothing is padded: a field
// that was written short by a direct writer gives a short result, which callers
// that store or send it refuse.
Bytes GetProgramData(ProgramContext c);

// A MOSS program on the overview panel: each oscillator box shows, beside the
// oscillator's type, the level of the amplifier that follows that oscillator
// (amplifier 1 or 2) and the program's pan. Done when a MOSS program is
// unpacked and again when one of its parameters changes; nothing for a PCM
// program.
void ShowMossLevels(ProgramContext c);

// The category (0..15) of the current program: the low 4 bits of its byte 479
// (common byte 3 of a PCM program, MOSS block byte 3 of a MOSS program); -1
// when the record holds no program.
int CurrentPrgCategory(ProgramContext c);
// Writes the category into those 4 bits only and shows it on the overview
// panel. A category outside 0..15, or no program held, changes nothing (false).
bool SetCurrentPrgCategory(ProgramContext c, int category);

}  // namespace velmoray
