#pragma once
// Krm_Mod "Karma Module Parameters": one KARMA module (the program's in
// Program Edit, combination module A..D in Combination Edit): its GE picked
// from the list of all 1510 GEs, channels, transpose, key zone, triggers,
// transmitted controllers, freeze loop, start seed and seed modes. Every edit
// goes out as one parameter change and shows when its echo has been stored;
// only the GE name above the list follows a pick at once.

#include <QWidget>
#include <vector>

#include "widgets/controls.h"

class QLabel;
class QListWidget;

namespace velmoray {

class KarmaEditorWindows;

class Krm_Mod : public QWidget {
    Q_OBJECT
public:
    explicit Krm_Mod(KarmaEditorWindows& karma, QWidget* parent = nullptr);

    // Refills the window from the current module block.
    void UpDateMe();
    // One stored change of module parameter p (0..56, 105..118); `low` is the
    // value's low part (the solo, which is never stored, shows it).
    void ShowPar(int parameter, int low = 0);

    QListWidget* GEList = nullptr;
    QLabel* PATNAME = nullptr;
    std::vector<ParamSlider*> TPs;     // by control number (null where none)
    std::vector<ClickLabel*> TPv;
    std::vector<ParamSlider*> SPs;     // seed modes 0..6
    std::vector<ClickLabel*> SPv;
    std::vector<PictureSwitch*> ComS;  // 0..26
    std::vector<QLabel*> ComL;         // captions by control number (null where none)
    std::vector<ClickLabel*> BankX;    // module panels A..D

    // The text a GE list entry shows: "0256   name".
    static QString GEEntry(int ge, const std::string& name);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void fillGEList();
    void switchClicked(int n);
    void controllerMenu(int n);
    void showSlider(int n);
    void showSeed();
    void showClockAdvance(int mode);
    void showFreezeLoop(int length);

    KarmaEditorWindows& karma_;
    std::vector<QLabel*> disabledCaptions_;
};

}  // namespace velmoray
