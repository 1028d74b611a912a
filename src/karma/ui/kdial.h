#pragma once
// KDial: the KARMA windows' value dial, a small tool window with one list of
// value names. The window that fills it says which parameter the list sets
// (ShowParMenu) and shows it (ShowKDial); picking an entry sends the entry's
// index plus the offset to that parameter, and the dial stays open for the
// next pick. It has no keys of its own: Esc does not close it, and the
// PC-keyboard piano does not play while it has the focus.

#include <QString>
#include <QWidget>

class QListWidget;

namespace velmoray {

class KarmaEditorWindows;

class KDial : public QWidget {
    Q_OBJECT
public:
    explicit KDial(KarmaEditorWindows& karma, QWidget* parent = nullptr);

    QListWidget* ParMenu = nullptr;
    // The Program address (page, parameter), the Combination address and the
    // offset added to the picked index.
    int IDpA = 0, IDpB = 0, IDcA = 0, IDcB = 0, OFFs = 0;

    void ShowParMenu(int pageProgram, int parameterProgram, int pageCombi, int parameterCombi, int offset);
    // Shows the list under the caption `Cap`, modeless over `owner`.
    void ShowKDial(const QString& Cap, QWidget* owner);
    // Entry `row` picked: sends it (nothing while data is applied or with no entry).
    void Pick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KarmaEditorWindows& karma_;
    bool shownOnce_ = false;
};

}  // namespace velmoray
