#pragma once
// The pages of the parameter changes, named once: a change addresses a page
// and a parameter number on it. Program Edit (mode 3) and Combination Edit
// (mode 1) number their pages apart. The page a window's edit goes out on is
// chosen here too.

namespace velmoray {

// Program Edit.
inline constexpr int PrgCommonPage = 0;
inline constexpr int PrgPitchEGPage = 1;
inline constexpr int PrgFirstOscPage = 2;  // 2..14: the thirteen blocks of oscillator 1, in packed order
inline constexpr int PrgOscPageStep = 13;  // oscillator 2's pages (15..27) follow 13 later
inline constexpr int PrgLastPcmPage = 27;
inline constexpr int PrgKarmaPage = 28;    // KARMA switches, Dynamic MIDI, real-time rows, time signature
inline constexpr int PrgKarmaModulePage = 29;
inline constexpr int PrgIFXPage = 30;      // insert-effect types and routing
inline constexpr int PrgIFXParPage = 31;   // 31..35: the parameters of insert effects 1..5
inline constexpr int PrgMFXPage = 36;      // master-effect types, switches and common block
inline constexpr int PrgMFXParPage = 37;   // 37, 38: the parameters of master effects 1 and 2
inline constexpr int PrgEQPage = 39;
inline constexpr int MossFirstPage = 40;   // 40..74: the MOSS board's pages
inline constexpr int MossLastPage = 74;
// A MOSS program keeps its KARMA, KARMA module, insert-effect and
// master-effect pages here instead of 28, 29, 30 and 36.
inline constexpr int MossKarmaPage = 75;
inline constexpr int MossKarmaModulePage = 76;
inline constexpr int MossIFXPage = 77;
inline constexpr int MossMFXPage = 78;

// Combination Edit.
inline constexpr int CmbCommonPage = 0;
inline constexpr int CmbTimbrePage = 1;        // 1..8: timbres 1..8
inline constexpr int CmbKarmaPage = 9;         // as program page 28
inline constexpr int CmbKarmaModulePage = 10;  // 10..13: modules A..D
inline constexpr int CmbIFXPage = 14;
inline constexpr int CmbIFXParPage = 15;       // 15..19
inline constexpr int CmbMFXPage = 20;
inline constexpr int CmbMFXParPage = 21;       // 21, 22
inline constexpr int CmbEQPage = 23;
inline constexpr int CmbLastPage = 23;

// The page a KARMA edit goes out on in `mode`: the switch and common page or
// the module page (`module` 0..3 names the combination module); -1 in a mode
// other than Program Edit and Combination Edit.
int KarmaParPage(int mode, bool modulePage, int module = 0);

// The page a Program Edit change goes out on for the current program: a MOSS
// program's KARMA pages are 75 and 76; every other page stays as it is.
int ProgramParPage(int page, bool mossProgram);

}  // namespace velmoray
