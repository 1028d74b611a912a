#pragma once
// PROP_CMB: the combination properties window. It shows one combination of a
// bank set: its name and the set's file in the caption, the program of each
// timbre, the insert and master effect types with their on/off LEDs, and the
// category. It never changes data. Enter and Esc close (unload) it; other
// keys play the PC-keyboard piano. While it is loaded (PropCmbOpen), a
// combination selection and every received current combination refill it.

#include <QWidget>
#include <array>

#include "core/app_state.h"
#include "shell/controls.h"

class QLabel;

namespace velmoray {

class PROP_CMB : public QWidget {
    Q_OBJECT
public:
    // `app` gives the editor's own set (GM names, category names).
    explicit PROP_CMB(const AppState& app, QWidget* parent = nullptr);

    std::array<QLabel*, 8> CMBLab{};
    std::array<QLabel*, 2> ParL{};           // 0 "Multi FX", 1 "Inserts"
    std::array<QLabel*, 7> ParV{};           // 0..4 inserts, 5..6 master effects
    std::array<PictureSwitch*, 7> ParS{};
    QLabel* Cat = nullptr;

    // Fills the window for combination (bank, slot) of `set` (its CurCombi for
    // bank -1) and shows it; false, leaving everything as it was and the
    // window not shown, when the record is shorter than its category byte.
    bool ShowCombiProperty(const BankSet& set, int bank, int slot);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const AppState& app_;
};

}  // namespace velmoray
