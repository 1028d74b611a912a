#pragma once
// The seven effect-slot windows ("FXWindows0".."FXWindows6", one ZOD_MFX per
// slot: 0..4 the insert effects 1..5, 5 and 6 the master effects 1 and 2) and
// the Master EQ window ("A_Cnt_EQ"), with what they share: their open flags,
// the opening sequence the editors' slot buttons call, PasteMFX, and the record
// of the current mode (`PrgRec` in Program Edit, `CmbRec` in Combination Edit).
//
// The program and combination editors tell the windows through this object
// (EffectSlotListener, MFXChangeListener, the master EQ's EQPar); it passes a
// change on to a window only while that window is shown, so nothing reaches a
// window that is hidden or was destroyed.

#include <QPointer>
#include <QWidget>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "core/bytes.h"
#include "effects/effect_views.h"
#include "effects/encoders/mfx_encoders.h"
#include "program/program_state.h"

namespace velmoray {

struct AppState;
struct CombiState;
class FileCommands;
class MENUS;
class MIDI_Transmit;
class WindowRegistry;
class ZOD_MFX;
class A_Cnt_EQ;

inline constexpr int FXSlotCount = 7;

// Who opens an effect window: the program editor's slot buttons, or the
// combination editor's (its page, mixer and signal-flow window).
enum class FXOpener { Program, Combination };

struct EffectWindowLinks {
    AppState* State = nullptr;
    ProgramState* Program = nullptr;
    CombiState* Combi = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    // The windows are reached (and made) through the registry: FXWindows0..6,
    // A_Cnt_EQ, and the effect-system library "PhanFX".
    WindowRegistry* Windows = nullptr;
    // The MENUS window with its MidiCnt and Tempo menus.
    std::function<MENUS*()> Menus;
    // The main window, which owns the windows (null: top-level windows).
    QWidget* Owner = nullptr;
    // The Master EQ window asks the instrument for an edit mode (and stays
    // shown when the editor follows).
    std::function<void(int mode)> RequestEditMode;

    // The shared file dialog and the single-effect file save (the effect
    // clipboard lives in AppState::Clips). Without them Load and Save stay disabled.
    FileCommands* Files = nullptr;
    // Tells the user something (a message box).
    std::function<void(const std::string& text)> ShowMessage;
};

class EffectWindows : public EffectSlotListener,
                      public MFXChangeListener,
                      public ProgramWindowsListener,
                      public MasterEQListener {
public:
    explicit EffectWindows(EffectWindowLinks links);
    ~EffectWindows() override;
    EffectWindows(const EffectWindows&) = delete;
    EffectWindows& operator=(const EffectWindows&) = delete;

    const EffectWindowLinks& Links() const { return links_; }
    AppState& State() const { return *links_.State; }
    MIDI_Transmit* Transmit() const { return links_.Transmit; }
    MENUS* Menus() const { return links_.Menus ? links_.Menus() : nullptr; }

    // "FXWindows0".."FXWindows6".
    static QString WindowName(int slot);

    // FXWinOpen(slot): the slot's window is shown. FXWinSlot: the slot of the
    // window being opened. EQWinVisible: the Master EQ window is shown.
    bool FXWinOpen(int slot) const override;
    void SetFXWinOpen(int slot, bool open);
    int FXWinSlot = 0;
    bool EQWinVisible() const override { return eqVisible_; }
    void SetEQWinVisible(bool visible) { eqVisible_ = visible; }

    // The registry's factories: a new window (owned by the main window).
    ZOD_MFX* MakeFXWindow(int slot);
    A_Cnt_EQ* MakeEQWindow();
    // The window if it exists (null otherwise).
    ZOD_MFX* FXWindow(int slot) const;
    A_Cnt_EQ* EQWindow() const;

    // The opening sequence of the slot buttons: fills the slot's window from the
    // opener's record (made on first use), shows it and brings it to the front.
    void OpenFXWindow(int slot, FXOpener opener);
    // The editors' EQ buttons: shows the Master EQ window.
    void ShowEQWindow();

    // Writes the first 20 bytes of `data` (fewer when it is shorter) over bytes
    // 1..20 of the slot in the record of the current mode (Program or Program
    // Edit: PrgRec; Combination or Combination Edit: CmbRec), then stores and
    // sends the whole record; the dump comes back and refills the windows. A
    // block whose type byte names no effect type, a slot out of 0..6, a record
    // not loaded or any other mode changes nothing (false).
    bool PasteMFX(const Bytes& data, int slot);

    // The window's File and Edit items for slot `slot`.
    bool MFXClipFilled() const;
    bool CanLoadMFX() const;
    bool CanSaveMFX() const;
    // Load MFX: the open dialog until a 100-byte file is chosen or it is
    // cancelled; the file's first 20 bytes are pasted into the slot.
    void LoadMFX(int slot);
    // Save Current MFX As: the slot's block and `caption` into a 100-byte file.
    void SaveMFX(const QString& caption, int slot);
    // Copy: the slot's block and `caption` into the effect clipboard (Program
    // Edit and Combination Edit only; elsewhere the clipboard stays as it is).
    void CopyMFX(const QString& caption, int slot);
    // Paste: the clipboard's block into the slot, when the clipboard holds one.
    void PasteFromClipboard(int slot);

    // The slot string of the current edit mode's record (PrgRec in Program
    // Edit, CmbRec in Combination Edit); null in any other mode.
    const Bytes* EditSlot(int slot) const;
    // The effect common block of the current edit mode's record; null otherwise.
    const Bytes* EditMFXCommon() const;
    // The master EQ block the EQ window shows: CmbRec's in Combination and
    // Combination Edit, PrgRec's in Program and Program Edit; null otherwise.
    const Bytes* ShownEQ() const;
    // The on/off state of a slot (PrgFXOn / CmbFXOn) and the insert chain state
    // of an insert slot (FXChainOn) in the current edit mode: -1 in any other
    // mode; the setters change nothing there.
    int EditFXOn(int slot) const;
    void SetEditFXOn(int slot, int on);
    int EditFXChainOn(int slot) const;
    void SetEditFXChainOn(int slot, int on);

    // A mode change reported by the mode switcher.
    void ModeChanged(int mode);

    // EffectSlotListener.
    void ShowMFX(const Bytes& block, int slot, int type) override;
    void SlotPar(int slot, SlotItem item, int value, const std::string& text, bool moveSlider) override;
    // MFXChangeListener.
    void Beep() override;
    void ShowMFXParam(const Bytes& block, int slot, int index, int high, int low) override;
    // ProgramWindowsListener and MasterEQListener: the master EQ.
    void EQPar(int parameter, int value, const std::string& text, bool moveSlider) override;
    void UpdateEQ() override;
    void ShowEQChannel(int channel) override;

private:
    int FXOnOf(FXOpener opener, int slot) const;
    ZOD_MFX* ShownWindow(int slot) const;

    EffectWindowLinks links_;
    std::array<bool, FXSlotCount> open_{};
    std::array<QPointer<ZOD_MFX>, FXSlotCount> windows_;
    QPointer<A_Cnt_EQ> eq_;
    bool eqVisible_ = false;
};

// Registers the seven effect windows and the Master EQ window: factories, open
// flags and the effect windows' Ctrl shortcuts (window number 22).
void RegisterEffectWindows(WindowRegistry& registry, EffectWindows& windows);

}  // namespace velmoray
