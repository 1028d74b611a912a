/*
 * Applies one parameter change to the held program. The page number picks the applier, which finds
 * the block that owns the parameter, writes the field into the record and tells the registered
 * views. PCM pages go through the field table and also keep display state in ProgramState:
 * oscillator mode, sample bank and number, envelope points and switch states. That state is
 * updated before the listeners are called, because a view may redraw from it, and it is kept even
 * when no view is registered. The KARMA, MOSS and effect pages are handed to their own appliers,
 * and the result tells the caller whether the change was taken.
 */
#include "program/program_update.h"

#include "program/program_pack.h"

#include <span>
#include <string>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "core/value_names.h"
#include "effects/encoders/mfx_encoders.h"
#include "karma/karma_setters.h"
#include "karma/karma_state.h"
#include "moss/moss_block.h"
#include "moss/moss_state.h"
#include "program/program_effects.h"
#include "program/program_layout.h"

namespace velmoray {

namespace {

// The block a PCM page writes, with the length it must have.
struct PageBlock {
    // Points into the record itself, so a write through it changes the held program directly.
    Bytes* block;
    std::size_t length;
};

// The two common blocks are tested first; the remaining PCM pages are split into a block kind and
// an oscillator. The length is only reported here, so the caller must compare it with the block's
// size before writing.
PageBlock BlockOfPage(ProgramRecord& rec, int page) {
    if (page == PrgCommonPage) return {&rec.Common, PrgCommonSize};
    if (page == PrgPitchEGPage) return {&rec.PitchEG, PrgPitchEGSize};
    const OscBlock kind = PrgPageBlock(page);
    return {&OscBlockOf(rec, kind, PrgPageOsc(page)), OscBlockPlaces[static_cast<std::size_t>(kind)].length};
}

void ShowCommonPar(ProgramContext c, const PrgField& f, int v) {
    ProgramState& prg = c.Prg;
    // The mode is kept before the window check below, so OscMode follows the record even when no
    // window listener is registered.
    if (f.param == 1) {
        prg.OscMode = v;
        if (prg.Overview) prg.Overview->ShowOscMode(v);
    }
    ProgramWindowsListener* w = prg.Windows;
    if (!w) return;
    // The groups differ in the slider flag and the text: the first lets the slider move only while
    // received or loaded data is applied, the second passes false, and the third is the LEDs,
    // which carry no text.
    switch (f.param) {
        case 2: case 4: case 7: case 10: case 16: case 17:
            w->CommonPar(f.param, v, PrgFieldText(f, v, false), c.App.IsUpdating);
            break;
        case 9: case 11: case 12: case 13: case 18: case 19: case 20: case 21:
            w->CommonPar(f.param, v, PrgFieldText(f, v, false), false);
            break;
        case 3: case 5: case 6: case 8: case 14: case 15:
            w->CommonPar(f.param, v, {}, false);
            break;
        default: break;  // 1, 22, 25: nothing in the Common window
    }
    // Runs after every common parameter, not just the mode; by now OscMode already holds the new
    // mode.
    w->SwitchMode();
}

void ShowPitchEGPar(ProgramContext c, const PrgField& f, int v, const Bytes& block) {
    ProgramState& prg = c.Prg;
    // Parameters 0, 2 and 5 are levels, the others times. A level byte of 246 is -10 signed and is
    // kept as -109; a time byte of 40 stays 40.
    if (f.param <= 5) {
        const bool level = f.param == 0 || f.param == 2 || f.param == 5;
        prg.PitchEGPoints[f.param] = level ? EnvelopePoint(block.at(f.byte)) : block.at(f.byte);
    }
    if (!prg.Windows) return;
    // Only a parameter shown as a plain number can move a slider, and only during an update.
    const bool slider = f.text == PrgText::Number && c.App.IsUpdating;
    prg.Windows->PitchEGPar(f.param, v, PrgFieldText(f, v, false), slider);
}

// Overview panel, Output Mix window and drawing points of an oscillator page.
void ShowOscPar(ProgramContext c, OscBlock kind, int o, const PrgField& f, int v, int low, const Bytes& block) {
    ProgramState& prg = c.Prg;
    ProgramOverviewListener* ov = prg.Overview;
    ProgramWindowsListener* w = prg.Windows;
    const bool updating = c.App.IsUpdating;
    const auto oi = static_cast<std::size_t>(o);
    switch (kind) {
        case OscBlock::Osc:
            // Parameters 0 and 1 are bank and number of the high multisample, 5 and 6 those of the
            // low one. Each arrives alone, so the half that changed is stored and the view gets it
            // together with the other half as last kept: parameter 5 with value 1 sets the low
            // bank and shows it with the old low number.
            if (f.param == 0 || f.param == 5 || f.param == 1 || f.param == 6) {
                const auto layer = static_cast<std::size_t>(f.param >= 5 ? 1 : 0);
                if (f.param == 0 || f.param == 5) prg.OscSampleBank[layer][oi] = v;
                else prg.OscSampleNo[layer][oi] = v;
                if (ov) ov->ShowVoice(o, static_cast<int>(layer), prg.OscSampleBank[layer][oi], prg.OscSampleNo[layer][oi]);
            } else if (f.param == 4 || f.param == 9) {
                const int layer = f.param == 9 ? 1 : 0;
                if (ov) ov->ShowOscLevel(o, layer, low);
                if (w)
                    w->OutputMixPar(layer ? OutputMixItem::LowLevel : OutputMixItem::HighLevel, o, v,
                                    std::to_string(v), true);
            }
            break;
        case OscBlock::Pitch:
            // Only oscillator 1 sets the audition octave.
            if (f.param == 0 && o == 0) prg.AuditionOctave = v;
            break;
        case OscBlock::FilterEG:
            // Even parameters are levels, odd ones times. The limit of 8 matches the nine points
            // kept per oscillator; later parameters of the page have no point.
            if (f.param <= 8)
                prg.FilterEGPoints[oi][f.param] = f.param % 2 == 0 ? EnvelopePoint(block.at(f.byte)) : block.at(f.byte);
            break;
        case OscBlock::AmpEG:
            if (f.param <= 7)
                prg.AmpEGPoints[oi][f.param] = f.param % 2 == 0 ? EnvelopePoint(block.at(f.byte)) : block.at(f.byte);
            break;
        case OscBlock::Amp:
            if (f.param == 0) {
                if (ov) ov->ShowVolume(o, low);
                if (w) w->OutputMixPar(OutputMixItem::Volume, o, v, std::to_string(v), true);
            }
            break;
        // The items stand in the order of the page's parameters 0 to 4 and are indexed by
        // parameter number, so the two must stay in step. Parameter 1, the pan source, never asks
        // for a slider move.
        case OscBlock::Output: {
            if (f.param == 0 && ov) ov->ShowPan(o, low);
            if (!w) break;
            static constexpr OutputMixItem kItems[] = {OutputMixItem::Pan, OutputMixItem::PanSource,
                                                       OutputMixItem::PanIntensity, OutputMixItem::Send1,
                                                       OutputMixItem::Send2};
            w->OutputMixPar(kItems[f.param], o, v, PrgFieldText(f, v, false), f.param != 1 && updating);
            break;
        }
        default: break;
    }
}

// Nothing is written until both the field and the block length are confirmed; the length test is
// what refuses a PCM page when the record holds no such block. The value returned by the write,
// not the raw bytes, feeds the switch state and the texts.
bool UpdatePcmPar(ProgramContext c, int page, int parameter, int high, int low) {
    const PrgField* f = FindPrgField(page, parameter);
    if (!f) return false;
    ProgramState& prg = c.Prg;
    const PageBlock pb = BlockOfPage(prg.PrgRec, page);
    if (pb.block->size() != pb.length) return false;
    Bytes& block = *pb.block;
    const int v = WritePrgField(block, *f, high, low);
    if (f->text == PrgText::Led || f->text == PrgText::Sign)
        prg.SwitchState[static_cast<std::size_t>(page)][f->param] = static_cast<std::int8_t>(v);

    if (page == PrgCommonPage) {
        ShowCommonPar(c, *f, v);
        return true;
    }
    if (page == PrgPitchEGPage) {
        ShowPitchEGPar(c, *f, v, block);
        return true;
    }
    const int o = PrgPageOsc(page);
    const OscBlock kind = PrgPageBlock(page);
    // The detail panel shows one oscillator; bank and multisample number are
    // shown on the overview panel only.
    const bool sampleRow = kind == OscBlock::Osc && (f->param == 0 || f->param == 1 || f->param == 5 || f->param == 6);
    // The envelope points are kept first: the detail panel redraws its
    // envelope from them before it moves the row's slider.
    ShowOscPar(c, kind, o, *f, v, low, block);
    // Rows of the oscillator not on show are skipped here; their points and switch states have
    // been kept all the same.
    if (prg.Detail && prg.CurOsc == o && !sampleRow) prg.Detail->UpdateCon(page, parameter, v, PrgFieldText(*f, v, true));
    return true;
}

bool UpdateKarmaPar(ProgramContext c, int page, int parameter, int high, int low) {
    ProgramRecord& rec = c.Prg.PrgRec;
    // The applier takes a list of modules; a program has one, so its block is wrapped as a span of
    // length 1 without copying.
    const std::span<Bytes> module(&rec.KarmaModule, 1);
    if (!ApplyPrgKarmaPar(c.Karma, KarmaBlocksRef{rec.KarmaSwitch, rec.KarmaCommon, module}, page, parameter, high, low))
        return false;
    // Parameter numbers overlap between the KARMA pages, so the page must be checked as well: 0
    // means the module's GE only on a module page, and the on/off parameter counts only on the
    // other pages. Both labels are read back after the change was applied.
    const bool modulePage = page == PrgKarmaModulePage || page == MossKarmaModulePage;
    if (modulePage && parameter == 0 && c.Prg.Overview)
        c.Prg.Overview->ShowModuleGE(c.Karma.PrgModuleGE, ModuleGEName(c.App, c.Karma.PrgModuleGE));
    if (!modulePage && parameter == KarmaOnOffPar && c.Prg.Overview)
        c.Prg.Overview->ShowKarmaOn(static_cast<int>(rec.KarmaSwitch.bits(2, 7, 7)));
    return true;
}

bool UpdateEffectPar(ProgramContext c, int slot, int parameter, int high, int low) {
    Bytes& block = c.Prg.PrgRec.FX[static_cast<std::size_t>(slot)];
    // Slots 0 to 4 hold insert effects and later slots master effects, whose blocks differ in
    // length. A block of the wrong size is refused before anything is written.
    if (block.size() != (slot < 5 ? InsertSlotSize : MFXBlockSize)) return false;
    return UpdateMFXParam(block, slot, parameter, high, low, c.Prg.EffectRows) == MFXWrite::Written;
}

}  // namespace

bool UpdateProgram(ProgramContext c, int page, int parameter, int high, int low) {
    if (high < 0 || high > 127 || low < 0 || low > 127 || parameter < 0) return false;
    if (page >= PrgCommonPage && page <= PrgLastPcmPage) return UpdatePcmPar(c, page, parameter, high, low);
    // A clamped value was still written, so it counts as stored and refreshes the levels like an
    // exact one.
    if (page >= MossFirstPage && page <= MossLastPage) {
        const MossChange r = UpdateMossPar(c.Moss, page, parameter, high, low);
        const bool stored = r == MossChange::Stored || r == MossChange::Clamped;
        if (stored) ShowMossLevels(c);
        return stored;
    }
    switch (page) {
        case PrgKarmaPage:
        case PrgKarmaModulePage:
        case MossKarmaPage:
        case MossKarmaModulePage: return UpdateKarmaPar(c, page, parameter, high, low);
        case PrgIFXPage:
        case MossIFXPage: return UpdateIFX(c, page, parameter, high, low);
        case PrgMFXPage:
        case MossMFXPage: return UpdateMasterFXs(c, page, parameter, high, low);
        case PrgEQPage: return UpdatePrgEQ(c, page, parameter, high, low);
        default: break;
    }
    // The parameters of insert effects 1..5 (slots 0..4), then of master effects 1 and 2 (slots 5 and 6).
    constexpr int Inserts = static_cast<int>(PrgIFXPos.size());
    // The page offset is the slot: page 33 gives slot 2. Master effects continue after the
    // inserts, so page 38 gives slot 6.
    if (page >= PrgIFXParPage && page < PrgIFXParPage + Inserts)
        return UpdateEffectPar(c, page - PrgIFXParPage, parameter, high, low);
    if (page >= PrgMFXParPage && page < PrgMFXParPage + PrgFXSlotCount - Inserts)
        return UpdateEffectPar(c, Inserts + page - PrgMFXParPage, parameter, high, low);
    return false;
}

bool UpdateProgram(ProgramContext c, const Bytes& body) {
    // Bytes counts from 1, so at(3) is the page and at(7) the last byte; the size test must come
    // before these reads. Parameter bytes 1 and 2 give parameter 130.
    if (body.size() != 7) return false;
    for (std::uint8_t b : body)
        if (b > 127) return false;
    return UpdateProgram(c, body.at(3), body.at(4) * 128 + body.at(5), body.at(6), body.at(7));
}

}  // namespace velmoray
