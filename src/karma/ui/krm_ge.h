#pragma once
// Krm_GE: the 16 GE real-time parameters of the KARMA module the module window
// shows (the program's, or combination module A..D): for each its assigned
// real-time control (picked from the value dial), its polarity and its value,
// named and ranged by the GE's definition. Every edit goes out as one
// parameter change and shows when its echo has been stored.

#include <QWidget>
#include <vector>

#include "karma/karma_state.h"
#include "widgets/controls.h"

class QLabel;

namespace velmoray {

class KarmaEditorWindows;

class Krm_GE : public QWidget {
    Q_OBJECT
public:
    explicit Krm_GE(KarmaEditorWindows& karma, QWidget* parent = nullptr);

    // Refills the window for the current module (definition, caption, rows).
    void UpDateMe();
    // One stored change of module parameter 57..104: refreshes its row.
    void ShowPar(int parameter);
    // A GE definition shown: caption, row names and value ranges.
    void ShowGEDef(const GEDefShown& shown);

    // Row e: GPv(3e) assign (opens the dial), GPv(3e+1) polarity (toggles),
    // GPs/GPv(3e+2) the value.
    std::vector<ParamSlider*> GPs;
    std::vector<ClickLabel*> GPv;
    std::vector<QLabel*> ComL;      // 0..15 the row names
    std::vector<ClickLabel*> BankX;  // module panels A..D

    static constexpr int Rows = GEParamCount;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void openDial(int row);
    void polarityClicked(int row);
    void markModule(int module);

    KarmaEditorWindows& karma_;
};

// The module panels A..D both module windows show beside "MODULE".
std::vector<ClickLabel*> MakeModulePanels(QWidget* parent, KarmaEditorWindows& karma);
// Black text on every panel, red on the shown module's.
void MarkModulePanels(const std::vector<ClickLabel*>& panels, int module);

}  // namespace velmoray
