/*
 * Holds two constant tables as function-local statics, built on the first call and handed out by
 * reference, so callers may keep references to them for as long as the program runs.
 */
#include "export/gm_names.h"

namespace velmoray {

// The index is the program number from 0, while the exporters print it from 1: names[7] comes out
// as "GM:008 Clav". All 128 entries must be present; with a shorter list the array would still
// compile, but end in null pointers that the exporters would add to strings.
const std::array<const char*, 128>& GMProgramNames() {
    static const std::array<const char*, 128> names = {
        "Piano",      "BritePiano", "HammerPno",  "HonkeyTonk", "New Tines",  "DigiPiano",  "Harpsicord",
        "Clav",       "Celeste",    "Glocken",    "Music Box",  "Vibes",      "Marimba",    "Xylophone",
        "Tubular",    "Santur",     "Full Organ", "Perc Organ", "BX-3 Organ", "ChurchPipe", "Positive",
        "Musette",    "Harmonica",  "Tango",      "ClassicGtr", "A.Guitar",   "JazzGuitar", "Clean Gtr",
        "MuteGuitar", "Over Drive", "Wah Guitar", "RockMonics", "Jazz Bass",  "Deep Bass",  "Pick Bass",
        "Fretless",   "SlapBass1",  "SlapBass2",  "SynthBass1", "SynthBass2", "Violin",     "Viola",
        "Cello",      "ContraBass", "TremeloStr", "Pizzicato",  "Harp",       "Timpani",    "Marcato",
        "SlowString", "Analog Pad", "String Pad", "Choir",      "Do Voice",   "Voices",     "Orch Hit",
        "Trumpet",    "Trombone 1", "Tuba",       "Muted Trpt", "FrenchHorn", "Brass 1",    "SynBrass 1",
        "SynBrass 2", "SopranoSax", "Alto Sax",   "Tenor Sax",  "Bari Sax",   "Sweet Oboe", "EnglishHrn",
        "BasoonOboe", "Clarinet",   "Piccolo",    "Flute",      "Recorder",   "Pan Flute",  "Bottle",
        "Shakuhachi", "Whistle",    "Ocarina",    "SquareWave", "SawWave",    "SynCaliope", "Syn Chiff",
        "Charang",    "Air Chorus", "Rezzo 4ths", "Bass&Lead",  "Fantasia",   "Warm Pad",   "Poly Pad",
        "Ghost Pad",  "BowedGlass", "Metal pad",  "Halo Pad",   "Sweep",      "Ice Rain",   "SoundTrack",
        "Crystal",    "Atmosfear",  "Brightness", "Goblin",     "Echo Drop",  "Star Theme", "Sitar",
        "Banjoe",     "Shamisen",   "Koto",       "Kalimba",    "Scotland",   "Fiddle",     "Shannai",
        "Metal Bell", "Agogo",      "SteelDrums", "WoodBlock",  "Taiko",      "A.Tom",      "Synth Tom",
        "Rev Cymbal", "Fret Noise", "Flute Taps", "Seashore",   "Birds",      "Telephone",  "Helicopter",
        "Stadium!!!", "Gun Shot",
    };
    return names;
}

// The row's position is the kit number and its program field the number that selects it: the third
// row becomes kit 02 on program 16. The exporters put a fixed "0" before the position, so
// reordering rows renumbers the kits, and more than ten rows would break the two-digit form.
const std::array<GMDrumKit, 9>& GMDrumKits() {
    static const std::array<GMDrumKit, 9> kits = {{
        {0, "STANDART Kit"},
        {10, "ROOM Kit"},
        {16, "POWER Kit"},
        {24, "ELECTRONIC Kit"},
        {25, "ANALOG Kit"},
        {32, "JAZZ Kit"},
        {40, "BRUSH Kit"},
        {48, "ORCHESTRA Kit"},
        {56, "SFX Kit"},
    }};
    return kits;
}

}  // namespace velmoray
