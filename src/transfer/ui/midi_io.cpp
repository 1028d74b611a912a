/*
 * Builds the MIDI setup window and keeps three things in step: the device lists on screen, the
 * saved settings and the port choice of the present run. LoadWindow and RefreshLists fill the
 * lists and mark in standIn_ those that show a substitute for a missing saved device; Enable then
 * writes to the settings only what the user really picked, and hands the run its own PortChoice.
 * The loading_ flag separates the window's own changes to its controls from the user's. PollKarma,
 * OnDeviceIdentity and RunTest share the window title as their state: polling sets it, an identity
 * reply replaces it, and the test reads it. Settings and Midi are optional links, so the methods
 * check for them before use.
 */
#include "transfer/ui/midi_io.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app_state.h"
#include "midi/port_watch.h"
#include "midi/sysex_messages.h"
#include "widgets/controls.h"
#include "widgets/message_boxes.h"
#include "widgets/settings.h"
#include "transfer/midi_road.h"

namespace velmoray {

namespace {

constexpr const char* ImportantText =
    "IMPORTANT:\n Global Settings [MIDI page] must be set to: PRG=ENA and  EXC=ENA";

void setCaptionColour(QPushButton* button, const char* colour) {
    button->setStyleSheet(QString("QPushButton { color: %1; }").arg(colour));
}

// The minimum width is that of four digits, so the sunken box keeps its size when a channel goes
// from one digit to two.
QLabel* panel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0000"));
    return label;
}

// The ports the user chose, as the settings keep them.
PortChoice ChoiceOf(const Settings& s) {
    // The values are given by position, so this order must match the fields of PortChoice.
    // KbdRelayOn is a number in the settings and becomes a bool here.
    return PortChoice{s.MidiInPort, s.MidiOutPort, s.KbdInPort, s.KbdRelayOn != 0,
                      s.MidiInName, s.MidiOutName, s.KbdInName};
}

// A null widget gives false: changeEvent passes QApplication::activeWindow(), which is null when
// another application has the focus.
bool isMessageBox(const QWidget* w) {
    return w && (qobject_cast<const Mesx*>(w) || qobject_cast<const MsOK*>(w) || qobject_cast<const QMessageBox*>(w));
}

}  // namespace

// build must come first, because LoadWindow fills the controls it creates. The two callbacks
// capture this window, so the destructor has to take them out again.
MIDI_IO::MIDI_IO(MidiSetupLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), links_(std::move(links)) {
    setObjectName("MIDI_IO");
    setWindowTitle(SetupCaption);
    build();
    LoadWindow();
    // The instrument's identity reply and its mode data land here.
    if (links_.Midi) {
        ReceiveLinks& rx = links_.Midi->Receive.Links;
        rx.OnDeviceIdentity = [this](const Bytes& reply) { OnDeviceIdentity(reply); };
        rx.ModeDataArrived = [this] { ModeDataArrived(); };
    }
}

// Midi is reached through a plain pointer and must still exist here if the link is set. Clearing
// the callbacks keeps a late reply from calling into a destroyed window.
MIDI_IO::~MIDI_IO() {
    if (links_.Midi) {
        links_.Midi->Receive.Links.OnDeviceIdentity = nullptr;
        links_.Midi->Receive.Links.ModeDataArrived = nullptr;
    }
}

// Creates the controls and then wires them. The connections come last, so the setup calls above
// them trigger no handler, while anything LoadWindow sets afterwards does.
void MIDI_IO::build() {
    auto* column = new QVBoxLayout(this);

    auto* ports = new QGridLayout;
    ports->addWidget(new QLabel("MIDI IN  (Karma)", this), 0, 0);
    cbi = new QComboBox(this);
    cbi->setObjectName("cbi");
    cbi->setToolTip("Select MIDI port which will receive data from Triton");
    ports->addWidget(cbi, 1, 0);
    ports->addWidget(new QLabel("MIDI OUT  (Karma)", this), 2, 0);
    cbo = new QComboBox(this);
    cbo->setObjectName("cbo");
    cbo->setToolTip("Select MIDI port which will transmit data to Triton");
    ports->addWidget(cbo, 3, 0);
    // The width follows a fixed number of characters instead of the longest entry, so a long
    // device name does not widen the window, whose size is tied to its layout.
    for (QComboBox* list : {cbi, cbo}) {
        list->setMinimumContentsLength(28);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    auto* access = new QLabel("Midi Port Access", this);
    access->setAlignment(Qt::AlignCenter);
    ports->addWidget(access, 0, 1, 1, 2);
    okwc = new QPushButton("Enable ", this);
    okwc->setObjectName("okwc");
    okwc->setToolTip("Enable Karma-Quorvane to access the MIDI port");
    cex2 = new QPushButton("Disable", this);
    cex2->setObjectName("cex2");
    cex2->setToolTip("Release the MIDI port (for use by non-multitasking MIDI software)");
    Gtt = new QPushButton("Poll Karma", this);
    Gtt->setObjectName("Gtt");
    Gtt->setToolTip("Sends a device inquiry to the Triton. Reply includes OS rev.");
    SSTest = new QPushButton("TEST", this);
    SSTest->setObjectName("SSTest");
    SSTest->setToolTip("Sends a MODE REQUEST to check communication.");
    ports->addWidget(okwc, 1, 1);
    ports->addWidget(cex2, 1, 2);
    ports->addWidget(Gtt, 3, 1);
    ports->addWidget(SSTest, 3, 2);
    ports->setColumnStretch(0, 1);
    column->addLayout(ports);

    auto* keyboard = new QGroupBox("MIDI IN (Midi Controller - other than Karma) ", this);
    keyboard->setObjectName("KbdFrame");
    auto* kbdRow = new QHBoxLayout(keyboard);
    cbk = new QComboBox(keyboard);
    cbk->setObjectName("cbk");
    cbk->setToolTip("Select MIDI port from which Karma-Quorvane will remap keyboard data (for auditioning)");
    cbk->setMinimumContentsLength(28);
    cbk->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ChKbd = new QCheckBox("Activate", keyboard);
    ChKbd->setObjectName("ChKbd");
    ChKbd->setToolTip("Enable remapping of the seperate keybaord data to the Karma");
    Check1 = new QCheckBox("Midi Channel Thru", keyboard);
    Check1->setObjectName("Check1");
    kbdRow->addWidget(cbk, 1);
    kbdRow->addWidget(ChKbd);
    kbdRow->addWidget(Check1);
    column->addWidget(keyboard);

    LocalCheck = new QCheckBox("Keyboard LOCAL ON-OFF", this);
    LocalCheck->setObjectName("LocalCheck");
    LocalCheck->setToolTip(
        "If Karma- Global setting LOCAL is OFF use the editor to route the notes and controllers From Midi IN "
        "(Karma) to Midi OUT (Karma) ");
    column->addWidget(LocalCheck, 0, Qt::AlignLeft);

    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(new QLabel(" Global Midi Channel ", this));
    GLOBAL_LABEL = panel("1", this);
    GLOBAL_LABEL->setObjectName("GLOBAL_LABEL");
    settingsRow->addWidget(GLOBAL_LABEL);
    settingsRow->addSpacing(fontMetrics().horizontalAdvance("0000"));
    settingsRow->addWidget(new QLabel(" Use BANK MAP ", this));
    BankM = new QPushButton("GM", this);
    BankM->setObjectName("BankM");
    BankM->setToolTip(
        "Use to change Bank map to correspond with Triton's Global Bank Map setting for a proper bank switching.");
    settingsRow->addWidget(BankM);
    settingsRow->addStretch(1);
    column->addLayout(settingsRow);

    Label4 = new QLabel(ImportantText, this);
    Label4->setObjectName("Label4");
    Label4->setStyleSheet("QLabel { color: #8b0000; }");
    column->addWidget(Label4);

    auto* bottom = new QHBoxLayout;
    Check3 = new QCheckBox("MOSS BOARD preset", this);
    Check3->setObjectName("Check3");
    Check2 = new QCheckBox("Status Bar", this);
    Check2->setObjectName("Check2");
    Check2->setToolTip("Notes played will be displayed on Status Bar - Disable if you have slow interface.");
    welcl = new QPushButton("Close", this);
    welcl->setObjectName("welcl");
    welcl->setToolTip("Closes this window");
    welcl->setAutoDefault(false);
    bottom->addWidget(Check3);
    bottom->addWidget(Check2);
    bottom->addStretch(1);
    bottom->addWidget(welcl);
    column->addLayout(bottom);
    // The dialog is held at the layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them. With this off, as for welcl above, Enter does not open ports or start a poll by
    // accident.
    for (QPushButton* b : {okwc, cex2, Gtt, SSTest, BankM}) b->setAutoDefault(false);

    TestTimer = new QTimer(this);
    TestTimer->setObjectName("TestTimer");
    TestTimer->setSingleShot(true);
    TestTimer->setInterval(CommunicationTest::AnswerMs);

    connect(okwc, &QPushButton::clicked, this, [this] { Enable(); });
    connect(cex2, &QPushButton::clicked, this, [this] { Disable(); });
    connect(Gtt, &QPushButton::clicked, this, [this] { PollKarma(); });
    connect(SSTest, &QPushButton::clicked, this, [this] { RunTest(); });
    connect(BankM, &QPushButton::clicked, this, [this] { ToggleBankMap(); });
    connect(welcl, &QPushButton::clicked, this, [this] { CloseSetup(); });
    connect(TestTimer, &QTimer::timeout, this, [this] { TestTimer_Timer(); });

    // A pick in a list is the user's choice (also of the entry it showed): it
    // is saved at the next "Enable ".
    for (int which = 0; which < 3; ++which) {
        connect(Lists()[which], &QComboBox::currentIndexChanged, this, [this, which] {
            if (!loading_) standIn_[which] = false;
        });
        connect(Lists()[which], &QComboBox::activated, this, [this, which] { standIn_[which] = false; });
    }
    // toggled also follows setChecked, so code that sets this box must go through showActivate, or
    // the ports would be reopened.
    connect(ChKbd, &QCheckBox::toggled, this, [this] { activateClicked(); });
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (links_.Midi) links_.Midi->Input.Options.KbdChannelThru = on;
    });
    // "Status Bar" takes its value when the mouse is released (a click).
    connect(Check2, &QCheckBox::clicked, this, [this](bool on) {
        if (links_.Midi) links_.Midi->Input.Options.KbdStatusBar = on;
    });
    // Not guarded by loading_: when LoadWindow checks the box for a saved setting, the option
    // reaches Midi through this handler. A box that stays unchecked sends no signal, so nothing is
    // written then. Check3 below works the same way.
    connect(LocalCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (links_.Midi) links_.Midi->Input.Options.LocalThru = on ? 1 : 0;
        if (links_.SettingsFile) links_.SettingsFile->LocalThru = on ? 1 : 0;
    });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        if (links_.Midi) links_.Midi->Rx.MossBoard = on;
        if (links_.SettingsFile) links_.SettingsFile->MossBoard = on ? 1 : 0;
    });
}

void MIDI_IO::message(const std::string& text) {
    if (links_.ShowMessage) links_.ShowMessage(text);
}

// Enable itself ends up here after a click on the box. Without loading_, a change of state would
// run activateClicked and so Enable a second time. The former flag value is restored, not just
// cleared, so the call can be nested.
void MIDI_IO::showActivate(bool on) {
    const bool was = loading_;
    loading_ = true;
    ChKbd->setChecked(on);
    loading_ = was;
}

// Does nothing unless both the settings and Midi are linked. Each list is resolved in turn, and
// the result goes to Midi as two choices: Wanted as saved, Choice with this run's substitutes.
void MIDI_IO::LoadWindow() {
    Settings* s = links_.SettingsFile;
    if (!s || !links_.Midi) return;
    {
        // Filling the boxes from the settings changes nothing.
        const bool was = loading_;
        loading_ = true;
        LocalCheck->setChecked(s->LocalThru != 0);
        Check3->setChecked(s->MossBoard != 0);
        loading_ = was;
    }
    showActivate(s->KbdRelayOn != 0);

    std::vector<std::string> ins, outList;
    fillLists(ins, outList);
    // A device missing now is replaced for this run only: the settings keep what
    // the user chose, so the next start looks for it again.
    PortChoice run = ChoiceOf(*s);
    // Taken before the fallbacks below alter run, so Wanted still names the saved devices when
    // Choice, set at the end, names others.
    links_.Midi->Wanted = run;

    // A port saved by its name is looked for by it; one that is gone falls back
    // to the first entry as a saved number outside the list does.
    const auto saved = [](const std::vector<std::string>& list, const std::string& name, int index) {
        // Without a saved name the saved number is passed on unchecked. Otherwise the name
        // decides: in a list of A and B, a saved B gives 1 whatever number was stored, and a saved
        // C gives -1.
        if (name.empty()) return index;
        const auto at = std::find(list.begin(), list.end(), name);
        return at == list.end() ? -1 : static_cast<int>(at - list.begin());
    };
    const PortFallback in = CheckSavedPort(ins, saved(ins, s->MidiInName, s->MidiInPort), "IN");
    if (!in.Message.empty()) message(in.Message);
    select(cbi, ins.empty() ? -1 : in.Index);
    standIn_[0] = !in.Message.empty();
    // The settings take the number of the entry now shown, but MidiInName is left alone. That name
    // is what a later start or RefreshLists searches for, so the missing device is not forgotten.
    s->MidiInPort = run.MidiInPort = in.Index;
    if (!in.Message.empty()) run.MidiInName = ins.front();

    // findText gives -1 for a name that is not listed, and a saved number may lie beyond the list,
    // so both ends are tested before use.
    const int kbd = s->KbdInName.empty() ? s->KbdInPort : cbk->findText(Latin1(s->KbdInName), Qt::MatchExactly);
    if (kbd >= 0 && kbd < cbk->count()) {
        select(cbk, kbd);
        s->KbdInPort = run.KbdInPort = kbd;
    } else {
        showActivate(false);
        run.KbdActivate = false;
        standIn_[1] = !s->KbdInName.empty();
    }

    // outList has the default output as entry 0, so a saved output number counts from there: 0 is
    // the default and 1 the first listed device.
    const PortFallback out = CheckSavedPort(outList, saved(outList, s->MidiOutName, s->MidiOutPort), "OUT");
    if (!out.Message.empty()) message(out.Message);
    select(cbo, out.Index);
    standIn_[2] = !out.Message.empty();
    s->MidiOutPort = run.MidiOutPort = out.Index;
    if (!out.Message.empty()) run.MidiOutName = outList.front();
    links_.Midi->Choice = run;
}

// setCurrentIndex sends currentIndexChanged, which would clear standIn_ as if the user had picked.
// Code that selects an entry should use this method and set standIn_ itself where needed.
void MIDI_IO::select(QComboBox* list, int index) {
    const bool was = loading_;
    loading_ = true;
    list->setCurrentIndex(index);
    loading_ = was;
}

// The numbers are those of Lists() and standIn_: 0 instrument input, 1 keyboard input, 2 output.
// All three must keep the same order. Gives null without settings; otherwise the pointer leads
// into the settings themselves.
std::string* MIDI_IO::savedName(int list) const {
    Settings* s = links_.SettingsFile;
    if (!s) return nullptr;
    return list == 0 ? &s->MidiInName : list == 1 ? &s->KbdInName : &s->MidiOutName;
}

// Needs links_.Midi, which both callers check first. It leaves the selection to the caller, since
// clearing the lists drops whatever was shown.
void MIDI_IO::fillLists(std::vector<std::string>& ins, std::vector<std::string>& outList) {
    // Filling the lists is no choice of the user's.
    const bool was = loading_;
    loading_ = true;
    cbi->clear();
    cbo->clear();
    cbk->clear();
    const std::vector<std::string> outs = links_.Midi->Out().PortNames();
    // The default output is put before the real ports, so port n of PortNames() is entry n + 1 in
    // the list and in MidiOutPort.
    outList = {DefaultOutputName};
    outList.insert(outList.end(), outs.begin(), outs.end());
    for (const std::string& name : outList) cbo->addItem(Latin1(name));
    ins = links_.Midi->In().PortNames();
    for (const std::string& name : ins) cbi->addItem(Latin1(name));
    const std::vector<std::string> kbds = links_.Midi->Kbd().PortNames();
    for (const std::string& name : kbds) cbk->addItem(Latin1(name));
    loading_ = was;
}

void MIDI_IO::RefreshLists() {
    if (!links_.Midi) return;
    // The texts must be read before fillLists clears the boxes. Positions would not do, because a
    // device that comes or goes shifts the others.
    const QString in = cbi->currentText(), out = cbo->currentText(), kbd = cbk->currentText();
    std::vector<std::string> ins, outs;
    fillLists(ins, outs);
    // A list standing in for a saved port that is missing shows the saved one
    // again once it is listed; one whose device went stands in from now on.
    const auto keep = [this](int which, const QString& shown) {
        QComboBox* list = Lists()[which];
        const std::string* saved = savedName(which);
        const int chosen = standIn_[which] && saved ? list->findText(Latin1(*saved), Qt::MatchExactly) : -1;
        if (chosen >= 0) {
            select(list, chosen);
            standIn_[which] = false;
            return;
        }
        const int at = list->findText(shown, Qt::MatchExactly);
        if (at < 0 && !shown.isEmpty()) standIn_[which] = true;
        select(list, at >= 0 ? at : list->count() > 0 ? 0 : -1);
    };
    keep(0, in);
    keep(1, kbd);
    keep(2, out);
}

void MIDI_IO::showEvent(QShowEvent* event) {
    // A JACK server that started since the last look is offered in the lists.
    if (links_.Midi && links_.Midi->TakeUpJack()) WatchPorts();
    RefreshLists();
    QDialog::showEvent(event);
}

// GlobalChannel counts from 0 and the label from 1, so 0 shows as 1 and 15 as 16.
void MIDI_IO::Activate() {
    PollKarma();
    const int map = links_.Midi ? links_.Midi->Transmit.BankMap : 0;
    BankM->setText(map == 0 ? "GM" : "Korg");
    if (links_.State) GLOBAL_LABEL->setText(QString::number(links_.State->GlobalChannel + 1));
}

// The event comes both on gaining and on losing activation. The loss records whether one of the
// message boxes took over, and the next gain uses that up. Otherwise closing a box with the OS
// warning would poll again, and the reply would bring the same warning back.
void MIDI_IO::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            // Coming back from one of its own message boxes is no new visit.
            if (!toMessageBox_) Activate();
            toMessageBox_ = false;
        } else {
            toMessageBox_ = isMessageBox(QApplication::activeWindow());
        }
    }
    QDialog::changeEvent(event);
}

void MIDI_IO::closeEvent(QCloseEvent* event) {
    // Esc and the window's own closing act as "Close"; the window only hides.
    if (links_.MossBankShown && links_.Midi) links_.MossBankShown(links_.Midi->Rx.MossBoard);
    event->accept();
}

// Covers the instrument's input and output only; Enable deals with the keyboard itself, since
// Disable also calls this and should leave the keyboard settings alone. A list with nothing
// selected leaves its settings unchanged.
void MIDI_IO::takeListChoices() {
    Settings* s = links_.SettingsFile;
    if (!s) return;
    // The devices are remembered by the names the lists show now, as well as by
    // number; a list that stands in for a missing saved port leaves it saved.
    if (cbi->currentIndex() >= 0 && !standIn_[0]) {
        s->MidiInPort = cbi->currentIndex();
        s->MidiInName = FromLatin1(cbi->currentText());
    }
    if (cbo->currentIndex() >= 0 && !standIn_[2]) {
        s->MidiOutPort = cbo->currentIndex();
        s->MidiOutName = FromLatin1(cbo->currentText());
    }
}

// Needs the settings, which Enable checks. For example, with saved input B missing and A shown as
// entry 0, the settings go on naming B while the run gets number 0 and name A.
PortChoice MIDI_IO::runChoice() const {
    // What the user chose, with the stand-ins the lists show for this run.
    PortChoice run = ChoiceOf(*links_.SettingsFile);
    if (standIn_[0] && cbi->currentIndex() >= 0) {
        run.MidiInPort = cbi->currentIndex();
        run.MidiInName = FromLatin1(cbi->currentText());
    }
    // A keyboard standing in for the saved one is not relayed, whatever KbdRelayOn says, until the
    // user activates it.
    if (standIn_[1]) run.KbdActivate = false;
    if (standIn_[2] && cbo->currentIndex() >= 0) {
        run.MidiOutPort = cbo->currentIndex();
        run.MidiOutName = FromLatin1(cbo->currentText());
    }
    return run;
}

// The order matters: the settings take the lists first, Wanted and Choice are made from them, and
// only then are the ports opened, because OpenPorts works from Choice. Saving comes last, so that
// it includes what opening changed.
void MIDI_IO::Enable() {
    Settings* s = links_.SettingsFile;
    if (!s) return;
    takeListChoices();
    if (!standIn_[1]) {
        // A keyboard that stands in for a missing saved one leaves it saved, activated or not.
        if (cbk->currentIndex() >= 0) {
            s->KbdInPort = cbk->currentIndex();
            s->KbdInName = FromLatin1(cbk->currentText());
        }
        s->KbdRelayOn = ChKbd->isChecked() ? 1 : 0;
    }
    if (links_.Midi) {
        links_.Midi->Wanted = ChoiceOf(*s);
        links_.Midi->Choice = runChoice();
    }
    const bool opened = links_.OpenPorts && links_.OpenPorts();
    // The captions show the state the ports are really in.
    setCaptionColour(okwc, opened ? "green" : "black");
    setCaptionColour(cex2, "black");
    // The extra keyboard stays off on the instrument's own input.
    showActivate(s->KbdRelayOn != 0 && !standIn_[1]);
    if (links_.SaveSettings) links_.SaveSettings();
    PollKarma();
}

// Ends with PollKarma, which puts the title back to the polling caption, so the window no longer
// shows the instrument as identified.
void MIDI_IO::Disable() {
    takeListChoices();
    setCaptionColour(okwc, "black");
    setCaptionColour(cex2, "red");
    if (links_.Midi) links_.Midi->Close();
    PollKarma();
}

// Does not wait for the answer: that comes through OnDeviceIdentity, which replaces this caption.
// Without a reply the caption stays, and RunTest sees from it that the instrument is not
// identified.
void MIDI_IO::PollKarma() {
    setWindowTitle(PollingCaption);
    if (links_.Midi) links_.Midi->Transmit.SendSysex(BuildDeviceInquiry());
}

void MIDI_IO::RunTest() {
    if (!links_.Midi) return;
    // The title serves as the record of a received identity, so changing the captions also affects
    // this test. When Start refuses, the timer is not started and no result follows.
    if (!test_.Start(windowTitle().startsWith(IdentifiedCaptionStart), links_.Midi->Transmit)) {
        message(NoCommunicationText);
        return;
    }
    TestTimer->start();
}

// Runs once the waiting time is over. ModeDataArrived has told test_ by then if an answer came,
// and Finish turns that into the messages. The stop matters when this is called directly while the
// timer is still running.
void MIDI_IO::TestTimer_Timer() {
    TestTimer->stop();
    for (const std::string& text : CommunicationTest::Messages(test_.Finish())) message(text);
}

void MIDI_IO::ToggleBankMap() {
    if (!links_.Midi) return;
    // A reference, so the assignments below change the map the transmitter uses at once. 0 is GM;
    // any other value shows as Korg and goes back to 0 at the next click.
    int& map = links_.Midi->Transmit.BankMap;
    if (map == 0) {
        BankM->setText("Korg");
        map = 1;
    } else {
        BankM->setText("GM");
        map = 0;
    }
    if (links_.SettingsFile) links_.SettingsFile->BankMap = map;
    if (links_.SaveSettings) links_.SaveSettings();
}

void MIDI_IO::activateClicked() {
    if (loading_) return;
    standIn_[1] = false;  // the user activates the keyboard the list shows
    // Sent before Enable reopens the ports, so that notes still held are ended before their route
    // may change.
    if (links_.AllNotesOff) links_.AllNotesOff();
    Enable();
}

void MIDI_IO::CloseSetup() { close(); }

PortLook MIDI_IO::WatchPorts() {
    if (!links_.Midi) return {};
    // Read before LookAtPorts, which can change the state of the ports; afterwards the comparison
    // in ShowLook would have no earlier state to go by.
    const bool wasReady = links_.Midi->PortsReady();
    const PortLook look = links_.Midi->LookAtPorts();
    ShowLook(look, wasReady);
    return look;
}

void MIDI_IO::ShowLook(const PortLook& look, bool wasReady) {
    if (!links_.Midi) return;
    // "Enable " is green only while both of the instrument's ports are open
    // and connected to their devices.
    const bool ready = links_.Midi->PortsReady();
    // The caption is touched only when something changed, so a look that finds nothing new leaves
    // the colours set by Enable and Disable.
    if (look.Changed() || ready != wasReady) setCaptionColour(okwc, ready ? "green" : "black");
    if (!ChKbd->isChecked() && links_.Midi->Kbd().IsOpen() && links_.Midi->Choice.KbdActivate) {
        // The chosen keyboard came after the start: shown as activated.
        RefreshLists();
        const int at = cbk->findText(Latin1(links_.Midi->Choice.KbdInName), Qt::MatchExactly);
        if (at >= 0) select(cbk, at);
        standIn_[1] = false;
        showActivate(true);
    }
    // The lists show the run's ports under the names they have now.
    if (look.Chosen.empty() && look.Renamed.empty()) return;
    RefreshLists();
    // Only the instrument's two lists are handled here; the keyboard's was dealt with above. A
    // name that is not listed leaves its list as RefreshLists set it.
    for (auto [which, name] : {std::pair{0, links_.Midi->Choice.MidiInName}, std::pair{2, links_.Midi->Choice.MidiOutName}}) {
        const int at = Lists()[which]->findText(Latin1(name), Qt::MatchExactly);
        if (at < 0) continue;
        select(Lists()[which], at);
        if (const std::string* saved = savedName(which)) standIn_[which] = *saved != name;
    }
}

void MIDI_IO::OnDeviceIdentity(const Bytes& reply) {
    const DeviceIdentity id = ReadDeviceIdentity(reply);
    // A negative channel is not taken over, so the header and the label then keep what they had.
    if (id.Karma && id.Channel >= 0 && links_.Midi) {
        // The header takes the instrument's global channel at once.
        links_.Midi->Transmit.SetHeaderChannel(id.Channel);
        GLOBAL_LABEL->setText(QString::number(id.Channel + 1));
    }
    if (id.Karma && id.Version != SupportedOsVersion)
        message(OsWarningText(id.Version, links_.MakerWebAddress, links_.MakerSupportAddress));
    setWindowTitle(Latin1(IdentityCaption(id)));
    // Asked for after any identity reply, and only once the header has the reported channel.
    if (links_.Midi) links_.Midi->Transmit.RequestDump(Request::GlobalData, 0, 0);
}

}  // namespace velmoray
