#pragma once
// The KARMA windows as one family: the switch window Krm_Sw, the common window
// Krm_Com, the value dial KDial and the chord-trigger window Krmc_Chord. One
// object, KarmaEditorWindows, is the KARMA model's view (KarmaState::Views):
// it hands every stored change to the open window that shows it, and the
// whole-block loads of the program and the combination reach the windows'
// UpDateMe through it. The windows read their blocks and send their edits
// through it as well, so none of them knows the records or the sender itself.

#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "combination/combi_state.h"
#include "core/bytes.h"
#include "karma/karma_state.h"
#include "program/program_state.h"

class QWidget;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class WindowRegistry;
class Krm_Sw;
class Krm_Com;
class KDial;
class Krmc_Chord;
class Krm_Mod;
class Krm_GE;
class MENUS;

// What the KARMA windows work on.
struct KarmaWindowLinks {
    AppState* App = nullptr;
    ProgramState* Prg = nullptr;
    CombiState* Cmb = nullptr;
    KarmaState* Karma = nullptr;
    MIDI_Transmit* Transmit = nullptr;
    const std::vector<std::string>* NameIDs = nullptr;  // KarmaNameIDs, "0 ID" .. "407 ID"
    // Another window by its registered name, made when it does not exist yet.
    std::function<QWidget*(const QString& name)> Window;
    // The shared popup menus (the controller menu KNAssign); null: no menu.
    std::function<MENUS*()> Menus;
};

// Which block a KARMA window shows.
enum class KarmaBlockKind { Switch, Common, Module };

class KarmaEditorWindows : public KarmaViews {
public:
    explicit KarmaEditorWindows(KarmaWindowLinks links);
    KarmaWindowLinks Links;

    // Each window tells the family it exists; the family keeps a guarded pointer.
    void Attach(Krm_Sw* window);
    void Attach(Krm_Com* window);
    void Attach(Krmc_Chord* window);
    void Attach(Krm_Mod* window);
    void Attach(Krm_GE* window);

    // EditWinOpen(11) Krm_Sw, (12) Krm_Com, (13) Krm_Mod, (14) Krm_GE: the
    // window exists and is shown.
    bool EditWinOpen(int n) const;

    // Whole-block loads: refill the window when it is open.
    void RefreshSwitch();
    void RefreshCommon();  // Krm_Com and the chord window
    void RefreshModule();  // Krm_Mod
    void RefreshGE();      // Krm_GE

    // KarmaViews.
    void switchChanged(KarmaOwner owner, int parameter) override;
    void commonChanged(KarmaOwner owner, int parameter) override;
    void moduleChanged(KarmaOwner owner, int module, int parameter, int low) override;
    void showGEDef(const GEDefShown& shown) override;
    void moduleSelected(int module) override;

    // --- What the windows use ------------------------------------------------
    // The owner of the block the windows show: the program in Program Edit, the
    // combination in Combination Edit; false in other modes.
    bool ShownOwner(KarmaOwner& owner) const;
    // The block of the current mode (module: the program's, or the combination's
    // CurCmbModule); null in other modes.
    const Bytes* Block(KarmaBlockKind kind) const;
    // Sends one parameter change of the block by the current mode: page 28
    // (the sender makes it 75 for a MOSS program) or 29 in Program Edit, page 9
    // or 10 + CurCmbModule in Combination Edit; nothing in other modes.
    bool Send(KarmaBlockKind kind, int parameter, int value);
    // The switch-state list of the current mode (null in other modes).
    int* SwitchState(int n);
    int* CommonSwitchState(int n);
    int* ModuleSwitchState(int n);
    // The module the module and GE windows show: the program's (0) in Program
    // Edit, CurCmbModule in Combination Edit.
    int ShownModule() const;
    // A module panel clicked: another combination module (not in Program Edit).
    void SelectModule(int module);
    // Chord edits: the whole current program or combination with the note of
    // slot n of trigger t (0..127, or KarmaChordNoteOff) or the trigger's
    // velocity changed, sent as one edit-buffer dump whose echo reloads the
    // windows. False (nothing sent) in other modes or without a whole record.
    bool SendChordNote(int trigger, int slot, int note);
    bool SendChordVelocity(int trigger, int velocity);
    // The name-ID text of a value ("" for a value outside the list).
    std::string NameIDText(int value) const;
    // The value dial, made when needed; null when nobody registered it.
    KDial* Dial();
    // The chord window for slot n of trigger t, shown modeless over `owner`.
    void ShowChord(int trigger, int slot, QWidget* owner);

private:
    bool sendRecordWith(const std::function<void(Bytes& record, std::size_t commonStart)>& change);

    QPointer<Krm_Sw> sw_;
    QPointer<Krm_Com> com_;
    QPointer<Krmc_Chord> chord_;
    QPointer<Krm_Mod> mod_;
    QPointer<Krm_GE> ge_;
};

// The program's windows listener with the KARMA windows' whole-block loads
// taken out; everything else goes on to the listener that was there before.
class KarmaProgramWindows : public ProgramWindowsListener {
public:
    KarmaProgramWindows(KarmaEditorWindows& karma, ProgramWindowsListener* next) : karma_(karma), next_(next) {}
    void UpDateMe(ProgramWindow window) override;
    void CommonPar(int parameter, int value, const std::string& text, bool moveSlider) override;
    void PitchEGPar(int parameter, int value, const std::string& text, bool moveSlider) override;
    void OutputMixPar(OutputMixItem item, int osc, int value, const std::string& text, bool moveSlider) override;
    void SwitchMode() override;
    void EQPar(int parameter, int value, const std::string& text, bool moveSlider) override;

private:
    KarmaEditorWindows& karma_;
    ProgramWindowsListener* next_;
};

// The combination's whole-block loads for the KARMA windows; a window this
// family does not hold goes on to the listener that was there before.
class KarmaCombiWindows : public CombiKarmaWindows {
public:
    KarmaCombiWindows(KarmaEditorWindows& karma, CombiKarmaWindows* next) : karma_(karma), next_(next) {}
    bool EditWinOpen(KarmaWindow window) const override;
    void UpDateMe(KarmaWindow window) override;

private:
    KarmaEditorWindows& karma_;
    CombiKarmaWindows* next_;
};

// Registers the KARMA windows under "Krm_Sw", "Krm_Com", "Krm_Mod", "Krm_GE",
// "KDial" and "Krmc_Chord", each made on first use as a tool window of `owner`.
void RegisterKarmaWindows(WindowRegistry& windows, KarmaEditorWindows& karma, QWidget* owner);

}  // namespace velmoray
