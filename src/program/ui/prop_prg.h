#pragma once
// PROP_PRG: the program properties window. It shows one program of a bank set
// (the current program, or a slot): name and set file in the caption, the
// category, the oscillator mode, the multisamples of both oscillators or the
// drum kit, the effect types with their on/off LEDs, and on a click on "Used in
// Combinations:" the combinations of the same set that play the program.
// Closing it (Esc, Enter, the close box) unloads it.
//
// ShowProgramProperty fills and shows it; the texts come from
// bankmanager/program_properties.h. While the window exists (PropPrgOpen), a
// program selection and every received current program refill it.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "bankmanager/program_properties.h"

class QLabel;
class QListWidget;

namespace velmoray {

class ClickLabel;
class PictureSwitch;

struct PropPrgLinks {
    AppState* App = nullptr;                 // the working set, the category names
    std::function<std::string(int kit)> DrumKitName;
    BankManagerSets* BankManager = nullptr;  // type 1: its current set and category grid
    // The Bank Manager window, owner of the window for type 1 (null: the owner
    // it was made with, the main window).
    std::function<QWidget*()> BankManagerWindow;
};

class PROP_PRG : public QWidget {
    Q_OBJECT
public:
    PROP_PRG(PropPrgLinks links, const SampleNameTable& multisamples, QWidget* parent = nullptr);

    QLabel* Cat = nullptr;
    std::array<QLabel*, 11> ParV{};          // 0..4 inserts, 5..6 master effects, 10 the mode (7..9 none)
    std::array<PictureSwitch*, 7> ParS{};
    std::array<QLabel*, 2> VoiceH{}, VoiceL{};
    QLabel* DrumName = nullptr;
    ClickLabel* SSComb = nullptr;            // "Used in Combinations:"
    QLabel* InCmb = nullptr;
    QListWidget* List1 = nullptr;

    int ProP_TYPE = 0;  // 0 the working set, 1 the Bank Manager's current set
    int ProP_Bn = -1;   // bank, -1 for the current program
    int ProP_Pn = 0;    // slot

    // Fills the window for program (bank, slot) of `set` (its CurProgram for
    // bank -1) and shows it; false, leaving everything as it was and the window
    // not shown, when the record is shorter than its category byte.
    bool ShowProgramProperty(const BankSet& set, int bank, int slot, int type);
    // "Used in Combinations:": the set by ProP_TYPE, then List1 and InCmb.
    void SSComb_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply(const ProgramPropertyTexts& texts);

    PropPrgLinks links_;
    const SampleNameTable& multisamples_;
    QPointer<QWidget> mainOwner_;  // the window's owner for the working set
};

}  // namespace velmoray
