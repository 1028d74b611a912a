#pragma once
// The instrument model's constants: sizes, counts, positions and mode numbers.

#include <array>
#include <cstddef>

namespace velmoray {

inline constexpr const char* ModelName = "Karma";
// The program title: message boxes, the main window, the DAW script headers.
inline constexpr const char* ProgramTitle = "Karma Orbisande";
inline constexpr const char* StorePrefix = "tkb";

inline constexpr int PrgBankCount = 6;       // program banks A..F (0..5); 6 is the GM bank
inline constexpr int GMBankIndex = 6;
inline constexpr int CmbBankCount = 6;       // combination banks A..F
inline constexpr int BankIndexCount = 21;    // bank indexes 0..20 (7..20 expansion banks, unused)
inline constexpr int PrgSlotCount = 257;     // slots 0..256 per program bank (0..127 carry data)
inline constexpr int CmbSlotCount = 129;     // slots 0..128 per combination bank
inline constexpr int SlotsPerBank = 128;
inline constexpr int LastUserKit = 63;
inline constexpr int GMKitCount = 9;         // GM ROM kits, kept as kits 64..72
inline constexpr int KitSlotCount = 513;     // kits 0..512
inline constexpr int LastFXType = 102;
inline constexpr int GESlotCount = 1601;     // GE data 0..1600
inline constexpr int FirstUserGE = 1190;
inline constexpr int LastUserGE = 1509;
inline constexpr int ExbBankCount = -1;      // no expansion banks

inline constexpr std::size_t PcmProgramSize = 812;
inline constexpr std::size_t MossProgramSize = 876;
inline constexpr std::size_t CombiSize = 1024;
inline constexpr std::size_t DrumKitSize = 4112;
inline constexpr std::size_t GEDefSize = 2809;
inline constexpr std::size_t GlobalSize = 850;
inline constexpr std::size_t MossBlockSize = 400;
inline constexpr std::size_t DrumKitBankSize = 263168;   // 64 x 4112
inline constexpr std::size_t UserGEBankSize = 898880;    // 320 x 2809
inline constexpr std::size_t AllDataSize = 982354;
inline constexpr std::size_t InsertSlotSize = 24;
inline constexpr std::size_t MFXBlockSize = 20;
inline constexpr std::size_t MFXClipSize = 100;
// The most items a library file on the PC may hold (the category, effect and drum
// sound libraries): 2^17, above the largest collections musicians keep (100,000
// sounds and more), so that a larger file, which can be no library, is refused
// unread instead of filling the memory.
inline constexpr std::size_t LibraryItemLimit = std::size_t{1} << 17;

// Whole banks: 128 records joined in slot order, and their system-exclusive
// bank-dump form (8 header bytes, the 7-bit packed bank, F7).
inline constexpr std::size_t PrgBankSize = 103936;       // 128 x 812
inline constexpr std::size_t MossBankSize = 112128;      // 128 x 876
inline constexpr std::size_t CmbBankSize = 131072;       // 128 x 1024
inline constexpr std::size_t RomDrumKitsSize = 37008;    // 9 x 4112
inline constexpr std::size_t PrgBankDumpSize = 118793;
inline constexpr std::size_t MossBankDumpSize = 128156;
inline constexpr std::size_t CmbBankDumpSize = 149806;
inline constexpr std::size_t DrumKitBankDumpSize = 300773;
inline constexpr std::size_t BankDumpHeaderSize = 8;     // F0 42 3g 5D fn 00 01 00
inline constexpr int MossBankIndex = 5;                  // bank F holds the MOSS programs

inline constexpr int MultisampleCount[2] = {424, 999};
inline constexpr int DrumSampleCount[2] = {412, 3999};

inline constexpr std::array<const char*, 7> PrgBankNames = {
    "Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F", "Bank GM"};
inline constexpr std::array<const char*, 6> CmbBankNames = {
    "Bank A", "Bank B", "Bank C", "Bank D", "Bank E", "Bank F"};

// Record positions.
inline constexpr std::size_t FXPartStart = 17;
inline constexpr std::size_t FXPartLength = 164;
inline constexpr std::size_t KarmaPartStart = 191;
inline constexpr std::size_t PrgCategoryPos = 479;
inline constexpr std::size_t CmbCategoryPos = 789;
inline constexpr std::array<std::size_t, 5> PrgIFXPos = {17, 41, 65, 89, 113};
inline constexpr std::array<std::size_t, 5> CmbIFXPos = {17, 41, 65, 89, 113};
inline constexpr std::array<std::size_t, 2> PrgMFXPos = {137, 157};
inline constexpr std::array<std::size_t, 2> CmbMFXPos = {137, 157};
inline constexpr std::size_t MossMarkPos = 477;          // byte 477 mod 4 = 3 marks a MOSS program
inline constexpr std::size_t MossBlockPos = 477;
inline constexpr std::size_t GlobalPrgCategoryNamesPos = 329;   // 16 names x 16 characters
inline constexpr std::size_t GlobalCmbCategoryNamesPos = 585;
inline constexpr std::size_t CategoryNameLength = 16;

// The instrument's mode numbers.
inline constexpr int ModeCombi = 0;
inline constexpr int ModeCombiEdit = 1;
inline constexpr int ModeProgram = 2;
inline constexpr int ModeProgramEdit = 3;
inline constexpr int ModeSequencer = 4;
inline constexpr int ModeGlobal = 7;

}  // namespace velmoray
