// Names shown for switches, modes, waveforms, routings, note lengths,
// modulation sources and rhythm patterns.
#include "effects/named_values.h"

#include <array>

namespace velmoray::fxnames {
namespace {

using N = std::string_view;
// A list of exactly K names, where a name's position is the value it stands for. One name too many
// fails to compile, but one too few leaves an empty last entry that would show as blank, so K has
// to be counted along with the names. The spans in kKeys point into these arrays, which therefore
// must live as long as the program.
template <std::size_t K>
using L = std::array<N, K>;

// A macro, because only literals can be joined by writing them side by side, as in "180" DEG,
// which makes five bytes: three digits and two for the sign. Keeping the escapes in a literal of
// their own also stops a following hex digit from being read as part of the last escape.
#define DEG "\xC2\xBA"  // º, U+00BA

// Two names: value 0, value 1.
const L<2> kTO{"-----", "OVER"}, kPOLAR{"+", "-"}, kNUD{"NORMAL", "UP/DOWN"},
    kNormalWI{"NORMAL", "WET INV"}, kPSH{"PEAKING", "SHELVING-LOW"}, kPSL{"PEAKING", "SHELVING-HI"},
    kDmod_LFO{"DMOD", "LFO"}, kLFODmod{"LFO", "DMOD"}, kEGDmod{"EG", "DMOD"},
    kDmodAUTO{"DMOD", "AUTOFADE"}, kDmodInput{"DMOD", "INPUT"}, kZodSin{"TRIANGLE", "SINE"},
    kTrianSq{"TRIANGLE", "SQUARE"}, kStZodSin{"STEP-ZOD", "SINE"}, kStZodRan{"STEP-ZOD", "RANDOM"},
    kDEG180{"0" DEG, "180" DEG}, kLoopShot{"LOOP", "1-SHOT"}, kFNote{"FIXED", "NOTE"},
    kPrePost{"PRE", "POST"}, kTogglMom{"TOGGLE", "MOMENT"}, kRotStop{"ROTATE", "STOP"},
    kSlowFast{"SLOW", "FAST"}, kSingleMul{"SINGLE", "MULTI"}, kStereoCr{"STEREO", "CROSS"},
    kLRLR{"+/+", "+/-"}, kOverdriveHy{"OVERDRIVE", "HYPER-GAIN"}, kRECOffRECOn{"REC OFF", "REC ON"},
    kOffRESET{"OFF", "RESET"}, kPEQWAH{"PEQ->WAH", "WAH->PEQ"}, kCMPAMP{"CMP->AMP", "AMP->CMP"},
    kCMPPHS{"CMP->PHS", "PHS->CMP"}, kCMPDLY{"CMP->DLY", "DLY->CMP"}, kCMPOD{"CMP->OD", "OD->CMP"},
    kCMPPEQ{"CMP->PEQ", "PEQ->CMP"}, kCMPF_C{"CMP->FL/CH", "FL/CH->CMP"},
    // The compressor/wah routing: the two stages in one order for 0, the other for 1,
    // as every other routing key reads.
    kCMPWAH{"CMP->WAH", "WAH->CMP"},
    kLMTLMT{"LMT->PEQ", "PEQ->LMT"}, kLMTFLNG{"LMT->FL/CH", "FL/CH->LMT"},
    kLMTPHSLMT{"LMT->PSH", "PSH->LMT"}, kLMTDLYLMT{"LMT->DLY", "DLY->LMT"},
    kXCTCMP{"XCT->CMP", "CMP->XCT"}, kXCTLMT{"XCT->LMT", "LMT->XCT"}, kODAMP{"OD->AMP", "AMP->OD"},
    kODFLNGOD{"OD->FL/CH", "FL/CH->OD"}, kODPHSOD{"OD->PSH", "PSH->OD"},
    kWAHAMPWAH{"WAH->AMP", "AMP->WAH"}, kDECIAMP{"DECI->AMP", "AMP->DECI"},
    kDECICMP{"DECI->CMP", "CMP->DECI"};

// Zero or not.
const L<2> kOVERHIGAIN{"OVERDRIVE", "HI GAIN"}, kNOTEFIX{"NOTE", "FIXED"};

// Similar lists are not interchangeable: value 1 reads DMOD in kAutoLFO but LFO in kManDmod. The
// sync flag of effect type 9 relies on 2 being LFO in kAutoLFO.
const L<3> kAMPSYM{"SS", "EL84", "6L6"}, kAutoLFO{"AUTO", "DMOD", "LFO"},
    kManDmod{"MANUAL", "LFO", "DMOD"}, kStepZod_Ran{"STEP-ZOD", "STEP-SINE", "RANDOM"},
    kSPRPM{"33 1/3 RPM", "45 RPM", "78 RPM"}, kAlwaysFade{"ALWAYS ON", "ALWAYS OFF", "CROSS FADE"},
    kNoneFB{"NONE", "OUT", "FB"}, kSlow_Fast{"SLOW", "MEDIUM", "FAST"};
// A row may use only the start of a list. Envelope Select of effect type 2 stops at 1 and so
// reaches two names of kLMIXR, while type 3 runs to 3 and reaches all four.
const L<4> kLMIXR{"L/R Mix", "L Only", "R Only", "L/R Ind"},
    kDMODLR{"DMOD", "L/R MIX", "L Only", "R Only"},
    kNCP{"NORMAL", "CROSS FEEDBACK", "CROSS PAN1", "CROSS PAN2"},
    kSharpRev{"SHARP", "LOOSE", "MODULATED", "REVERSE"},
    kAlwaysOnOff{"ALWAYS ON", "ALWAYS OFF", "ON->OFF", "OFF->ON"};
// The vowels are not in alphabetical order: value 3 reads E. The three voice rows of effect type
// 13 run 0..4 to match.
const L<5> kAtoO{"A", "I", "U", "E", "O"}, kTrianDn{"TRIANGLE", "SINE", "VINTAGE", "UP", "DOWN"},
    kOffGate2{"OFF", "GATE 1", "GATE1+DAMP", "GATE 2", "GATE2+DAMP"};
// Adding 3 to a value from 0 to 2 keeps the ending and swaps the front part, so 1 and 4 are the
// two SPIN entries.
const L<6> kPTPT{"PHS-TRML", "PHS-TRML SPIN", "PHS-TRML LR", "PHS LR-TRML", "PHS LR-TRML SPIN",
                 "PHS LR-TRML LR"};
// Eight names fill the three-bit Base Note fields exactly, so no stored value falls outside the
// list.
const L<8> kSyncBaseNote{"16", "8T", "8", "4T", "4", "2T", "2", "1"};
// The same notes as kSyncBaseNote with two shorter ones in front, so a value here is two higher
// for the same note: "8" is 4 here and 2 there. The four-bit field in effect type 10 could hold 10
// to 15, which have no name.
const L<10> kStepBaseNote{"32", "16T", "16", "8T", "8", "4T", "4", "2T", "2", "1"};
// Twelve names for values 0 to 11, the range of the Type row in effect type 8.
const L<12> kWIDEHIGH{"WIDE 1",      "WIDE 2",      "WIDE 3", "HALF WIDE 1", "HALF WIDE 2",
                      "HALF WIDE 3", "LOW",         "WIDE LOW", "MID",       "WIDE Mid",
                      "HIGH",        "WIDE HIGH"};

// Thirty-two names, one for each value of a five-bit source field. The order does not follow the
// controller numbers (15 reads #18 and 16 reads #17), so a value cannot be worked out from its
// number. The list serves both the "TEMPO" key and ModSourceNames, and an edit shows in both.
const L<32> kDmod{"Off",          "Gate1",          "Gate1+Dmpr",     "Gate2",
                  "Gate2+Dmpr",   "Note Number",    "Velocity",       "AfterTouch",
                  "JoyStick X",   "JS+Y :#01",      "JS-Y :#02",      "Pedal :#04",
                  "FX Ctrl1 :#12", "FX Ctrl2 :#13", "Ribbon :#16",    "Slider :#18",
                  "Knob M1 :#17", "Knob M2 :#19",   "Knob M3 :#20",   "Knob M4 :#21",
                  "Knob M1[+] :#17", "Knob M2[+] :#19", "Knob M3[+] :#20", "Knob M4[+] :#21",
                  "Damper :#64",  "Portam. SW #65", "Sostenuto :#66", "SW1 Mod. :#80",
                  "SW2 Mod. :#81", "FootSwitch :#82", "MIDI :#83",    "Tempo"};

// Rhythm patterns: four marks. Values 1, 9 and 13 take the three arrangements of
// "*" and "-" that no other value shows (no hit; second and fourth; third and
// fourth), so that every value 0..15 reads as a pattern of its own.
const L<21> kRHMP{"* - - -", "- - - -", "- * - -", "- - * -", "- - - *", "* * - -", "* - * -",
                  "* - - *", "- * * -", "- * - *", "* - * *", "* * * -", "* * - *", "- - * *",
                  "- * * *", "* * * *", "- . - 3", "- - . 3", ". . - 3", ". - . 3", ". . . 3"};

// "OFFON" and "VPKEY" use the system's own OffOnText and NoteOctaveText (value_text.cpp).

const NamedKey kKeys[] = {
    {"TO", kTO}, {"POLAR", kPOLAR}, {"NUD", kNUD}, {"NormalWI", kNormalWI}, {"PSH", kPSH},
    {"PSL", kPSL}, {"Dmod_LFO", kDmod_LFO}, {"LFODmod", kLFODmod}, {"EGDmod", kEGDmod},
    {"DmodAUTO", kDmodAUTO}, {"DmodInput", kDmodInput}, {"ZodSin", kZodSin}, {"TrianSq", kTrianSq},
    {"StZodSin", kStZodSin}, {"StZodRan", kStZodRan}, {"DEG180", kDEG180}, {"LoopShot", kLoopShot},
    {"FNote", kFNote}, {"PrePost", kPrePost}, {"TogglMom", kTogglMom}, {"RotStop", kRotStop},
    {"SlowFast", kSlowFast}, {"SingleMul", kSingleMul}, {"StereoCr", kStereoCr}, {"LRLR", kLRLR},
    {"OverdriveHy", kOverdriveHy}, {"RECOffRECOn", kRECOffRECOn}, {"OffRESET", kOffRESET},
    {"PEQWAH", kPEQWAH}, {"CMPAMP", kCMPAMP}, {"CMPPHS", kCMPPHS}, {"CMPDLY", kCMPDLY},
    {"CMPOD", kCMPOD}, {"CMPPEQ", kCMPPEQ}, {"CMPF_C", kCMPF_C}, {"CMPWAH", kCMPWAH},
    {"LMTLMT", kLMTLMT}, {"LMTFLNG", kLMTFLNG}, {"LMTPHSLMT", kLMTPHSLMT},
    {"LMTDLYLMT", kLMTDLYLMT}, {"XCTCMP", kXCTCMP}, {"XCTLMT", kXCTLMT}, {"ODAMP", kODAMP},
    {"ODFLNGOD", kODFLNGOD}, {"ODPHSOD", kODPHSOD}, {"WAHAMPWAH", kWAHAMPWAH},
    {"DECIAMP", kDECIAMP}, {"DECICMP", kDECICMP},
    {"OVERHIGAIN", kOVERHIGAIN, true}, {"NOTEFIX", kNOTEFIX, true},
    {"AMPSYM", kAMPSYM}, {"AutoLFO", kAutoLFO}, {"ManDmod", kManDmod},
    {"StepZod_Ran", kStepZod_Ran}, {"SPRPM", kSPRPM}, {"AlwaysFade", kAlwaysFade},
    {"NoneFB", kNoneFB}, {"Slow_Fast", kSlow_Fast}, {"LMIXR", kLMIXR}, {"DMODLR", kDMODLR},
    {"NCP", kNCP}, {"SharpRev", kSharpRev}, {"AlwaysOnOff", kAlwaysOnOff}, {"AtoO", kAtoO},
    {"TrianDn", kTrianDn}, {"OffGate2", kOffGate2}, {"PTPT", kPTPT},
    {"SyncBaseNote", kSyncBaseNote}, {"StepBaseNote", kStepBaseNote}, {"WIDEHIGH", kWIDEHIGH},
    {"TEMPO", kDmod}, {"RHMP", kRHMP},
};

}  // namespace

// A view of the static table, not a copy. Keys must be compared whole, underscore included:
// "SlowFast" has two names and "Slow_Fast" has three.
std::span<const NamedKey> NamedKeys() { return kKeys; }
// The same array that the "TEMPO" key shows, so the two cannot drift apart.
std::span<const std::string_view> ModSourceNames() { return kDmod; }

}  // namespace velmoray::fxnames
