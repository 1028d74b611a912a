#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include "app/application.h"
#include "core/sample_names.h"
#include "core/working_store.h"
#include "editor_folder.h"
#include "karma/ge_defs.h"
#include "midi/fake_instrument.h"
#include "shell/main_window.h"
#include "widgets/settings.h"
#include "transfer/ui/bulk_windows.h"
#include "transfer/ui/midi_io.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// The editor with the simulated instrument on its ports (or a plain loopback
// output with the devices a test names).
class MidiWindowsApp : public EditorFolderTest {
protected:
    Application& Make(std::vector<std::string> loopbackOutputs = {}) {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = [this, loopbackOutputs](AppState& state, StatusSink& status) {
            auto in = std::make_unique<LoopbackMidiIn>();
            std::unique_ptr<MidiOutPort> out;
            if (loopbackOutputs.empty()) {
                auto fake = std::make_unique<FakeInstrument>(*in);
                karma = fake.get();
                out = std::move(fake);
            } else {
                auto loop = std::make_unique<LoopbackMidi>();
                loop->Devices = loopbackOutputs;
                loopback = loop.get();
                out = std::move(loop);
            }
            return std::make_unique<MidiRoad>(state, status, std::move(in),
                                              std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(out));
        };
        o.SaveQuiet = std::chrono::milliseconds(40);
        // The keeper's thread writes; the test looks once it is through (Written).
        o.Write = [this](const fs::path& path, const Bytes& bytes) {
            writes.push_back(path.filename().string());
            return WriteWholeFile(path, bytes);
        };
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        app = std::make_unique<Application>(std::move(o));
        return *app;
    }

    void Start(Application& a) {
        a.Main(false);
        for (int tick = 1; tick <= 8; ++tick) a.SplashStage(tick);
        Settle();
        Written(a);
    }
    // Once what was changed has gone through the keeper's thread: true.
    static bool Written(Application& a) { return QTest::qWaitFor([&] { return !a.SavePending(); }, 10000); }

    // Lets queued input and timers run for a moment.
    static void Settle() {
        for (int i = 0; i < 5; ++i) QTest::qWait(5);
    }

    QAction* MidiItem(Application& a, const QString& text) {
        for (QAction* item : a.Window->MidiMenu->actions())
            if (item->text() == text) return item;
        return nullptr;
    }

    MIDI_IO* SetupWindow(Application& a) { return qobject_cast<MIDI_IO*>(a.Window->Windows().Get("MIDI_IO")); }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::map<int, int> HeardByFunction() const {
        std::map<int, int> out;
        for (const Bytes& m : karma->HeardSysex()) ++out[m.at(5)];
        return out;
    }

    FakeInstrument* karma = nullptr;
    LoopbackMidi* loopback = nullptr;
    std::vector<std::string> writes;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(MidiWindowsApp, ReceiveAllDataTakesTheInstrumentsWholeMemory) {
    Application& a = Make();
    Start(a);
    // With the MOSS board, bank F comes too.
    QTest::mouseClick(SetupWindow(a)->Check3, Qt::LeftButton);
    ASSERT_TRUE(a.Midi->Rx.MossBoard);
    karma->Heard.clear();

    QAction* item = MidiItem(a, "&Receive All Data");
    ASSERT_NE(item, nullptr);
    item->trigger();
    QPointer<M_REC> rec = qobject_cast<M_REC*>(a.Window->Windows().Get("M_REC"));
    ASSERT_FALSE(rec.isNull());
    EXPECT_TRUE(rec->isVisible());
    QTest::mouseClick(rec->StartCom, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rec.isNull() || !rec->isVisible(); }, 120000));

    const BankSet& set = a.State.WorkingSet;
    for (int b = 0; b < PrgBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            ASSERT_EQ(set.PrgData[b][s], karma->Programs[b][s]) << b << " " << s;
            ASSERT_EQ(set.CmbData[b][s], karma->Combis[b][s]) << b << " " << s;
        }
    Bytes kits, ges;
    for (int k = 0; k <= LastUserKit; ++k) {
        ASSERT_EQ(set.DrumKits[k], karma->Kits[k]) << k;
        kits += karma->Kits[k];
    }
    for (int g = FirstUserGE; g <= LastUserGE; ++g) {
        ASSERT_EQ(set.GEData[g], karma->GE(g)) << g;
        ges += karma->GE(g);
    }
    ASSERT_TRUE(Written(a));
    EXPECT_EQ(ReadFile("tkbdrk.dat"), kits.text(1, kits.size()));
    EXPECT_EQ(ReadFile(GEUserFileName), ges.text(1, ges.size()));
    EXPECT_EQ(karma->HeardSysex().size(), 6u * 128 + 6u * 128 + 64 + 320);
    EXPECT_FALSE(a.Midi->BulkRx.BulkReceiveOn());

    // After a normal exit the bank files hold what the instrument sent.
    a.Shutdown();
    for (int b = 0; b < PrgBankCount; ++b) {
        Bytes bank, combis;
        for (int s = 0; s < SlotsPerBank; ++s) {
            bank += karma->Programs[b][s];
            combis += karma->Combis[b][s];
        }
        EXPECT_EQ(ReadFile("tkbprg" + std::to_string(b) + ".dat"), bank.text(1, bank.size())) << b;
        EXPECT_EQ(ReadFile("tkbcmb" + std::to_string(b) + ".dat"), combis.text(1, combis.size())) << b;
    }
}

TEST_F(MidiWindowsApp, TransmitAllDataSendsEveryPart) {
    Application& a = Make();
    Start(a);
    karma->Heard.clear();
    MidiItem(a, "&Transmit All Data")->trigger();
    QPointer<M_TRN> trn = qobject_cast<M_TRN*>(a.Window->Windows().Get("M_TRN"));
    ASSERT_FALSE(trn.isNull());
    EXPECT_EQ(trn->windowModality(), Qt::ApplicationModal);
    QTest::mouseClick(trn->DumpType, Qt::LeftButton);
    QTest::mouseClick(trn->StartCom, Qt::LeftButton);
    EXPECT_EQ(trn->PBar->maximum(), 1604);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trn.isNull() || !trn->isVisible(); }, 120000));
    EXPECT_EQ(HeardByFunction(), (std::map<int, int>{{0x72, 640}, {0x73, 768}, {0x52, 64}, {0x71, 320}}));
    EXPECT_FALSE(a.Midi->Transmit.BulkTransmitOn);
    for (int s = 0; s < SlotsPerBank; ++s) ASSERT_EQ(karma->Combis[2][s], a.State.WorkingSet.CmbData[2][s]);
}

TEST_F(MidiWindowsApp, ASavedOutputTheListNoLongerHoldsFallsBackToTheDefault) {
    Settings saved;
    saved.MidiOutPort = 5;
    std::ofstream(dir / "velmoray.ini", std::ios::binary) << FormatSettings(saved);
    Application& a = Make({"Out 1", "Out 2", "Out 3"});
    Start(a);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "MIDI OUT Sysex\nMidi OUT Interface not set! Default to Default MIDI Output"),
              messages.end());
    MIDI_IO* w = SetupWindow(a);
    EXPECT_EQ(w->cbo->count(), 4);
    EXPECT_EQ(w->cbo->currentIndex(), 0);
    EXPECT_EQ(w->cbo->itemText(0), "Default MIDI Output");
    EXPECT_EQ(a.SettingsFile.MidiOutPort, 0);
    EXPECT_TRUE(loopback->IsOpen());
}

TEST_F(MidiWindowsApp, ActivatingTheKeyboardOnTheInstrumentsInputLeavesItOff) {
    Application& a = Make();
    Start(a);
    MIDI_IO* w = SetupWindow(a);
    ASSERT_EQ(a.SettingsFile.KbdInPort, a.SettingsFile.MidiInPort);
    auto& in = static_cast<LoopbackMidiIn&>(a.Midi->In());
    in.OpenedDevice = -1;
    karma->Heard.clear();
    writes.clear();
    w->show();
    QTest::mouseClick(w->ChKbd, Qt::LeftButton);
    // All notes off on the sixteen channels first.
    const std::vector<Bytes> shorts = karma->HeardShort();
    ASSERT_GE(shorts.size(), 16u);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(shorts[c], (Bytes{static_cast<std::uint8_t>(0xB0 + c), 0x7B, 0x00}));
    // The ports were opened again, without the keyboard, and so the settings keep it.
    EXPECT_EQ(in.OpenedDevice, 0);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_TRUE(a.Midi->Out().IsOpen());
    EXPECT_FALSE(a.Midi->Kbd().IsOpen());
    EXPECT_FALSE(a.State.OffLineEditing);
    EXPECT_FALSE(w->ChKbd->isChecked());
    EXPECT_EQ(a.SettingsFile.KbdRelayOn, 0);
    EXPECT_EQ(karma->HeardSysex().back(), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    ASSERT_TRUE(Written(a));
    a.Shutdown();
    EXPECT_EQ(LoadSettings(dir / "velmoray.ini").KbdRelayOn, 0);
}

TEST_F(MidiWindowsApp, TheBankMapButtonSwitchesAndSaves) {
    Application& a = Make();
    Start(a);
    MIDI_IO* w = SetupWindow(a);
    w->Activate();
    EXPECT_EQ(w->BankM->text(), "GM");
    writes.clear();
    QTest::mouseClick(w->BankM, Qt::LeftButton);
    EXPECT_EQ(w->BankM->text(), "Korg");
    EXPECT_EQ(a.Midi->Transmit.BankMap, 1);
    ASSERT_TRUE(Written(a));
    ASSERT_EQ(writes, std::vector<std::string>{"velmoray.ini"});
    EXPECT_EQ(SplitTextLines(ReadFile("velmoray.ini")).at(37), "1");
    QTest::mouseClick(w->BankM, Qt::LeftButton);
    EXPECT_EQ(w->BankM->text(), "GM");
    ASSERT_TRUE(Written(a));
    EXPECT_EQ(SplitTextLines(ReadFile("velmoray.ini")).at(37), "0");
}

TEST_F(MidiWindowsApp, TheSetupWindowsKeysReachTheShortcutsAndEscHidesIt) {
    Application& a = Make();
    Start(a);
    MIDI_IO* w = SetupWindow(a);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Ctrl+G opens Global Settings from here too.
    QTest::keyClick(w->welcl, Qt::Key_G, Qt::ControlModifier);
    QWidget* global = a.Window->Windows().Get("A_Cnt_Glb");
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->isVisible());
    global->hide();
    // Esc acts as "Close": the window hides and stays loaded.
    QTest::keyClick(w->welcl, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(SetupWindow(a), w);
}

// Ports are kept by the names they had when chosen: a saved name is found
// wherever the list has it now, a name that is gone falls back to the first
// entry with the message, and Enable remembers the names beside the settings.
TEST_F(MidiWindowsApp, PortsAreChosenAndOpenedByTheirWholeNames) {
    Settings saved;
    saved.MidiOutPort = 1;  // the number names "Out A" now; the name decides
    std::ofstream(dir / "velmoray.ini", std::ios::binary) << FormatSettings(saved);
    std::ofstream(dir / PortNamesFileName, std::ios::binary) << "Loopback In\r\nOut C\r\n\r\n";
    Application& a = Make({"Out A", "Out B", "Out C"});
    Start(a);
    MIDI_IO* w = SetupWindow(a);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(w->cbo->currentText(), "Out C");
    EXPECT_EQ(loopback->OpenedDevice, 2);
    EXPECT_EQ(a.SettingsFile.MidiOutPort, 3);

    // The list changes while the editor runs: the window lists it anew when
    // shown, and Enable opens the device chosen, wherever it is now.
    loopback->Devices = {"Out C", "Out D", "Out A"};
    w->show();
    EXPECT_EQ(w->cbo->count(), 4);
    EXPECT_EQ(w->cbo->currentText(), "Out C");
    w->cbo->setCurrentIndex(w->cbo->findText("Out A"));
    loopback->Devices = {"Out A", "Out C"};
    writes.clear();
    QTest::mouseClick(w->okwc, Qt::LeftButton);
    EXPECT_EQ(loopback->OpenedDevice, 0);
    EXPECT_TRUE(loopback->IsOpen());
    ASSERT_TRUE(Written(a));
    EXPECT_NE(std::find(writes.begin(), writes.end(), PortNamesFileName), writes.end());
    EXPECT_EQ(ReadFile(PortNamesFileName), "Loopback In\r\nOut A\r\nLoopback In\r\n");
    EXPECT_EQ(SplitTextLines(ReadFile("velmoray.ini")).at(5), std::to_string(a.SettingsFile.MidiOutPort));
    a.Shutdown();
    app.reset();

    // Next start: "Out A" is gone; the default output is taken and the user is told.
    messages.clear();
    Application& b = Make({"Out B", "Out C"});
    Start(b);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "MIDI OUT Sysex\nMidi OUT Interface not set! Default to Default MIDI Output"),
              messages.end());
    EXPECT_EQ(SetupWindow(b)->cbo->currentIndex(), 0);
    EXPECT_EQ(loopback->OpenedDevice, -1);
    // That fallback holds for this run only: the chosen names stay as they were.
    b.Shutdown();
    app.reset();
    EXPECT_EQ(ReadFile(PortNamesFileName), "Loopback In\r\nOut A\r\nLoopback In\r\n");

    // "Out A" is back at the next start: it is opened again without a word.
    messages.clear();
    Application& c = Make({"Out B", "Out A"});
    Start(c);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SetupWindow(c)->cbo->currentText(), "Out A");
    EXPECT_EQ(loopback->OpenedDevice, 1);
}

// "Enable " turns green only when the ports really opened.
TEST_F(MidiWindowsApp, EnableShowsWhetherThePortsOpened) {
    Application& a = Make({"Out 1"});
    Start(a);
    MIDI_IO* w = SetupWindow(a);
    w->show();
    loopback->RefuseOpen = true;
    QTest::mouseClick(w->okwc, Qt::LeftButton);
    EXPECT_FALSE(loopback->IsOpen());
    EXPECT_FALSE(w->okwc->styleSheet().contains("green"));
    EXPECT_NE(std::find(messages.begin(), messages.end(), "MIDI OUT Sysex\nInterface could not be set!"), messages.end());
    loopback->RefuseOpen = false;
    QTest::mouseClick(w->okwc, Qt::LeftButton);
    EXPECT_TRUE(loopback->IsOpen());
    EXPECT_TRUE(w->okwc->styleSheet().contains("green"));
}
