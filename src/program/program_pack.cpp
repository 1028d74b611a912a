/*
 * Splits a packed program into the blocks of the current program and joins them again.
 * UnpackProgram takes the length as the kind, stores the part both kinds share, then fills either
 * the PCM blocks or CurMossBlock and empties the other side. The Store helpers put a block into
 * the state first, then derive decoded values and tell the listeners, which may be null. Held
 * remembers the kind; GetProgramData, ShowMossLevels and the category functions follow it, so it
 * has to match the blocks that are filled.
 */
#include "program/program_pack.h"

#include <string>

#include "core/app_state.h"
#include "core/records.h"
#include "karma/karma_setters.h"
#include "karma/karma_state.h"
#include "moss/moss_block.h"
#include "moss/moss_state.h"
#include "moss/moss_text.h"
#include "program/program_effects.h"

namespace velmoray {

namespace {

// The MOSS table rows of the oscillator types of MOSS oscillators 1 and 2.
constexpr int MossOscTypeRow[2] = {188, 204};
// The MOSS table rows of the levels of amplifiers 1 and 2, and of the pan.
constexpr int MossAmpLevelRow[2] = {356, 366};
constexpr int MossPanRow = 286;


void Stored(ProgramState& prg, ProgramBlock block, int index = 0) {
    if (prg.Overview) prg.Overview->BlockStored(block, index);
}

void UpDateMe(ProgramState& prg, ProgramWindow window) {
    if (prg.Windows) prg.Windows->UpDateMe(window);
}

// Slots 0..4 take the 24-byte insert blocks, slots 5 and 6 the 20-byte master blocks. The whole
// block is kept, while the type is picked from the low seven bits of byte 17: a byte of 133 gives
// type 5.
void StoreEffectSlot(ProgramContext c, int slot, const Bytes& block) {
    ProgramState& prg = c.Prg;
    prg.PrgRec.FX[static_cast<std::size_t>(slot)] = block;
    const int type = block.at(17) % 128;
    const bool on = block.bit(18, 6);
    prg.PrgFXOn[static_cast<std::size_t>(slot)] = on;
    // Bit 7 is read as the chain switch for insert slots; what is shown as chain setting for slots
    // 5 and 6 comes from the effect common block in StoreMFXCommon.
    if (slot < 5) prg.FXChainOn[static_cast<std::size_t>(slot)] = block.bit(18, 7);
    if (prg.Overview) {
        prg.Overview->ShowFXType(slot, type);
        prg.Overview->ShowFXOn(slot, on);
        // Bytes 23 and 24 exist in the insert blocks alone. A master block ends at byte 20, so
        // this test keeps the reads inside the block.
        if (slot < 5) {
            prg.Overview->ShowFXSend(slot, 0, block.at(23), true);
            prg.Overview->ShowFXSend(slot, 1, block.at(24), true);
        }
    }
    if (prg.Effects) {
        prg.Effects->SlotPar(slot, SlotItem::On, on ? 1 : 0, {}, true);
        prg.Effects->ShowMFX(block, slot, type);
    }
    Stored(prg, slot < 5 ? ProgramBlock::InsertFX : slot == 5 ? ProgramBlock::MasterFX1 : ProgramBlock::MasterFX2,
           slot < 5 ? slot : 0);
}

void StoreMFXCommon(ProgramContext c, const Bytes& block) {
    ProgramState& prg = c.Prg;
    prg.PrgRec.MFXCommon = block;
    if (prg.Overview) {
        prg.Overview->ShowReturnLevel(0, block.at(1), true);
        prg.Overview->ShowReturnLevel(1, block.at(2), true);
    }
    if (prg.Effects) {
        // Byte 3 packs three settings: bit 3 chain on, bit 2 direction, bits 1..0 output. A byte
        // of 14 gives on 1, direction 1, output 2. Both master slots are shown the same values, as
        // one common block serves them.
        const int chainOn = static_cast<int>(block.bits(3, 3, 3));
        const int dir = static_cast<int>(block.bits(3, 2, 2));
        const int out = block.at(3) % 4;
        for (int slot : {5, 6}) {
            prg.Effects->SlotPar(slot, SlotItem::ChainOn, chainOn, std::to_string(chainOn), true);
            prg.Effects->SlotPar(slot, SlotItem::ChainDir, dir, ChainDirText(dir), true);
            prg.Effects->SlotPar(slot, SlotItem::ChainOut, out, ChainOutText(out), true);
            prg.Effects->SlotPar(slot, SlotItem::ChainLevel, block.at(4), std::to_string(block.at(4)), true);
        }
    }
    Stored(prg, ProgramBlock::MasterFXO);
}

// A block is stored before its window is told, so a window that reads the record finds the new
// bytes.
void StoreKarma(ProgramContext c, const Bytes& text) {
    ProgramState& prg = c.Prg;
    ProgramRecord& rec = prg.PrgRec;
    rec.KarmaSwitch = text.mid(PrgKarmaSwitchPos, PrgKarmaSwitchSize);
    UpDateMe(prg, ProgramWindow::KarmaSwitch);
    Stored(prg, ProgramBlock::KarmaSwitch);
    rec.KarmaCommon = text.mid(PrgKarmaCommonPos, PrgKarmaCommonSize);
    UpDateMe(prg, ProgramWindow::KarmaCommon);
    Stored(prg, ProgramBlock::KarmaCommon);
    rec.KarmaModule = text.mid(PrgKarmaModulePos, PrgKarmaModuleSize);
    // Comes before the GE window and the overview are refreshed: the overview is given PrgModuleGE
    // out of the same c.Karma that this call receives.
    KarmaModuleLoaded(c.Karma, KarmaOwner::Program, 0, rec.KarmaModule);
    UpDateMe(prg, ProgramWindow::KarmaModule);
    UpDateMe(prg, ProgramWindow::KarmaGE);
    if (prg.Overview) prg.Overview->ShowModuleGE(c.Karma.PrgModuleGE, ModuleGEName(c.App, c.Karma.PrgModuleGE));
    Stored(prg, ProgramBlock::KarmaModule);
}

void StoreCommon(ProgramState& prg, const Bytes& block) {
    prg.PrgRec.Common = block;
    // The mode is the low two bits of byte 1. It is set before SwitchMode runs, so that windows
    // looking at OscMode find the mode of the new program.
    prg.OscMode = block.at(1) % 4;
    if (prg.Overview) {
        prg.Overview->ShowOscMode(prg.OscMode);
        prg.Overview->ShowCategory(block.at(3) % 16);
    }
    UpDateMe(prg, ProgramWindow::Common);
    if (prg.Windows) prg.Windows->SwitchMode();
    Stored(prg, ProgramBlock::Common);
}

void StorePitchEG(ProgramState& prg, const Bytes& block) {
    prg.PrgRec.PitchEG = block;
    for (int i = 0; i < 6; ++i) {
        // Bytes 1, 3 and 6 are levels and go through EnvelopePoint; bytes 2, 4 and 5 are kept as
        // stored.
        const bool level = i == 0 || i == 2 || i == 5;
        const int b = block.at(static_cast<std::size_t>(i) + 1);
        prg.PitchEGPoints[static_cast<std::size_t>(i)] = level ? EnvelopePoint(b) : b;
    }
    UpDateMe(prg, ProgramWindow::PitchEG);
    Stored(prg, ProgramBlock::PitchEG);
}

void StoreOscillator(ProgramState& prg, int o, const Bytes& text) {
    ProgramRecord& rec = prg.PrgRec;
    const std::size_t base = PrgOscBase[static_cast<std::size_t>(o)];
    auto piece = [&](OscBlock b) {
        // Offsets count from 0 and the base is a position from 1, so their sum is a position from
        // 1 too: the Filter block of oscillator 2 lies at 657 + 56 = 713 and is 8 bytes long.
        const OscBlockPlace& p = OscBlockPlaces[static_cast<std::size_t>(b)];
        return text.mid(base + p.offset, p.length);
    };
    const auto oi = static_cast<std::size_t>(o);

    // PP_Osc_Par: each bank is set before its multisample is shown.
    const Bytes osc = piece(OscBlock::Osc);
    rec.Osc[oi] = osc;
    for (int layer = 0; layer < 2; ++layer) {
        // The layers lie four bytes apart: two bytes of multisample number, then the bank, then
        // the level.
        const std::size_t at = layer == 0 ? 1 : 5;
        const auto li = static_cast<std::size_t>(layer);
        prg.OscSampleBank[li][oi] = osc.at(at + 2);
        // The high part of the number is in bits 5..0 of the first byte; bits 7 and 6 are left
        // out. Bytes 129 and 5 give 1 x 256 + 5 = 261.
        prg.OscSampleNo[li][oi] = static_cast<int>(osc.bits(at, 5, 0) * 256 + osc.at(at + 1));
        if (prg.Overview) {
            prg.Overview->ShowVoice(o, layer, prg.OscSampleBank[li][oi], prg.OscSampleNo[li][oi]);
            prg.Overview->ShowOscLevel(o, layer, osc.at(at + 3));
        }
    }
    Stored(prg, ProgramBlock::Osc, o);

    rec.LFO[oi] = piece(OscBlock::LFO1);
    rec.LFO[2 + oi] = piece(OscBlock::LFO2);

    rec.Pitch[oi] = piece(OscBlock::Pitch);
    if (o == 0) {
        const int b = rec.Pitch[0].at(1);
        // Bytes from 100 up stand for negative values: 244 gives -12. The value follows oscillator
        // 1, and storing oscillator 2 leaves it alone.
        prg.AuditionOctave = b < 100 ? b : b - 256;
    }
    Stored(prg, ProgramBlock::OscPitch, o);

    rec.Filter[oi] = piece(OscBlock::Filter);
    rec.FilterAB[oi] = piece(OscBlock::FilterA);
    rec.FilterAB[2 + oi] = piece(OscBlock::FilterB);

    rec.FilterEG[oi] = piece(OscBlock::FilterEG);
    for (int i = 0; i < 9; ++i) {
        const int b = rec.FilterEG[oi].at(static_cast<std::size_t>(i) + 1);
        // Levels and plain values alternate, starting with a level: bytes 1, 3, 5, 7 and 9 become
        // points, the bytes between them are kept as stored.
        prg.FilterEGPoints[oi][static_cast<std::size_t>(i)] = i % 2 == 0 ? EnvelopePoint(b) : b;
    }
    Stored(prg, ProgramBlock::OscFilterEG, o);

    rec.FilterKT[oi] = piece(OscBlock::FilterKT);

    rec.Amp[oi] = piece(OscBlock::Amp);
    if (prg.Overview) prg.Overview->ShowVolume(o, rec.Amp[oi].at(1));
    Stored(prg, ProgramBlock::OscAmp, o);

    rec.AmpEG[oi] = piece(OscBlock::AmpEG);
    for (int i = 0; i < 8; ++i) {
        const int b = rec.AmpEG[oi].at(static_cast<std::size_t>(i) + 1);
        // The same alternation over eight bytes, so byte 7 is the last level and byte 8 a plain
        // value.
        prg.AmpEGPoints[oi][static_cast<std::size_t>(i)] = i % 2 == 0 ? EnvelopePoint(b) : b;
    }
    Stored(prg, ProgramBlock::OscAmpEG, o);

    rec.AmpKT[oi] = piece(OscBlock::AmpKT);

    rec.Output[oi] = piece(OscBlock::Output);
    if (prg.Overview) prg.Overview->ShowPan(o, rec.Output[oi].at(2) % 128);
    UpDateMe(prg, ProgramWindow::OutputMix);
    Stored(prg, ProgramBlock::OscOutput, o);
}

void StoreMoss(ProgramContext c, const Bytes& text) {
    ProgramState& prg = c.Prg;
    // The block must be in place before the GetMossPar calls below, which are handed c.Moss to
    // read the new program.
    c.Moss.CurMossBlock = text.mid(MossBlockPos, MossBlockSize);
    if (prg.Overview) prg.Overview->ShowCategory(c.Moss.CurMossBlock.at(PrgCategoryPos - MossBlockPos + 1) % 16);
    for (int osc = 0; osc < 2; ++osc) {
        const int row = MossOscTypeRow[osc];
        const int type = GetMossPar(c.Moss, row);
        if (prg.Overview) prg.Overview->ShowMossOscType(osc, MossParText(c.Moss, row, type));
    }
    ShowMossLevels(c);
    if (c.App.CurrentMode == ModeProgramEdit) {
        // Page numbers are 100 plus the oscillator type; & 1 keeps the table index at 0 or 1.
        const int page = 100 + GetMossPar(c.Moss, MossOscTypeRow[c.Moss.MossPageOsc & 1]);
        // SelectMossPage stands first in the condition, so it runs even without an overview panel.
        if (SelectMossPage(c.Moss, page) && prg.Overview) prg.Overview->ShowMossPage(page);
    }
    Stored(prg, ProgramBlock::Moss);
}

}  // namespace

// Reads the byte as signed and shifts it so that level 99 becomes 0. Levels -99..99 give points
// -198..0: byte 99 gives 0, byte 0 gives -99, byte 157 (level -99) gives -198.
int EnvelopePoint(int levelByte) {
    const int level = levelByte < 100 ? levelByte : levelByte - 256;
    return level - 99;
}

bool UnpackProgram(ProgramContext c, const Bytes& text) {
    // The fixed positions used below reach up to byte 812 or 876, so the length is tested before
    // anything is stored.
    if (text.size() != PcmProgramSize && text.size() != MossProgramSize) return false;
    UpdatingScope updating(c.App);
    ProgramState& prg = c.Prg;
    ProgramRecord& rec = prg.PrgRec;

    rec.Name = text.mid(1, PrgNameSize);
    Stored(prg, ProgramBlock::Name);
    for (int slot = 0; slot < 5; ++slot)
        StoreEffectSlot(c, slot, text.mid(PrgIFXPos[static_cast<std::size_t>(slot)], InsertSlotSize));
    StoreEffectSlot(c, 5, text.mid(PrgMFXPos[0], MFXBlockSize));
    StoreEffectSlot(c, 6, text.mid(PrgMFXPos[1], MFXBlockSize));
    StoreMFXCommon(c, text.mid(PrgMFXCommonPos, PrgMFXCommonSize));
    rec.EQ = text.mid(PrgEQPos, PrgEQSize);
    StoreKarma(c, text);

    if (text.size() == PcmProgramSize) {
        c.Moss.CurMossBlock.clear();  // the previous MOSS program's block is no part of this one
        prg.Held = HeldProgram::Pcm;
        StoreCommon(prg, text.mid(PrgCommonPos, PrgCommonSize));
        StorePitchEG(prg, text.mid(PrgPitchEGPos, PrgPitchEGSize));
        StoreOscillator(prg, 0, text);
        StoreOscillator(prg, 1, text);
        rec.EndRes = text.mid(PrgEndResPos, PrgEndResSize);
        Stored(prg, ProgramBlock::EndRes);
        // Comes after both oscillators are stored, so the detail panel does not refill from a mix
        // of two programs.
        if (prg.Detail) prg.Detail->RefreshProgEdit();
    } else {
        ClearPcmPart(rec);  // the previous PCM program's blocks are no part of this one
        // Set before StoreMoss, which calls ShowMossLevels: that returns at once while Held names
        // another kind.
        prg.Held = HeldProgram::Moss;
        StoreMoss(c, text);
    }
    return true;
}

// Joins the blocks in packed order without checking their lengths. With full blocks, the part up
// to KarmaModule comes to 476 bytes.
Bytes GetProgramData(ProgramContext c) {
    const ProgramState& prg = c.Prg;
    const ProgramRecord& rec = prg.PrgRec;
    if (prg.Held == HeldProgram::None) return {};

    Bytes out;
    out.reserve(MossProgramSize);
    out += rec.Name;
    for (const Bytes& fx : rec.FX) out += fx;
    out += rec.MFXCommon;
    out += rec.EQ;
    out += rec.KarmaSwitch;
    out += rec.KarmaCommon;
    out += rec.KarmaModule;

    if (prg.Held == HeldProgram::Moss) {
        if (c.Moss.CurMossBlock.empty()) c.Moss.CurMossBlock = InitialMossBlock();
        out += c.Moss.CurMossBlock;
        return out;
    }
    out += rec.Common;
    out += rec.PitchEG;
    // OscBlock values run in packed order, so changing the order of the enum would shuffle the
    // packed bytes. The oscillator is the outer loop because oscillator 1 is packed whole before
    // oscillator 2.
    for (int o = 0; o < PrgOscCount; ++o)
        for (int b = 0; b < OscBlockCount; ++b) out += OscBlockOf(rec, static_cast<OscBlock>(b), o);
    out += rec.EndRes;
    return out;
}

namespace {

// One index serves both kinds, since the common block and the MOSS block both begin at program
// byte 477: 479 - 477 + 1 = 3.
constexpr std::size_t CategoryByte = PrgCategoryPos - PrgCommonPos + 1;

// Byte 479 of the program held: common byte 3, or MOSS block byte 3.
Bytes* CategoryBlock(ProgramContext c) {
    Bytes* block = nullptr;
    if (c.Prg.Held == HeldProgram::Pcm) block = &c.Prg.PrgRec.Common;
    if (c.Prg.Held == HeldProgram::Moss) block = &c.Moss.CurMossBlock;
    // A block too short to hold the byte, such as an empty CurMossBlock, counts as none.
    return block && block->has(CategoryByte) ? block : nullptr;
}

}  // namespace

void ShowMossLevels(ProgramContext c) {
    ProgramOverviewListener* overview = c.Prg.Overview;
    if (!overview || c.Prg.Held != HeldProgram::Moss) return;
    // Read once, outside the loop, because both oscillator boxes show the same pan.
    const int pan = GetMossPar(c.Moss, MossPanRow);
    for (int osc = 0; osc < 2; ++osc) {
        overview->ShowVolume(osc, GetMossPar(c.Moss, MossAmpLevelRow[osc]));
        overview->ShowPan(osc, pan);
    }
}

int CurrentPrgCategory(ProgramContext c) {
    const Bytes* block = CategoryBlock(c);
    return block ? static_cast<int>(block->bits(CategoryByte, 3, 0)) : -1;
}

bool SetCurrentPrgCategory(ProgramContext c, int category) {
    Bytes* block = CategoryBlock(c);
    if (!block || category < 0 || category > 15) return false;
    // Changes the held block itself, so GetProgramData packs the new category from then on. The
    // upper four bits stay: byte 162 with category 5 becomes 165.
    block->setBits(CategoryByte, 3, 0, static_cast<unsigned>(category));
    if (c.Prg.Overview) c.Prg.Overview->ShowCategory(category);
    return true;
}

}  // namespace velmoray
