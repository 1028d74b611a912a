#pragma once
// MENUS: the hidden window that holds the editors' popup value menus. An editor
// says what the menu is for (the Tags below), pops the menu up over itself, and
// the click sends the chosen item's index as one parameter change.

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace velmoray {

struct AppState;
class MIDI_Transmit;

// What the MOSS value menu needs of the MOSS panel.
class MossPopupTarget {
public:
    virtual ~MossPopupTarget() = default;
    virtual void ParXCHANGE(int row, int value) = 0;        // exchanges the value and sends it
    virtual std::string RowName(int row) const = 0;         // the row's name in the MOSS table
    virtual int RowOscillator(int row) const = 0;           // the row's oscillator column
    virtual void SetVoiceCaption(int oscillator, const QString& caption) = 0;  // VoiceHCap
    virtual int MossPageFirst() const = 0;
    virtual void ShowMossPage(int page) = 0;
};

// What the menus need of the editors that do not live here.
struct PopupLinks {
    MIDI_Transmit* Transmit = nullptr;
    std::function<int()> CurOsc;         // oscillator shown on the program panel (0 or 1)
    std::function<int()> CurCmbModule;   // KARMA module of the combination's KARMA window
    std::function<void(int what, int timbre, int value)> ChangeMix;  // the combination mixer
    std::function<void(int mode, const QString& caption)> SetPlayMode;  // PlayMode and PiLab
    MossPopupTarget* Moss = nullptr;
};

class MENUS : public QWidget {
    Q_OBJECT
public:
    MENUS(AppState& state, PopupLinks links, QWidget* parent = nullptr);

    PopupLinks Links;

    // The openers' settings.
    QString Tag;          // "P", "C", "KP" or "KC": whose assignment menus
    QString SWAssignTag;  // parameter number, decimal
    QString KNAssignTag;  // parameter number, decimal
    int PopupPage = 0;    // of AltMod and Waveform
    int PopupPar = 0;
    QString TempoTag;     // two characters: effect slot, effect parameter (as character codes)
    QString MidiCntTag;   // effect slot 0..6, decimal
    QString MixOutTag;    // timbre index, decimal
    QString MixChTag;     // timbre index, decimal
    int MossPopupRow = 0;
    void SetTempoTag(int slot, int parameter);

    QMenu* Scales = nullptr;
    QMenu* SWAssign = nullptr;
    QMenu* KNAssign = nullptr;
    QMenu* AltMod = nullptr;
    QMenu* Waveform = nullptr;
    QMenu* Tempo = nullptr;
    QMenu* MidiCnt = nullptr;
    QMenu* ShowPiano = nullptr;
    QMenu* FiltType = nullptr;
    QMenu* MossMenu = nullptr;
    QMenu* mnuMixOut = nullptr;
    QMenu* mnuMixCh = nullptr;

    // The MOSS panel fills its menu before each popup.
    void FillMossMenu(const std::vector<std::string>& captions);

    // Click handlers, by the clicked item's index.
    void Scales_Click(int v);
    void SWAssign_Click(int v);
    void KNAssign_Click(int v);
    void AltMod_Click(int v);
    void Waveform_Click(int v);
    void Tempo_Click(int v);
    void MidiCnt_Click(int v);
    void ShowPiano_Click(int v);
    void FiltType_Click(int v);
    void MossMenu_Click(int v);
    void MixOut_Click(int v);
    void MixCh_Click(int v);

private:
    QMenu* makeMenu(const char* name, const std::vector<std::string>& captions, void (MENUS::*click)(int));
    bool sendPrg(int page, int parameter, int value);
    bool sendCmb(int page, int parameter, int value);

    AppState& state_;
};

// The fixed captions of the Tempo, FiltType, mnuMixOut and mnuMixCh menus.
const std::vector<std::string>& TempoSourceCaptions();
const std::vector<std::string>& FilterTypeCaptions();
const std::vector<std::string>& MixOutCaptions();
const std::vector<std::string>& MixChannelCaptions();

}  // namespace velmoray
