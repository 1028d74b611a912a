/*
 * Shows a summary of the edited program and turns clicks on it into parameter messages, window
 * openings or scroll positions. The display is mostly written by the Show... methods, called as
 * the record changes; the mode and effect switches only send or store a change and leave the
 * drawing to that road. ChangeBank and PROGRAMMODE set the frame for the rest: whether the program
 * is MOSS, which oscillators are enabled and whether the drum kit controls show. links_.Prg and
 * links_.App are used without a test and must outlive the panel; the other links and the host may
 * be null.
 */
#include "program/ui/tritonle_prg.h"

#include <QApplication>
#include <QFrame>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "core/sample_names.h"
#include "core/value_names.h"
#include "global/drum_kit.h"
#include "global/drum_kit_model.h"
#include "midi/midi_transmit.h"
#include "moss/moss_block.h"
#include "moss/moss_state.h"
#include "moss/moss_text.h"
#include "program/ui/prg_look.h"
#include "program/ui/prg_windows.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/controls.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

// Banks count from 0, so 5 is bank F.
constexpr int MossBank = 5;
// The MOSS table rows of the oscillator types of MOSS oscillators 1 and 2.
constexpr int MossOscTypeRow[2] = {188, 204};
// The MOSS pages of the section buttons for a program of bank F.
constexpr int MossSectionPage[6] = {7, 1, 6, 5, 2, 3};
// GrpBp_Click divides by this to turn a panel position into a scroll value.
constexpr int VScrollTwips = 30;  // one step of the host's scroll bar

// A plain number as the panels show it: a leading blank when not negative.
QString Number(int v) { return v < 0 ? QString::number(v) : " " + QString::number(v); }

}  // namespace

// The vectors are sized to the highest control index plus one, so they are sparse: GrpPn has 412
// places but uses 0..6 and 411. An index outside the ranges noted in the header may hold a null
// pointer.
TritonLE_Prg::TritonLE_Prg(TritonLE_PrgLinks links, TritonLE_PrgHost* host, QWidget* parent, Pictures pictures)
    : QWidget(parent),
      VoiceH(2, nullptr), VoiceL(2, nullptr), LevHV(2, nullptr), LevLV(2, nullptr), VolV(2, nullptr),
      PanV(2, nullptr), PaL(3, nullptr), PrL(3, nullptr), GrpBMd(3, nullptr), GrpPn(412, nullptr),
      ParV(82, nullptr), ParS(78, nullptr), InsertV(10, nullptr), InsertS(10, nullptr), TPs(82, nullptr),
      GrpBp(6, nullptr), GrpBM(7, nullptr), GrpL(101, nullptr),
      links_(std::move(links)),
      host_(host) {
    setObjectName("TritonLE_EditPrg");
    // Set before build(), because the controls made there get their pictures drawn or kept
    // according to it.
    picturesLater_ = pictures == Pictures::Later;
    build();
    // Needs build() first: the width is measured from the right edge of the first send slider, and
    // then becomes the minimum width.
    resize(InsertS[0]->geometry().right() + 260, FullHeight);
    setMinimumWidth(width());
    setFixedHeight(FullHeight);
    placeLayout();
    // Comes last, since it touches nearly every control. shownMode_ is still -1, so this call
    // counts as a change and fills the sample labels from the record, except for a MOSS program.
    PROGRAMMODE(prg().OscMode);
}

TritonLE_Prg::~TritonLE_Prg() {
    // Only its own registration is withdrawn; if another panel has become the listener meanwhile,
    // that one stays.
    if (links_.Prg && links_.Prg->Overview == this) links_.Prg->Overview = nullptr;
}

void TritonLE_Prg::SetPanels(X_ProgEdit* detail, QWidget* moss) {
    X_PE = detail;
    MossC = moss;
}

// Reads the flag that ChangeBank keeps in the shared AppState, so it is right only once ChangeBank
// has run for the current bank.
bool TritonLE_Prg::mossBank() const { return app().IsMossProgram; }

void TritonLE_Prg::hideDrumList() {
    if (host_) host_->HideDrumKitList();
}

// ---- display properties -------------------------------------------------------------------

void TritonLE_Prg::showSample(int layer, int o, int n) {
    // Layer 0 is the high multisample and 1 the low one; anything out of range is dropped before
    // it can index the record or the labels.
    if (o < 0 || o > 1 || layer < 0 || layer > 1) return;
    const auto li = static_cast<std::size_t>(layer);
    const auto oi = static_cast<std::size_t>(o);
    // The number is stored before it is shown, so PROGRAMMODE can show it again later. The bank is
    // read from the record and must therefore already be stored there.
    prg().OscSampleNo[li][oi] = n;
    const int bank = prg().OscSampleBank[li][oi];
    ClickLabel* label = (layer == 0 ? VoiceH : VoiceL)[oi];
    // Banks 0 and 1 have fixed counts, other banks ask the name table. Without a table the limit
    // stays 0, and any higher number is shown as bank text and number.
    int last = 0;
    if (bank == 0 || bank == 1) last = MultisampleCount[bank];
    else if (links_.Multisamples) last = links_.Multisamples->bound(bank);
    if (n > last) {
        label->setText(Latin1(SampleBankText(bank) + std::to_string(n)));
        return;
    }
    switch (prg().OscMode) {
        case 0:
        case 1: {
            const std::string name = links_.Multisamples ? links_.Multisamples->name(n, bank) : std::string();
            label->setText(Latin1(SampleBankText(bank) + (name.empty() ? std::to_string(n) : name)));
            break;
        }
        case 2:
            label->setText({});
            // In drum mode the high multisample number of the first oscillator is the drum kit
            // number. It is also kept in CurDrumKit, which SSEdit_Click later tests to tell user
            // kits from ROM kits.
            if (layer == 0 && o == 0) {
                DrumName->setText(ShownName(DrumKitName(app().WorkingSet, n)));
                app().CurDrumKit = n;
            }
            break;
        default: break;
    }
}

void TritonLE_Prg::oVoiceH(int o, int n) { showSample(0, o, n); }
void TritonLE_Prg::oVoiceL(int o, int n) { showSample(1, o, n); }

void TritonLE_Prg::oLevelH(int o, int v) {
    if (o == 0 || o == 1) LevHV[static_cast<std::size_t>(o)]->setText(Number(v));
}
void TritonLE_Prg::oLevelL(int o, int v) {
    if (o == 0 || o == 1) LevLV[static_cast<std::size_t>(o)]->setText(Number(v));
}
void TritonLE_Prg::oVolume(int o, int v) {
    if (o == 0 || o == 1) VolV[static_cast<std::size_t>(o)]->setText(Number(v));
}
void TritonLE_Prg::oPan(int o, int v) {
    if (o == 0 || o == 1) PanV[static_cast<std::size_t>(o)]->setText(Latin1(PanText(v)));
}

void TritonLE_Prg::VoiceHCap(int o, const QString& text) {
    if (o == 0 || o == 1) VoiceH[static_cast<std::size_t>(o)]->setText(text);
}

// The first oscillator's caption and amp level are left alone even when `on` is false, so in drum
// mode it can still be selected: OSCIL_Click refuses a disabled caption. `o` must be 0 or 1.
void TritonLE_Prg::enableOsc(int o, bool on) {
    const auto i = static_cast<std::size_t>(o);
    if (o == 1) OSCIL[1]->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(VoiceH[i]), static_cast<QWidget*>(VoiceL[i]),
                       static_cast<QWidget*>(LevHV[i]), static_cast<QWidget*>(LevLV[i]),
                       static_cast<QWidget*>(PanV[i])})
        w->setEnabled(on);
    if (o == 1) VolV[1]->setEnabled(on);
}

void TritonLE_Prg::PROGRAMMODE(int m) {
    // Compared with the mode last shown, not with the record, which may already hold the new mode
    // when this is called.
    const bool changed = shownMode_ != m;
    shownMode_ = m;
    prg().OscMode = m;
    for (int k = 0; k < 3; ++k) {
        QPalette pal = GrpBMd[static_cast<std::size_t>(k)]->palette();
        pal.setColor(QPalette::WindowText, k == m ? prglook::ModeOn : prglook::ModeOff);
        GrpBMd[static_cast<std::size_t>(k)]->setPalette(pal);
    }
    bool osc1 = false;
    bool osc2 = false;
    switch (m) {
        case 0:
            // With one oscillator the second can't stay selected, so the selection returns to the
            // first and the multisample chooser is hidden.
            ChangeOSC(0);
            osc1 = true;
            if (links_.Windows) links_.Windows->HideIfOpen("A_Snd_Voice");
            break;
        case 1:
            osc1 = osc2 = true;
            break;
        case 2:
            ChangeOSC(0);
            if (links_.Windows) links_.Windows->HideIfOpen("A_Snd_Voice");
            break;
        default: break;
    }
    enableOsc(0, osc1);
    enableOsc(1, osc2);
    // A MOSS program has no drum kit.
    const bool drums = !osc1 && !mossBank();
    SSEdit->setVisible(drums);
    DrumName->setVisible(drums);
    // Must come after ChangeOSC, which makes LMode visible; in drum mode the kit name and its edit
    // button show instead.
    LMode->setVisible(!drums);
    hideDrumList();
    // The instrument echoes only the mode: the multisample labels (emptied in
    // drum mode) and the kit name are shown again from the numbers last stored.
    if (changed && !mossBank()) {
        // Each call stores back the number it has just read, so the record is unchanged and only
        // the labels (and CurDrumKit in drum mode) are refreshed.
        for (int o : {1, 0}) {
            oVoiceL(o, prg().OscSampleNo[1][static_cast<std::size_t>(o)]);
            oVoiceH(o, prg().OscSampleNo[0][static_cast<std::size_t>(o)]);
        }
    }
}

// CurOsc counts from 0 and the caption from 1: o = 1 gives "OSC 2". A MOSS program shows "MOSS"
// whichever oscillator is selected.
void TritonLE_Prg::ChangeOSC(int o) {
    prg().CurOsc = o;
    LMode->setText(mossBank() ? QString("MOSS") : QString("OSC %1").arg(o + 1));
    LMode->setVisible(true);
}

void TritonLE_Prg::ChangeBank(int bank) {
    // The bank and the MOSS flag are set first, because mossBank(), and through it ChangeOSC at
    // the end, depends on them.
    app().CurPrgBank = bank;
    const bool moss = bank == MossBank;
    app().IsMossProgram = moss;
    if (moss) {
        DrumName->hide();
        SSEdit->hide();
        // The mode of the previous program may have disabled the second oscillator; a MOSS program
        // uses both, so its controls are enabled again.
        OSCIL[1]->setEnabled(true);
        VoiceH[1]->setEnabled(true);
        VolV[1]->setEnabled(true);
        PanV[1]->setEnabled(true);
        GrpBM[3]->SetPicture(328);
        GrpBp[1]->SetPicture(329);
        GrpBp[3]->SetPicture(330);
        if (links_.Moss) {
            for (int o = 0; o < 2; ++o) {
                const int row = MossOscTypeRow[o];
                VoiceHCap(o, Latin1(MossParText(*links_.Moss, row, GetMossPar(*links_.Moss, row))));
            }
        }
        // Only the compact view changes height with the bank; the full view stays at FullHeight.
        if (!full_) setPanelHeight(compactHeight(GrpBMd[0]->geometry().bottom() + 1 + prglook::Px(465)));
    } else {
        GrpBM[3]->SetPicture(304);
        GrpBp[1]->SetPicture(306);
        GrpBp[3]->SetPicture(308);
        if (!full_) setPanelHeight(compactHeight(OSCIL[0]->geometry().bottom() + 1 + PCMBar->height() + prglook::Px(30)));
    }
    // The detail panel and the MOSS panel take turns: one is shown as the other is hidden. Nothing
    // is switched while this panel is itself hidden.
    if (isVisible()) {
        for (QWidget* w : {static_cast<QWidget*>(GrpBMd[0]), static_cast<QWidget*>(GrpBMd[1]),
                           static_cast<QWidget*>(GrpBMd[2]), static_cast<QWidget*>(PaL[0]),
                           static_cast<QWidget*>(PaL[2]), static_cast<QWidget*>(PrL[0]),
                           static_cast<QWidget*>(PrL[2]), static_cast<QWidget*>(VoiceL[0]),
                           static_cast<QWidget*>(VoiceL[1]), static_cast<QWidget*>(LevHV[0]),
                           static_cast<QWidget*>(LevHV[1]), static_cast<QWidget*>(LevLV[0]),
                           static_cast<QWidget*>(LevLV[1])})
            w->setVisible(!moss);
        if (X_PE) X_PE->setVisible(!moss);
        if (MossC) MossC->setVisible(moss);
    }
    tellHostHeight();
    ChangeOSC(prg().CurOsc);
}

void TritonLE_Prg::setPanelHeight(int height) {
    // The height is set before the layout, which places the controls for the new size.
    setFixedHeight(height);
    placeLayout();
}

void TritonLE_Prg::tellHostHeight() {
    if (!host_) return;
    // The host lays the panels out again; they go back to the top. (Moved on
    // the way, the panel below would take it for the user scrolling.)
    host_->PanelHeightChanged(height());
    host_->SetScrollValue(0);
}

// ---- clicks ---------------------------------------------------------------------------------

void TritonLE_Prg::GrpBMd_Click(int m) {
    // Only sends. The mode captions change when the new mode comes back through ShowOscMode to
    // PROGRAMMODE.
    if (links_.Transmit) links_.Transmit->SendPrgPar(ModeProgramEdit, PrgCommonPage, 1, m);
}

void TritonLE_Prg::ArpS_Click() {
    // Any value other than 0 counts as on and becomes 0. ShowKarmaOn later overwrites the flag
    // with the echoed value.
    PanelKarmaOn = PanelKarmaOn == 0 ? 1 : 0;
    if (links_.Transmit) links_.Transmit->SendPrgPar(ModeProgramEdit, KarmaParPage(ModeProgramEdit, false), KarmaOnOffPar, PanelKarmaOn);
}

void TritonLE_Prg::ParS_Click(int i) {
    // Turns the switch's control index into an effect slot: 33..37 are insert slots 0..4, 57 and
    // 77 the master slots 5 and 6. Index 35, for example, is slot 2; other indexes do nothing.
    int slot = -1;
    if (i >= 33 && i <= 37) slot = i - 33;
    if (i == 57) slot = 5;
    if (i == 77) slot = 6;
    if (slot < 0) return;
    // A reference into the record, so the flip is stored there even when there is no transmitter
    // to send it.
    bool& on = prg().PrgFXOn[static_cast<std::size_t>(slot)];
    on = !on;
    if (!links_.Transmit) return;
    if (slot < 5) links_.Transmit->SendIFXRouting(slot, 1, on ? 1 : 0);
    else links_.Transmit->SendMFXSlotPar(slot, 1, on ? 1 : 0);
}

void TritonLE_Prg::GrpPn_Click(int i) {
    if (i == 411) {
        hideDrumList();
        if (links_.Windows) links_.Windows->ShowRestored("Krm_Mod");
        return;
    }
    if (i >= 0 && i <= 6 && links_.OpenFXWindow) links_.OpenFXWindow(i);
}

void TritonLE_Prg::ParV_Click(int i) {
    if (i == 80 || i == 81) {
        // Return levels have no window: a click on the number works the slider of the same index.
        CycleValue(*TPs[static_cast<std::size_t>(i)]);
        return;
    }
    int slot = -1;
    // Type labels sit one index below the on/off switch of the same slot: slot 2 is 34 here but 35
    // in ParS_Click.
    if (i >= 32 && i <= 36) slot = i - 32;
    if (i == 56) slot = 5;
    if (i == 76) slot = 6;
    if (slot < 0) return;
    hideDrumList();
    if (links_.OpenFXWindow) links_.OpenFXWindow(slot);
}

void TritonLE_Prg::GrpL_Click(int i) {
    hideDrumList();
    if (i == 7) OSCIL_Click(0);
    if (i == 25) OSCIL_Click(1);
}

void TritonLE_Prg::OSCIL_Click(int o) {
    // The range is tested before the caption is looked up. A disabled second oscillator ignores
    // the click, also when it comes through GrpL_Click.
    if (o < 0 || o > 1 || !OSCIL[static_cast<std::size_t>(o)]->isEnabled()) return;
    if (mossBank()) {
        if (!links_.Moss) return;
        // Set before the page opens: the page number is 100 plus the oscillator type, so two
        // oscillators of the same type share a page and the number alone can't tell them apart.
        links_.Moss->MossPageOsc = o;
        ShowMossPage(100 + GetMossPar(*links_.Moss, MossOscTypeRow[o]));
        return;
    }
    ChangeOSC(o);
    if (X_PE) X_PE->RefreshProgEdit();
    else if (prg().Detail) prg().Detail->RefreshProgEdit();
}

void TritonLE_Prg::VoiceH_Click(int o) {
    if (mossBank()) {
        // `o & 1` keeps the row index within the two entries.
        if (links_.ShowMossPopUp) links_.ShowMossPopUp(MossOscTypeRow[o & 1]);
        return;
    }
    // Page 2 belongs to the first oscillator and page 15 to the second; parameter 1 aims at the
    // high multisample, 6 in VoiceL_Click at the low one.
    showChooser(o == 0 ? 2 : 15, 1);
}

void TritonLE_Prg::VoiceL_Click(int o) {
    if (prg().OscMode == 2) return;
    showChooser(o == 0 ? 2 : 15, 6);
}

void TritonLE_Prg::showChooser(int page, int numberPar) {
    if (links_.ShowChooser) links_.ShowChooser(page, numberPar);
}

void TritonLE_Prg::MixClick() {
    if (!mossBank() && links_.PrgWindows) links_.PrgWindows->ShowPrgWindow(PrgWinOutputMix);
}

void TritonLE_Prg::DrumName_Click() {
    if (prg().OscMode != 2 || !host_) return;
    std::vector<std::string> names;
    // LastKit is the index of the last user kit, not a count, so the loop includes `last`. The
    // position in the list equals the kit number: with 9 GM kits and LastKit 63, k runs from 0 to
    // 72.
    const int last = GMKitCount + app().WorkingSet.LastKit;
    for (int k = 0; k <= last; ++k) names.push_back(DrumKitName(app().WorkingSet, k));
    host_->ShowDrumKitList(names, DrumName->geometry().bottomLeft() + QPoint(0, 1));
}

void TritonLE_Prg::SSEdit_Click() {
    // A Drum Kits window that opens itself does it all: it hides this host and
    // the piano panel, sizes itself to its key editor once laid out, shows the kit
    // and asks the instrument for it.
    if (RegisteredWindow* kits = links_.Windows ? links_.Windows->Find("BANKS_Drm") : nullptr;
        kits && kits->showForMode) {
        kits->showForMode(app().CurrentMode);
        return;
    }
    QWidget* drums = links_.Windows ? links_.Windows->Get("BANKS_Drm") : nullptr;
    if (!drums) return;
    if (host_) host_->HideHost();
    // Override cursors stack, so this needs exactly one restore. Don't return between here and
    // restoreOverrideCursor, or the wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A top-level window moves in screen coordinates, to the main window's corner; a child widget
    // moves within its parent, so it goes to 0, 0.
    if (drums->isWindow() && links_.Owner) drums->move(links_.Owner->geometry().topLeft());
    else drums->move(0, 0);
    QWidget* editor = drums->findChild<QWidget*>("Karma_Drm");
    if (editor) drums->resize(editor->x() + editor->width(), editor->y() + editor->height());
    drums->show();
    drums->raise();
    if (links_.HidePianoPanel) links_.HidePianoPanel();
    if (links_.Drums) {
        UpdatingScope showing(app());
        links_.Drums->ShowDrumKit();
    }
    QApplication::restoreOverrideCursor();
    // Kits 0..LastKit are user kits and higher numbers are ROM kits. A ROM kit is shown with the
    // editor disabled, and its data is not requested.
    if (app().CurDrumKit > app().WorkingSet.LastKit) {
        if (links_.ShowMessage) links_.ShowMessage("Current Drum Kit is ROM Drumkit!\r\nSelect User Drum Kit to edit.");
        if (editor) editor->setEnabled(false);
        return;
    }
    // An earlier visit with a ROM kit may have left the editor disabled.
    if (editor) editor->setEnabled(true);
    if (links_.SendDatas) links_.SendDatas("RDRM");
}

void TritonLE_Prg::GrpBM_Click(int i) {
    switch (i) {
        case 0:
            // Flipped first, because the layout and height calls below are made for the new view.
            full_ = !full_;
            if (full_) {
                setPanelHeight(FullHeight);
            } else {
                placeLayout();  // the oscillators move first: the height follows them
                setPanelHeight(compactHeight(OSCIL[0]->geometry().bottom() + 1 + PCMBar->height() + prglook::Px(30)));
            }
            tellHostHeight();
            return;
        case 1:
            if (links_.ShowEQWindow) links_.ShowEQWindow();
            return;
        case 2:
        case 3:
            if (mossBank()) {
                if (host_) host_->SetScrollValue(0);
                // Pages 0 and 4 of the MOSS panel take the place of the Common and Pitch EG
                // windows.
                ShowMossPage(i == 2 ? 0 : 4);
            } else if (links_.PrgWindows) {
                links_.PrgWindows->ShowPrgWindow(i == 2 ? PrgWinCommon : PrgWinPitchEG);
            }
            return;
        case 4: case 5: case 6: {
            static const char* const names[3] = {"Krm_Com", "Krm_Sw", "Krm_GE"};
            if (links_.Windows) links_.Windows->ShowRestored(names[i - 4]);
            return;
        }
        default: return;
    }
}

void TritonLE_Prg::GrpBp_Click(int i) {
    if (i < 0 || i > 5) return;
    if (mossBank()) {
        if (host_) host_->SetScrollValue(0);
        ShowMossPage(MossSectionPage[i]);
        MossPanelListener* moss = links_.Moss ? links_.Moss->Panel : nullptr;
        if (moss && i == 0) moss->AmpEenvel();
        if (moss && i == 1)
            for (int eg = 1; eg <= 4; ++eg) moss->EGenvel(eg);
        return;
    }
    // Button 0 scrolls to the top; button i uses entry i - 1 of the detail panel's section tops.
    // Without a detail panel each button goes to the top.
    int top = 0;
    if (i > 0 && X_PE) top = X_PE->ProgEditSectionTops()[static_cast<std::size_t>(i - 1)];
    // Pixels become twips, then scroll steps, rounded down: a section at 301 pixels gives 301 * 15
    // / 30 = 150.
    if (host_) host_->SetScrollValue(top * TwipsPerPixel / VScrollTwips);
}

// ---- what the record tells ---------------------------------------------------------------

void TritonLE_Prg::BlockStored(ProgramBlock block, int index) {
    if (host_) host_->BlockStored(block, index);
}

void TritonLE_Prg::ShowOscMode(int mode) { PROGRAMMODE(mode); }

void TritonLE_Prg::ShowKarmaOn(int on) { PanelKarmaOn = on; }

void TritonLE_Prg::ShowCategory(int category) {
    if (host_) host_->ShowCategory(category);
}

// The bank argument is unused, since showSample takes the bank from the record.
void TritonLE_Prg::ShowVoice(int osc, int layer, int /*bank*/, int number) { showSample(layer, osc, number); }

void TritonLE_Prg::ShowOscLevel(int osc, int layer, int level) {
    if (layer == 0) oLevelH(osc, level);
    else oLevelL(osc, level);
}

void TritonLE_Prg::ShowVolume(int osc, int volume) { oVolume(osc, volume); }
void TritonLE_Prg::ShowPan(int osc, int pan) { oPan(osc, pan); }

void TritonLE_Prg::ShowModuleGE(int /*ge*/, const std::string& name) { ParMV->setText(Latin1(name)); }

void TritonLE_Prg::ShowFXType(int slot, int type) {
    // Label index by slot, the reverse of the mapping in ParV_Click; the two must be changed
    // together.
    static constexpr int labels[7] = {32, 33, 34, 35, 36, 56, 76};
    if (slot < 0 || slot > 6) return;
    // The type is padded to three digits, so 7 starts with "007". It must be a valid index of
    // MFXTypeNames.
    ParV[static_cast<std::size_t>(labels[slot])]->setText(
        QString("%1 %2").arg(type, 3, 10, QChar('0')).arg(Latin1(MFXTypeNames()[type])));
}

void TritonLE_Prg::ShowFXOn(int slot, bool on) {
    // The reverse of the mapping in ParS_Click.
    static constexpr int leds[7] = {33, 34, 35, 36, 37, 57, 77};
    if (slot >= 0 && slot <= 6) ParS[static_cast<std::size_t>(leds[slot])]->Show(on ? 1 : 0);
}

void TritonLE_Prg::ShowFXSend(int slot, int send, int value, bool moveSlider) {
    if (slot < 0 || slot > 4 || send < 0 || send > 1) return;
    // The two sends of a slot lie side by side: slot 3, send 1 is index 7. Master slots have no
    // sends and are refused above.
    const auto i = static_cast<std::size_t>(2 * slot + send);
    InsertV[i]->setText(Number(value));
    if (moveSlider) InsertS[i]->ShowValue(value);
}

void TritonLE_Prg::ShowReturnLevel(int master, int value, bool moveSlider) {
    if (master < 0 || master > 1) return;
    // Master effects 0 and 1 use index 80 and 81 for both the number and the slider. With
    // moveSlider false only the number changes.
    const auto i = static_cast<std::size_t>(80 + master);
    ParV[i]->setText(Number(value));
    if (moveSlider) TPs[i]->ShowValue(value);
}

// A MOSS oscillator's type is shown in the label that otherwise holds the high multisample.
void TritonLE_Prg::ShowMossOscType(int osc, const std::string& text) { VoiceHCap(osc, Latin1(text)); }

void TritonLE_Prg::ShowMossPage(int page) {
    if (links_.ShowMossPage) links_.ShowMossPage(page);
}

}  // namespace velmoray
