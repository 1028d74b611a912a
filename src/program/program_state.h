#pragma once
// What the program editor keeps for the whole run: the edit record `PrgRec`,
// the display state derived from it, and the listener interfaces through which
// the model tells its views. The model never depends on a window: each view
// registers itself in ProgramState and decides itself whether it is open or
// visible; a view left null is simply not told.

#include <array>
#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/compare_slot.h"
#include "core/par_pages.h"
#include "effects/effect_views.h"
#include "program/prog_edit.h"
#include "program/program_record.h"
#include "program/snapshots.h"

namespace velmoray {

struct AppState;
struct KarmaState;
struct MossState;
class MFXChangeListener;

// Which kind of program the record holds; decided by the length of the last
// program unpacked (812 PCM, 876 MOSS), never by its content.
enum class HeldProgram { None, Pcm, Moss };

// The blocks the unpacker stores, one per setter of the overview panel.
enum class ProgramBlock {
    Name, InsertFX, MasterFX1, MasterFX2, MasterFXO, EQ, KarmaSwitch, KarmaCommon, KarmaModule,
    Common, PitchEG, Osc, OscPitch, OscFilterEG, OscAmp, OscAmpEG, OscOutput, EndRes, Moss,
};

// The program overview panel (on the Program bank window). It shows both
// oscillators, so it is told of changes of either.
// The KARMA page's parameter that turns KARMA on and off (switch block byte 2 bit 7).
inline constexpr int KarmaOnOffPar = 7;

class ProgramOverviewListener {
public:
    virtual ~ProgramOverviewListener() = default;
    // A block was stored by the unpacker; `index` is the slot or oscillator, else 0.
    virtual void BlockStored(ProgramBlock /*block*/, int /*index*/) {}
    // PROGRAMMODE: 0 single, 1 double, 2 drums (the mode labels follow).
    virtual void ShowOscMode(int /*mode*/) {}
    // The category panel of the Program bank window (category 0..15).
    virtual void ShowCategory(int /*category*/) {}
    // oVoiceH (layer 0) / oVoiceL (layer 1): multisample `number` of name-table column `bank`.
    virtual void ShowVoice(int /*osc*/, int /*layer*/, int /*bank*/, int /*number*/) {}
    // oLevelH / oLevelL.
    virtual void ShowOscLevel(int /*osc*/, int /*layer*/, int /*level*/) {}
    virtual void ShowVolume(int /*osc*/, int /*volume*/) {}  // oVolume
    virtual void ShowPan(int /*osc*/, int /*pan*/) {}        // oPan
    // The module label: the GE's name from the working bank set ("" for no GE).
    virtual void ShowModuleGE(int /*ge*/, const std::string& /*name*/) {}
    // An effect slot's type label (0..6), its on/off LED, and the send labels
    // and sliders (send 1 or 2) of an insert slot.
    virtual void ShowFXType(int /*slot*/, int /*type*/) {}
    virtual void ShowFXOn(int /*slot*/, bool /*on*/) {}
    virtual void ShowFXSend(int /*slot*/, int /*send*/, int /*value*/, bool /*moveSlider*/) {}
    // The return level label (and slider) of master effect 1 or 2 (master 0, 1).
    virtual void ShowReturnLevel(int /*master*/, int /*value*/, bool /*moveSlider*/) {}
    // A MOSS program: the high-multisample label of oscillator `osc` shows its type.
    virtual void ShowMossOscType(int /*osc*/, const std::string& /*text*/) {}
    // A MOSS program in Program Edit: the MOSS panel shows page `page` (100 + type).
    virtual void ShowMossPage(int /*page*/) {}
    // The KARMA on/off of the program's switch block changed (0 or 1).
    virtual void ShowKarmaOn(int /*on*/) {}
};

// The oscillator detail panel. It shows one oscillator (ProgramState::CurOsc)
// and is told only of changes of that one.
class ProgramDetailListener {
public:
    virtual ~ProgramDetailListener() = default;
    // One parameter of page 2..27 changed; the panel finds its row by
    // (parameter, page). `value` is the value shown, `text` its text.
    virtual void UpdateCon(int page, int parameter, int value, const std::string& text) = 0;
    // A whole PCM program was unpacked: refill from the record.
    virtual void RefreshProgEdit() {}
};

// The program's edit windows.
enum class ProgramWindow { Common, PitchEG, OutputMix, KarmaSwitch, KarmaCommon, KarmaModule, KarmaGE };

// What the Output Mix window shows of one oscillator.
enum class OutputMixItem { HighLevel, LowLevel, Volume, Pan, PanSource, PanIntensity, Send1, Send2 };

// The Common, Pitch EG, Output Mix, master EQ and KARMA windows. Each one
// ignores what it is told while it is not open (or, where it says so, visible).
// `moveSlider` is set while received or loaded data is applied (IsUpdating):
// a slider the user is moving is left where the user put it.
class ProgramWindowsListener {
public:
    virtual ~ProgramWindowsListener() = default;
    // Refill the whole window from the record (a block was unpacked).
    virtual void UpDateMe(ProgramWindow /*window*/) {}
    // Common window, page 0 parameter. LED parameters (3, 5, 6, 8, 14, 15)
    // come with the on state as value and an empty text.
    virtual void CommonPar(int /*parameter*/, int /*value*/, const std::string& /*text*/, bool /*moveSlider*/) {}
    // Pitch EG window, page 1 parameter; a sign comes as -1, 0 or +1 with an
    // empty text. After a level or time the envelope picture is redrawn.
    virtual void PitchEGPar(int /*parameter*/, int /*value*/, const std::string& /*text*/, bool /*moveSlider*/) {}
    virtual void OutputMixPar(OutputMixItem /*item*/, int /*osc*/, int /*value*/, const std::string& /*text*/,
                              bool /*moveSlider*/) {}
    // The Output Mix window follows the oscillator mode.
    virtual void SwitchMode() {}
    // Master EQ window, parameter 0..8 (9 is stored only and not told).
    virtual void EQPar(int /*parameter*/, int /*value*/, const std::string& /*text*/, bool /*moveSlider*/) {}
};

// Block edit state is kept by the block's 1-based start in the packed program.
inline constexpr int BlockStartCount = 1001;

inline constexpr int PcmPageCount = PrgLastPcmPage + 1;  // pages 0..27
inline constexpr int PcmParCount = 32;    // parameters 0..31 of a PCM page

struct ProgramState {
    ProgramRecord PrgRec;
    HeldProgram Held = HeldProgram::None;

    // Display state kept from the record.
    int OscMode = 0;  // 0 single, 1 double, 2 drums
    // Name-table column (0 ROM, 1 user, 6..13 expansion boards) of the high
    // (layer 0) and low (layer 1) multisample of each oscillator, and the
    // multisample number last shown for it.
    std::array<std::array<int, PrgOscCount>, 2> OscSampleBank{};
    std::array<std::array<int, PrgOscCount>, 2> OscSampleNo{};
    std::array<bool, PrgFXSlotCount> PrgFXOn{};
    std::array<bool, 5> FXChainOn{};
    int AuditionOctave = 0;
    // Level and time points of the envelopes for their drawings: times as
    // stored, levels as (signed level - 99).
    std::array<int, 6> PitchEGPoints{};
    std::array<std::array<int, 9>, PrgOscCount> FilterEGPoints{};
    std::array<std::array<int, 8>, PrgOscCount> AmpEGPoints{};
    // The shown value of every LED and sign parameter of pages 0..27, which
    // the toggles of the panels read (-1, 0, 1 for a sign).
    std::array<std::array<std::int8_t, PcmParCount>, PcmPageCount> SwitchState{};

    // The oscillator the detail panel shows (0 or 1).
    int CurOsc = 0;
    // The press snapshot of the envelope master slider being moved.
    EGMasterState EGMaster;

    // The block edit menu: the block it acts on (set by the window or panel that
    // shows a block whole), the Compare states and the clipboard of blocks, both
    // by block start. Every view that shows a block whole calls ShowBlockWhole.
    int CurBlockStart = 0;
    std::array<CompareSlot, BlockStartCount> CompareSlots;
    std::array<Bytes, BlockStartCount> PrgBlockClipboard;
    void ShowBlockWhole(int start, const Bytes& block) {
        CurBlockStart = start;
        if (start >= 0 && start < BlockStartCount) CompareSlots[static_cast<size_t>(start)].Text[0] = block;
    }
    // The same without making it the menu's block (the keyboard-track blocks of
    // the filter and amp refreshers, the KARMA windows).
    void RememberShownBlock(int start, const Bytes& block) {
        if (start >= 0 && start < BlockStartCount) CompareSlots[static_cast<size_t>(start)].Text[0] = block;
    }

    // The multisample the chooser sets: Page 2 (oscillator 1) or 15 (oscillator
    // 2), NumberPar 1 (high) or 6 (low); the bank is parameter NumberPar - 1. The
    // overview panel sets it before it shows the chooser.
    struct SampleTargetPar {
        int Page = 2;
        int NumberPar = 1;
    } SampleTarget;

    // The program snapshots (alive for the run).
    SnapshotList Snapshots;

    ProgramOverviewListener* Overview = nullptr;
    ProgramDetailListener* Detail = nullptr;
    ProgramWindowsListener* Windows = nullptr;
    EffectSlotListener* Effects = nullptr;
    // The effect windows' parameter rows (passed on to UpdateMFXParam).
    MFXChangeListener* EffectRows = nullptr;
};

// Everything one program change or unpack works on: the shared flags, the
// program editor's own state, the KARMA editor (module GE, KARMA windows) and
// the MOSS editor (`CurMossBlock`, the MOSS panel).
struct ProgramContext {
    AppState& App;
    ProgramState& Prg;
    KarmaState& Karma;
    MossState& Moss;
};

// A level byte of an envelope as its drawing keeps it: the signed level
// (the byte below 100, else byte - 256) less 99.
int EnvelopePoint(int levelByte);

}  // namespace velmoray
