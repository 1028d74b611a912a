#pragma once
// Value texts: each function turns one stored parameter value into the text the
// instrument's own display shows for it ("LPF+HPF", "L12", "441.02 Hz").
//
// The value is the parameter's number as the record or the parameter change
// holds it; a signed parameter is passed already in its signed meaning (a
// one-byte field of 128 or more minus 256). A value outside a formatter's
// table gives the empty text, except where the formatter says that other
// values give a number or a catch-all text. Nothing is cached.

#include <string>

namespace velmoray {

// --- Plain enumerations (any other value gives "") ---------------------------
std::string SwModeText(int v);        // 0 "TOGGLE", 1 "MOMENT"
std::string VoiceAssignText(int v);   // 0 "POLY", 1 "MONO"
std::string FilterTypeText(int v);    // 0 "LPF+RESO", 1 "LPF+HPF"
std::string SignText(int v);          // 0 "+", 1 "-"
std::string MidiPosText(int v);       // 0 "preMIDI", 1 "postMIDI"
std::string MTCText(int v);           // 0 "M", 1 "T", 2 "C"
std::string PriorityText(int v);      // 0 "Low", 1 "High", 2 "Last"
std::string OscModeText(int v);       // 0 "SINGLE", 1 "DOUBLE", 2 "DRUM"
std::string OscSelectText(int v);     // 0 "BOTH", 1 "OSC1", 2 "OSC2"
std::string ByOnOffText(int v);       // 0 "OFF", 1 "By OFF", 2 "By ON"
std::string VoiceModeText(int v);     // 0 "Prg", 1 "Poly", 2 "Mono", 3 "Mono Leg"
std::string TrigModeText(int v);      // 0 "ANY", 1 "AKR", 2 "1ST", 3 "DYN"
std::string PolarityText(int v);      // 0 "+", 1 "-", 2 "+/-", 3 "-/+"
std::string OctaveFeetText(int v);    // -2 "32'", -1 "16'", 0 "8'", 1 "4'"
std::string AutoDynText(int v);       // 0 "AUTO" .. 3 "AUTO+DYN2"
std::string StatusText(int v);        // 0 "INT", 1 "OFF", 2 "EXT", 3 "EXT2"
std::string SusRelText(int v);        // 0 "OFF" .. 4 "REL2"
std::string RootPosText(int v);       // 0 "OFF" .. 4 "C3^B3[2]"
std::string NoteLenText(int v);       // 0 "16" .. 7 "1"
std::string NoteText(int v);          // 0..11 "C" .. "B", no octave
std::string ResolutionText(int v);    // 0 "1/64T" .. 11 "Event"
std::string DurationText(int v);      // 0 "OFF", 1 "FIXED", 2 "1/64T" .. 22 "1/1D", 23..25 "2/1".."4/1"
std::string DMidiDestText(int v);     // KARMA dynamic MIDI destination 0..19
std::string DMidiSrcText(int v);      // KARMA dynamic MIDI source 0..30
std::string DisEnaText(int v);        // 0 "DIS", 1 "ENA"
std::string OffOnText(int v);         // 0 "OFF", 1 "ON"
std::string IFXOutText(int v);        // 0..4 "IFX1".."IFX5", 5 "L/R"
std::string BusText(int v);           // 0 "L/R", 1..4 the number, 5 "1/2", 6 "3/4", 7 "OFF"
std::string BusIFXText(int v);        // 0 "L/R", 1..5 "IFX1".."IFX5", 6..9 "1".."4", 10 "1/2", 11 "3/4", 12 "OFF"
std::string TimbreBusText(int v);     // 0 "DKit", 1 "L/R", 2..6 "IFX1".."IFX5", 7..10 "1".."4", 11 "1/2", 12 "3/4", 13 "OFF"
std::string KarmaCtrlText(int v);     // 0..7 "KNOB n", 8..15 "KNOB SW n", 16..17 "SWITCH n", 18..21 "DYN n", 127/255 "OFF"
std::string DelayMsText(int v);       // 0..96 the delay in ms ("50mS"), 97 "KeyOff"
std::string TuneHzText(int cents);    // -50..50: frequency of A, "440.00 Hz"

// --- Texts with a catch-all for other values ---------------------------------
std::string ChannelText(int v);       // 16 "G", else v + 1
std::string PrgOffText(int v);        // 255 "PRG", 0 "OFF", else the number
std::string SignedPrgText(int v);     // 231 "PRG", 0..24 the number, else v - 256
std::string SampleBankText(int v);    // 0 " ROM:", 1 " RAM:", else " EXB:"
std::string TenthsText(int v);        // v / 10 with one decimal ("0.5", "-1.0")
std::string ChordText(int v);         // 0 "OFF", 1 "1ST", else "CHORD " + (v - 1)
std::string TimeSigText(int v);       // 0 "GE/TS", 1 "1/4", 2 "2/4", 30 "16/16", else the number
std::string PanText(int v);           // 0 "RND", 1..63 "L63".."L1", 64 "CNT", else "R" + (v - 64)
std::string RangeText(int v);         // 5..15 slope texts ("0.5 Oct" .. "6 Oct"), else the number

// Note name with octave, as the system shows played notes: note mod 12 followed
// by note div 12 - 1 (0 "C-1", 60 "C4", 127 "G9"); a negative note gives "".
// Not the drum-map note name of the DAW exports, which counts octaves from -2.
std::string NoteOctaveText(int note);
// Note name of the DAW drum maps: note mod 12 followed by note div 12 - 2
// (0 "C-2", 60 "C3"); 127 reads "off", a negative note gives "".
std::string NoteNameText(int note);

// --- KARMA real-time parameters ----------------------------------------------
// The range a slider is given for one real-time parameter.
struct SliderRange {
    int minimum = 0;
    int maximum = 0;
    int ticks = 0;
    friend bool operator==(const SliderRange&, const SliderRange&) = default;
};

// Group word of exactly four characters followed by the parameter's name
// ("CTRLClkAdv Vel"); callers split it at the fifth character. Group 0 gives
// "OFF ---" for any index. `slider` receives the row's minimum, maximum and
// tick count; an index the group does not list gives the word alone and
// 0, 0, 0; a group outside 0..6 gives "" and 0, 0, 0.
std::string RtpText(int group, int index, SliderRange& slider);
std::string RtpText(int group, int index);

// --- Value-label click ------------------------------------------------------
// A click on a value label jumps its control: minimum -> middle -> maximum ->
// minimum; from any other value to the minimum. middle = min + (max - min) div 2.
int CycleValue(int value, int minimum, int maximum);

// The same on a control with value(), minimum(), maximum() and setValue()
// (a slider, dial or scroll bar). Only the value is set: the control's own
// value-changed handler sends the change as a move by the user would.
template <class Control>
void CycleValue(Control& control) {
    control.setValue(CycleValue(control.value(), control.minimum(), control.maximum()));
}

// A name from a record as it can be shown: its 8-bit bytes kept, the control
// bytes (00..1F, 7F, 80..9F; an empty kit's name is zeros) as blanks.
std::string PrintableText(std::string text);

}  // namespace velmoray
