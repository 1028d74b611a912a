#pragma once
// PROP_CMB: the combination properties window. It shows one combination of a
// bank set: its name and the set's file in the caption, the program of each
// timbre, the insert and master effect types with their on/off LEDs, and the
// category. It never changes data. Enter and Esc close (unload) it; other
// keys play the PC-keyboard piano. While it is loaded (PropCmbOpen), a
// combination selection and every received current combination refill it.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

#include "bankmanager/bank_mgr_sets.h"
#include "core/app_state.h"
#include "widgets/controls.h"

class QLabel;

namespace velmoray {

class PROP_CMB : public QWidget {
    Q_OBJECT
public:
    // `app` gives the editor's own set (GM names, category names).
    explicit PROP_CMB(const AppState& app, QWidget* parent = nullptr);
    // Type 1: the Bank Manager's current set and category list, and its window,
    // which owns this one then (null: the owner it was made with).
    void SetBankManager(const BankManagerSets* manager, std::function<QWidget*()> window);

    std::array<QLabel*, 8> CMBLab{};
    std::array<QLabel*, 2> ParL{};           // 0 "Multi FX", 1 "Inserts"
    std::array<QLabel*, 7> ParV{};           // 0..4 inserts, 5..6 master effects
    std::array<PictureSwitch*, 7> ParS{};
    QLabel* Cat = nullptr;

    // Fills the window for combination (bank, slot) of `set` (its CurCombi for
    // bank -1) and shows it; false, leaving everything as it was and the
    // window not shown, when the record is shorter than its category byte.
    // Type 0: the working set, owned by the main window; type 1: a Bank
    // Manager set, owned by the Bank Manager window, modal for its set 0.
    bool ShowCombiProperty(const BankSet& set, int bank, int slot, int type = 0);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const AppState& app_;
    const BankManagerSets* manager_ = nullptr;
    std::function<QWidget*()> managerWindow_;
    QPointer<QWidget> mainOwner_;
};

}  // namespace velmoray
