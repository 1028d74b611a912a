#pragma once
// MIDI_IO, " Midi Setup ": chooses the MIDI ports, opens ("Enable ") and
// releases ("Disable") them, asks the instrument who it is ("Poll Karma", also
// at every activation), tests the system-exclusive communication ("TEST"),
// switches the bank map and holds the MIDI options (local echo, extra keyboard,
// MOSS board, status display). Loaded at start-up and hidden, never unloaded,
// when closed. It is also where the instrument's identity reply lands
// (OnDeviceIdentity): the global channel it reports is taken over at once.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <string>

#include "core/bytes.h"
#include "midi/device_identity.h"
#include "midi/midi_input_events.h"
#include "midi/port_watch.h"

namespace velmoray {

struct AppState;
struct Settings;
class MidiRoad;

struct MidiSetupLinks {
    AppState* State = nullptr;
    Settings* SettingsFile = nullptr;  // ports, "Activate", LocalThru, MossBoard, BankMap
    MidiRoad* Midi = nullptr;
    std::function<void(const std::string& text)> ShowMessage;
    // Opens the ports of this run (Midi->Choice, OpenMidiPorts); afterwards
    // SettingsFile's KbdRelayOn says whether the extra keyboard could be
    // activated. True when the instrument's input and output are both open.
    std::function<bool()> OpenPorts;
    std::function<void()> SaveSettings;
    // All notes off on the sixteen channels (the piano's Space key).
    std::function<void()> AllNotesOff;
    // "Close": the Program bank window's list of bank F is offered exactly when
    // the MOSS board is set.
    std::function<void(bool mossBoard)> MossBankShown;
    // Named in the OS warning.
    std::string MakerWebAddress = "www.korg.com";
    std::string MakerSupportAddress = "your Korg dealer";
};

class MIDI_IO : public QDialog {
    Q_OBJECT
public:
    explicit MIDI_IO(MidiSetupLinks links, QWidget* parent = nullptr);
    ~MIDI_IO() override;

    QComboBox* cbi = nullptr;         // "MIDI IN  (Karma)"
    QComboBox* cbo = nullptr;         // "MIDI OUT  (Karma)": entry 0 the default output
    QPushButton* okwc = nullptr;      // "Enable "
    QPushButton* cex2 = nullptr;      // "Disable"
    QPushButton* Gtt = nullptr;       // "Poll Karma"
    QPushButton* SSTest = nullptr;    // "TEST"
    QComboBox* cbk = nullptr;         // the extra keyboard's input
    QCheckBox* ChKbd = nullptr;       // "Activate"
    QCheckBox* Check1 = nullptr;      // "Midi Channel Thru"
    QCheckBox* LocalCheck = nullptr;  // "Keyboard LOCAL ON-OFF"
    QLabel* GLOBAL_LABEL = nullptr;   // the global channel 1..16
    QPushButton* BankM = nullptr;     // "Korg" / "GM"
    QLabel* Label4 = nullptr;         // "IMPORTANT: ..."
    QCheckBox* Check3 = nullptr;      // "MOSS BOARD preset"
    QCheckBox* Check2 = nullptr;      // "Status Bar"
    QPushButton* welcl = nullptr;     // "Close"
    QTimer* TestTimer = nullptr;      // 500 ms after "TEST"

    // The loading steps: the boxes from the settings, the three device lists,
    // the saved ports selected by their names (by their numbers when no name
    // was saved), or the first entry with a message when the port is gone.
    void LoadWindow();
    // The three device lists as the MIDI system lists them now (each time the
    // window is shown), each keeping the device it shows when that is still there.
    void RefreshLists();
    // What every activation does: asks the instrument who it is, shows the bank
    // map and the global channel.
    void Activate();
    // The instrument's identity reply (the dispatcher's OnDeviceIdentity).
    void OnDeviceIdentity(const Bytes& reply);
    // Mode data arrived: the communication test got its answer.
    void ModeDataArrived() { test_.ModeDataArrived(); }
    void TestTimer_Timer();
    const CommunicationTest& Test() const { return test_; }

    void Enable();      // okwc
    void Disable();     // cex2
    void PollKarma();   // Gtt
    void RunTest();     // SSTest
    void ToggleBankMap();  // BankM
    void CloseSetup();  // welcl
    // What a look at the ports in use found (MidiRoad::LookAtPorts, made by
    // the composition root whenever the MIDI system tells of a change; the
    // ports were ready before it when `wasReady`): "Enable " is green only
    // while all are there, and a port moved to its chosen device shows it in
    // its list.
    void ShowLook(const PortLook& look, bool wasReady);
    // A look of the window's own (it shows), shown as above; returns what it found.
    PortLook WatchPorts();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }  // Esc acts as "Close"

private:
    void build();
    void message(const std::string& text);
    void takeListChoices();
    PortChoice runChoice() const;
    // Selects an entry as the window's own doing (not the user's choice).
    void select(QComboBox* list, int index);
    // The instrument's input, the keyboard's input and the output lists, and
    // the settings' names of what the user chose in them.
    std::array<QComboBox*, 3> Lists() const { return {cbi, cbk, cbo}; }
    std::string* savedName(int list) const;
    void fillLists(std::vector<std::string>& ins, std::vector<std::string>& outs);
    void showActivate(bool on);
    void activateClicked();

    MidiSetupLinks links_;
    CommunicationTest test_;
    bool loading_ = false;      // the window sets "Activate" itself: its click handler stays quiet
    bool toMessageBox_ = false; // the last deactivation went to a message box
    // Per list (Lists()): it shows a stand-in for a saved port that is missing,
    // not a choice of the user's, until the user picks in it.
    std::array<bool, 3> standIn_{};
};

}  // namespace velmoray
