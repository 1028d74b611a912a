#pragma once
// The song setup windows of Sequencer mode. Seq_Main "Song Setup" lists the
// sixteen tracks (program, volume, pan, sends, attack, release, brightness),
// sends them all, resets them, and saves and loads them as a .tsq file.
// Seq_Cnt shows one quantity of all sixteen tracks as vertical sliders that
// send as they move. A track's program is chosen in Program Select, which
// calls back Seq_Main::Send_SqIns.

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "combination/song_setup.h"
#include "widgets/controls.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class WindowRegistry;
class FileDialog;

struct SongWindowLinks {
    AppState* App = nullptr;
    SongState* Song = nullptr;
    MIDI_Transmit* Transmit = nullptr;   // its BankMap names the bank map shown
    WindowRegistry* Windows = nullptr;   // Cmb_PrgSel, Seq_Cnt, MIDI_IO, Seq_Main
    FileDialog* Dialog = nullptr;        // the shared file dialog (input paused while up)
    std::function<void(const std::string&)> ShowMessage;
};

class Seq_Main : public QWidget {
    Q_OBJECT
public:
    explicit Seq_Main(SongWindowLinks links, QWidget* parent = nullptr);

    // Per track 0..15.
    std::vector<ClickLabel*> InsNam, InsVol, InsPan, InsSC, InsSD, InsAT, InsRT, InsBT;
    ClickLabel* BankM = nullptr;
    QPushButton* loadC = nullptr;
    QPushButton* SaveC = nullptr;
    QPushButton* ResetC = nullptr;
    QPushButton* SnallC = nullptr;  // SnallC(4) "Send ALL"

    // The label of quantity q (0..6) of track ch: InsVol .. InsBT.
    ClickLabel* LevelLabel(int q, int ch) const;

    // Program Select's choice for a track: the track becomes current, the bank
    // select and program change go out on its channel, its program is kept.
    void Send_SqIns(int channel, int bank, int program);
    // Shows the track's program on InsNam(ch).
    void SeqInsNam(int ch);
    // Shows every label of the track.
    void ShowTrack(int ch);
    void SelectTrack(int ch);

    void SendAll();      // SnallC(4)
    void ResetAll();     // ResetC
    void SaveSetup();    // SaveC
    void LoadSetup();    // loadC

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void sendControllers(int ch);
    void openSliders(int q, int ch);

    SongWindowLinks links_;
};

class Seq_Cnt : public QWidget {
    Q_OBJECT
public:
    explicit Seq_Cnt(SongWindowLinks links, QWidget* parent = nullptr);

    QComboBox* Combo1 = nullptr;
    QString Combo1Tag;  // the tag of the quantity to show on activation ("Vol" .. "BT")
    std::vector<ParamSlider*> VS;
    std::vector<ClickLabel*> InsVol;
    QPushButton* SSCommand1 = nullptr;
    QPushButton* SSCommand2 = nullptr;

    // Chooses quantity q in Combo1 and refills the sliders (-1: none).
    void ChooseQuantity(int q);
    // Shows the window on the quantity of `tag`.
    void Open(const QString& tag);
    void ResetShown();  // SSCommand1
    void ResetAll();    // SSCommand2

    // A slider's value went out: the Song Setup window shows it too.
    std::function<void(int q, int ch)> Changed;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void moved(int ch, int value);

    SongWindowLinks links_;
    int quantity_ = -1;
    bool filling_ = false;  // SliderFilling
};

}  // namespace velmoray
