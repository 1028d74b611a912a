#pragma once
// A_Cnt_EQ, "Master EQ": the master EQ of the current program or combination
// (three gains, three frequencies, the mid Q, the two modulation sources and,
// for combinations, the control channel). Every edit goes out as a parameter
// change; the editors write the record and tell the window.
//
// Its controls work only in an edit mode (nothing would be sent elsewhere):
// opened in Program or Combination mode it asks the instrument for the edit
// mode and enables its controls when the editor follows.

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "widgets/controls.h"

namespace velmoray {

class EffectWindows;

class A_Cnt_EQ : public QWidget {
    Q_OBJECT
public:
    explicit A_Cnt_EQ(EffectWindows& hub, QWidget* parent = nullptr);
    ~A_Cnt_EQ() override;

    // Shows the master EQ block of the current mode's record (CmbRec in the
    // combination modes, PrgRec in the program modes; nothing in any other).
    void UpdateEQ();
    // One EQ parameter 0..8 told by the editors.
    void EQPar(int parameter, int value, const std::string& text, bool moveSlider);
    // The control channel (EQ byte 10) told by the combination editor.
    void ShowEQChannel(int channel);
    // The controls follow the mode: enabled in Program Edit and Combination Edit.
    void FollowMode();

    // The value texts of the EQ bytes.
    static QString GainText(int byte);
    static QString FrequencyText(int band, int byte);
    static QString QText(int byte);
    static QString SourceText(int byte);
    static QString ChannelText(int byte);

    std::array<QLabel*, 7> S_EQl{};
    std::array<ClickLabel*, 3> PGain{};
    std::array<ParamSlider*, 3> KGain{};
    std::array<ClickLabel*, 3> PFrq{};
    std::array<ParamSlider*, 3> KFrq{};
    ClickLabel* PQ = nullptr;
    ParamSlider* KQ = nullptr;
    QFrame* qSd44 = nullptr;  // "Low Dyn Mod"
    QFrame* qSd0 = nullptr;   // "High Dyn Mod"
    QFrame* qSdc = nullptr;   // "Control Chn."
    std::array<ClickLabel*, 3> PMv{};

    QMenu* DMod = nullptr;
    QString DModTag;  // "L" low, "H" high
    std::vector<QAction*> mnuMod;
    QMenu* CntCh = nullptr;
    std::vector<QAction*> mnuCh;

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void wire();
    void activate();

    EffectWindows& hub_;
};

}  // namespace velmoray
