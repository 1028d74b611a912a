#pragma once
// The instrument's records: where the name and category of each sit, how long a
// stored program is, and the initial data every record kind starts from.
//
// Every builder returns a fresh copy that the caller owns.

#include <cstddef>
#include <string>

#include "core/bytes.h"
#include "core/model.h"

namespace velmoray {

struct AppState;

// The 812-byte initial PCM program, "KARMA PROGRAM   ", category 0.
Bytes InitialPcmPrg();
// The initial program for a bank: the initial MOSS program while the current
// program bank is F (5), the initial PCM program otherwise.
Bytes InitialPrg(int curPrgBank);
Bytes InitialPrg(const AppState& state);
// 876 bytes: "INITIAL MOSS PRG" and 860 zero bytes. Its byte 477 is 0, so by content
// alone it does not read as a MOSS program; its length does (see ProgramSizeForBank).
Bytes InitialMossPrg();
// The 400-byte MOSS part of a program (bytes 477..876); its first byte carries the MOSS mark 3.
Bytes InitialMossBlock();
// The 1024-byte initial combination, "KARMA COMBI INIT", category 0.
Bytes InitialCmb();
// The 850-byte initial global block with the factory category names.
Bytes InitialGlobal();
// 4112 zero bytes: empty name, all 128 keys zero.
Bytes InitialDrumKit();
// 2809 zero bytes named "User GE   ---------- ----------".
Bytes InitialUserGE();
// The 24-byte insert-effect slot of the initial program: St. Graphic 7EQ, effect on.
Bytes InitialIFX();

// The size of a stored program judged by its content: -1 for an empty string,
// 876 when byte 477 mod 4 is 3 (the MOSS mark), else 812.
int ProgramRecordSize(const Bytes& program);
// The record length a program bank holds: 876 for bank F, 812 for A..E and GM.
std::size_t ProgramSizeForBank(int bank);
// True when the record's length is the one its bank holds; a record that does not
// fit is never stored into that bank.
bool FitsProgramBank(const Bytes& program, int bank);

// First 16 characters (Latin-1 bytes, blanks kept).
std::string ProgramName(const Bytes& program);
std::string CombiName(const Bytes& combi);

// Category 0..15: the low 4 bits of program byte 479 and of combination byte 789.
// Setting one replaces only those 4 bits.
int PrgCategory(const Bytes& program);
int CmbCategory(const Bytes& combi);
void SetPrgCategory(Bytes& program, int category);
void SetCmbCategory(Bytes& combi, int category);

// Category name c (0..15) as the global block holds it: 16 characters, not trimmed.
std::string PrgCategoryNameIn(const Bytes& global, int c);
std::string CmbCategoryNameIn(const Bytes& global, int c);

}  // namespace velmoray
