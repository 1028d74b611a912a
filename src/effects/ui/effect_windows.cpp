/*
 * Keeps at most one window for each effect slot and one for the Master EQ, and stands between them
 * and the program and combination records. The current mode decides which record the windows read
 * or change. Changes told by the editors are passed on only to windows marked as open, so closed
 * ones cost nothing and are filled again when opened. Pasting, from a file or the clipboard,
 * writes into the record first and then sends the whole program or combination to the instrument.
 */
#include "effects/ui/effect_windows.h"

#include <QApplication>
#include <algorithm>

#include "combination/combi_state.h"
#include "core/app_state.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "core/single_files.h"
#include "effects/catalogue.h"
#include "effects/ui/master_eq_window.h"
#include "effects/ui/zod_mfx.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "shell/file_commands.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < FXSlotCount; }
auto At(int slot) { return static_cast<std::size_t>(slot); }
// Slots 0 to 4 are the insert effects, with a record size of their own; the slots after them hold
// a bare effect block.
std::size_t SlotSize(int slot) { return slot < 5 ? InsertSlotSize : MFXBlockSize; }

}  // namespace

EffectWindows::EffectWindows(EffectWindowLinks links) : links_(std::move(links)) {}

EffectWindows::~EffectWindows() {
    // Windows still alive must not tell a hub that is gone.
    for (auto& w : windows_) delete w.data();
    // Deleting here runs the destroyed handlers while open_ and eqVisible_ still exist. A window
    // that is already gone gives null, which delete accepts.
    delete eq_.data();
}

QString EffectWindows::WindowName(int slot) { return QString("FXWindows%1").arg(slot); }

bool EffectWindows::FXWinOpen(int slot) const { return ValidSlot(slot) && open_[At(slot)]; }

void EffectWindows::SetFXWinOpen(int slot, bool open) {
    if (ValidSlot(slot)) open_[At(slot)] = open;
}

ZOD_MFX* EffectWindows::MakeFXWindow(int slot) {
    if (!ValidSlot(slot)) return nullptr;
    // A second request returns the living window, so the registry and OpenFXWindow can both ask
    // without making two.
    if (windows_[At(slot)]) return windows_[At(slot)];
    auto* w = new ZOD_MFX(*this, slot, links_.Owner);
    windows_[At(slot)] = w;
    // Clears the flag however the window ends, so ShownWindow does not report a slot whose window
    // was destroyed.
    QObject::connect(w, &QObject::destroyed, [this, slot] { open_[At(slot)] = false; });
    return w;
}

A_Cnt_EQ* EffectWindows::MakeEQWindow() {
    if (eq_) return eq_;
    eq_ = new A_Cnt_EQ(*this, links_.Owner);
    QObject::connect(eq_.data(), &QObject::destroyed, [this] { eqVisible_ = false; });
    return eq_;
}

ZOD_MFX* EffectWindows::FXWindow(int slot) const { return ValidSlot(slot) ? windows_[At(slot)].data() : nullptr; }

A_Cnt_EQ* EffectWindows::EQWindow() const { return eq_.data(); }

// Null when the slot is not marked open, even if its window still exists; the update methods below
// rely on this to skip hidden windows.
ZOD_MFX* EffectWindows::ShownWindow(int slot) const { return FXWinOpen(slot) ? FXWindow(slot) : nullptr; }

// ---- the records ------------------------------------------------------------------------

const Bytes* EffectWindows::EditSlot(int slot) const {
    // Answers only in the two edit modes. The pointer leads into the live record, not to a copy,
    // so it must not be kept beyond the record's life.
    if (!ValidSlot(slot)) return nullptr;
    const int mode = links_.State->CurrentMode;
    if (mode == ModeProgramEdit && links_.Program) return &links_.Program->PrgRec.FX[At(slot)];
    if (mode == ModeCombiEdit && links_.Combi) return &links_.Combi->CmbRec.MFX[At(slot)];
    return nullptr;
}

const Bytes* EffectWindows::EditMFXCommon() const {
    const int mode = links_.State->CurrentMode;
    if (mode == ModeProgramEdit && links_.Program) return &links_.Program->PrgRec.MFXCommon;
    if (mode == ModeCombiEdit && links_.Combi) return &links_.Combi->CmbRec.MFXCommon;
    return nullptr;
}

const Bytes* EffectWindows::ShownEQ() const {
    const int mode = links_.State->CurrentMode;
    // Unlike EditSlot, this also answers in the plain program and combination modes, so the EQ can
    // be shown without an editor.
    if ((mode == ModeProgram || mode == ModeProgramEdit) && links_.Program) return &links_.Program->PrgRec.EQ;
    if ((mode == ModeCombi || mode == ModeCombiEdit) && links_.Combi) return &links_.Combi->CmbRec.MasterEQ;
    return nullptr;
}

int EffectWindows::FXOnOf(FXOpener opener, int slot) const {
    if (!ValidSlot(slot)) return 0;
    // The opener picks the record here, not the current mode, and a missing record counts as off.
    if (opener == FXOpener::Program) return links_.Program && links_.Program->PrgFXOn[At(slot)] ? 1 : 0;
    return links_.Combi && links_.Combi->CmbFXOn[At(slot)] ? 1 : 0;
}

int EffectWindows::EditFXOn(int slot) const {
    // -1 means there is no edited record to ask, which differs from 0 for an effect that is off.
    if (!ValidSlot(slot)) return -1;
    const int mode = links_.State->CurrentMode;
    if (mode == ModeProgramEdit && links_.Program) return FXOnOf(FXOpener::Program, slot);
    if (mode == ModeCombiEdit && links_.Combi) return FXOnOf(FXOpener::Combination, slot);
    return -1;
}

void EffectWindows::SetEditFXOn(int slot, int on) {
    if (!ValidSlot(slot)) return;
    const int mode = links_.State->CurrentMode;
    if (mode == ModeProgramEdit && links_.Program) links_.Program->PrgFXOn[At(slot)] = on != 0;
    else if (mode == ModeCombiEdit && links_.Combi) links_.Combi->CmbFXOn[At(slot)] = on != 0 ? 1 : 0;
}

int EffectWindows::EditFXChainOn(int slot) const {
    // Only the insert slots 0 to 4 have a chain switch.
    if (slot < 0 || slot > 4) return -1;
    const int mode = links_.State->CurrentMode;
    if (mode == ModeProgramEdit && links_.Program) return links_.Program->FXChainOn[At(slot)] ? 1 : 0;
    if (mode == ModeCombiEdit && links_.Combi) return links_.Combi->FXChainOn[At(slot)] ? 1 : 0;
    return -1;
}

void EffectWindows::SetEditFXChainOn(int slot, int on) {
    if (slot < 0 || slot > 4) return;
    const int mode = links_.State->CurrentMode;
    if (mode == ModeProgramEdit && links_.Program) links_.Program->FXChainOn[At(slot)] = on != 0;
    else if (mode == ModeCombiEdit && links_.Combi) links_.Combi->FXChainOn[At(slot)] = on != 0 ? 1 : 0;
}

// ---- opening ---------------------------------------------------------------------------

void EffectWindows::OpenFXWindow(int slot, FXOpener opener) {
    if (!ValidSlot(slot)) return;
    UpdatingScope filling(*links_.State);
    FXWinSlot = slot;
    // Set before the window is looked up or made, so updates for this slot already find it through
    // ShownWindow.
    open_[At(slot)] = true;
    ZOD_MFX* w = nullptr;
    // The factory registered under this name also ends in MakeFXWindow, so both ways lead to the
    // same window. The direct call serves when there is no registry or it gives no such window.
    if (links_.Windows) w = qobject_cast<ZOD_MFX*>(links_.Windows->Get(WindowName(slot)));
    if (!w) w = MakeFXWindow(slot);
    // Stands in when the opener's record is missing, so the window is still filled, with an empty
    // block.
    const Bytes none;
    const Bytes* block = &none;
    if (opener == FXOpener::Program && links_.Program) block = &links_.Program->PrgRec.FX[At(slot)];
    if (opener == FXOpener::Combination && links_.Combi) block = &links_.Combi->CmbRec.MFX[At(slot)];
    w->ShowMFX(*block, MFXBlockType(*block));
    w->S_Ci->Show(FXOnOf(opener, slot));
    w->ShowMe();
    w->ShowForMode();
    w->show();
    w->raise();
    w->activateWindow();
}

void EffectWindows::ShowEQWindow() {
    A_Cnt_EQ* w = nullptr;
    if (links_.Windows) w = qobject_cast<A_Cnt_EQ*>(links_.Windows->Get("A_Cnt_EQ"));
    if (!w) w = MakeEQWindow();
    w->show();
    w->raise();
    w->activateWindow();
}

// ---- paste, copy and files ---------------------------------------------------------------

bool EffectWindows::PasteMFX(const Bytes& data, int slot) {
    if (!ValidSlot(slot) || data.empty()) return false;
    // A block whose type names no effect would reach the instrument as garbage.
    if (data.size() >= 17 && !MFXType(MFXBlockType(data))) return false;
    const int mode = links_.State->CurrentMode;
    const bool program = mode == ModeProgram || mode == ModeProgramEdit;
    const bool combi = mode == ModeCombi || mode == ModeCombiEdit;
    Bytes* target = nullptr;
    if (program && links_.Program) target = &links_.Program->PrgRec.FX[At(slot)];
    if (combi && links_.Combi) target = &links_.Combi->CmbRec.MFX[At(slot)];
    // The target must already have the full size for its slot, since the copy below only replaces
    // bytes and does not resize.
    if (!target || target->size() != SlotSize(slot)) return false;
    // At most one effect block is copied; whatever an insert slot holds beyond it keeps its value.
    // Positions in Bytes count from 1 here, hence the loop from 1 to n.
    const std::size_t n = std::min(data.size(), MFXBlockSize);
    for (std::size_t i = 1; i <= n; ++i) target->set(i, data.at(i));
    if (!links_.Transmit) return true;
    // With a transmitter the result is that of the sending, so false can also come back after the
    // record has changed.
    return program ? links_.Transmit->SendCurrentProgram() : links_.Transmit->SendCurrentCombi();
}

bool EffectWindows::MFXClipFilled() const { return links_.State->Clips.MFXClipFilled; }
bool EffectWindows::CanLoadMFX() const { return links_.Files != nullptr; }
bool EffectWindows::CanSaveMFX() const { return links_.Files != nullptr; }

void EffectWindows::LoadMFX(int slot) {
    if (!CanLoadMFX() || !ValidSlot(slot)) return;
    // Only a file of the wrong size brings the dialog back. Cancelling, a failed read, an unknown
    // type and a finished paste all leave the loop.
    for (;;) {
        std::string path;
        if (!links_.Files->Dialog().ShowFileDialog(FileKind::LoadMFX, path, "open")) return;
        // A file of another size is not an effect file: the dialog comes again.
        const std::optional<std::uintmax_t> length = FileLength(path);
        if (!length || *length != MFXClipSize) continue;
        Bytes data;
        if (!ReadSizedFile(path, data, MFXClipSize)) return;  // unreadable: nothing changes
        const int type = MFXBlockType(data);
        if (!MFXType(type)) {
            if (links_.ShowMessage)
                links_.ShowMessage("The file holds an effect type the instrument does not know (" +
                                   std::to_string(type) + "): nothing was loaded.");
            return;
        }
        PasteMFX(data, slot);
        return;
    }
}

void EffectWindows::SaveMFX(const QString& caption, int slot) {
    if (CanSaveMFX() && ValidSlot(slot)) links_.Files->SaveMFXFile(FromLatin1(caption), slot);
}

void EffectWindows::CopyMFX(const QString& caption, int slot) {
    const Bytes* block = EditSlot(slot);
    // Also ends the copy outside the edit modes, where EditSlot gives null.
    if (!block || block->size() < MFXBlockSize) return;
    // Only the effect block is taken, from position 1, so a clip from an insert slot fits a master
    // slot and the other way round. The namespace is needed because the member of the same name
    // hides the free function.
    velmoray::CopyMFX(*links_.State, MakeMFXItem(block->mid(1, MFXBlockSize), FromLatin1(caption)));
}

void EffectWindows::PasteFromClipboard(int slot) {
    if (MFXClipFilled()) PasteMFX(links_.State->Clips.MFXClip, slot);
}

// ---- what the editors tell ----------------------------------------------------------------

void EffectWindows::ModeChanged(int /*mode*/) {
    // Reaches the EQ window even while it is hidden, unlike the EQ updates below, which also ask
    // for eqVisible_.
    if (eq_) eq_->FollowMode();
}

void EffectWindows::ShowMFX(const Bytes& block, int slot, int type) {
    if (ZOD_MFX* w = ShownWindow(slot)) w->ShowMFX(block, type);
}

void EffectWindows::SlotPar(int slot, SlotItem item, int value, const std::string& text, bool moveSlider) {
    if (ZOD_MFX* w = ShownWindow(slot)) w->SlotPar(item, value, text, moveSlider);
}

void EffectWindows::Beep() { QApplication::beep(); }

void EffectWindows::ShowMFXParam(const Bytes& block, int slot, int index, int high, int low) {
    if (ZOD_MFX* w = ShownWindow(slot)) w->ShowMFXParam(MFXBlockType(block), index, high, low);
}

void EffectWindows::EQPar(int parameter, int value, const std::string& text, bool moveSlider) {
    if (eqVisible_ && eq_) eq_->EQPar(parameter, value, text, moveSlider);
}

void EffectWindows::UpdateEQ() {
    if (eqVisible_ && eq_) eq_->UpdateEQ();
}

void EffectWindows::ShowEQChannel(int channel) {
    if (eqVisible_ && eq_) eq_->ShowEQChannel(channel);
}

// ---- registration -------------------------------------------------------------------------

void RegisterEffectWindows(WindowRegistry& registry, EffectWindows& windows) {
    for (int slot = 0; slot < FXSlotCount; ++slot) {
        // The lambdas hold the hub by reference, so it has to outlive their use by the registry.
        // The slot is captured by value, since the loop variable changes and ends with the loop.
        RegisteredWindow& entry =
            registry.AddFactory(EffectWindows::WindowName(slot), [&windows, slot] { return windows.MakeFXWindow(slot); });
        entry.isOpen = [&windows, slot] { return windows.FXWinOpen(slot); };
        entry.menuShort = [&windows, slot](int key) {
            // Uses FXWindow, not MakeFXWindow, so a menu key does not create a window that is not
            // there.
            if (ZOD_MFX* w = windows.FXWindow(slot)) w->MENUSHORT(key);
        };
    }
    RegisteredWindow& eq = registry.AddFactory("A_Cnt_EQ", [&windows] { return windows.MakeEQWindow(); });
    eq.isOpen = [&windows] { return windows.EQWinVisible(); };
}

}  // namespace velmoray
