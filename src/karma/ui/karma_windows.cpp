/*
 * Connects the KARMA windows with the record being edited, the MIDI sender and the window
 * registry. KarmaEditorWindows derives the owner from the current edit mode, and from the owner
 * the block, switch states and page to use. Edits go out as parameter changes, or as a whole
 * record dump for chord triggers, without writing the stored blocks; change notices then update
 * single controls. Two adapters steer whole-block refreshes to the same windows and hand other
 * calls to a next receiver.
 */
#include "karma/ui/karma_windows.h"

#include "combination/combi_state.h"
#include "core/app_state.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "karma/karma_blocks.h"
#include "karma/karma_setters.h"
#include "karma/ui/kdial.h"
#include "karma/ui/krm_com.h"
#include "karma/ui/krm_sw.h"
#include "karma/ui/krmc_chord.h"
#include "karma/ui/krm_ge.h"
#include "karma/ui/krm_mod.h"
#include "karma/ge_defs.h"
#include "midi/midi_transmit.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

// Position of the common block in a packed program and in a packed combination.
constexpr std::size_t CommonStart = 231;

bool isOpen(const QWidget* w) { return w != nullptr && w->isVisible(); }

}  // namespace

KarmaEditorWindows::KarmaEditorWindows(KarmaWindowLinks links) : Links(std::move(links)) {}

void KarmaEditorWindows::Attach(Krm_Sw* window) { sw_ = window; }
void KarmaEditorWindows::Attach(Krm_Com* window) { com_ = window; }
void KarmaEditorWindows::Attach(Krmc_Chord* window) { chord_ = window; }
void KarmaEditorWindows::Attach(Krm_Mod* window) { mod_ = window; }
void KarmaEditorWindows::Attach(Krm_GE* window) { ge_ = window; }

// These numbers must agree with the ones KarmaCombiWindows::EditWinOpen passes. The chord window
// has no number, so it cannot be asked for here.
bool KarmaEditorWindows::EditWinOpen(int n) const {
    switch (n) {
        case 11: return isOpen(sw_);
        case 12: return isOpen(com_);
        case 13: return isOpen(mod_);
        case 14: return isOpen(ge_);
        default: return false;
    }
}

void KarmaEditorWindows::RefreshSwitch() {
    if (isOpen(sw_)) sw_->UpDateMe();
}

void KarmaEditorWindows::RefreshCommon() {
    if (isOpen(com_)) com_->UpDateMe();
    // Chord notes and velocities lie in the common block, so the chord window refills too, even
    // while the common window is closed.
    if (isOpen(chord_)) chord_->Show_Me();
}

void KarmaEditorWindows::RefreshModule() {
    if (isOpen(mod_)) mod_->UpDateMe();
}

void KarmaEditorWindows::RefreshGE() {
    if (isOpen(ge_)) ge_->UpDateMe();
}

void KarmaEditorWindows::moduleChanged(KarmaOwner owner, int module, int parameter, int low) {
    KarmaOwner shown;
    // ShownOwner must be called first, as it fills `shown` only when it returns true. The notice
    // passes only for the record being edited and the module on display; a program's module is 0.
    if (!ShownOwner(shown) || shown != owner || module != ShownModule()) return;
    if (parameter >= 57 && parameter <= 104) {
        if (isOpen(ge_)) ge_->ShowPar(parameter);
        return;
    }
    // The low part goes along because the solo is never stored and cannot be read back from the
    // block.
    if (isOpen(mod_)) mod_->ShowPar(parameter, low);
    // Another GE: the GE window takes its parameters' names and ranges.
    if (parameter == KarmaModuleGEPar && isOpen(ge_) && Links.App && Links.Karma)
        ShowModuleGEDef(*Links.App, *Links.Karma);
}

void KarmaEditorWindows::showGEDef(const GEDefShown& shown) {
    if (ge_) ge_->ShowGEDef(shown);
}

// The module number is not used: Block and ShownModule read CurCmbModule, which must therefore
// hold the new choice before this call.
void KarmaEditorWindows::moduleSelected(int) {
    RefreshModule();
    RefreshGE();
}

// Gives 0 for a program, without an edited record, and for a CurCmbModule outside 0..3, so the
// result can index the module arrays directly.
int KarmaEditorWindows::ShownModule() const {
    KarmaOwner owner;
    if (!ShownOwner(owner) || owner == KarmaOwner::Program) return 0;
    const int m = Links.Karma ? Links.Karma->CurCmbModule : 0;
    return m >= 0 && m < KarmaModuleCount ? m : 0;
}

void KarmaEditorWindows::SelectModule(int module) {
    if (!Links.App || !Links.Karma || Links.App->CurrentMode == ModeProgramEdit) return;
    SelectKarmaModule(*Links.App, *Links.Karma, module);
}

void KarmaEditorWindows::switchChanged(KarmaOwner owner, int parameter) {
    KarmaOwner shown;
    // While a combination is edited, a program's switch change is stored by its setter but must
    // not alter this window, which shows the combination.
    if (isOpen(sw_) && ShownOwner(shown) && shown == owner) sw_->ShowPar(parameter);
}

void KarmaEditorWindows::commonChanged(KarmaOwner owner, int parameter) {
    KarmaOwner shown;
    if (isOpen(com_) && ShownOwner(shown) && shown == owner) com_->ShowPar(parameter);
}

// Sets `owner` only when it returns true. True also means that the matching Prg or Cmb link is not
// null, which Block relies on.
bool KarmaEditorWindows::ShownOwner(KarmaOwner& owner) const {
    if (!Links.App) return false;
    if (Links.App->CurrentMode == ModeProgramEdit && Links.Prg) {
        owner = KarmaOwner::Program;
        return true;
    }
    if (Links.App->CurrentMode == ModeCombiEdit && Links.Cmb) {
        owner = KarmaOwner::Combination;
        return true;
    }
    return false;
}

// The pointer leads into the live record, not to a copy, so fetch it again after the mode or
// CurCmbModule changes. It is null without an edited record or when a combination's chosen module
// lies outside 0..3.
const Bytes* KarmaEditorWindows::Block(KarmaBlockKind kind) const {
    KarmaOwner owner;
    if (!ShownOwner(owner)) return nullptr;
    if (owner == KarmaOwner::Program) {
        const ProgramRecord& r = Links.Prg->PrgRec;
        return kind == KarmaBlockKind::Switch ? &r.KarmaSwitch
               : kind == KarmaBlockKind::Common ? &r.KarmaCommon
                                                : &r.KarmaModule;
    }
    const CombiRecord& r = Links.Cmb->CmbRec;
    if (kind == KarmaBlockKind::Switch) return &r.KarmaSwitch;
    if (kind == KarmaBlockKind::Common) return &r.KarmaCommon;
    const int m = Links.Karma ? Links.Karma->CurCmbModule : 0;
    if (m < 0 || m >= KarmaModuleCount) return nullptr;
    return &r.KarmaModule[static_cast<std::size_t>(m)];
}

// The owner decides both the send routine and the page; a combination also passes its chosen
// module to the page lookup. Neither the block nor a switch state is changed here.
bool KarmaEditorWindows::Send(KarmaBlockKind kind, int parameter, int value) {
    KarmaOwner owner;
    if (!Links.Transmit || parameter < 0 || !ShownOwner(owner)) return false;
    const bool module = kind == KarmaBlockKind::Module;
    if (owner == KarmaOwner::Program)
        return Links.Transmit->SendPrgPar(ModeProgramEdit, KarmaParPage(ModeProgramEdit, module), parameter, value);
    const int m = Links.Karma ? Links.Karma->CurCmbModule : 0;
    return Links.Transmit->SendCmbPar(ModeCombiEdit, KarmaParPage(ModeCombiEdit, module, m), parameter, value);
}

// Program and combination keep separate lists, so the same index leads to different entries in the
// two edit modes. The pointer gives direct access to the shared state; it is null outside 0..5 or
// without an edited record.
int* KarmaEditorWindows::SwitchState(int n) {
    KarmaOwner owner;
    if (!Links.Karma || n < 0 || n >= 6 || !ShownOwner(owner)) return nullptr;
    auto& list = owner == KarmaOwner::Program ? Links.Karma->PrgSwitchStates : Links.Karma->CmbSwitchStates;
    return &list[static_cast<std::size_t>(n)];
}

int* KarmaEditorWindows::CommonSwitchState(int n) {
    KarmaOwner owner;
    if (!Links.Karma || n < 0 || n >= KarmaCommonSwitchCount || !ShownOwner(owner)) return nullptr;
    auto& list =
        owner == KarmaOwner::Program ? Links.Karma->PrgCommonSwitchStates : Links.Karma->CmbCommonSwitchStates;
    return &list[static_cast<std::size_t>(n)];
}

int* KarmaEditorWindows::ModuleSwitchState(int n) {
    KarmaOwner owner;
    if (!Links.Karma || n < 0 || n >= KarmaModuleSwitchCount || !ShownOwner(owner)) return nullptr;
    if (owner == KarmaOwner::Program) return &Links.Karma->PrgModuleSwitches[static_cast<std::size_t>(n)];
    return &Links.Karma->CmbModuleSwitches[static_cast<std::size_t>(ShownModule())][static_cast<std::size_t>(n)];
}

// Takes the current record from a hook, lets `change` edit that local value and sends the result
// as a dump. The size check must come before `change`, which writes at fixed positions and relies
// on a complete record. The common block starts at the same position in both program kinds and in
// a combination, so one callback serves them all.
bool KarmaEditorWindows::sendRecordWith(const std::function<void(Bytes&, std::size_t)>& change) {
    KarmaOwner owner;
    if (!Links.Transmit || !ShownOwner(owner)) return false;
    const TransmitHooks& hooks = Links.Transmit->Hooks;
    if (owner == KarmaOwner::Program) {
        if (!hooks.GetProgramData) return false;
        Bytes program = hooks.GetProgramData();
        if (program.size() != PcmProgramSize && program.size() != MossProgramSize) return false;
        change(program, CommonStart);
        return Links.Transmit->SendProgramDump(program);
    }
    if (!hooks.GetCombiData) return false;
    Bytes combi = hooks.GetCombiData();
    if (combi.size() != CombiSize) return false;
    change(combi, CommonStart);
    return Links.Transmit->SendCombiDump(combi);
}

bool KarmaEditorWindows::SendChordNote(int trigger, int slot, int note) {
    if (trigger < 0 || trigger >= KarmaChordTriggers || slot < 0 || slot >= KarmaChordSlots) return false;
    if (note != KarmaChordNoteOff && (note < 0 || note > 127)) return false;
    // Byte 105 of the block lies 104 after its start. Trigger 2, slot 3 gives 8 * 2 + 3 = 19, so
    // the write goes to 231 + 104 + 19 = 354. Off is -1 for callers but 255 in the record.
    return sendRecordWith([&](Bytes& record, std::size_t common) {
        record.set(common + 104 + static_cast<std::size_t>(KarmaChordSlots * trigger + slot),
                   note == KarmaChordNoteOff ? 255 : note);
    });
}

bool KarmaEditorWindows::SendChordVelocity(int trigger, int velocity) {
    if (trigger < 0 || trigger >= KarmaChordTriggers || velocity < 0 || velocity > 127) return false;
    return sendRecordWith([&](Bytes& record, std::size_t common) {
        // Velocities start at byte 137 of the block, hence 136 after its start: trigger 3 is
        // written at 231 + 136 + 3 = 370.
        record.set(common + 136 + static_cast<std::size_t>(trigger), velocity);
    });
}

std::string KarmaEditorWindows::NameIDText(int value) const {
    if (!Links.NameIDs || value < 0 || static_cast<std::size_t>(value) >= Links.NameIDs->size()) return {};
    return (*Links.NameIDs)[static_cast<std::size_t>(value)];
}

KDial* KarmaEditorWindows::Dial() {
    // The cast gives null both when the lookup returns null and when the window is of another
    // class, so callers must check the result.
    return Links.Window ? qobject_cast<KDial*>(Links.Window("KDial")) : nullptr;
}

void KarmaEditorWindows::ShowChord(int trigger, int slot, QWidget* owner) {
    auto* chord = Links.Window ? qobject_cast<Krmc_Chord*>(Links.Window("Krmc_Chord")) : nullptr;
    if (!chord) return;
    // Trigger and slot are set before the window is shown or activated, so that it comes up with
    // the new choice.
    chord->Chord_No = trigger;
    chord->Chord_Note = slot;
    // Qt::Tool has to be passed again, since setParent without flags would embed the chord window
    // in its owner. Changing the parent also hides a visible window, so the test below then takes
    // the show() branch.
    if (owner && chord->parentWidget() != owner) chord->setParent(owner, Qt::Tool);
    if (chord->isVisible()) {
        chord->Activate();  // already shown: no new activation comes
    } else {
        chord->show();
    }
    chord->raise();
    chord->activateWindow();
}

// ---- The program's whole-block loads ------------------------------------------------

void KarmaProgramWindows::UpDateMe(ProgramWindow window) {
    // The four KARMA kinds end here and are not passed on; the others go to the next receiver, if
    // there is one.
    switch (window) {
        case ProgramWindow::KarmaSwitch: karma_.RefreshSwitch(); return;
        case ProgramWindow::KarmaCommon: karma_.RefreshCommon(); return;
        case ProgramWindow::KarmaModule: karma_.RefreshModule(); return;
        case ProgramWindow::KarmaGE: karma_.RefreshGE(); return;
        default: break;
    }
    if (next_) next_->UpDateMe(window);
}

// No KARMA window takes part in this call or the forwarders below. They keep the chain intact, and
// without a next receiver the call is dropped.
void KarmaProgramWindows::CommonPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (next_) next_->CommonPar(parameter, value, text, moveSlider);
}

void KarmaProgramWindows::PitchEGPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (next_) next_->PitchEGPar(parameter, value, text, moveSlider);
}

void KarmaProgramWindows::OutputMixPar(OutputMixItem item, int osc, int value, const std::string& text,
                                       bool moveSlider) {
    if (next_) next_->OutputMixPar(item, osc, value, text, moveSlider);
}

void KarmaProgramWindows::SwitchMode() {
    if (next_) next_->SwitchMode();
}

void KarmaProgramWindows::EQPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (next_) next_->EQPar(parameter, value, text, moveSlider);
}

// ---- The combination's whole-block loads ------------------------------------------

bool KarmaCombiWindows::EditWinOpen(KarmaWindow window) const {
    switch (window) {
        case KarmaWindow::Krm_Sw: return karma_.EditWinOpen(11);
        case KarmaWindow::Krm_Com: return karma_.EditWinOpen(12);
        case KarmaWindow::Krm_Mod: return karma_.EditWinOpen(13);
        case KarmaWindow::Krm_GE: return karma_.EditWinOpen(14);
        default: return next_ != nullptr && next_->EditWinOpen(window);
    }
}

// Works like the program's adapter above, but for the combination's window kinds; both end in the
// same Refresh methods.
void KarmaCombiWindows::UpDateMe(KarmaWindow window) {
    switch (window) {
        case KarmaWindow::Krm_Sw: karma_.RefreshSwitch(); return;
        case KarmaWindow::Krm_Com: karma_.RefreshCommon(); return;
        case KarmaWindow::Krm_Mod: karma_.RefreshModule(); return;
        case KarmaWindow::Krm_GE: karma_.RefreshGE(); return;
        default: break;
    }
    if (next_) next_->UpDateMe(window);
}

// ---- Registration -------------------------------------------------------------------

namespace {

template <class Window>
QWidget* makeTool(KarmaEditorWindows& karma, QWidget* owner) {
    auto* w = new Window(karma, owner);
    // With a parent but no window flag, Qt would draw the widget inside the owner. Qt::Tool makes
    // it a separate window that still belongs to the owner.
    if (owner) w->setWindowFlag(Qt::Tool, true);
    return w;
}

}  // namespace

// The factories keep references to `karma` and a pointer to `owner`, so both must outlive their
// use. The names given here are the ones that Dial and ShowChord look up; a mismatch would leave
// them without a window.
void RegisterKarmaWindows(WindowRegistry& windows, KarmaEditorWindows& karma, QWidget* owner) {
    windows.AddFactory("Krm_Sw", [&karma, owner] { return makeTool<Krm_Sw>(karma, owner); });
    windows.AddFactory("Krm_Com", [&karma, owner] { return makeTool<Krm_Com>(karma, owner); });
    windows.AddFactory("Krm_Mod", [&karma, owner] { return makeTool<Krm_Mod>(karma, owner); });
    windows.AddFactory("Krm_GE", [&karma, owner] { return makeTool<Krm_GE>(karma, owner); });
    windows.AddFactory("Krmc_Chord", [&karma, owner] { return makeTool<Krmc_Chord>(karma, owner); });
    RegisteredWindow& dial = windows.AddFactory("KDial", [&karma, owner] { return new KDial(karma, owner); });
    dial.escCloses = false;
    // A lookup supplied by the caller is kept. The default one refers to `windows`, so the
    // registry must live as long as `karma` uses it.
    if (!karma.Links.Window) karma.Links.Window = [&windows](const QString& name) { return windows.Get(name); };
}

}  // namespace velmoray
