#pragma once
// ZOD_Prop, "Karma Bank Manager Contents": the parts that the Bank Manager's
// current set holds. Label1 the program banks, then the drum kits and the
// global data; Label2 the combination banks; Label3 the set's all-data file.
// It fills itself from the current set whenever it is activated. "OK" and
// Esc close (unload) it.
//
// The Bank Manager window reaches it through the window registry
// ("ZOD_Prop") and shows it with ShowContents:
//   - its menu "&Property":                 ShowContents(bankManagerWindow, false)
//   - after "&Load from File" or AutoLoad:  ShowContents(bankManagerWindow, true)

#include <QWidget>
#include <functional>

#include "core/app_state.h"

class QLabel;
class QPushButton;

namespace velmoray {

class ZOD_Prop : public QWidget {
    Q_OBJECT
public:
    // `currentSet` gives the Bank Manager's current set (BankMgrSets(BankMgrSet)),
    // read on every activation; null or returning null: the labels stay as they are.
    explicit ZOD_Prop(std::function<const BankSet*()> currentSet, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdOK = nullptr;

    // Fills the three labels from `set`.
    void ShowSet(const BankSet& set);
    // Fills the window from the current set and shows it owned by `owner` (null:
    // the window keeps its parent), application-modal when `modal` (the caller
    // goes on; the rest of the editor takes no input until it is closed).
    void ShowContents(QWidget* owner, bool modal);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillFromCurrentSet();

    std::function<const BankSet*()> currentSet_;
};

}  // namespace velmoray
