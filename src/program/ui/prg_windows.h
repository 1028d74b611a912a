#pragma once
// The program's three tool windows, Common ("Prg_Common"), Pitch EG
// ("Prg_PitchEG") and Output Mix ("Prg_Out"), with what they share: their open
// flags (EditWinOpen entries 0, 1 and 10), the window shown last
// (LastPrgWindow), ShowPrgWindow, the sender and the block edit menu.
//
// This object is the program's windows listener: it hands a change to a window
// only while that window's EditWinOpen entry says it is open (the Output Mix
// window also only while it is visible); what it does not show itself (the
// master EQ, the KARMA windows' whole-block loads) goes on to the listener that
// held the place before.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "program/program_state.h"

namespace velmoray {

struct AppState;
class MENUS;
class MIDI_Transmit;
class WindowRegistry;
class Prg_Common;
class Prg_PitchEG;
class Prg_Out;

// EditWinOpen entries of the three windows.
inline constexpr int PrgWinCommon = 0;
inline constexpr int PrgWinPitchEG = 1;
inline constexpr int PrgWinOutputMix = 10;

struct PrgWindowLinks {
    AppState* App = nullptr;
    ProgramState* Prg = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    // The windows are made and found through the registry when there is one;
    // the block edit menu lives on the multisample chooser "A_Snd_Voice".
    WindowRegistry* Windows = nullptr;
    // The menus window with Scales, SWAssign, KNAssign and AltMod.
    std::function<MENUS*()> Menus;
    // The main window, which owns the windows (null: top-level windows).
    QWidget* Owner = nullptr;
    // The block edit menu (on the multisample chooser) popped up at `at`
    // (global) on the block that starts at `start`; it enables "&Paste" only
    // when the clipboard of blocks holds that block. Absent: clicks do nothing.
    std::function<void(int start, QPoint at)> BlockMenu;
};

class ProgramEditWindows : public ProgramWindowsListener {
public:
    explicit ProgramEditWindows(PrgWindowLinks links, ProgramWindowsListener* next = nullptr);
    ~ProgramEditWindows() override;
    ProgramEditWindows(const ProgramEditWindows&) = delete;
    ProgramEditWindows& operator=(const ProgramEditWindows&) = delete;

    const PrgWindowLinks& Links() const { return links_; }
    AppState& App() const { return *links_.App; }
    ProgramState& Prg() const { return *links_.Prg; }
    MENUS* Menus() const { return links_.Menus ? links_.Menus() : nullptr; }

    // "Prg_Common", "Prg_PitchEG", "Prg_Out" for 0, 1, 10; "" otherwise.
    static QString WindowName(int page);

    // EditWinOpen(n): the window is open (active or visible).
    bool EditWinOpen(int n) const;
    void SetEditWinOpen(int n, bool open);
    // The EditWinOpen number of the window ShowPrgWindow showed last; -1 none.
    int LastPrgWindow = -1;

    // 0 the Common window, 1 Pitch EG, 10 Output Mix; any other page shows the
    // window shown last again (nothing when there is none). The window shown
    // before is hidden first.
    void ShowPrgWindow(int page);

    // The registry's factories and the windows if they exist.
    QWidget* MakeWindow(int page);
    QWidget* Window(int page) const;
    Prg_Common* Common() const;
    Prg_PitchEG* PitchEG() const;
    Prg_Out* Out() const;

    // What the windows use: a program parameter change in Program Edit, sent
    // unless the editor is applying data; the block edit menu on block `start`
    // at `at` (global), with "&Paste" enabled only when the clipboard of
    // blocks holds that block.
    bool Send(int page, int parameter, int value);
    void PopupBlockMenu(int start, QPoint at);

    // ProgramWindowsListener.
    void UpDateMe(ProgramWindow window) override;
    void CommonPar(int parameter, int value, const std::string& text, bool moveSlider) override;
    void PitchEGPar(int parameter, int value, const std::string& text, bool moveSlider) override;
    void OutputMixPar(OutputMixItem item, int osc, int value, const std::string& text, bool moveSlider) override;
    void SwitchMode() override;
    void EQPar(int parameter, int value, const std::string& text, bool moveSlider) override;

private:
    static int Slot(int n);
    bool outShown() const;

    PrgWindowLinks links_;
    ProgramWindowsListener* next_;
    std::array<bool, 3> open_{};
    QPointer<Prg_Common> common_;
    QPointer<Prg_PitchEG> pitchEG_;
    QPointer<Prg_Out> out_;
};

// Registers the three windows: factories and open flags.
void RegisterProgramEditWindows(WindowRegistry& registry, ProgramEditWindows& windows);

// What the three windows share: a tool window of the main window, unloaded
// when closed; its EditWinOpen entry follows activation and visibility, and
// activation refills it from the record with IsUpdating raised. Esc closes it,
// typed characters are swallowed (the editor's key filter plays the other keys
// on the PC-keyboard piano and passes Ctrl/Shift/Alt keys on as shortcuts), and
// a click on its background opens the block edit menu on its block.
class PrgToolWindow : public QWidget {
    Q_OBJECT
public:
    PrgToolWindow(ProgramEditWindows& hub, int number, const QString& name, const QString& caption, QWidget* parent);
    ~PrgToolWindow() override;

    int Number() const { return number_; }
    // Refills every control from PrgRec (the caller raises IsUpdating).
    virtual void UpDateMe() = 0;

protected:
    // The block a click on the background acts on.
    virtual int BackgroundBlock() const = 0;
    virtual void Activated() {}
    void activate();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    ProgramEditWindows& hub_;

private:
    int number_;
};

}  // namespace velmoray
