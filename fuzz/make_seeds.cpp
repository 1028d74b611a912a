// Writes the seed corpora of the fuzz targets from records and messages the
// editor itself builds:  fuzz_make_seeds <fuzz/corpus folder>
// Each file is named after what it holds; running it again gives the same files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/korg7bit.h"
#include "core/records.h"
#include "export/cubase_drum_map.h"
#include "fuzz_input.h"
#include "midi/channel_messages.h"
#include "midi/midi_port.h"
#include "midi/sysex_messages.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

fs::path gRoot;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path dir = gRoot / target;
    fs::create_directories(dir);
    fuzz::WriteFile(dir / name, bytes);
}

Bytes B(std::initializer_list<int> list) {
    Bytes out;
    for (int v : list) out.append(static_cast<std::uint8_t>(v));
    return out;
}

Bytes Text(const char* text) { return Bytes::fromText(text); }

Bytes U16(std::size_t n) { return B({static_cast<int>(n >> 8), static_cast<int>(n & 0xFF)}); }

// ---- working store: file, form, bytes -------------------------------------------
void WorkingStoreSeeds() {
    const char* names[] = {"global", "user_kits", "rom_kits", "prg_a", "prg_b", "prg_c", "prg_d",
                           "prg_e",  "prg_f",     "gm",       "cmb_a", "cmb_b", "cmb_c", "cmb_d",
                           "cmb_e",  "cmb_f"};
    for (int f = 0; f < 16; ++f) {
        const std::string n = names[f];
        Seed("working_store", n + "_own", B({f, 3}));                        // the editor's own file
        Seed("working_store", n + "_tiled", B({f, 1}) + Text("KARMA PROGRAM"));  // first accepted length
        Seed("working_store", n + "_short", B({f, 0}) + Text("KARMA"));
    }
    // Dump forms: the own dump, a dump of repeated bytes, and one with a foreign header.
    for (int f : {1, 3, 8, 10}) {
        const std::string n = names[f];
        Seed("working_store", n + "_own_dump", B({f, 7}));
        Seed("working_store", n + "_dump", B({f, 2}) + Text("INITIAL"));
        Seed("working_store", n + "_dump_header", B({f, 0x12, 0xF0, 0x42, 0x35, 0x5D, 0x72, 0, 1, 0}) + Text("X"));
    }
    // The MOSS-sized bank in a PCM bank's file and the reverse.
    Seed("working_store", "prg_a_moss_sized", B({3, 5}) + Text("INITIAL MOSS PRG"));
    Seed("working_store", "prg_f_pcm_sized", B({8, 1}) + Text("KARMA PROGRAM"));
    // The user kit file as a dump whose closing byte was lost.
    Seed("working_store", "user_kits_dump_cut", B({1, 7, 0x04, 0x96, 0xE4, 0x00}));
}

// ---- receive: mode, flags, channel, then messages -------------------------------
Bytes Raw(const Bytes& message) { return B({0}) + U16(message.size()) + message; }

void ReceiveSeeds() {
    const Bytes h = B({0xF0, 0x42, 0x30, 0x5D});
    const Bytes pcm = InitialPcmPrg(), moss = InitialMossPrg(), cmb = InitialCmb();
    const Bytes start = B({3, 0, 0});  // Program Edit, on line, channel 1
    const Bytes combiEdit = B({1, 0, 0});
    struct Message {
        const char* name;
        Bytes bytes;
    };
    const std::vector<Message> messages = {
        {"program_dump", BuildProgramDump(h, pcm)},
        {"moss_program_dump", BuildProgramDump(h, moss)},
        {"combi_dump", BuildCombiDump(h, cmb)},
        {"global_dump", BuildGlobalDump(h, InitialGlobal())},
        {"ge_dump", BuildGEDump(h, InitialUserGE(), 1190)},
        {"program_to_slot", BuildProgramToSlot(h, pcm, 2, 17)},
        {"moss_to_slot", BuildProgramToSlot(h, moss, 5, 127)},
        {"combi_to_slot", BuildCombiToSlot(h, cmb, 0, 127)},
        {"mode_change", BuildModeChange(h, 3)},
        {"data_load_completed", h + B({0x23, 0xF7})},
        {"mode_data", h + B({0x42, 0x03, 0xF7})},
        {"identity_reply", B({0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x5D, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
                              0xF7})},
        {"drum_par_change", BuildDrumParChange(h, 3, 36, 4, 100)},
    };
    for (const Message& m : messages) Seed("receive", m.name, start + Raw(m.bytes));
    // A program dump followed by changes of its pages, applied at the next tick.
    Bytes edits = start + Raw(BuildProgramDump(h, pcm));
    for (int page : {0, 1, 2, 15, 28, 29, 30, 31, 36, 37, 39})
        edits += Raw(BuildParChangeSplit(h, ModeProgramEdit, page, 3, 0, 64));
    Seed("receive", "program_changes", edits);
    Bytes mossEdits = start + Raw(BuildProgramDump(h, moss));
    for (int page : {40, 45, 50, 62, 70, 75, 77})
        mossEdits += Raw(BuildParChangeSplit(h, ModeProgramEdit, page, 2, 1, 3));
    Seed("receive", "moss_changes", mossEdits);
    Seed("receive", "combi_changes",
         combiEdit + Raw(BuildCombiDump(h, cmb)) + Raw(BuildParChangeSplit(h, ModeCombiEdit, 0, 1, 0, 5)));
    // One user kit and a change of it (the kit dump is a shape: the whole one is too long here).
    Seed("receive", "drum_kit", start + B({2, 4, 1, 7, 0, 8}) + Text("KIT NAME") + Raw(BuildDrumParChange(h, 7, 60, 1, 3)));
    Seed("receive", "all_drum_kits", start + B({2, 5, 0, 0, 0, 4}) + Text("KITS"));
    // The last slot of a bulk receive of bank E, with the board and the whole run.
    Seed("receive", "bulk_last_slot", B({3, 2 | 4 | 16, 0}) + Raw(BuildProgramToSlot(h, pcm, 4, 127)));
    Seed("receive", "bulk_user_ge", B({3, 2, 0}) + B({2, 6, 0, 11, 101, 0, 4}) + Text("User"));
    // Off-line: the same program dump and a slot dump of a bulk receive.
    Seed("receive", "offline_bulk", B({0, 1 | 2, 0}) + Raw(BuildProgramToSlot(h, pcm, 0, 3)));
    // The local echo of a sent dump reaches the dispatcher off-line too.
    Seed("receive", "offline_echo", B({3, 1, 0, 0x80}) + Raw(BuildProgramDump(h, pcm)).from(2));
    // Off-line with LOCAL ON-OFF: a note is echoed, a dump is dropped.
    Seed("receive", "offline_local_thru",
         B({3, 1 | 0x80, 0}) + Raw(B({0x90, 60, 100})) + Raw(BuildGlobalDump(h, InitialGlobal())));
    // Other channels: a message for channel 5 reaches an editor on channel 1 and one on 5.
    const Bytes h5 = B({0xF0, 0x42, 0x34, 0x5D});
    Seed("receive", "channel_5", B({3, 0, 4}) + Raw(BuildGlobalDump(h5, InitialGlobal())));
    Seed("receive", "other_channel", B({3, 0, 0}) + Raw(BuildGlobalDump(h5, InitialGlobal())));
    // The exchange of two slots: the second written at the data-load-completed reply.
    Seed("receive", "pending_write", B({3, 1 << 5, 0}) + Raw(BuildProgramDump(h, pcm)));
    Seed("receive", "pending_moss_clipboard", B({3, 3 << 5, 0}) + Raw(BuildProgramDump(h, moss)));
}

// ---- effects: slot, then changes (what, index, high, low) ------------------------
void EffectSeeds() {
    // Default blocks of a few types as insert slots, each with a change of every kind.
    for (int type : {1, 8, 20, 52, 80, 90, 102}) {
        Seed("effects", "type_" + std::to_string(type),
             B({0xC0, type, 0, 3, 0, 64, 4, 5, 0x7F, 0x7F, 2, 9, 0, 0, 3, 17, 0, 0}));
    }
    Seed("effects", "master_slot", B({0x80, 47, 1 << 2 | 5 << 2, 2, 1, 0}));
    Seed("effects", "type_byte_past_102", B({20}) + fuzz::Tile(B({0x10, 0x20}), 16) + B({0x7F, 0x50, 0, 0}) + B({0, 1, 0, 5}));
    Seed("effects", "initial_insert_slot", B({24}) + InitialIFX() + B({0, 0, 0, 100, 3, 18, 0, 0}));
}

// ---- MOSS: block form, page, changes (group, number, msb, lsb) ------------------
void MossSeeds() {
    const Bytes block = InitialMossBlock();
    Seed("moss", "initial_block_static", B({(40 << 1) | 1}) + block.mid(1, 40) + B({0, 40 - 36, 1, 0, 5, 45 - 36, 3, 127, 100}));
    Seed("moss", "model_page", B({0, 0x80 | (2 << 1)}) + B({62 - 36, 0, 0, 64, 63 - 36, 5, 1, 3, 74 - 36, 2, 2, 0}));
    Seed("moss", "repeated_block", B({6 << 1, 3}) + Text("MOSS!!") + B({50 - 36, 7, 0, 99, 61 - 36, 31, 127, 0}));
}

// ---- program: mode, held kind, form, then bodies of seven bytes -------------------
void ProgramSeeds() {
    Seed("program", "pcm_changes",
         B({1, 0, 2}) + B({3, 0, 0, 0, 5, 0, 64, 3, 0, 1, 0, 2, 0, 10, 3, 0, 2, 0, 7, 0, 99, 3, 0, 30, 0, 2, 0, 50}) +
             B({3, 0, 31, 0, 3, 0, 20, 3, 0, 39, 0, 4, 0, 12, 0x7F, 9, 0, 0, 0, 0, 0}));
    Seed("program", "moss_changes", B({1, 1, 6}) + B({3, 0, 40, 0, 2, 0, 3, 3, 0, 75, 0, 1, 0, 1, 3, 0, 77, 0, 0, 0, 9}));
    Seed("program", "repeated_pcm", B({0, 0, 1 | (4 << 2)}) + Text("PROG"));
    Seed("program", "repeated_moss", B({1, 0, 1 | 0x80 | (4 << 2)}) + Text("MOSS"));
    Seed("program", "short_record", B({0, 1, 0, 0x03, 0x2B}) + Text("KARMA PROGRAM"));
}

// ---- combination: IsUpdating, module, timbre, open windows, form, then
// operations of seven bytes ----------------------------------------------------------
void CombinationSeeds() {
    const Bytes allOpen = B({1, 1, 2, 0xFF, 0xFF});
    Seed("combination", "initial_changes",
         allOpen + B({2}) +
             B({1, 3, 2, 0, 0, 100, 0,          // timbre 3 level
                1, 14, 2, 0, 0, 15, 0,          // insert 3 type
                1, 20, 6, 0, 0, 1, 0,           // chain on
                1, 23, 0, 0, 0x7F, 0x74, 0,     // EQ low gain -6 dB
                1, 11, 2, 0, 0, 1, 0,           // module B on
                1, 3, 11, 0, 0x40, 0, 0,        // detune -8192
                1, 16, 3, 0, 0, 20, 0,          // a parameter of insert 2
                2, 9, 1, 35, 0, 1, 1,           // page 9 parameter 163
                0, 10, 0, 0, 1, 2, 0x80,        // a whole timbre stored
                3, 5, 0, 0, 0, 0, 0}));         // a category
    Seed("combination", "repeated", B({0, 0, 0, 0, 0}) + B({1 | (4 << 2)}) + Text("COMB"));
    Seed("combination", "short_record", B({0, 0, 0, 0, 0}) + B({0, 0x03, 0xFF}) + Text("Combination"));
}

// ---- GE files: which, length, GE, bytes --------------------------------------------
void GEFileSeeds() {
    const Bytes ge = InitialUserGE().mid(1, 40);
    Seed("ge_files", "user_whole", B({1, 0x0D, 0xB7, 0x40, 0, 0}) + ge);       // 898880 bytes
    Seed("ge_files", "user_one_and_a_bit", B({1, 0, 0x0B, 0x00, 0, 0}) + ge);  // 2816 bytes
    Seed("ge_files", "rom_first", B({0, 0, 0x0A, 0xF9, 0, 0}) + ge);           // GE 0 of a 2809-byte file
    Seed("ge_files", "rom_last", B({0, 0x33, 0x01, 0xF6, 0x04, 0xA5}) + ge);   // GE 1189, the whole file
    Seed("ge_files", "rom_cut", B({0, 0x00, 0x20, 0x00, 0x00, 0x03}) + ge);    // GE 3, file too short
    Seed("ge_files", "user_ge_number", B({0, 0x32, 0x00, 0x00, 0x05, 0xE5}));  // 1509
}

// ---- drum dumps: channel, flags, operations -------------------------------------
void DrumSeeds() {
    const Bytes h = B({0xF0, 0x42, 0x30, 0x5D});
    const Bytes kitDump = BuildDrumKitDump(h, InitialDrumKit(), 9);
    Seed("drum_dumps", "one_kit_built", B({0, 0, 0, 9, 0}) + U16(kitDump.size()) + kitDump + B({9, 9, 36}));
    Seed("drum_dumps", "one_kit_shaped", B({0, 1, 0, 5, 1, 5, 4}) + Text("KIT1") + B({5}) + B({5, 36, 0, 3, 0, 100}));
    Seed("drum_dumps", "all_kits_bulk", B({0, 3, 4, 1, 0, 4}) + Text("KITS"));
    Seed("drum_dumps", "all_kits_short", B({0, 0, 4, 5 | (3 << 3), 0, 4}) + Text("KITS"));
    Seed("drum_dumps", "paste_and_show", B({0, 0, 9, 2, 60, 12, 4}) + Text("SNDS") + B({9, 70, 10}));
    Seed("drum_dumps", "last_kit_bulk", B({0, 1, 0, 63, 1, 63, 2}) + Text("Z!"));
}

// ---- MIDI input: options, play channel, controller, then messages --------------
void MidiInputSeeds() {
    // The program and combination selections the editor sends, played back on the keyboard.
    Bytes keys = B({0x0C, 2, 7});  // channel thru, status bar; play channel 3; controller 7
    for (const ShortMsg& m : PrgSelectMessages(2, 1, 17, BankMapKorg)) {
        const Bytes wire = ShortMessageBytes(static_cast<std::uint8_t>(m.status), static_cast<std::uint8_t>(m.data1),
                                             static_cast<std::uint8_t>(m.data2));
        keys += B({static_cast<int>(wire.size())}) + wire;
    }
    keys += B({3, 0x92, 60, 100, 3, 0xB2, 7, 90, 3, 0x82, 60, 0});
    Seed("midi_input", "keyboard_thru", keys);
    Seed("midi_input", "keyboard_channel_1", B({0, 0, 0, 3, 0x95, 64, 127, 2, 0xC5, 10, 1, 0xF8, 6}) +
                                                 B({0xF0, 0x42, 0x30, 0x5D, 0x12, 0xF7}));
    // LOCAL ON-OFF echoes the instrument's notes; its system-exclusive messages go to the dispatcher.
    Seed("midi_input", "local_thru_offline",
         B({3, 0, 0, 0x83, 0x90, 48, 80, 0x82, 0xE0, 0, 0x86, 0xF0, 0x42, 0x30, 0x5D, 0x23, 0xF7}));
}

// ---- User files: a selector byte (0 list, 1 program, 2 combination), then the file --------
void UserFileSeeds() {
    Seed("user_files", "list_mixed_ends", B({0}) + Text("piano.klp\r\nstrings.klp\rpads.klp\nlast"));
    Seed("user_files", "program_raw", B({1}) + InitialPcmPrg());
    Seed("user_files", "moss_program_raw", B({1}) + InitialMossPrg());
    Seed("user_files", "program_dump", B({1}) + BuildProgramDump(B({0xF0, 0x42, 0x30, 0x5D}), InitialPcmPrg()));
    Seed("user_files", "combination_dump", B({2}) + BuildCombiDump(B({0xF0, 0x42, 0x30, 0x5D}), InitialCmb()));
}

// ---- PCG and bank files: a selector byte (not a multiple of 8: a PCG file), then the file;
// 0: a bank file, its kind (0..5: 5, 40, 7, 17, 21, 27), bank, two shape bytes, content.
Bytes Be32(std::uint32_t v) {
    return B({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
              static_cast<int>(v & 0xFF)});
}

Bytes PcgChunk(const char* tag, std::uint32_t count, std::uint32_t size, std::uint32_t id, const Bytes& items) {
    return Text(tag) + Be32(static_cast<std::uint32_t>(12 + items.size())) + Be32(count) + Be32(size) + Be32(id) + items;
}

Bytes PcgHead(int model) { return Text("KORG") + B({model}) + Bytes(27, 0); }

Bytes Repeat(const Bytes& item, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.append(item);
    return out;
}

void PcgSeeds() {
    const Bytes glb850 = Text("GLB1") + Be32(850) + InitialGlobal();
    Seed("pcg", "karma_banks",
         B({1}) + PcgHead(0x5D) + PcgChunk("PBK1", 2, 812, 0, Repeat(InitialPcmPrg(), 2)) +
             PcgChunk("MBK1", 1, 876, 0, InitialMossPrg()) + PcgChunk("CBK1", 1, 1024, 5, InitialCmb()) +
             PcgChunk("DBK1", 2, 4112, 0, Repeat(InitialDrumKit(), 2)) + glb850);
    Seed("pcg", "karma_older_layouts",
         B({1}) + PcgHead(0x5D) + PcgChunk("PBK1", 2, 804, 1, Repeat(InitialPcmPrg().mid(1, 804), 2)) +
             PcgChunk("MBK1", 1, 868, 0, InitialMossPrg().mid(1, 868)) +
             PcgChunk("CBK1", 1, 996, 0, InitialCmb().mid(1, 996)));
    Seed("pcg", "triton_banks",
         B({2}) + PcgHead(0x50) + PcgChunk("PBK1", 2, 540, 0x20000, Repeat(InitialPcmPrg().mid(1, 540), 2)) +
             PcgChunk("PBK1", 1, 604, 0x20003, InitialMossPrg().mid(1, 604)) +
             PcgChunk("CBK1", 2, 448, 0x20001, Repeat(InitialCmb().mid(1, 448), 2)) +
             PcgChunk("ABK1", 1, 16, 0, Bytes(16, 0)) + Text("GLB1") + Be32(876) + InitialGlobal() + Bytes(26, 0));
    Seed("pcg", "karma_cut_short", B({3}) + PcgHead(0x5D) + PcgChunk("PBK1", 128, 812, 2, InitialPcmPrg().mid(1, 900)));
    Seed("pcg", "tag_in_a_name",
         B({1}) + PcgHead(0x5D) + PcgChunk("PBK1", 1, 812, 0, Text("PBK1") + Be32(0) + Be32(1) + Be32(812) + Be32(3) +
                                                                    InitialPcmPrg().from(21)));
    const char* kinds[] = {"program_bank", "moss_bank", "combination_bank", "global", "user_ges", "drum_kits"};
    for (int k = 0; k < 6; ++k) {
        const Bytes content = k == 1 ? InitialMossPrg() : k == 2 ? InitialCmb() : k == 3 ? InitialGlobal()
                              : k == 4 ? InitialUserGE() : k == 5 ? InitialDrumKit() : InitialPcmPrg();
        const int bank = k == 1 ? 5 : 0;
        Seed("pcg", std::string(kinds[k]) + "_tiled", B({0, k, bank, 0x80, k >= 4 ? 2 : 0}) + content.mid(1, 64));
        Seed("pcg", std::string(kinds[k]) + "_raw", B({0, k, bank, 0, 0}) + content.mid(1, 64));
    }
    Seed("pcg", "program_bank_dump", B({0, 0, 1, 0x80, 1}) + InitialPcmPrg().mid(1, 64));
}


// ---- all-data files: form byte, then the file or the assembly choices ------------
void AllDataSeeds() {
    const Bytes head = Text("Zandolique ] 0.1.0 14/12/202615:04:05") + Bytes(13, ' ');
    Seed("all_data", "user_ges_only",
         B({0}) + head + Text("ProgKarmaCombKarmaKarmaUsrGE") + InitialUserGE() + Text("EndDataI"));
    Seed("all_data", "no_user_ges", B({0}) + head + Text("GlobI850  ") + InitialGlobal() +
                                        Text("ProgKarmaCombKarmaKarmaUsrGEEndDataI"));
    Seed("all_data", "pcg_banks",
         B({0}) + PcgHead(0x5D) + PcgChunk("PBK1", 2, 812, 0, Repeat(InitialPcmPrg(), 2)) +
             PcgChunk("MBK1", 1, 876, 0, InitialMossPrg()) + PcgChunk("CBK1", 1, 1024, 5, InitialCmb()) +
             PcgChunk("DBK1", 2, 4112, 0, Repeat(InitialDrumKit(), 2)) + Text("GLB1") + Be32(850) + InitialGlobal());
    // Assembled: model 5Dh, sections (tag, bank, length choice, piece length, piece).
    const Bytes piece = InitialPcmPrg().mid(1, 16);
    Seed("all_data", "assembled_complete",
         B({1, 1, 7}) + B({0}) + U16(1) + B({16}) + piece +  // global
             B({1}) + U16(0) + B({0}) +                     // ProgKarma
             B({2, 0}) + U16(1) + B({16}) + piece +         // bank A
             B({2, 5}) + U16(1) + B({16}) + piece +         // bank F
             B({3}) + U16(0) + B({0}) +                     // CombKarma
             B({4, 1}) + U16(1) + B({16}) + piece +         // combination bank B
             B({5}) + U16(64) + B({16}) + piece +           // 64 kits
             B({6}) + U16(320) + B({16}) + piece);          // 320 GEs
    Seed("all_data", "assembled_cut_bank", B({1, 1, 1}) + B({2, 2}) + U16(1000) + B({16}) + piece);
    Seed("all_data", "assembled_model_zero", B({1, 0, 0, 0}) + B({2, 0}) + U16(1) + B({16}) + piece);
    // Program bank A cut to 1900 bytes, holding "CmbBank I" 0 every 60 bytes; the one at
    // 499 is 131072 bytes before the combination heading, over damaged kits, user GEs
    // and global block and a whole bank B: out of the writer's order, no section.
    const Bytes filler = Text("abcdefghijklmnop");
    const Bytes tagEvery60 = Text("abcdefghijklmnopqrs") + Text("CmbBank I") + B({0}) + Bytes(31, 'x');
    Seed("all_data", "regression_combination_tag_in_a_damaged_program_bank",
         B({1, 1, 5}) + B({2}) + U16(1900) + B({60}) + tagEvery60 + B({0}) +  // bank A, 1900 bytes
             B({5}) + U16(0x83) + B({16}) + filler +                            // 4 kits and 7 bytes
             B({6}) + U16(0x105) + B({16}) + filler +                           // 3 GEs and 11 bytes
             B({0}) + U16(812) + B({16}) + filler +                             // 812 global bytes
             B({2}) + U16(7) + B({16}) + filler + B({1}) +                      // bank B, whole
             B({3}) + U16(0) + B({0}));                                         // CombKarma
}

// ---- library and song files: choices, a file form (see ChooseFile), file bytes ---
// Forms: {0, n} n whole units; {3, i, 0} exact length i; {3, i, 1} one byte more;
// {6, hi, lo} a length below five units and a little; {7, hi, lo} a sparse file past the largest.
void LibraryFileSeeds() {
    const Bytes records[3] = {InitialPcmPrg(), InitialCmb(), InitialMossPrg()};
    const char* kinds[3] = {"program", "combination", "moss"};
    for (int k = 0; k < 3; ++k) {
        const std::string n = kinds[k];
        Seed("category_library", n + "_two_records", B({k, 1, 2, 0, 2}) + records[k]);
        Seed("category_library", n + "_bank_dump", B({k, 0, 1, 3, 0, 0}) + B({0xF0, 0x42, 0x30, 0x5D, 0x4C, 0, 1, 0}));
        Seed("category_library", n + "_import_cut", B({k, 2, 3, 6, 0x03, 0x2B}) + records[k]);
        Seed("category_library", n + "_huge", B({k, 0, 1, 7, 0xFF, 0xFF}));
        Seed("phantom_banks", n + "_raw_bank", B({k, 5, 3, 0, 0}) + records[k]);
        Seed("phantom_banks", n + "_bank_dump", B({k, 127, 3, 1, 0}) + B({0xF0, 0x42, 0x30, 0x5D, 0x4C, 0, 1, 0}));
        Seed("phantom_banks", n + "_one_over", B({k, 0, 3, 0, 1}) + records[k]);
        Seed("phantom_banks", n + "_huge", B({k, 64, 7, 0x10, 0}));
    }
    const Bytes entry = Text("FXP: 00  KARMA PROGRAM   FXi:000 No Effect") + InitialPcmPrg().mid(17, 68);
    Seed("effect_files", "library_two", B({0, 0, 2}) + Text("FXP: 00  KARMA PROGRAM") + entry);
    Seed("effect_files", "library_cut", B({0, 6, 0x01, 0x00}) + entry);
    Seed("effect_files", "library_huge", B({0, 7, 0, 1}));
    Seed("effect_files", "older_all_data", B({1, 3, 0, 0}) + Text("OLD PROG  ") + B({0x11, 0x22, 0x33}));
    Seed("effect_files", "older_items", B({1, 0, 4}) + Text("OLDER EFFECT ITEM"));
    Seed("effect_files", "older_all_data_over", B({1, 3, 0, 1}) + Text("X"));
    const Bytes sound = B({0, 12, 1, 64, 0, 0, 0, 0}) + Text("BD-Dry 1");
    Seed("drum_library", "three_sounds", B({0, 3}) + sound);
    Seed("drum_library", "cut_sound", B({6, 0x01, 0x00}) + sound);
    Seed("drum_library", "empty", B({0, 0}));
    Seed("drum_library", "huge", B({7, 0x40, 0}));
    Seed("song_setup", "own_lines", B({3, 0, 0}) + Text(" 100 \r\n"));
    Seed("song_setup", "largest", B({3, 1, 0}) + Text("-7      \r"));
    Seed("song_setup", "one_over", B({3, 1, 1}) + Text(" 612\n"));
    Seed("song_setup", "few_lines", B({6, 0, 40}) + Text("  32767 x\r\n+5\r\n\r\n99999\r\n"));
    Seed("song_setup", "huge", B({7, 0xFF, 0}));
}

void DrumMapSeeds() {
    DrumMapNames names;
    for (int k = 0; k < 128; ++k) names[static_cast<std::size_t>(k)] = DefaultDrumSoundName(k);
    const char* layouts[3] = {"gm64", "gm88", "expanded"};
    for (int l = 0; l < 3; ++l) {
        const Bytes map = BuildDrumMap(static_cast<DrumMapLayout>(l), names);
        Seed("drum_map", std::string(layouts[l]) + "_built", B({l, 0}) + U16(map.size()) + map);
        Seed("drum_map", std::string(layouts[l]) + "_edited",
             B({l, 4, 64, 0, 0, 9, 65, 1, 1, 3, 66, 2, 1, 11, 127, 3, 0, 0x2A}) + U16(map.size()) + map);
        Seed("drum_map", std::string(layouts[l]) + "_cut", B({l, 0}) + U16(map.size() - 1) + map);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];
    WorkingStoreSeeds();
    ReceiveSeeds();
    EffectSeeds();
    MossSeeds();
    ProgramSeeds();
    CombinationSeeds();
    GEFileSeeds();
    DrumSeeds();
    MidiInputSeeds();
    UserFileSeeds();
    PcgSeeds();
    AllDataSeeds();
    LibraryFileSeeds();
    DrumMapSeeds();
    return 0;
}
