// The slot the header names is the slot the instrument plays. Whenever the
// editor cannot know the instrument's slot (an on-line start, "Enable ", the
// instrument's ports coming back) it selects the header's slot on the
// instrument and asks for its sound; afterwards the header follows the program
// changes the instrument sends. So SENDdump stores a sound only into the slot
// it came from. The whole editor runs with the simulated instrument, which
// sits on C013 of its own when the editor starts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/model.h"
#include "core/records.h"
#include "editor_on_fake.h"
#include "midi/channel_messages.h"
#include "midi/fake_instrument.h"
#include "midi/midi_port.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "transfer/ui/midi_io.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

struct Kind {
    const char* name;
    bool program;
    Qt::Key modeKey;
};
const Kind kKinds[] = {{"Program mode", true, Qt::Key_F3}, {"Combination mode", false, Qt::Key_F4}};

Bytes AskForSound(bool program) { return {0xF0, 0x42, 0x30, 0x5D, static_cast<std::uint8_t>(program ? 0x10 : 0x19), 0x00, 0xF7}; }

// Whether `heard` holds the selection of (bank, slot) directly followed by the request for the current sound.
bool SelectsAndAsks(const std::vector<Bytes>& heard, bool program, int bank, int slot, int bankMap) {
    std::vector<Bytes> wanted = SelectMessages(program, bank, slot, bankMap);
    wanted.push_back(AskForSound(program));
    return std::search(heard.begin(), heard.end(), wanted.begin(), wanted.end()) != heard.end();
}

class InstrumentSlot : public EditorOnFakeTest {
protected:
    // The user's own bank A in the data folder, both kinds: slot s is "USER" and its number.
    void PutUserBanks() {
        for (const bool program : {true, false}) {
            Bytes file;
            for (int s = 0; s < SlotsPerBank; ++s) {
                const std::string name = "USER " + std::to_string(s);
                file += program ? FakeRecord(PcmProgramSize, name, 300 + s) : FakeCombi(name, 300 + s);
            }
            PutFile(dir / (program ? "tkbprg0.dat" : "tkbcmb0.dat"), file);
        }
    }
    // The editor starts while the instrument plays C013 in both kinds.
    Application& Start() {
        PutUserBanks();
        return StartWith(FakeOptions(), [this] {
            karma->FollowsSelection = true;
            karma->SitOn(true, 2, 13);
            karma->SitOn(false, 2, 13);
        });
    }
    std::pair<int, int> Current(bool program) const {
        const AppState& s = app->State;
        return program ? std::pair{s.CurPrgBank, s.CurPrgNo} : std::pair{s.CurCmbBank, s.CurCmbNo};
    }
    std::pair<int, int> KarmaSlot(bool program) const { return program ? karma->ProgramSlot : karma->CombiSlot; }
    const Bytes& Held(bool program) const {
        return program ? app->State.WorkingSet.CurProgram : app->State.WorkingSet.CurCombi;
    }
    const Bytes& Working(bool program, int bank, int slot) const {
        const auto& banks = program ? app->State.WorkingSet.PrgData : app->State.WorkingSet.CmbData;
        return banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }
    const Bytes& KarmaRecord(bool program, int bank, int slot) const {
        return program ? karma->Programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]
                       : karma->Combis[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }
    static std::string Name(bool program, const Bytes& record) {
        std::string name = program ? ProgramName(record) : CombiName(record);
        return name.erase(name.find_last_not_of(' ') + 1);
    }
    // The header of the kind's bank window: slot label and name.
    std::string Header(bool program) {
        BankWindow* w = Bank(program);
        return w->CurSndN->text().toStdString() + " " + w->CurSndT->text().trimmed().toStdString();
    }
    // SENDdump, then: the slot the header names holds what the editor holds,
    // and no other working slot of the kind changed.
    void ExpectSendDumpStoresOnlyIntoItsSlot(bool program, std::pair<int, int> from) {
        const int banks = program ? PrgBankCount : CmbBankCount;
        std::vector<Bytes> before;
        for (int b = 0; b < banks; ++b)
            for (int s = 0; s < SlotsPerBank; ++s) before.push_back(Working(program, b, s));
        app->Window->Button("SENDdump")->trigger();
        Settle();
        EXPECT_EQ(Current(program), from);
        EXPECT_EQ(Working(program, from.first, from.second), Held(program));
        for (int b = 0; b < banks; ++b)
            for (int s = 0; s < SlotsPerBank; ++s)
                if (std::pair(b, s) != from && Working(program, b, s) != before[static_cast<std::size_t>(b * SlotsPerBank + s)])
                    ADD_FAILURE() << "SENDdump wrote slot " << b << "/" << s << ": " << Name(program, Working(program, b, s));
    }
};

}  // namespace

// On an on-line start the instrument is put on the slot the header names
// (A000), whatever it played before; F3 or F4 and EDIT show the instrument's
// A000 under "A000", and SENDdump stores it into A000 and nowhere else.
TEST_F(InstrumentSlot, AnOnLineStartPutsTheInstrumentOnTheHeadersSlot) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Application& a = Start();
        ASSERT_FALSE(a.State.OffLineEditing);
        Press(k.modeKey);
        BankWindow* w = Bank(k.program);
        ASSERT_TRUE(w && w->isVisible());
        // The start selects the slot of the mode it starts in (Combination);
        // the first entry into Program mode selects the program slot.
        EXPECT_TRUE(SelectsAndAsks(karma->Heard, false, 0, 0, BankMap())) << Hex(karma->Heard);
        EXPECT_TRUE(SelectsAndAsks(karma->Heard, k.program, 0, 0, BankMap())) << Hex(karma->Heard);
        std::vector<Bytes> shorts = SelectMessages(false, 0, 0, BankMap());
        if (k.program) for (const Bytes& m : SelectMessages(true, 0, 0, BankMap())) shorts.push_back(m);
        EXPECT_EQ(Hex(karma->HeardShort()), Hex(shorts));
        EXPECT_EQ(KarmaSlot(k.program), std::pair(0, 0));
        const std::string a000 = "A000 " + Name(k.program, KarmaRecord(k.program, 0, 0));
        EXPECT_EQ(Header(k.program), a000);

        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        Settle();
        EXPECT_EQ(w->SEdit->text().toStdString(), "BANKS");
        EXPECT_EQ(Header(k.program), a000);
        EXPECT_EQ(Held(k.program), KarmaRecord(k.program, 0, 0));

        ExpectSendDumpStoresOnlyIntoItsSlot(k.program, {0, 0});
        EXPECT_NE(Name(k.program, Working(k.program, 0, 0)), Name(k.program, KarmaRecord(k.program, 2, 13)));
        EXPECT_TRUE(messages.empty());
        app.reset();
    }
}

// A sound chosen on the instrument itself (its front panel sends the bank
// select and program change) moves the header there and loads it; SENDdump
// then stores into that slot.
TEST_F(InstrumentSlot, TheHeaderFollowsTheInstrumentsProgramChanges) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Application& a = Start();
        Press(k.modeKey);
        BankWindow* w = Bank(k.program);
        ASSERT_TRUE(w && w->isVisible());
        karma->Heard.clear();
        karma->SitOn(k.program, 1, 7, true);
        Settle();
        EXPECT_EQ(Current(k.program), std::pair(1, 7));
        EXPECT_EQ(Header(k.program), "B007 " + Name(k.program, KarmaRecord(k.program, 1, 7)));
        EXPECT_EQ(Held(k.program), KarmaRecord(k.program, 1, 7));
        EXPECT_EQ(w->PrGrid[1]->currentRow(), 7) << "the list marks the slot";
        EXPECT_EQ(Hex(karma->Heard), Hex(std::vector<Bytes>{AskForSound(k.program)})) << "asked for the sound, selected nothing";
        ExpectSendDumpStoresOnlyIntoItsSlot(k.program, {1, 7});
        EXPECT_EQ(a.State.CurrentMode, k.program ? ModeProgram : ModeCombi);
        app.reset();
    }
}

// "Enable " in the MIDI Setup window, and the instrument's ports coming back
// after they went away, put the instrument on the header's slot again: once a
// return, when the last of its ports that went is back (its output and its
// input come back in different looks as often as in one).
TEST_F(InstrumentSlot, EnableAndAReconnectPutTheInstrumentOnTheHeadersSlotOnce) {
    struct Return {
        const char* name;
        bool inputGoes;
        // The ports listed again at each look after they went: output, input.
        std::vector<std::pair<bool, bool>> looks;
    };
    const Return returns[] = {
        {"the output alone", false, {{true, true}}},
        {"both, in one look", true, {{true, true}}},
        {"both, the output first", true, {{true, false}, {true, true}}},
        {"both, the input first", true, {{false, true}, {true, true}}},
    };
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Application& a = Start();
        Press(k.modeKey);
        BankWindow* w = Bank(k.program);
        ASSERT_TRUE(w && w->isVisible());
        auto* setup = qobject_cast<MIDI_IO*>(a.Window->Windows().Get("MIDI_IO"));
        ASSERT_NE(setup, nullptr);
        const int fake = setup->cbo->findText("Fake KARMA");
        ASSERT_GE(fake, 0);
        setup->cbo->setCurrentIndex(fake);

        // Heard the selection of the header's slot and the request exactly once.
        const auto expectOnHeadersSlot = [&](const std::string& step) {
            SCOPED_TRACE(step);
            const std::vector<Bytes> ask{AskForSound(k.program)};
            const auto asked = std::count(karma->Heard.begin(), karma->Heard.end(), ask.front());
            EXPECT_EQ(asked, 1) << Hex(karma->Heard);
            EXPECT_TRUE(SelectsAndAsks(karma->Heard, k.program, 0, 0, BankMap())) << Hex(karma->Heard);
            EXPECT_EQ(KarmaSlot(k.program), std::pair(0, 0));
            EXPECT_EQ(Held(k.program), KarmaRecord(k.program, 0, 0));
            EXPECT_EQ(Header(k.program), "A000 " + Name(k.program, KarmaRecord(k.program, 0, 0)));
        };
        karma->SitOn(k.program, 3, 5);  // chosen on its panel, with program changes not sent
        karma->Heard.clear();
        QTest::mouseClick(setup->okwc, Qt::LeftButton);
        Settle();
        expectOnHeadersSlot("Enable ");

        const std::vector<std::string> output = karma->Devices, input = cable->Devices;
        for (const Return& r : returns) {
            karma->Devices.clear();  // unplugged
            if (r.inputGoes) cable->Devices.clear();
            a.LookAtPorts();
            karma->SitOn(k.program, 3, 5);
            karma->Heard.clear();
            for (const auto& [out, in] : r.looks) {
                karma->Devices = out ? output : std::vector<std::string>{};
                cable->Devices = in ? input : std::vector<std::string>{};
                a.LookAtPorts();
                Settle();
            }
            a.LookAtPorts();
            Settle();
            expectOnHeadersSlot(std::string("back: ") + r.name);
        }
        ExpectSendDumpStoresOnlyIntoItsSlot(k.program, {0, 0});
        app.reset();
    }
}

// A switch to a bank view (F3, F4, BANKS) gives the keyboard focus to the
// current slot's list, as a click there does: Down then chooses the next slot,
// on the instrument too, and nothing is chosen by the switch itself.
TEST_F(InstrumentSlot, TheArrowKeysChooseSlotsAfterEachSwitchToABankView) {
    struct Way {
        const char* name;
        bool program;
        std::vector<Qt::Key> keys;  // the mode keys, in turn
        bool editThenBanks;         // then EDIT and BANKS in the bank window
    };
    const Way ways[] = {
        {"F3", true, {Qt::Key_F3}, false},
        {"F4", false, {Qt::Key_F4}, false},
        {"F4, then F3", true, {Qt::Key_F4, Qt::Key_F3}, false},
        {"F3, then F4", false, {Qt::Key_F3, Qt::Key_F4}, false},
        {"F3, EDIT, then BANKS", true, {Qt::Key_F3}, true},
        {"F4, EDIT, then BANKS", false, {Qt::Key_F4}, true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Start();
        for (const Qt::Key key : way.keys) Press(key);
        BankWindow* w = Bank(way.program);
        ASSERT_TRUE(w && w->isVisible());
        if (way.editThenBanks) {
            for (int click = 0; click < 2; ++click) {
                QTest::mouseClick(w->SEdit, Qt::LeftButton);
                Settle();
            }
            ASSERT_EQ(w->SEdit->text().toStdString(), "EDIT");
        }
        const auto [bank, slot] = Current(way.program);
        karma->Heard.clear();
        Press(Qt::Key_Down);
        EXPECT_EQ(Current(way.program), std::pair(bank, slot + 1));
        EXPECT_EQ(Hex(karma->HeardShort()), Hex(SelectMessages(way.program, bank, slot + 1, BankMap())));
        app.reset();
    }
}

// The editor looks at its ports by itself when the MIDI system tells of a
// change, whether the Setup window is there or not: with it gone, the
// instrument coming back is still put on the header's slot, and the look
// makes no window.
TEST_F(InstrumentSlot, TheInstrumentComingBackIsFoundWithoutTheSetupWindow) {
    Application& a = Start();
    Press(Qt::Key_F3);
    auto* setup = qobject_cast<MIDI_IO*>(a.Window->Windows().Get("MIDI_IO"));
    ASSERT_NE(setup, nullptr);
    setup->cbo->setCurrentIndex(setup->cbo->findText("Fake KARMA"));
    QTest::mouseClick(setup->okwc, Qt::LeftButton);  // the user chose the instrument's ports
    Settle();
    delete setup;
    karma->SitOn(true, 3, 5);  // chosen on its panel, with program changes not sent
    karma->Devices.clear();
    a.LookAtPorts();
    karma->Devices = {"Fake KARMA"};
    karma->Heard.clear();
    a.LookAtPorts();
    Settle();
    EXPECT_TRUE(SelectsAndAsks(karma->Heard, true, 0, 0, BankMap())) << Hex(karma->Heard);
    EXPECT_EQ(KarmaSlot(true), std::pair(0, 0));
    const RegisteredWindow* entry = a.Window->Windows().Find("MIDI_IO");
    EXPECT_FALSE(entry && entry->widget) << "the look made the Setup window";
}
