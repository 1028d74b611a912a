#pragma once
// Krm_Com "Karma Common": the KARMA common block of the current program
// (Program Edit) or combination (Combination Edit): the eight real-time
// parameter rows, the four Dynamic MIDI rows, the four chord triggers with
// their velocities and the time signature. Long value lists are picked from
// the value dial KDial; a chord note label opens the chord window. Every edit
// goes out as one parameter change (a chord velocity as one dump of the whole
// sound) and shows when its echo has been stored.

#include <QWidget>
#include <vector>

#include "widgets/controls.h"

class QLabel;
class QSlider;

namespace velmoray {

class KarmaEditorWindows;

class Krm_Com : public QWidget {
    Q_OBJECT
public:
    explicit Krm_Com(KarmaEditorWindows& karma, QWidget* parent = nullptr);

    // Refills the window from the current block.
    void UpDateMe();
    // One stored change of common parameter p (34..162): refreshes its controls.
    void ShowPar(int parameter);

    // Dynamic MIDI row i: TPs/TPv(7i) input, TPv(7i+1) polarity, (7i+2) source,
    // (7i+3) destination, TPs/TPv(7i+4) source action, (7i+5) top, (7i+6)
    // bottom; TPs/TPv(370) the time signature.
    std::vector<ParamSlider*> TPs;
    std::vector<ClickLabel*> TPv;
    // Real-time row r: KPv(6r) group, (6r+1) parameter, (6r+2) assign;
    // KPs/KPv(6r+3..6r+5) minimum, maximum, value.
    std::vector<ParamSlider*> KPs;
    std::vector<ClickLabel*> KPv;
    // 0..19 Dynamic MIDI modules A..D and latch (five per row), 20..51 the
    // real-time rows' module flags A..D (four per row).
    std::vector<PictureSwitch*> ComS;
    // CPv(8t+n) the note of slot n of chord trigger t; CPs/CPv(32+t) its velocity.
    std::vector<ParamSlider*> CPs;
    std::vector<ClickLabel*> CPv;
    std::vector<QLabel*> ComL;
    std::vector<QLabel*> GrpL;
    QSlider* VFD = nullptr;  // hidden: takes the ranges while dial lists are built

    // The common parameter of control n (a value label that opens the dial:
    // the parameter the dial sends), from the KARMA tables; -1 for none.
    static int TPsParameter(int n);
    static int KPsParameter(int n);
    static int ComSParameter(int n);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void buildDynamicMidi(QWidget* box);
    void buildRealTime(QWidget* box);
    void buildChords(QWidget* box);
    void switchClicked(int n);
    void openDial(bool realTime, int n);
    void velocityEdited(int trigger);
    void enableByMode(bool programEdit);
    QLabel* caption(QWidget* parent, const QString& text);

    KarmaEditorWindows& karma_;
    LedPair green_;
    QLabel* inputCaption_ = nullptr;
    QLabel* modulesCaption_ = nullptr;
    QLabel* latchCaption_ = nullptr;
    QLabel* rtpBCDCaption_ = nullptr;
};

}  // namespace velmoray
