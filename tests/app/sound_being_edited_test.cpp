// The sound being edited is the user's work: a Write the user cancelled stays
// cancelled, a Write that waits for the instrument's program writes only the
// program of the slot it started from, an instrument that never answers
// changes nothing in the user's banks, and the instrument coming back (or
// "Enable ", or leaving OFF-LINE Editing) gets the edits instead of throwing
// them away. The whole editor runs with the simulated instrument, which sits
// on A000 when the editor starts; the user's banks A and B are in the data
// folder.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "editor_on_fake.h"
#include "global/drum_links.h"
#include "global/ui/drum_kits_window.h"
#include "library/library_send.h"
#include "midi/channel_messages.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "moss/ui/moss_cnt.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_window.h"
#include "shell/popup_menus.h"
#include "shell/ui/bank_window.h"
#include "shell/ui/write_dialog.h"
#include "transfer/midi_road.h"
#include "transfer/ui/midi_io.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

Bytes UserRecord(bool program, int bank, int slot) {
    const std::string name = "USER " + std::string(1, static_cast<char>('A' + bank)) + std::to_string(slot);
    return program ? FakeRecord(PcmProgramSize, name, 300 + bank * 128 + slot)
                   : FakeCombi(name, 300 + bank * 128 + slot);
}

// One slot's record in a working bank file.
Bytes SlotInFile(const Bytes& file, bool program, int slot) {
    const std::size_t size = program ? PcmProgramSize : CombiSize;
    return file.mid(static_cast<std::size_t>(slot) * size + 1, size);
}

class SoundBeingEdited : public EditorOnFakeTest {
public:
    // The user's own banks A and B of both kinds in the data folder.
    void PutUserBanks() {
        for (const bool program : {true, false})
            for (int bank = 0; bank < 2; ++bank) {
                Bytes file;
                for (int s = 0; s < SlotsPerBank; ++s) file += UserRecord(program, bank, s);
                PutFile(dir / ((program ? "tkbprg" : "tkbcmb") + std::to_string(bank) + ".dat"), file);
            }
    }
    // The editor starts on line; `silent`: the instrument never answers.
    Application& Start(bool silent = false) {
        PutUserBanks();
        return StartWith(FakeOptions(), [this, silent] {
            karma->FollowsSelection = true;
            karma->Answers = !silent;
        });
    }
    // The kind's mode, in its edit view.
    BankWindow* Edit(bool program) {
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        BankWindow* w = Bank(program);
        if (!w || !w->isVisible()) return nullptr;
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        Settle();
        return w;
    }
    static void DoubleClickRow(QTableWidget* list, int row) {
        list->scrollToItem(list->item(row, 1));
        const QPoint at = list->visualItemRect(list->item(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }
    // One step up on a slider of the editor panel the user sees: an edit, sent
    // (or, off line, only applied) like any other.
    void EditOnPanel(BankWindow* w) {
        ASSERT_NE(w->Overview(), nullptr);
        QSlider* slider = nullptr;
        for (QSlider* s : w->Overview()->findChildren<QSlider*>())
            if (s->isVisible() && s->isEnabled() && s->value() < s->maximum()) slider = s;
        ASSERT_NE(slider, nullptr);
        slider->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(slider, Qt::Key_Up);
        Settle();
    }
    Bytes Held(bool program) const {
        return program ? app->Midi->Transmit.Hooks.GetProgramData() : app->Midi->Transmit.Hooks.GetCombiData();
    }
    Bytes KarmaHolds(bool program) const { return program ? karma->CurrentProgram : karma->CurrentCombi; }
    // The instrument goes away and comes back.
    void Reconnect() {
        karma->Devices.clear();
        app->LookAtPorts();
        karma->Devices = {"Fake KARMA"};
        app->LookAtPorts();
        Settle();
    }
    MIDI_IO* SetupWindow() {
        auto* setup = qobject_cast<MIDI_IO*>(app->Window->Windows().Get("MIDI_IO"));
        if (setup) setup->cbo->setCurrentIndex(setup->cbo->findText("Fake KARMA"));
        return setup;
    }
    // "Enable " in the MIDI Setup window, with the instrument's output chosen.
    void Enable() {
        MIDI_IO* setup = SetupWindow();
        ASSERT_NE(setup, nullptr);
        QTest::mouseClick(setup->okwc, Qt::LeftButton);
        Settle();
    }
    // Opens the Write dialog from the toolbar and runs `inside` while it is up;
    // true when it was up.
    bool WithWriteDialog(const std::function<void(WRITE_Edit*)>& inside) {
        bool up = false;
        QTimer::singleShot(50, [&] {
            auto* dialog = qobject_cast<WRITE_Edit*>(QApplication::activeModalWidget());
            up = dialog != nullptr;
            if (!dialog) return;
            inside(dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        app->Window->Button("Write")->trigger();
        Settle();
        return up;
    }
    // In the dialog: bank `bank`, line `slot`, then "&Write": with "Use WRITE
    // command" ticked for a program (the write waits for the instrument's
    // program); a combination's box is never ticked (its write goes at once).
    static void ChooseAndWrite(WRITE_Edit* dialog, int bank, int slot, bool program = true) {
        QTest::mouseClick(dialog->SSbnk[static_cast<std::size_t>(bank)], Qt::LeftButton);
        QListWidget* list = dialog->Combo1;
        list->scrollToItem(list->item(slot));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(slot)).center());
        ASSERT_EQ(dialog->WriteType->isChecked(), program);
        QTest::mouseClick(dialog->WriteButton, Qt::LeftButton);
        Settle();
    }
    // What the dialog says of a write that waits.
    static std::string WaitText(WRITE_Edit* dialog) {
        auto* label = dialog->findChild<QLabel*>("WaitLabel");
        return label ? label->text().toStdString() : "";
    }
    std::pair<int, int> Current(bool program) const {
        const AppState& st = app->State;
        return program ? std::pair{st.CurPrgBank, st.CurPrgNo} : std::pair{st.CurCmbBank, st.CurCmbNo};
    }
    std::pair<int, int> KarmaSlot(bool program) const { return program ? karma->ProgramSlot : karma->CombiSlot; }
    // What the instrument keeps in a slot.
    const Bytes& KarmaStored(bool program, std::pair<int, int> slot) const {
        const auto [bank, number] = slot;
        return program ? karma->Programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number)]
                       : karma->Combis[static_cast<std::size_t>(bank)][static_cast<std::size_t>(number)];
    }
    // The header of the kind's bank window: slot label and name.
    std::string Header(bool program) {
        BankWindow* w = Bank(program);
        return w->CurSndN->text().toStdString() + " " + w->CurSndT->text().trimmed().toStdString();
    }
    static std::string Named(const std::string& label, bool program, const Bytes& record) {
        std::string name = program ? ProgramName(record) : CombiName(record);
        return label + " " + name.erase(name.find_last_not_of(' ') + 1);
    }
    // Every slot of the kind's working banks.
    std::vector<std::vector<Bytes>> WorkingBanks(bool program) const {
        std::vector<std::vector<Bytes>> all;
        for (const auto& bank : program ? app->State.WorkingSet.PrgData : app->State.WorkingSet.CmbData)
            all.emplace_back(bank.begin(), bank.end());
        return all;
    }
    // The working banks hold `before` but for `slot`, which holds `stored`.
    void ExpectWorkingBanks(bool program, const std::vector<std::vector<Bytes>>& before, std::pair<int, int> slot,
                            const Bytes& stored) {
        const std::vector<std::vector<Bytes>> now = WorkingBanks(program);
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t b = 0; b < now.size(); ++b)
            for (std::size_t i = 0; i < now[b].size() && i < before[b].size(); ++i) {
                const SlotRef at{static_cast<int>(b), static_cast<int>(i)};
                const bool user = std::pair(at.Bank, at.Slot) == slot;
                if (now[b][i] != (user ? stored : before[b][i]))
                    ADD_FAILURE() << "the working " << SlotText(at) << " holds "
                                  << (program ? ProgramName(now[b][i]) : CombiName(now[b][i]));
            }
    }
    // The kind's mode, its list on `slot`, then EDIT.
    BankWindow* EditAt(bool program, std::pair<int, int> slot) {
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        BankWindow* w = Bank(program);
        if (!w || !w->isVisible()) return nullptr;
        ClickRow(w->PrGrid[static_cast<std::size_t>(slot.first)], slot.second);
        Settle();
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        Settle();
        return w;
    }
    // The instrument's current sound as it sends it.
    Bytes DumpOf(bool program, const Bytes& sound) const {
        return program ? BuildProgramDump(karma->Header(), sound) : BuildCombiDump(karma->Header(), sound);
    }
    static Bytes AskForSound(bool program) {
        return {0xF0, 0x42, 0x30, 0x5D, static_cast<std::uint8_t>(program ? 0x10 : 0x19), 0x00, 0xF7};
    }
    // The output's clock, which times the requests, runs `skew` ahead of the steady one.
    void RunClockAhead() {
        karma->Outgoing().SetClock([this] {
            return std::chrono::duration_cast<OutTime>(std::chrono::steady_clock::now().time_since_epoch()) + skew;
        });
    }
    OutTime skew{0};
    // A menu item of the kind's bank window by the start of its text.
    QAction* EditItem(bool program, const QString& text) {
        for (QAction* item : Bank(program)->EditMenu->actions())
            if (item->text().startsWith(text)) return item;
        return nullptr;
    }
    // The program made a drum program on `kit`, then EDIT KIT: the Drum Kits
    // window (null when the button is not there).
    BANKS_Drm* EditKit(BankWindow* w, int kit) {
        QWidget* editKit = DrumProgramOn(w, kit);
        if (!editKit) return nullptr;
        QTest::mouseClick(editKit, Qt::LeftButton);
        QTest::qWait(60);
        return qobject_cast<BANKS_Drm*>(app->Window->Windows().Get("BANKS_Drm"));
    }
    // The ways the instrument comes back, in turn.
    static const std::vector<std::pair<const char*, std::function<void(SoundBeingEdited&)>>>& Returns() {
        static const std::vector<std::pair<const char*, std::function<void(SoundBeingEdited&)>>> ways = {
            {"a reconnect", [](SoundBeingEdited& t) { t.Reconnect(); }},
            {"Enable ", [](SoundBeingEdited& t) { t.Enable(); }},
            {"OFF-LINE Editing on and off",
             [](SoundBeingEdited& t) {
                 t.app->Window->OffLineItem->trigger();
                 t.app->Window->OffLineItem->trigger();
                 Settle();
             }},
        };
        return ways;
    }
    // After a return: the instrument plays `sound` on `slot` and keeps its
    // own record there; the editor holds it and the header names it.
    void ExpectGivenBack(bool program, std::pair<int, int> slot, const Bytes& sound, const Bytes& instrumentStored) {
        EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), AskForSound(program)), 0) << Hex(karma->Heard);
        EXPECT_EQ(KarmaSlot(program), slot);
        EXPECT_EQ(KarmaHolds(program), sound);
        EXPECT_EQ(Held(program), sound);
        EXPECT_EQ(KarmaStored(program, slot), instrumentStored) << "written into the instrument's slot";
        EXPECT_EQ(Header(program), Named(SlotText(SlotRef{slot.first, slot.second}), program, sound));
    }
    // The editor closes as File > Exit closes it: the working banks are written.
    void Close() {
        app->Window->close();
        app.reset();
    }
};

}  // namespace

// A Write the user left (Cancel, Esc or the window's close) stores nothing
// later: not when the user double-clicks another slot, not when the instrument
// chooses a program on its own panel, not at the next GETdump. Neither the
// instrument's B005 nor the working file's B005 changes.
TEST_F(SoundBeingEdited, AWriteTheUserLeftStoresNothingLater) {
    struct Case {
        const char* name;
        std::function<void(WRITE_Edit*)> leave;
        std::function<void(SoundBeingEdited&, BankWindow*)> then;
    };
    const auto cancel = [](WRITE_Edit* d) { QTest::mouseClick(d->CancelButton, Qt::LeftButton); };
    const auto doubleClick = [](SoundBeingEdited&, BankWindow* w) { DoubleClickRow(w->PrGrid[0], 10); };
    const auto panelChoice = [](SoundBeingEdited& t, BankWindow*) {
        t.karma->SitOn(true, 2, 20, true);
        Settle();
    };
    const auto getDump = [](SoundBeingEdited& t, BankWindow*) { t.app->Window->Button("GETdump")->trigger(); };
    const std::vector<Case> cases = {
        {"Cancel, then a double click on A010", cancel, doubleClick},
        {"Cancel, then C020 chosen on the instrument", cancel, panelChoice},
        {"Cancel, then GETdump", cancel, getDump},
        {"Esc, then GETdump", [](WRITE_Edit* d) { QTest::keyClick(d, Qt::Key_Escape); }, getDump},
        {"the close box, then a double click on A010", [](WRITE_Edit* d) { d->close(); }, doubleClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(true);  // silent while the dialog is up: the write would wait
        BankWindow* w = Edit(true);
        ASSERT_NE(w, nullptr);
        const Bytes instrumentB005 = karma->Programs[1][5];
        ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
            ChooseAndWrite(d, 1, 5);
            c.leave(d);
        }));
        karma->Answers = true;
        c.then(*this, w);
        Settle();
        EXPECT_EQ(karma->Programs[1][5], instrumentB005) << "the instrument's B005 was written";
        EXPECT_EQ(app->State.WorkingSet.PrgData[1][5], UserRecord(true, 1, 5)) << "the working B005 was written";
        Close();
        EXPECT_EQ(SlotInFile(FileBytes(dir / "tkbprg1.dat"), true, 5), UserRecord(true, 1, 5));
    }
}

// A Write that waits for the instrument's program says so in the dialog and on
// the status line, asks for the program at once, and writes what arrives
// (the instrument's own panel edits included) under the name in the name box.
TEST_F(SoundBeingEdited, AWaitingWriteAsksSaysSoAndWritesWhatArrives) {
    Application& a = Start();
    ASSERT_NE(Edit(true), nullptr);
    karma->Answers = false;  // its answer comes late
    Bytes panelEdited = karma->Programs[0][0];
    panelEdited.set(600, (panelEdited.at(600) + 1) & 0x7F);
    std::string waiting, status;
    std::vector<Bytes> asked;
    ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
        karma->Heard.clear();
        ChooseAndWrite(d, 1, 5);
        asked = karma->Heard;
        waiting = WaitText(d);
        status = a.Window->StatA->text().toStdString();
        // The instrument answers late, with the edits made on its panel.
        karma->Answers = true;
        karma->CurrentProgram = panelEdited;
        karma->Send(BuildProgramDump(karma->Header(), panelEdited));
        Settle();
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    }));
    EXPECT_EQ(Hex(asked), Hex({Bytes{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7}}));
    EXPECT_NE(waiting.find("B005"), std::string::npos) << waiting;
    EXPECT_EQ(status, waiting);
    Bytes written = panelEdited;
    written.put(1, Bytes::fromText("PRG A000        "));
    EXPECT_EQ(karma->Programs[1][5], written);
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][5], written);
}

// A Write that waits is dropped when the current slot changes before the
// instrument's program arrives: the program of the other slot is written nowhere.
TEST_F(SoundBeingEdited, AWaitingWriteIsDroppedWhenTheSlotChanges) {
    Application& a = Start();
    ASSERT_NE(Edit(true), nullptr);
    RunClockAhead();
    karma->Answers = false;  // its answer to the write comes too late
    const Bytes instrumentB005 = karma->Programs[1][5];
    std::string waiting, after;
    ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
        ChooseAndWrite(d, 1, 5);
        waiting = WaitText(d);
        karma->Answers = true;
        karma->SitOn(true, 2, 20, true);  // chosen on the instrument's panel
        Settle();
        after = WaitText(d);
        // The write's request ended with it: the request for C020 went at once.
        EXPECT_EQ(a.State.WorkingSet.CurProgram, karma->Programs[2][20]);
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    }));
    EXPECT_NE(waiting.find("Waiting"), std::string::npos) << waiting;
    EXPECT_EQ(std::pair(a.State.CurPrgBank, a.State.CurPrgNo), std::pair(2, 20));
    EXPECT_EQ(a.State.WorkingSet.CurProgram, karma->Programs[2][20]);
    EXPECT_EQ(karma->Programs[1][5], instrumentB005);
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][5], UserRecord(true, 1, 5));
    EXPECT_EQ(after.find("Waiting"), std::string::npos) << "still says it waits: " << after;
    EXPECT_NE(after.find("B005"), std::string::npos) << "does not say what was not written: " << after;
    Close();
    EXPECT_EQ(SlotInFile(FileBytes(dir / "tkbprg1.dat"), true, 5), UserRecord(true, 1, 5));
}

// With an instrument that never answers, the sound being edited is the working
// bank's own A000 from the start: the header, the list and the editor agree,
// and SENDdump leaves the user's A000 as it is, in the bank and on disk.
TEST_F(SoundBeingEdited, ASilentInstrumentLeavesTheUsersA000AsItIs) {
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Application& a = Start(true);
        BankWindow* w = Edit(program);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->CurSndN->text().toStdString(), "A000");
        EXPECT_EQ(w->CurSndT->text().trimmed().toStdString(), "USER A0");
        EXPECT_EQ(Held(program), UserRecord(program, 0, 0));
        a.Window->Button("SENDdump")->trigger();
        Settle();
        const auto& banks = program ? a.State.WorkingSet.PrgData : a.State.WorkingSet.CmbData;
        EXPECT_EQ(banks[0][0], UserRecord(program, 0, 0));
        EXPECT_EQ(w->PrGrid[0]->item(0, 1)->text().trimmed().toStdString(), "USER A0");
        Close();
        EXPECT_EQ(SlotInFile(FileBytes(dir / (program ? "tkbprg0.dat" : "tkbcmb0.dat")), program, 0),
                  UserRecord(program, 0, 0));
    }
}

// Edits not yet written survive the instrument coming back, "Enable " and
// leaving OFF-LINE Editing: the instrument is put on the header's slot and
// gets the edited sound in its edit buffer; nothing asks for the stored one.
TEST_F(SoundBeingEdited, TheEditsSurviveTheInstrumentComingBack) {
    struct Way {
        const char* name;
        bool editOffLine;
        std::function<void(SoundBeingEdited&)> act;
    };
    const std::vector<Way> ways = {
        {"a reconnect", false, [](SoundBeingEdited& t) { t.Reconnect(); }},
        {"Enable ", false, [](SoundBeingEdited& t) { t.Enable(); }},
        {"leaving OFF-LINE Editing", true, [](SoundBeingEdited& t) { t.app->Window->OffLineItem->trigger(); }},
    };
    for (const bool program : {true, false}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") + way.name);
            Application& a = Start();
            Enable();  // the user chose the instrument's ports
            BankWindow* w = Edit(program);
            ASSERT_NE(w, nullptr);
            if (way.editOffLine) a.Window->OffLineItem->trigger();
            EditOnPanel(w);
            const Bytes edited = Held(program);
            ASSERT_NE(edited, UserRecord(program, 0, 0));
            ASSERT_NE(edited, KarmaHolds(program));
            karma->Heard.clear();
            way.act(*this);
            Settle();
            std::vector<Bytes> wanted = SelectMessages(program, 0, 0, BankMap());
            wanted.push_back(program ? BuildProgramDump(karma->Header(), edited) : BuildCombiDump(karma->Header(), edited));
            EXPECT_NE(std::search(karma->Heard.begin(), karma->Heard.end(), wanted.begin(), wanted.end()),
                      karma->Heard.end())
                << Hex(karma->Heard);
            const Bytes request{0xF0, 0x42, 0x30, 0x5D, static_cast<std::uint8_t>(program ? 0x10 : 0x19), 0x00, 0xF7};
            EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), request), 0) << Hex(karma->Heard);
            EXPECT_EQ(KarmaHolds(program), edited);
            EXPECT_EQ(Held(program), edited);
            EXPECT_EQ(w->CurSndN->text().toStdString(), "A000");
            app.reset();
        }
    }
}

// The instrument coming back while the Drum Kits window edits a kit is put
// back on the header's slot once and left in drum editing (Global mode), so
// the drum edits that follow reach a kit being edited.
TEST_F(SoundBeingEdited, AReconnectDuringDrumEditingLeavesTheInstrumentInDrumEdit) {
    Start();
    Enable();  // the user chose the instrument's ports
    BankWindow* w = Edit(true);
    ASSERT_NE(w, nullptr);
    BANKS_Drm* kits = EditKit(w, 5);
    ASSERT_TRUE(kits && kits->isVisible());
    ASSERT_EQ(karma->Mode, ModeGlobal);
    QWidget* box = app->Window->Windows().Get("RPQ");
    ASSERT_TRUE(QTest::qWaitFor([box] { return box && !box->isVisible(); }, 5000)) << "the kit did not come";
    karma->Heard.clear();
    Reconnect();
    EXPECT_EQ(karma->Mode, ModeGlobal) << Hex(karma->Heard);
    const std::vector<Bytes> select = SelectMessages(true, 0, 0, BankMap());
    int selections = 0;
    for (auto at = karma->Heard.begin();
         (at = std::search(at, karma->Heard.end(), select.begin(), select.end())) != karma->Heard.end(); ++at)
        ++selections;
    EXPECT_EQ(selections, 1) << Hex(karma->Heard);
    ASSERT_FALSE(karma->Heard.empty());
    EXPECT_EQ(karma->Heard.back(), ModeChange(ModeGlobal)) << Hex(karma->Heard);
}

// A drum kit asked for while the instrument stops answering is asked again
// when it comes back, and the box that says it is requested closes when the
// kit comes; leaving drum editing closes it too, with the kit not come.
TEST_F(SoundBeingEdited, AKitRequestCutByAReturnIsAskedAgain) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "Exit Drum Edit Mode" : "a return");
        Application& a = Start();
        Enable();  // the user chose the instrument's ports
        BankWindow* w = Edit(true);
        ASSERT_NE(w, nullptr);
        karma->Answers = false;
        BANKS_Drm* kits = EditKit(w, 5);
        ASSERT_TRUE(kits && kits->isVisible());
        QWidget* box = a.Window->Windows().Get("RPQ");
        ASSERT_TRUE(box && box->isVisible());
        const Bytes askKit = BuildRequest(karma->Header(), RequestOneDrumKit, 0, 5);
        ASSERT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), askKit), 1) << Hex(karma->Heard);
        karma->Answers = true;
        karma->Heard.clear();
        if (leave) {
            QTest::mouseClick(kits->WinM, Qt::LeftButton);
            Settle();
            EXPECT_FALSE(box->isVisible());
            continue;
        }
        Reconnect();
        QTest::qWait(60);
        EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), askKit), 1) << Hex(karma->Heard);
        EXPECT_FALSE(box->isVisible()) << "the box waits for a kit that came";
        EXPECT_EQ(a.State.WorkingSet.DrumKits[5], karma->Kits[5]);
    }
}

// Edits not yet written survive any number of returns of the instrument (a
// reconnect, "Enable ", leaving OFF-LINE Editing), whatever happened between
// them: a sound the editor asked for as the instrument holds it (GETdump, EDIT,
// a MOSS oscillator pick) or one the instrument sent by itself is the
// instrument's edit buffer, never the slot's sound as stored, so each return
// gives the edited sound back on the header's slot and asks for nothing. Only a
// sound chosen on the instrument's panel takes the edits' place.
TEST_F(SoundBeingEdited, TheEditsSurviveEveryReturnWhateverCameBetween) {
    struct Between {
        const char* name;
        bool combination;  // also tried with a combination
        std::function<void(SoundBeingEdited&, bool program, BankWindow*)> act;
        bool chosenOnPanel;  // the instrument's own program change: C020 is the sound from then on
    };
    const Between betweens[] = {
        {"nothing", true, [](SoundBeingEdited&, bool, BankWindow*) {}, false},
        {"GETdump", true,
         [](SoundBeingEdited& t, bool, BankWindow*) {
             t.app->Window->Button("GETdump")->trigger();
             Settle();
         },
         false},
        {"BANKS, then EDIT in the bank window", true,
         [](SoundBeingEdited&, bool, BankWindow* w) {
             for (int click = 0; click < 2; ++click) {
                 QTest::mouseClick(w->SEdit, Qt::LeftButton);
                 Settle();
             }
             ASSERT_EQ(w->SEdit->text().toStdString(), "BANKS");
         },
         false},
        {"a MOSS oscillator pick", false,
         [](SoundBeingEdited& t, bool, BankWindow* w) {
             auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview());
             auto* moss = qobject_cast<MossCnt*>(w->Moss());
             ASSERT_TRUE(overview && moss && moss->isVisible());
             QTest::mouseClick(overview->GrpBM[3], Qt::LeftButton);  // the oscillator page
             Settle();
             int k = 1;
             while (k <= MossSlotCount && !(moss->ParX[static_cast<std::size_t>(k)] &&
                                            moss->RowName(moss->MossPageFirst() + k) == "OSC Type"))
                 ++k;
             ASSERT_LE(k, MossSlotCount);
             t.karma->Heard.clear();
             QTest::mouseClick(moss->ParX[static_cast<std::size_t>(k)], Qt::LeftButton);
             QMenu* menu = t.app->Window->Menus().MossMenu;
             ASSERT_GE(menu->actions().size(), 2);
             menu->actions().at(1)->trigger();
             menu->hide();
             Settle();
             ASSERT_FALSE(t.karma->HeardSysex().empty());
             ASSERT_EQ(t.karma->HeardSysex().back(), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7}));
         },
         false},
        {"a dump the instrument sends by itself, with its own edit", true,
         [](SoundBeingEdited& t, bool program, BankWindow*) {
             Bytes& sound = program ? t.karma->CurrentProgram : t.karma->CurrentCombi;
             sound.put(1, Bytes::fromText("EDITED ON PANEL "));
             t.karma->Send(program ? BuildProgramDump(t.karma->Header(), sound)
                                   : BuildCombiDump(t.karma->Header(), sound));
             Settle();
         },
         false},
        {"C020 chosen on the instrument's panel", true,
         [](SoundBeingEdited& t, bool program, BankWindow*) {
             t.karma->SitOn(program, 2, 20, true);
             Settle();
         },
         true},
    };
    const auto& returns = Returns();
    for (const bool program : {true, false})
        for (const Between& between : betweens) {
            if (!program && !between.combination) continue;
            const bool moss = std::string(between.name).find("MOSS") != std::string::npos;
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") + between.name);
            Application& a = Start();
            a.Midi->Rx.MossBoard = true;
            Enable();  // the user chose the instrument's ports
            const std::pair<int, int> home{moss ? MossBankIndex : 0, 0};
            BankWindow* w = nullptr;
            if (moss) {
                karma->Programs[MossBankIndex][0] = InitialMossPrg();
                Press(Qt::Key_F3);
                w = Bank(true);
                ASSERT_NE(w, nullptr);
                w->SetMossBoard(true);
                ClickRow(w->PrGrid[MossBankIndex], 0);
                Settle();
                QTest::mouseClick(w->SEdit, Qt::LeftButton);
                Settle();
            } else {
                w = Edit(program);
            }
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(Current(program), home);
            EditOnPanel(w);
            Bytes sound = Held(program);  // what the editor and the instrument should hold
            ASSERT_NE(sound, KarmaStored(program, home));
            ASSERT_NE(sound, KarmaHolds(program));
            bool chosen = false;
            for (int i = 0; i < 3; ++i) {
                const auto& [how, comeBack] = returns[i];
                if (i > 0) {
                    between.act(*this, program, w);
                    if (::testing::Test::HasFatalFailure()) return;
                    chosen = chosen || between.chosenOnPanel;
                    if (!chosen) sound = Held(program);
                }
                karma->Heard.clear();
                comeBack(*this);
                SCOPED_TRACE(std::to_string(i + 1) + " returns, the last " + how);
                const std::pair<int, int> slot = chosen ? std::pair{2, 20} : home;
                const std::string label = SlotText(SlotRef{slot.first, slot.second});
                if (chosen) {
                    sound = KarmaStored(program, slot);
                } else if (sound == KarmaStored(program, slot)) {
                    ADD_FAILURE() << "the edits are gone";
                    break;
                }
                std::vector<Bytes> heard = SelectMessages(program, slot.first, slot.second, BankMap());
                const Bytes request{0xF0, 0x42, 0x30, 0x5D, static_cast<std::uint8_t>(program ? 0x10 : 0x19), 0x00, 0xF7};
                heard.push_back(chosen ? request
                                       : program ? BuildProgramDump(karma->Header(), sound)
                                                 : BuildCombiDump(karma->Header(), sound));
                EXPECT_NE(std::search(karma->Heard.begin(), karma->Heard.end(), heard.begin(), heard.end()),
                          karma->Heard.end())
                    << Hex(karma->Heard);
                if (!chosen) {
                    EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), request), 0) << Hex(karma->Heard);
                }
                EXPECT_EQ(Current(program), slot);
                EXPECT_EQ(KarmaSlot(program), slot);
                EXPECT_EQ(KarmaHolds(program), sound);
                EXPECT_EQ(Held(program), sound);
                EXPECT_EQ(Header(program), Named(label, program, sound));
            }
            app.reset();
        }
}

// With an instrument that has stopped answering, a double click on C005 while
// C020 is edited leaves the editors holding C020's edited sound: the header
// names C005 and says its sound has not come, and SENDdump stores nothing
// (neither into C020 nor into C005) but waits for C005's sound. The
// instrument coming back is put on C005, the slot the user chose, and C005's
// sound comes; a SENDdump that waited then stores that sound into C005.
TEST_F(SoundBeingEdited, TheHeaderSaysWhenTheChosenSlotsSoundHasNotCome) {
    const std::pair<int, int> c005{2, 5}, c020{2, 20};
    for (const bool program : {true, false})
        for (const bool sendDump : {true, false}) {
            SCOPED_TRACE(std::string(program ? "Program" : "Combination") + (sendDump ? ", SENDdump" : ""));
            Application& a = Start();
            Enable();  // the user chose the instrument's ports
            Press(program ? Qt::Key_F3 : Qt::Key_F4);
            BankWindow* w = Bank(program);
            ASSERT_TRUE(w && w->isVisible());
            ClickRow(w->PrGrid[2], 20);
            Settle();
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
            Settle();
            ASSERT_EQ(Header(program), Named("C020", program, KarmaStored(program, c020)));
            EditOnPanel(w);
            const Bytes edited = Held(program);
            auto& banks = program ? a.State.WorkingSet.PrgData : a.State.WorkingSet.CmbData;
            const Bytes workingC005 = banks[2][5], workingC020 = banks[2][20];

            ASSERT_FALSE(w->Cat->text().isEmpty());
            karma->Answers = false;
            DoubleClickRow(w->PrGrid[2], 5);
            EXPECT_EQ(Header(program), std::string("C005 ") + NotReceivedText);
            EXPECT_EQ(w->Cat->text().toStdString(), "") << "the category of the sound held shows";
            EXPECT_EQ(Held(program), edited);
            if (sendDump) {
                a.Window->Button("SENDdump")->trigger();
                Settle();
                EXPECT_EQ(banks[2][20], workingC020);
                EXPECT_EQ(banks[2][5], workingC005);
                EXPECT_EQ(Header(program), std::string("C005 ") + NotReceivedText);
                const std::string told = a.Window->StatB->text().toStdString();
                EXPECT_NE(told.find("waiting for the sound of C005"), std::string::npos) << told;
            }

            karma->Answers = true;
            karma->Heard.clear();
            Reconnect();
            std::vector<Bytes> heard = SelectMessages(program, 2, 5, BankMap());
            heard.push_back({0xF0, 0x42, 0x30, 0x5D, static_cast<std::uint8_t>(program ? 0x10 : 0x19), 0x00, 0xF7});
            EXPECT_NE(std::search(karma->Heard.begin(), karma->Heard.end(), heard.begin(), heard.end()),
                      karma->Heard.end())
                << Hex(karma->Heard);
            EXPECT_EQ(KarmaHolds(program), KarmaStored(program, c005));
            EXPECT_EQ(Held(program), KarmaStored(program, c005));
            EXPECT_EQ(Header(program), Named("C005", program, KarmaStored(program, c005)));
            EXPECT_FALSE(w->Cat->text().isEmpty()) << "C005's category does not show";
            EXPECT_EQ(banks[2][20], workingC020);
            EXPECT_EQ(banks[2][5], sendDump ? KarmaStored(program, c005) : workingC005);
            app.reset();
        }
}

// A move on the edit panel while the chosen slot's own sound is still on the
// cable (C020 held, C005 double-clicked) edits nothing: no parameter change
// goes to the instrument, the sound held stays as it was, and the status line
// says why. Once C005's sound came, the same move is sent and edits it.
TEST_F(SoundBeingEdited, ThePanelTakesNoEditUntilTheChosenSlotsSoundCame) {
    using namespace std::chrono_literals;
    const auto parChanges = [this] {
        return std::count_if(karma->Heard.begin(), karma->Heard.end(),
                             [](const Bytes& m) { return m.size() > 5 && m.at(5) == 0x41; });
    };
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Application& a = Start();
        Enable();  // the user chose the instrument's ports
        BankWindow* w = EditAt(program, {2, 20});
        ASSERT_NE(w, nullptr);
        karma->AnswerPace = 300ms;  // C005's answer waits until SendDue
        DoubleClickRow(w->PrGrid[2], 5);
        ASSERT_TRUE(a.State.Edit.NotCome(program ? EditKind::Program : EditKind::Combi));
        const Bytes before = Held(program);
        karma->Heard.clear();
        EditOnPanel(w);
        EXPECT_EQ(parChanges(), 0) << Hex(karma->Heard);
        EXPECT_EQ(Held(program), before) << "the edit was applied to the sound held";
        const std::string told = a.Window->StatB->text().toStdString();
        EXPECT_NE(told.find("sound of C005 has not come"), std::string::npos) << told;

        QTest::qWait(350);
        EXPECT_EQ(karma->SendDue(), 1);
        Settle();
        const Bytes c005 = KarmaStored(program, {2, 5});
        ASSERT_FALSE(a.State.Edit.NotCome(program ? EditKind::Program : EditKind::Combi));
        ASSERT_EQ(Held(program), c005);
        karma->Heard.clear();
        EditOnPanel(w);
        EXPECT_EQ(parChanges(), 1) << Hex(karma->Heard);
        EXPECT_NE(Held(program), c005) << "the edit was not applied once the sound came";
        app.reset();
    }
}

// One request for the sound being edited that the instrument never answers
// (GETdump, a double click, EDIT, a Write waiting for the program and left)
// shifts no later answer: the slot chosen next is the one whose sound comes,
// SENDdump stores the edit there and nowhere else, a return gives the edit
// back on that slot, and a Write puts it into the instrument's slot.
TEST_F(SoundBeingEdited, AnUnansweredRequestNeverShiftsTheNextAnswers) {
    struct Unanswered {
        const char* name;
        bool combination;  // also tried with a combination
        std::function<void(SoundBeingEdited&, BankWindow*)> ask;
    };
    const Unanswered rows[] = {
        {"GETdump", true, [](SoundBeingEdited& t, BankWindow*) { t.app->Window->Button("GETdump")->trigger(); }},
        {"a double click on C005", true, [](SoundBeingEdited&, BankWindow* w) { DoubleClickRow(w->PrGrid[2], 5); }},
        {"BANKS, then EDIT", true,
         [](SoundBeingEdited&, BankWindow* w) {
             for (int click = 0; click < 2; ++click) {
                 QTest::mouseClick(w->SEdit, Qt::LeftButton);
                 Settle();
             }
         }},
        {"a Write waiting for the program, cancelled", false,
         [](SoundBeingEdited& t, BankWindow*) {
             ASSERT_TRUE(t.WithWriteDialog([](WRITE_Edit* d) {
                 ChooseAndWrite(d, 1, 5);
                 QTest::mouseClick(d->CancelButton, Qt::LeftButton);
             }));
         }},
    };
    const std::pair<int, int> c007{2, 7};
    for (const bool program : {true, false})
        for (const Unanswered& row : rows) {
            if (!program && !row.combination) continue;
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") + row.name);
            Application& a = Start();
            Enable();  // the user chose the instrument's ports
            BankWindow* w = EditAt(program, {2, 20});
            ASSERT_NE(w, nullptr);
            const auto before = WorkingBanks(program);
            const Bytes instrumentC007 = KarmaStored(program, c007);

            skew = OutTime{0};
            RunClockAhead();
            karma->Answers = false;
            row.ask(*this, w);
            Settle();
            if (::testing::Test::HasFatalFailure()) return;
            // The request left unanswered is overdue: the next one goes.
            skew += Waits::Reply + std::chrono::seconds(1);
            a.State.Questions.Expire(karma->Outgoing().Now());
            karma->Answers = true;
            DoubleClickRow(w->PrGrid[2], 7);
            EXPECT_EQ(Header(program), Named("C007", program, instrumentC007));
            EXPECT_EQ(Held(program), instrumentC007);

            EditOnPanel(w);
            const Bytes edited = Held(program);
            a.Window->Button("SENDdump")->trigger();
            Settle();
            ExpectWorkingBanks(program, before, c007, edited);
            karma->Heard.clear();
            Reconnect();
            {
                SCOPED_TRACE("a return after SENDdump");
                ExpectGivenBack(program, c007, edited, instrumentC007);
            }

            // Written into its own slot: a return asks for what the slot holds.
            ASSERT_TRUE(WithWriteDialog([](WRITE_Edit* d) {
                QTest::mouseClick(d->SSbnk[2], Qt::LeftButton);
                QListWidget* list = d->Combo1;
                list->scrollToItem(list->item(7));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(7)).center());
                QTest::mouseClick(d->WriteButton, Qt::LeftButton);
                Settle();
            }));
            const Bytes written = KarmaStored(program, c007);
            EXPECT_NE(written, instrumentC007) << "nothing was written";
            ExpectWorkingBanks(program, before, c007, written);
            karma->Heard.clear();
            Reconnect();
            EXPECT_EQ(KarmaSlot(program), c007);
            EXPECT_EQ(KarmaHolds(program), Held(program));
            EXPECT_EQ(Header(program), Named("C007", program, Held(program)));
            ExpectWorkingBanks(program, before, c007, written);
            app.reset();
        }
}

// The instrument sends a dump of its own (an edit on its panel) just as the
// start sequence of a return reaches it: the answer that follows is the slot's
// sound as stored (the working bank holds it too), so a later edit on the
// panel that makes the same change is the user's work, given back at the next
// return instead of being thrown away.
TEST_F(SoundBeingEdited, AnInstrumentsOwnDumpCrossingTheStartSequenceIsNotTheStoredSound) {
    const std::pair<int, int> b020{1, 20};
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Start();
        Enable();  // the user chose the instrument's ports
        const Bytes stored = UserRecord(program, 1, 20);  // the user's B020, as the instrument keeps it
        (program ? karma->Programs : karma->Combis)[1][20] = stored;
        BankWindow* w = EditAt(program, b020);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(Held(program), stored);
        const auto before = WorkingBanks(program);

        Bytes panelEdit = stored;
        panelEdit.set(600, (panelEdit.at(600) + 5) & 0x7F);
        (program ? karma->CurrentProgram : karma->CurrentCombi) = panelEdit;
        karma->Crossing = DumpOf(program, panelEdit);
        karma->Heard.clear();
        // At a cable's pace: the dump it had begun completes before the answer could.
        karma->Outgoing().SetPace(OutPace::Wire());
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [this] { karma->SendDue(); });
        poll.start(3);
        Reconnect();
        const AnswerKind dumps = program ? AnswerKind::ProgramDump : AnswerKind::CombiDump;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return karma->AnswersOnTheirWay() == 0 && !app->State.Questions.Out(dumps); }, 3000));
        Settle();
        poll.stop();
        karma->Outgoing().SetPace(OutPace::Unpaced());
        ASSERT_NE(std::count(karma->Heard.begin(), karma->Heard.end(), AskForSound(program)), 0) << Hex(karma->Heard);
        EXPECT_EQ(Held(program), stored);
        EXPECT_EQ(Header(program), Named("B020", program, stored));

        // The same edit made again on the panel, and sent.
        (program ? karma->CurrentProgram : karma->CurrentCombi) = panelEdit;
        karma->Send(DumpOf(program, panelEdit));
        Settle();
        ASSERT_EQ(Held(program), panelEdit);
        karma->Heard.clear();
        Reconnect();
        ExpectGivenBack(program, b020, panelEdit, stored);
        ExpectWorkingBanks(program, before, b020, stored);
        app.reset();
    }
}

// SENDdump, Paste and Initialize store the sound into the working slot it came
// from and into the instrument's edit buffer, never into the instrument's
// slot: every return after them (one, two, three of them) gives the sound
// back on its slot, and the panel keeps it.
TEST_F(SoundBeingEdited, SendDumpPasteAndInitializeStayUnwrittenForTheInstrument) {
    struct Store {
        const char* name;
        std::function<void(SoundBeingEdited&, bool program, BankWindow*)> act;
    };
    const Store rows[] = {
        {"an edit, then SENDdump",
         [](SoundBeingEdited& t, bool, BankWindow* w) {
             t.EditOnPanel(w);
             t.app->Window->Button("SENDdump")->trigger();
         }},
        {"B021 copied, then pasted over B020",
         [](SoundBeingEdited& t, bool program, BankWindow* w) {
             DoubleClickRow(w->PrGrid[1], 21);
             QAction* copy = t.EditItem(program, "&Copy");
             ASSERT_NE(copy, nullptr);
             copy->trigger();
             DoubleClickRow(w->PrGrid[1], 20);
             QAction* paste = t.EditItem(program, "&Paste");
             ASSERT_NE(paste, nullptr);
             paste->trigger();
         }},
        {"Initialize",
         [](SoundBeingEdited& t, bool program, BankWindow*) {
             QAction* init = t.EditItem(program, "Initialize");
             ASSERT_NE(init, nullptr);
             init->trigger();
         }},
    };
    const std::pair<int, int> b020{1, 20};
    for (const bool program : {true, false})
        for (const Store& row : rows) {
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") + row.name);
            Start();
            Enable();  // the user chose the instrument's ports
            BankWindow* w = EditAt(program, b020);
            ASSERT_NE(w, nullptr);
            const auto before = WorkingBanks(program);
            const Bytes instrumentB020 = KarmaStored(program, b020);
            row.act(*this, program, w);
            Settle();
            if (::testing::Test::HasFatalFailure()) return;
            const Bytes sound = Held(program);
            ASSERT_NE(sound, instrumentB020);
            ExpectWorkingBanks(program, before, b020, sound);
            for (const auto& [how, comeBack] : Returns()) {
                SCOPED_TRACE(std::string("then ") + how);
                karma->Heard.clear();
                comeBack(*this);
                ExpectGivenBack(program, b020, sound, instrumentB020);
                ExpectWorkingBanks(program, before, b020, sound);
            }
            app.reset();
        }
}

// A Write that waits for the program of a slot whose sound never came (the
// request for it went unanswered past the reply wait, and the editor holds
// the editor holds the working bank's record of it) waits for the
// instrument's program and writes nothing while none comes.
TEST_F(SoundBeingEdited, AWaitingWriteWritesOnlyTheProgramOfItsOwnSlot) {
    Application& a = Start();
    Enable();  // the user chose the instrument's ports
    BankWindow* w = EditAt(true, {2, 20});
    ASSERT_NE(w, nullptr);
    RunClockAhead();
    karma->Answers = false;
    DoubleClickRow(w->PrGrid[2], 5);
    ASSERT_EQ(Header(true), std::string("C005 ") + NotReceivedText);
    skew += Waits::Reply + std::chrono::seconds(1);  // C005's request is overdue
    a.State.Questions.Expire(karma->Outgoing().Now());
    const Bytes instrumentB005 = karma->Programs[1][5];
    std::string waiting;
    ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
        ChooseAndWrite(d, 1, 5);
        waiting = WaitText(d);
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    }));
    EXPECT_NE(waiting.find("Waiting"), std::string::npos) << waiting;
    EXPECT_EQ(karma->Programs[1][5], instrumentB005);
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][5], UserRecord(true, 1, 5));
    EXPECT_EQ(Header(true), Named("C005", true, a.State.WorkingSet.PrgData[2][5]));
}

// A GETdump and a double click on C007 whose answers are both on their way,
// in either order: the instrument answers in turn, so the answer to the
// double click is C007's sound as stored and the answer to GETdump the
// instrument's edit buffer. A return then asks for C007 when nothing is
// edited, and gives the edit made on the instrument's panel back when it is.
TEST_F(SoundBeingEdited, AGetDumpAndASelectionOnTheirWayAreEachAnsweredByTheirOwn) {
    const std::pair<int, int> c007{2, 7};
    for (const bool getDumpFirst : {true, false})
        for (const bool program : {true, false}) {
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") +
                         (getDumpFirst ? "GETdump, then C007" : "C007, then GETdump"));
            Application& a = Start();
            Enable();  // the user chose the instrument's ports
            BankWindow* w = EditAt(program, {2, 20});
            ASSERT_NE(w, nullptr);
            EditOnPanel(w);  // the instrument's edit buffer holds an edit of C020
            const auto before = WorkingBanks(program);
            const Bytes instrumentC007 = KarmaStored(program, c007);
            Bytes panelEdit = instrumentC007;
            panelEdit.set(600, (panelEdit.at(600) + 5) & 0x7F);
            QTableWidget* list = w->PrGrid[2];
            list->scrollToItem(list->item(7, 1));
            const QPoint at = list->visualItemRect(list->item(7, 1)).center();
            // Nothing is read from the instrument until both were asked.
            if (getDumpFirst) a.Window->Button("GETdump")->trigger();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            if (!getDumpFirst) {
                (program ? karma->CurrentProgram : karma->CurrentCombi) = panelEdit;  // edited on its panel
                a.Window->Button("GETdump")->trigger();
            }
            Settle();
            const Bytes held = getDumpFirst ? instrumentC007 : panelEdit;
            EXPECT_EQ(Held(program), held);
            EXPECT_EQ(Header(program), Named("C007", program, held));
            karma->Heard.clear();
            Reconnect();
            if (getDumpFirst) {
                EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), AskForSound(program)), 1)
                    << "nothing is edited: the return asks for C007 " << Hex(karma->Heard);
                EXPECT_EQ(KarmaHolds(program), instrumentC007);
                EXPECT_EQ(Held(program), instrumentC007);
            } else {
                ExpectGivenBack(program, c007, panelEdit, instrumentC007);
            }
            ExpectWorkingBanks(program, before, c007, before[2][7]);
            app.reset();
        }
}

namespace {

// An edit made on the instrument's panel of the sound `stored`.
Bytes PanelEdit(const Bytes& stored) {
    Bytes edited = stored;
    edited.set(600, (edited.at(600) + 9) & 0x7F);
    return edited;
}

}  // namespace

// Browsing a bank list with the arrow keys faster than a MIDI cable carries
// the answers: the editor's output goes at a cable's pace, and the instrument
// answers each request it hears in order, each answer its own cable time (or
// the pace set, if longer) after the one before, with the sound of the slot it
// played when it read the request. At every moment the sound held is the
// stored sound of the slot the header names (or the instrument's own edit of
// it, once it sent one, or the working bank's record of it where the
// instrument did not answer in time), SENDdump after the second answer stores
// it only into that slot, a Write after the fourth answer (or once the answers
// stopped) writes only that slot's own sound, and at the end the last slot
// chosen is held under its name. Also with one request lost on its way, with
// an edit the instrument sends of its own accord after the answers (then that
// edit is what is held, stored and written), and with something else between
// the first selection and the next: GETdump, EDIT, a selection on the
// instrument's own panel, answers that come later than the wait, an edit the
// instrument had begun to send as the first request reached it (the chosen
// slot's answer lost), the instrument coming back while a request waits.
// Also with a Paste or a Write to another slot given right after the last key
// (each waits for the chosen slot's sound and then acts on it), and with the
// chosen slot exchanged with another bank's, then SENDdump at once (the slot's
// new sound is the one held and stored).
TEST_F(SoundBeingEdited, BrowsingFasterThanTheCableNeverLabelsOneSlotsSoundAsAnothers) {
    using namespace std::chrono_literals;
    enum class Then { Nothing, Paste, Write, WriteWithoutWriteCommand, Exchange };
    // Done right after the first Down, 33 ms after it; `t.waitQuiet` waits until
    // no answer is on its way.
    struct Context {
        SoundBeingEdited& t;
        BankWindow* w;
        bool program;
        std::pair<int, int> first;  // the slot the keys started from
        std::function<void(std::chrono::milliseconds)> waitQuiet;
    };
    using Between = std::function<void(Context&)>;
    const auto down = [](Context&) {
        QWidget* to = QApplication::focusWidget();
        if (to) QTest::keyClick(to, Qt::Key_Down);
    };
    const Between getDump = [down](Context& c) {
        c.t.app->Window->Button("GETdump")->trigger();
        QTest::qWait(33);
        down(c);
    };
    const Between edit = [](Context& c) {
        QTest::mouseClick(c.w->SEdit, Qt::LeftButton);
        QTest::qWait(33);
        // In the edit view a double click selects.
        DoubleClickRow(c.w->PrGrid[static_cast<std::size_t>(c.first.first)], c.first.second + 2);
    };
    const Between panel = [](Context& c) {
        c.t.app->Window->Button("GETdump")->trigger();
        QTest::qWait(33);
        c.t.karma->SitOn(c.program, c.first.first, c.first.second + 2, true);
        Settle();  // the editor reads the instrument's program change
    };
    const Between late = [down](Context& c) {
        c.waitQuiet(3s);
        c.t.karma->AnswerPace = 2900ms;
        down(c);
        QTest::qWait(3500);
        c.t.karma->AnswerPace = 4000ms;
        down(c);
    };
    const Between comesBack = [down](Context& c) {
        down(c);  // its request waits behind the first one's
        c.t.karma->Devices.clear();
        c.t.app->LookAtPorts();
        // Away, it was put on another slot.
        c.t.karma->SitOn(c.program, 3, 9);
        c.t.karma->Devices = {"Fake KARMA"};
        c.t.app->LookAtPorts();
    };
    struct Row {
        const char* name;
        bool program;
        int downs;
        int lost;      // the request lost on its way, counted from 1 (0: none)
        bool ownDump;  // the instrument sends an edit on its panel after the second answer
        Between between{};
        // An edit of the first slot's sound the instrument had begun to send as
        // the first request reached it; every request it reads on the chosen slot is lost.
        bool crossing = false;
        Then then = Then::Nothing;  // what the user does right after the last key
    };
    const Row rows[] = {
        {"F3, 6 Downs", true, 6, 0, false},
        {"F3, 14 Downs", true, 14, 0, false},
        {"F4, 6 Downs", false, 6, 0, false},
        {"F4, 14 Downs", false, 14, 0, false},
        {"F3, 14 Downs, the second request lost", true, 14, 2, false},
        {"F4, 6 Downs, the first request lost", false, 6, 1, false},
        {"F3, 6 Downs, the instrument's own edit between", true, 6, 0, true},
        {"F4, 14 Downs, the instrument's own edit between", false, 14, 0, true},
        {"F3, 14 Downs, Ctrl+V at once", true, 14, 0, false, {}, false, Then::Paste},
        {"F4, 14 Downs, Ctrl+V at once", false, 14, 0, false, {}, false, Then::Paste},
        {"F3, 14 Downs, Write to bank B at once", true, 14, 0, false, {}, false, Then::Write},
        {"F3, 14 Downs, Write to bank B without the WRITE command at once", true, 14, 0, false, {}, false,
         Then::WriteWithoutWriteCommand},
        {"F4, 14 Downs, Write to bank B at once", false, 14, 0, false, {}, false, Then::Write},
        {"F3, 6 Downs, the slot exchanged with bank B's, SENDdump at once", true, 6, 0, false, {}, false, Then::Exchange},
        {"F4, 6 Downs, the slot exchanged with bank B's, SENDdump at once", false, 6, 0, false, {}, false, Then::Exchange},
        {"F3, Down, GETdump, Down", true, 1, 0, false, getDump},
        {"F4, Down, GETdump, Down", false, 1, 0, false, getDump},
        {"F3, Down, EDIT, a double click on the slot below", true, 1, 0, false, edit},
        {"F4, Down, EDIT, a double click on the slot below", false, 1, 0, false, edit},
        {"F3, Down, GETdump, the slot below chosen on the instrument", true, 1, 0, false, panel},
        {"F4, Down, GETdump, the slot below chosen on the instrument", false, 1, 0, false, panel},
        {"F3, Down, Down answered 2.9 s late, Down answered 4.0 s late", true, 1, 0, false, late},
        {"F4, Down, Down answered 2.9 s late, Down answered 4.0 s late", false, 1, 0, false, late},
        {"F3, 6 Downs, the instrument's own edit crossing the first request", true, 6, 0, false, {}, true},
        {"F4, 6 Downs, the instrument's own edit crossing the first request", false, 6, 0, false, {}, true},
        {"F4, Down, Down, the instrument back while the second request waits", false, 1, 0, false, comesBack},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const bool program = row.program;
        const EditKind kind = program ? EditKind::Program : EditKind::Combi;
        Application& a = Start();
        Enable();  // the user chose the instrument's ports
        // At a cable's pace where a sound's own cable time tells whose it may be.
        if (row.between || row.crossing) karma->Outgoing().SetPace(OutPace::Wire());
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        BankWindow* w = Bank(program);
        ASSERT_TRUE(w && w->isVisible());
        const auto first = Current(program);
        const auto workingBefore = WorkingBanks(program);
        std::vector<std::vector<Bytes>> stored;  // the instrument's slots before
        for (const auto& bank : program ? karma->Programs : karma->Combis)
            stored.emplace_back(bank.begin(), bank.end());
        const auto at = [](const std::vector<std::vector<Bytes>>& banks, SlotRef s) -> const Bytes& {
            return banks[static_cast<std::size_t>(s.Bank)][static_cast<std::size_t>(s.Slot)];
        };
        const auto storedOf = [&](SlotRef s) -> const Bytes& { return at(stored, s); };
        const auto nameOf = [program](const Bytes& r) { return program ? ProgramName(r) : CombiName(r); };
        // Where the keys end: read again after them (something between may choose another slot).
        SlotRef chosen{first.first, first.second + row.downs};
        SlotRef inBankB{first.first + 1, chosen.Slot};  // a Write's target, or the exchange's other slot
        // The sound a slot owns: as the instrument stored it, or as an exchange wrote it.
        std::map<std::pair<int, int>, Bytes> exchanged;
        const auto ownOf = [&](SlotRef s) {
            const auto it = exchanged.find({s.Bank, s.Slot});
            return it != exchanged.end() ? it->second : storedOf(s);
        };
        // What a slot may hold: the sound it owns, the working bank's record of it
        // (the instrument did not answer), or the instrument's own edit
        // of it; the chosen slot also what a Paste put there; a Write's target a
        // copy of the chosen slot's sound.
        bool edited = false;
        std::optional<Bytes> pasted;
        std::optional<SlotRef> writtenTo;
        std::function<bool(SlotRef, const Bytes&)> mayHold = [&](SlotRef s, const Bytes& held) {
            if (writtenTo && s == *writtenTo && mayHold(chosen, held)) return true;
            if (s == chosen && pasted && held == *pasted) return true;
            return held == ownOf(s) || nameOf(held) == nameOf(at(workingBefore, s)) ||
                   (edited && held == PanelEdit(ownOf(s)));
        };
        // Only the chosen slot, a Write's target and the exchange's other slot
        // change, each only to what it may hold.
        const auto expectOnlyOwnSounds = [&](const char* what, const std::vector<std::vector<Bytes>>& before,
                                             const auto& now) {
            for (std::size_t b = 0; b < before.size(); ++b)
                for (std::size_t i = 0; i < before[b].size(); ++i) {
                    const SlotRef s{static_cast<int>(b), static_cast<int>(i)};
                    const bool may = s == chosen || s == writtenTo || (s == inBankB && !exchanged.empty());
                    if (now[b][i] != before[b][i] && !(may && mayHold(s, now[b][i])))
                        ADD_FAILURE() << what << SlotText(s) << " holds "
                                      << (program ? ProgramName(now[b][i]) : CombiName(now[b][i]));
                }
        };

        karma->AnswerPace = 300ms;
        karma->Requests = 0;
        const std::pair<int, int> last{first.first, first.second + row.downs};
        if (row.crossing) {
            const Bytes& firstSound = program ? karma->CurrentProgram : karma->CurrentCombi;
            karma->Crossing = DumpOf(program, PanelEdit(firstSound));
            karma->HearsRequest = [this, program, last](int) { return KarmaSlot(program) != last; };
        } else {
            karma->HearsRequest = [&row](int request) { return request != row.lost; };
        }
        int answers = 0;
        std::string fault;  // the first moment the editor was wrong
        const auto look = [&] {
            if (!fault.empty()) return;
            const std::optional<SlotRef> from = a.State.Edit.StoreSlot(kind);
            if (!from || a.State.Edit.NotCome(kind) || w->CurSndT->text() == NotReceivedText) return;
            const Bytes held = Held(program);
            const std::string said = w->CurSndN->text().toStdString();
            if (said != SlotText(*from))
                fault = "after " + std::to_string(answers) + " answers the header names " + said +
                        " while the sound came from " + SlotText(*from);
            else if (!mayHold(*from, held))
                fault = "after " + std::to_string(answers) + " answers " + said + " holds " +
                        (program ? ProgramName(held) : CombiName(held)) + " as its sound";
        };
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            answers += karma->SendDue();
            look();
        });
        poll.start(3);
        const auto waitUntil = [&](const std::function<bool()>& done, std::chrono::milliseconds most) {
            const auto until = std::chrono::steady_clock::now() + most;
            while (!done() && std::chrono::steady_clock::now() < until) QTest::qWait(5);
            Settle();
        };
        // The answers stopped: none on its way, nothing asked still out.
        const auto quiet = [&] {
            return karma->AnswersOnTheirWay() == 0 && !a.State.Questions.Out(program ? AnswerKind::ProgramDump
                                                                                       : AnswerKind::CombiDump);
        };

        Context context{*this, w, program, first, [&](std::chrono::milliseconds most) { waitUntil(quiet, most); }};
        if (row.then == Then::Paste) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            pasted = (program ? a.State.Clips.PrgClipboard : a.State.Clips.CmbClipboard).Items[0];
            ASSERT_EQ(pasted, storedOf(SlotRef{first.first, first.second}));
        }
        for (int d = 0; d < row.downs; ++d) {
            QWidget* to = QApplication::focusWidget();
            ASSERT_NE(to, nullptr);
            QTest::keyClick(to, Qt::Key_Down);
            QTest::qWait(33);
            if (d == 0 && row.between) row.between(context);
        }
        chosen = SlotRef{Current(program).first, Current(program).second};
        inBankB = SlotRef{chosen.Bank + 1, chosen.Slot};
        if (!row.between) {
            ASSERT_EQ(std::pair(chosen.Bank, chosen.Slot), last);
        }

        if (row.then == Then::Paste) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        } else if (row.then == Then::Write || row.then == Then::WriteWithoutWriteCommand) {
            // The dialog names the chosen slot's sound, and writes that sound.
            writtenTo = inBankB;
            std::string caption;
            ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
                if (row.then == Then::WriteWithoutWriteCommand) d->WriteType->setChecked(false);
                QTest::mouseClick(d->SSbnk[static_cast<std::size_t>(inBankB.Bank)], Qt::LeftButton);
                QListWidget* list = d->Combo1;
                list->scrollToItem(list->item(inBankB.Slot));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(inBankB.Slot)).center());
                QTest::mouseClick(d->WriteButton, Qt::LeftButton);
                waitUntil([&] { return KarmaStored(program, {inBankB.Bank, inBankB.Slot}) != storedOf(inBankB); },
                          8s);
                caption = d->windowTitle().trimmed().toStdString();
            }));
            EXPECT_EQ(caption, Named("Write", program, storedOf(chosen)));
        } else if (row.then == Then::Exchange) {
            waitUntil(quiet, 6s);
            ASSERT_EQ(Held(program), storedOf(chosen));
            if (program) w->DragDropItem->setChecked(true);
            ASSERT_TRUE(w->StartSlotDrag(chosen.Bank, chosen.Slot));
            const auto working = WorkingBanks(program);
            exchanged[{chosen.Bank, chosen.Slot}] = working[static_cast<std::size_t>(inBankB.Bank)][static_cast<std::size_t>(inBankB.Slot)];
            exchanged[{inBankB.Bank, inBankB.Slot}] = working[static_cast<std::size_t>(chosen.Bank)][static_cast<std::size_t>(chosen.Slot)];
            w->DropOnList(inBankB.Bank, inBankB.Slot);
            a.Window->Button("SENDdump")->trigger();
            Settle();
        }

        waitUntil([&] { return answers >= 2 || quiet(); }, 6s);
        if (row.ownDump) {
            // An edit on the instrument's panel of the sound it plays, sent by
            // itself once the answers stopped.
            waitUntil(quiet, 6s);
            Bytes& current = program ? karma->CurrentProgram : karma->CurrentCombi;
            current = PanelEdit(current);
            edited = true;
            karma->Send(DumpOf(program, current));
            Settle();
        }
        {
            // The slot SENDdump stores into, read before it is pressed: an
            // answer may come meanwhile.
            const std::optional<SlotRef> into = a.State.Edit.StoreSlot(kind);
            const Bytes sent = Held(program);
            a.Window->Button("SENDdump")->trigger();
            Settle();
            if (into) {
                SCOPED_TRACE("SENDdump into " + SlotText(*into));
                EXPECT_TRUE(mayHold(*into, sent));
                expectOnlyOwnSounds("the working ", workingBefore, WorkingBanks(program));
            }
        }

        waitUntil([&] { return answers >= 4 || quiet(); }, 8s);
        // A Write stores the chosen slot's sound: given once it is held.
        waitUntil([&] { return !a.State.Edit.NotCome(kind); }, 8s);
        const auto target = Current(program);
        ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
            ChooseAndWrite(d, target.first, target.second, program);
            // A Write of a program waits for the instrument's program.
            waitUntil([&] { return !a.State.Edit.Waiting(); }, 8s);
        }));
        waitUntil(quiet, 8s);
        poll.stop();
        EXPECT_EQ(fault, "");

        // No slot of the instrument or of the working banks took another slot's sound.
        const auto& now = program ? karma->Programs : karma->Combis;
        expectOnlyOwnSounds("the instrument's ", stored, now);
        expectOnlyOwnSounds("the working ", workingBefore, WorkingBanks(program));
        const Bytes& written = now[static_cast<std::size_t>(chosen.Bank)][static_cast<std::size_t>(chosen.Slot)];
        if (pasted)
            EXPECT_EQ(written, *pasted) << "the Write did not write what was pasted";
        else if (row.ownDump)
            EXPECT_EQ(written, PanelEdit(ownOf(chosen))) << "the Write did not write the instrument's own edit";
        else
            EXPECT_TRUE(mayHold(chosen, written)) << "the Write did not write the chosen slot's own sound";
        if (writtenTo) {
            EXPECT_EQ(KarmaStored(program, {writtenTo->Bank, writtenTo->Slot}), storedOf(chosen))
                << "the Write at once did not write the chosen slot's sound";
        }
        // The chosen slot's own sound is held, under its name.
        EXPECT_EQ(a.State.Edit.StoreSlot(kind), std::optional<SlotRef>(chosen));
        EXPECT_TRUE(mayHold(chosen, Held(program)));
        EXPECT_EQ(Header(program), Named(SlotText(chosen), program, Held(program)));
        app.reset();
    }
}

// The instrument comes back but stays silent: the start sequence goes four
// times in all, the status line says first that the editor waits for the
// instrument's answer and then that it does not answer. A dump the
// instrument sends later (an edit on its panel) is its own edit of the sound
// held, and the next return gives that edit back instead of asking for the
// slot's stored sound.
TEST_F(SoundBeingEdited, AnEditSentAfterTheInstrumentDidNotAnswerIsGivenBackAtTheNextReturn) {
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Application& a = Start();
        Enable();  // the user chose the instrument's ports
        BankWindow* w = EditAt(program, {1, 20});
        ASSERT_NE(w, nullptr);
        const std::pair<int, int> b020{1, 20};
        const Bytes stored = KarmaStored(program, b020);
        ASSERT_EQ(Held(program), stored);
        RunClockAhead();
        karma->Answers = false;
        karma->Heard.clear();
        Reconnect();
        const std::string waiting = a.Window->StatB->text().toStdString();
        EXPECT_NE(waiting.find("connected again"), std::string::npos) << waiting;
        EXPECT_NE(waiting.find(StartWaitingText), std::string::npos) << waiting;
        for (int wait = 0; wait < 6; ++wait) {
            skew += std::chrono::seconds(3);  // each sequence's answer is overdue
            a.State.Questions.Expire(karma->Outgoing().Now());
            a.LookAtPorts();
            Settle();
        }
        EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), AskForSound(program)), 4) << Hex(karma->Heard);
        EXPECT_EQ(a.Window->StatB->text().toStdString(), StartNotAnsweredText);

        karma->Answers = true;
        // Some time later: a dump read soon after a request went unanswered may be its late answer.
        skew += 2 * Waits::Reply + std::chrono::seconds(1);
        const Bytes edit = PanelEdit(stored);
        (program ? karma->CurrentProgram : karma->CurrentCombi) = edit;
        karma->Send(DumpOf(program, edit));
        Settle();
        ASSERT_EQ(Held(program), edit);
        karma->Heard.clear();
        Reconnect();
        ExpectGivenBack(program, b020, edit, stored);
        app.reset();
    }
}

// An answer counts from when the instrument's input took it: one taken in
// time but read by the window thread after the wait ended (a busy computer)
// is the chosen slot's sound all the same.
TEST_F(SoundBeingEdited, AnAnswerCountsFromWhenTheInputTookIt) {
    const std::pair<int, int> c005{2, 5};
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Start();
        Enable();  // the user chose the instrument's ports
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        BankWindow* w = Bank(program);
        ASSERT_TRUE(w && w->isVisible());
        skew = OutTime{0};
        RunClockAhead();
        // The answer is taken as the request goes; the window thread reads it 3 s later.
        ClickRow(w->PrGrid[2], 5);
        skew += Waits::Reply + std::chrono::seconds(1);
        Settle();
        EXPECT_EQ(Held(program), KarmaStored(program, c005));
        EXPECT_EQ(Header(program), Named("C005", program, KarmaStored(program, c005)));
        app.reset();
    }
}

// The chosen slot's sound has not come and nothing asks for it any more (its
// request was given up): the mode of the other kind and back asks for it
// again, and its own sound comes.
TEST_F(SoundBeingEdited, BackInAModeWhoseChosenSoundHasNotComeItIsAskedForAgain) {
    const std::pair<int, int> c005{2, 5};
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Application& a = Start();
        Enable();  // the user chose the instrument's ports
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        BankWindow* w = Bank(program);
        ASSERT_TRUE(w && w->isVisible());
        karma->Answers = false;
        ClickRow(w->PrGrid[2], 5);
        Settle();
        ASSERT_EQ(Header(program), std::string("C005 ") + NotReceivedText);
        const EditKind kind = program ? EditKind::Program : EditKind::Combi;
        std::vector<std::uint64_t> asked;
        for (const EditBuffers::Request& r : a.State.Edit.Of(kind).Asked) asked.push_back(r.Id);
        for (const std::uint64_t id : asked) a.State.Questions.Close(id);
        karma->Answers = true;
        Press(program ? Qt::Key_F4 : Qt::Key_F3);
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        EXPECT_EQ(Header(program), Named("C005", program, KarmaStored(program, c005)));
        EXPECT_EQ(Held(program), KarmaStored(program, c005));
        app.reset();
    }
}

// After a return the status line says the ports are connected again and that
// the editor waits for the instrument's answer, until the answer comes: the
// sizes of what else arrives meanwhile do not replace it.
TEST_F(SoundBeingEdited, AfterAReturnTheStatusLineSaysTheEditorWaitsUntilTheInstrumentAnswers) {
    using namespace std::chrono_literals;
    Application& a = Start();
    Enable();
    Press(Qt::Key_F3);
    karma->AnswerPace = 300ms;
    Reconnect();
    const std::string waiting = a.Window->StatB->text().toStdString();
    EXPECT_NE(waiting.find("connected again"), std::string::npos) << waiting;
    EXPECT_NE(waiting.find(StartWaitingText), std::string::npos) << waiting;
    // What the instrument sends meanwhile shows no size over the wait.
    karma->InjectDrumParChange(0, 36, 1, 10);
    Settle();
    EXPECT_EQ(a.Window->StatB->text().toStdString(), waiting);
    QTest::qWait(350);
    EXPECT_EQ(karma->SendDue(), 1);
    Settle();
    const std::string answered = a.Window->StatB->text().toStdString();
    EXPECT_NE(answered.find("connected again"), std::string::npos) << answered;
    EXPECT_EQ(answered.find(StartWaitingText), std::string::npos) << answered;
}

// SENDdump while the port refuses what it is handed: the status line says
// "Not sent" and why, and neither the dump's echo (its size, its bytes) nor
// what the instrument sends in the next two seconds takes its place.
TEST_F(SoundBeingEdited, ADumpThePortRefusedStaysToldNotSentAfterItsEcho) {
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program" : "Combination");
        Application& a = Start();
        Enable();
        Press(program ? Qt::Key_F3 : Qt::Key_F4);
        karma->Close();  // every write is refused from now on
        a.Window->SetStatA("before");
        a.Window->Button("SENDdump")->trigger();
        Settle();
        const std::string told = a.Window->StatB->text().toStdString();
        EXPECT_TRUE(told.starts_with(program ? "Not sent: F0,42,30,5D,40," : "Not sent: F0,42,30,5D,49,") &&
                    told.ends_with(" (the port is closed)"))
            << told;
        EXPECT_EQ(a.Window->StatA->text().toStdString(), "before") << "the bytes of a dump that did not go are shown";
        for (int i = 0; i < 4; ++i) {
            karma->InjectDrumParChange(0, 36, 1, 10 + i);
            QTest::qWait(500);
        }
        EXPECT_EQ(a.Window->StatB->text().toStdString(), told);
        app.reset();
    }
}

// A Write that waits for the instrument's program while an older request
// (GETdump) is still on its way writes the program that answers its own
// request: the edit made on the instrument's panel after GETdump reached it,
// not GETdump's answer, though both are of the slot the Write started from.
TEST_F(SoundBeingEdited, AWaitingWriteWritesTheAnswerToItsOwnRequestNotAnOlderOne) {
    using namespace std::chrono_literals;
    Application& a = Start();
    Enable();  // the user chose the instrument's ports
    BankWindow* w = EditAt(true, {2, 20});
    ASSERT_NE(w, nullptr);
    const Bytes stored = karma->Programs[2][20];
    ASSERT_EQ(Held(true), stored);
    karma->AnswerPace = 300ms;
    a.Window->Button("GETdump")->trigger();
    Settle();
    const Bytes panelEdit = PanelEdit(stored);
    karma->CurrentProgram = panelEdit;  // edited on its panel once GETdump reached it
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [this] { karma->SendDue(); });
    poll.start(3);
    ASSERT_TRUE(WithWriteDialog([&](WRITE_Edit* d) {
        ChooseAndWrite(d, 1, 5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !a.State.Edit.Waiting(); }, 5000));
        Settle();
    }));
    poll.stop();
    EXPECT_EQ(karma->Programs[1][5], panelEdit);
    EXPECT_EQ(a.State.WorkingSet.PrgData[1][5], panelEdit);
    EXPECT_EQ(Held(true), panelEdit);
}

// SENDdump, Paste, Initialize and a library's sound given while the chosen
// slot's own sound has not come (C005 double-clicked while C020 is held, its
// answer still on the cable): the status line says the command waits,
// nothing is stored or sent, and once C005's sound came
// the command acts on it, in C005 and the instrument's edit buffer only. A
// command overtaken by another slot chosen does nothing, and the status line
// says so.
TEST_F(SoundBeingEdited, ACommandGivenBeforeTheChosenSlotsSoundCameWaitsForItAndActsOnIt) {
    using namespace std::chrono_literals;
    struct Command {
        const char* name;
        std::function<void(SoundBeingEdited&, bool program)> give;
        // What the editor and the instrument's edit buffer hold once it acted
        // (given C005's stored sound); empty: the command was dropped.
        std::function<Bytes(bool program, const Bytes& c005)> result;
        bool stores;  // the working C005 takes it
    };
    const auto userSound = [](bool program) { return UserRecord(program, 1, 30); };
    const Command rows[] = {
        {"SENDdump", [](SoundBeingEdited& t, bool) { t.app->Window->Button("SENDdump")->trigger(); },
         [](bool, const Bytes& c005) { return c005; }, true},
        {"Paste",
         [userSound](SoundBeingEdited& t, bool program) {
             if (program) CopyProgram(t.app->State, userSound(program), 0);
             else CopyCombi(t.app->State, userSound(program), 0);
             QAction* paste = t.EditItem(program, "&Paste");
             ASSERT_NE(paste, nullptr);
             paste->trigger();
         },
         [userSound](bool program, const Bytes&) { return userSound(program); }, true},
        {"Initialize",
         [](SoundBeingEdited& t, bool program) {
             QAction* init = t.EditItem(program, "Initialize");
             ASSERT_NE(init, nullptr);
             init->trigger();
         },
         [](bool program, const Bytes&) { return program ? InitialPrg(2) : InitialCmb(); }, true},
        {"a library's sound",
         [userSound](SoundBeingEdited& t, bool program) {
             SendLibraryRecord(t.app->State, t.app->Midi->Transmit,
                               program ? SoundKind::Program : SoundKind::Combination, userSound(program), false);
         },
         [userSound](bool program, const Bytes&) { return userSound(program); }, false},
        {"SENDdump, then C006 chosen",
         [](SoundBeingEdited& t, bool program) {
             t.app->Window->Button("SENDdump")->trigger();
             Settle();
             DoubleClickRow(t.Bank(program)->PrGrid[2], 6);
         },
         {}, false},
    };
    const std::pair<int, int> c005{2, 5}, c006{2, 6};
    const auto dumps = [this](bool program) {
        return std::count_if(karma->Heard.begin(), karma->Heard.end(), [program](const Bytes& m) {
            return m.size() > 5 && m.at(5) == (program ? 0x40 : 0x49);
        });
    };
    for (const bool program : {true, false})
        for (const Command& row : rows) {
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") + row.name);
            const EditKind kind = program ? EditKind::Program : EditKind::Combi;
            Application& a = Start();
            Enable();  // the user chose the instrument's ports
            BankWindow* w = EditAt(program, {2, 20});
            ASSERT_NE(w, nullptr);
            const auto before = WorkingBanks(program);
            const Bytes heldC020 = Held(program);
            karma->AnswerPace = 300ms;  // the answers wait on the cable until sent
            karma->Heard.clear();
            DoubleClickRow(w->PrGrid[2], 5);
            ASSERT_EQ(Header(program), std::string("C005 ") + NotReceivedText);

            row.give(*this, program);
            Settle();
            if (::testing::Test::HasFatalFailure()) return;
            if (row.result) {
                karma->Send(karma->IdentityReply());  // a message read meanwhile leaves the text as it is
                Settle();
            }
            const std::string told = a.Window->StatB->text().toStdString();
            if (row.result) EXPECT_NE(told.find("waiting for the sound of C005"), std::string::npos) << told;
            else EXPECT_NE(told.find("not done, C006 was chosen"), std::string::npos) << told;
            EXPECT_EQ(dumps(program), 0) << "sent before C005's sound came";
            EXPECT_EQ(Held(program), heldC020);
            ExpectWorkingBanks(program, before, c005, before[2][5]);

            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    karma->SendDue();
                    return karma->AnswersOnTheirWay() == 0 &&
                           !a.State.Questions.Out(program ? AnswerKind::ProgramDump : AnswerKind::CombiDump);
                },
                5000));
            Settle();
            const std::pair<int, int> chosen = row.result ? c005 : c006;
            const Bytes sound = row.result ? row.result(program, KarmaStored(program, c005)) : KarmaStored(program, c006);
            EXPECT_EQ(a.State.Edit.StoreSlot(kind), std::optional<SlotRef>(SlotRef{chosen.first, chosen.second}));
            EXPECT_EQ(Held(program), sound);
            EXPECT_EQ(KarmaHolds(program), sound);
            EXPECT_EQ(Header(program), Named(SlotText(SlotRef{chosen.first, chosen.second}), program, sound));
            ExpectWorkingBanks(program, before, c005, row.stores ? sound : before[2][5]);
            // Done, it no longer says it waits; dropped, it still says so.
            const std::string after = a.Window->StatB->text().toStdString();
            EXPECT_EQ(after.find("waiting for the sound of"), std::string::npos) << after;
            if (!row.result) {
                EXPECT_NE(after.find("not done, C006 was chosen"), std::string::npos) << after;
            }
            app.reset();
        }
}

// A click on the slot already chosen does nothing: nothing is sent to the
// instrument, and an edit or a rename not written yet stays.
TEST_F(SoundBeingEdited, ChoosingTheSlotAlreadyChosenKeepsTheEditsNotWritten) {
    struct Again {
        const char* name;
        bool bankView;  // a click in the bank view, else a double click in the edit view
    };
    const Again rows[] = {{"a click in the bank view", true}, {"a double click in the edit view", false}};
    for (const bool program : {true, false})
        for (const Again& row : rows) {
            SCOPED_TRACE(std::string(program ? "Program, " : "Combination, ") + row.name);
            Start();
            Enable();  // the user chose the instrument's ports
            BankWindow* w = EditAt(program, {2, 20});
            ASSERT_NE(w, nullptr);
            EditOnPanel(w);
            w->StartRename();
            w->ReText->setText("MY OWN NAME");
            w->CommitRename();
            const Bytes edited = Held(program);
            ASSERT_NE(edited, KarmaStored(program, {2, 20}));
            if (row.bankView) {
                QTest::mouseClick(w->SEdit, Qt::LeftButton);  // BANKS
                Settle();
            }
            karma->Heard.clear();
            if (row.bankView) ClickRow(w->PrGrid[2], 20);
            else DoubleClickRow(w->PrGrid[2], 20);
            Settle();
            // No program change and no request (the list's focus may tell the mode).
            const std::vector<Bytes> shorts = karma->HeardShort();
            EXPECT_EQ(std::count_if(shorts.begin(), shorts.end(),
                                    [](const Bytes& m) { return (m.at(1) & 0xF0) == 0xC0; }),
                      0)
                << Hex(karma->Heard);
            EXPECT_EQ(std::count(karma->Heard.begin(), karma->Heard.end(), AskForSound(program)), 0)
                << Hex(karma->Heard);
            EXPECT_EQ(Held(program), edited);
            EXPECT_EQ(Header(program), Named("C020", program, edited));
            app.reset();
        }
}
