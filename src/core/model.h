#pragma once
// The instrument model's constants: sizes, counts, positions and mode numbers.

#include <array>
#include <cstddef>

namespace velmoray {

inline constexpr const char* ModelName = "Karma";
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

inline constexpr int MultisampleCount[2] = {424, 999};
inline constexpr int DrumSampleCount[2] = {412, 3999};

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
inline constexpr int PrgEQPage = 39;

// The instrument's mode numbers.
inline constexpr int ModeCombi = 0;
inline constexpr int ModeCombiEdit = 1;
inline constexpr int ModeProgram = 2;
inline constexpr int ModeProgramEdit = 3;
inline constexpr int ModeSequencer = 4;
inline constexpr int ModeGlobal = 7;

}  // namespace velmoray
