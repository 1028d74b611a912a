#pragma once
// The whole editor on the simulated instrument, as most whole-editor tests run
// it: a data folder of the test's own, the fake instrument on the editor's
// ports, messages kept instead of shown, and the small steps a user takes.

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "editor_folder.h"
#include "midi/channel_messages.h"
#include "midi/fake_instrument.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"

namespace velmoray {

class EditorOnFakeTest : public EditorFolderTest {
public:
    // Cases in tables act on the fixture from outside the test body.
    using EditorFolderTest::app;

    // The options of a start on the test's folder with the fake instrument.
    Application::Options FakeOptions() {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = FakeInstrumentRoad(&karma, &cable);
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        return o;
    }
    // The start-up up to the splash, then `beforeTicks`, then the splash's
    // eight ticks (the ports open at tick 6); the main window shown, and made
    // active unless `activate` is false.
    Application& StartWith(Application::Options o, const std::function<void()>& beforeTicks = {},
                           bool activate = true) {
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        if (beforeTicks) beforeTicks();
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->Window->show();
        if (activate) app->Window->activateWindow();
        Settle();
        return *app;
    }
    static void Settle() {
        for (int i = 0; i < 5; ++i) QTest::qWait(5);
    }
    // A key pressed where the keyboard focus is.
    void Press(Qt::Key key) {
        QWidget* to = QApplication::focusWidget();
        if (!to) to = QApplication::activeWindow();
        if (!to) to = app->Window.get();
        QTest::keyClick(to, key);
        Settle();
    }
    // A click on a row of a bank list, as the mouse does it.
    static void ClickRow(QTableWidget* list, int row) {
        list->scrollToItem(list->item(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 1)).center());
    }
    BankWindow* Bank(bool program) {
        return qobject_cast<BankWindow*>(app->Window->Windows().Get(program ? "BANKS_Prg" : "BANKS_Cmb"));
    }
    int BankMap() const { return app->Midi->Transmit.BankMap; }
    // The program the Program window's edit view shows made a drum program on
    // `kit`: its overview's EDIT KIT button, shown (null when it is not).
    QWidget* DrumProgramOn(BankWindow* w, int kit) {
        auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview());
        if (!overview) return nullptr;
        app->Program.OscMode = 2;
        app->State.CurDrumKit = kit;
        overview->PROGRAMMODE(2);
        return overview->SSEdit->isVisible() ? overview->SSEdit : nullptr;
    }

    testing::FakeInstrument* karma = nullptr;
    LoopbackMidiIn* cable = nullptr;  // the editor's instrument input
    std::vector<std::string> messages;
};

// Messages as hexadecimal bytes, each followed by "| ".
inline std::string Hex(const std::vector<Bytes>& messages) {
    std::string text;
    for (const Bytes& m : messages) {
        for (std::size_t i = 1; i <= m.size(); ++i) {
            static const char* digits = "0123456789ABCDEF";
            text += digits[m.at(i) >> 4];
            text += digits[m.at(i) & 15];
            text += ' ';
        }
        text += "| ";
    }
    return text;
}

// The mode change the instrument hears, on global channel 1.
inline Bytes ModeChange(int mode) { return {0xF0, 0x42, 0x30, 0x5D, 0x4E, static_cast<std::uint8_t>(mode), 0xF7}; }

// The bank select and program change of a slot of either kind on global channel 1.
inline std::vector<Bytes> SelectMessages(bool program, int bank, int slot, int bankMap) {
    std::vector<Bytes> heard;
    for (const ShortMsg& m : program ? PrgSelectMessages(0, bank, slot, bankMap) : CmbSelectMessages(0, bank, slot, bankMap))
        heard.push_back(ShortMessageBytes(static_cast<std::uint8_t>(m.status), static_cast<std::uint8_t>(m.data1),
                                          static_cast<std::uint8_t>(m.data2)));
    return heard;
}

}  // namespace velmoray
