#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "combination/combi_load.h"
#include "combination/combi_record.h"
#include "combination/combi_state.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "moss/moss_state.h"
#include "program/program_pack.h"
#include "widgets/settings.h"
#include "shell/ui/write_dialog.h"
#include "transfer/program_editor_link.h"

using namespace velmoray;
using velmoray::testing::FakeCombi;
using velmoray::testing::FakeInstrument;
using velmoray::testing::FakeRecord;
using velmoray::testing::InstrumentRig;

namespace {

struct WriteRig : InstrumentRig {
    ProgramState prg;
    KarmaState karmaState;
    MossState moss;
    CombiState combi;
    Settings config;
    ProgramStateEditor editor{ProgramContext{app, prg, karmaState, moss}};
    std::unique_ptr<WRITE_Edit> dialog;
    std::vector<std::string> told;  // what the dialog said
    std::vector<std::string> statusLine;  // what it put on the status line
    struct DialogStatus : StatusSink {
        WriteRig* rig = nullptr;
        void SetStatA(const std::string& text) override { TellStatus(StatusField::A, StatusHold::Passing, text); }
        void SetStatB(const std::string& text) override { TellStatus(StatusField::B, StatusHold::Passing, text); }
        void TellStatus(StatusField label, StatusHold hold, const std::string& text) override {
            rig->statusLine.push_back(text);
            rig->status.TellStatus(label, hold, text);
        }
        void EndStatus(const std::string& text) override { rig->status.EndStatus(text); }
    } dialogStatus;

    explicit WriteRig(int mode, int bank = 2) {
        dialogStatus.rig = this;
        receive.Links.Program = &editor;
        receive.Links.Karma = &karmaState;
        app.CurrentMode = mode;
        app.CurPrgBank = bank;
        app.CurCmbBank = bank;
        app.IsMossProgram = bank == MossBankIndex;
        for (int b = 0; b < PrgBankCount; ++b)
            for (int s = 0; s < 128; ++s) {
                app.WorkingSet.PrgData[b][s] = karma.Programs[b][s];
                app.WorkingSet.CmbData[b][s] = karma.Combis[b][s];
            }
        // The program being edited.
        editor.UnpackProgram(bank == MossBankIndex ? FakeRecord(MossProgramSize, "Moss Lead", 5)
                                                    : FakeRecord(PcmProgramSize, "Warm Pad", 5));
        UnpackCombi(CombiContext{app, combi, karmaState}, FakeCombi("Big Combi", 9));
        WriteLinks links;
        links.Transmit = &tx;
        links.Config = &config;
        links.ShowMessage = [this](const std::string& text) { told.push_back(text); };
        // What the dialog tells the status line, kept in order, then shown by
        // the main window's rules.
        links.StatusLine = &dialogStatus;
        dialog = std::make_unique<WRITE_Edit>(app, ProgramContext{app, prg, karmaState, moss}, combi, links);
        receive.Links.WriteToLocation = [this](int b, int s) { dialog->WriteToLocation(b, s); };
        dialog->show();
        karma.Heard.clear();
    }
    void clickLine(int slot) {
        QListWidget* list = dialog->Combo1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(slot)).center());
    }
    // Cancel, and the toolbar's "Write" once more.
    void reopen() {
        dialog->reject();
        dialog->show();
    }
    std::vector<Bytes> sysex() const { return karma.HeardSysex(); }
};

// The start of the slot write of a program to (bank, slot).
Bytes ProgramSlotWrite(int bank, int slot) {
    return Bytes::fromHex("F0 42 30 5D 72 00").append(static_cast<std::uint8_t>(0x20 + bank))
        .append(static_cast<std::uint8_t>(slot));
}

}  // namespace

TEST(WriteDialog, ProgramModesListTheCurrentBankAndNameTheProgram) {
    WriteRig w(ModeProgram, 2);
    EXPECT_EQ(w.dialog->windowTitle(), "Write Warm Pad        ");
    EXPECT_EQ(w.dialog->ChosenBank(), 2);
    ASSERT_EQ(w.dialog->Combo1->count(), 128);
    EXPECT_EQ(w.dialog->Combo1->item(0)->text(), "C000 " + QString::fromLatin1(ProgramName(w.karma.Programs[2][0]).c_str()));
    EXPECT_TRUE(w.dialog->Combo1->item(127)->text().startsWith("C127 "));
    EXPECT_TRUE(w.dialog->SSbnk[2]->styleSheet().contains("red"));
    EXPECT_FALSE(w.dialog->SSbnk[0]->styleSheet().contains("red"));
    EXPECT_FALSE(w.dialog->SSbnk[5]->isVisible());
    EXPECT_TRUE(w.dialog->SSbnk[4]->isVisible());
    EXPECT_TRUE(w.dialog->WriteType->isChecked());
    EXPECT_TRUE(w.dialog->WriteType->isEnabled());

    w.clickLine(3);
    EXPECT_EQ(w.dialog->Label2->text(), "  >>> " + w.dialog->Combo1->item(3)->text());

    QTest::mouseClick(w.dialog->SSbnk[0], Qt::LeftButton);
    EXPECT_TRUE(w.dialog->Combo1->item(0)->text().startsWith("A000 "));
}

TEST(WriteDialog, AMossProgramOffersBankFOnlyAndTheGMBankFallsBackToA) {
    WriteRig moss(ModeProgramEdit, MossBankIndex);
    EXPECT_EQ(moss.dialog->windowTitle(), "Write MOSS Moss Lead       ");
    for (int b = 0; b < 6; ++b) EXPECT_EQ(moss.dialog->SSbnk[b]->isVisible(), b == 5) << b;
    EXPECT_FALSE(moss.dialog->WriteType->isEnabled());
    EXPECT_TRUE(moss.dialog->Combo1->item(0)->text().startsWith("F000 "));

    WriteRig gm(ModeProgram, GMBankIndex);
    EXPECT_EQ(gm.dialog->ChosenBank(), 0);
    EXPECT_TRUE(gm.dialog->Combo1->item(0)->text().startsWith("A000 "));
}

// However a line was chosen (a click, the arrow and page keys, after the
// dialog was opened again), the ">>>" line names it and Write writes to it;
// with no line chosen it names none, Write is greyed out, and neither Write
// nor Enter sends anything.
TEST(WriteDialog, TheLineShownIsTheLineWritten) {
    struct Case {
        const char* name;
        // Chooses a line in bank A's list; answers the line it left chosen (-1: none).
        std::function<int(WriteRig&)> choose;
    };
    const auto key = [](WriteRig& w, Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(w.dialog->Combo1, k);
    };
    const Case cases[] = {
        {"a click", [](WriteRig& w) { w.clickLine(3); return 3; }},
        {"Down six times after a click",
         [&](WriteRig& w) { w.clickLine(12); key(w, Qt::Key_Down, 6); return 18; }},
        {"Up after a click", [&](WriteRig& w) { w.clickLine(40); key(w, Qt::Key_Up); return 39; }},
        {"End", [&](WriteRig& w) { w.clickLine(5); key(w, Qt::Key_End); return 127; }},
        {"Page Down",
         [&](WriteRig& w) {
             w.clickLine(0);
             key(w, Qt::Key_PageDown);
             const int row = w.dialog->Combo1->currentRow();
             EXPECT_GT(row, 1) << "Page Down went one page down";
             return row;
         }},
        {"opened again", [](WriteRig& w) { w.clickLine(12); w.reopen(); return -1; }},
        {"opened again, then a click and Down",
         [&](WriteRig& w) { w.clickLine(12); w.reopen(); w.clickLine(30); key(w, Qt::Key_Down); return 31; }},
        {"another bank chosen after a click",
         [](WriteRig& w) {
             w.clickLine(12);
             QTest::mouseClick(w.dialog->SSbnk[1], Qt::LeftButton);
             QTest::mouseClick(w.dialog->SSbnk[0], Qt::LeftButton);
             return -1;
         }},
        {"the chosen line clicked off with Ctrl",
         [](WriteRig& w) {
             w.clickLine(12);
             QListWidget* list = w.dialog->Combo1;
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               list->visualItemRect(list->item(12)).center());
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRig w(ModeProgram, 0);
        const int slot = c.choose(w);
        w.dialog->WriteType->setChecked(false);
        if (slot < 0) {
            EXPECT_EQ(w.dialog->Label2->text().toStdString(), "");
            EXPECT_FALSE(w.dialog->WriteButton->isEnabled());
            QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
            QTest::keyClick(w.dialog.get(), Qt::Key_Return);
            EXPECT_TRUE(w.sysex().empty());
            EXPECT_TRUE(w.told.empty());
            continue;
        }
        const QString line = w.dialog->Combo1->item(slot)->text();
        EXPECT_EQ(w.dialog->Label2->text().toStdString(), ("  >>> " + line).toStdString());
        EXPECT_TRUE(w.dialog->WriteButton->isEnabled());
        QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
        ASSERT_EQ(w.sysex().size(), 1u);
        EXPECT_EQ(w.sysex()[0].mid(1, 8), ProgramSlotWrite(0, slot));
        EXPECT_EQ(w.dialog->Label2->text().toStdString(), ("  >>> " + w.dialog->Combo1->item(slot)->text()).toStdString());
    }
}

// "Use WRITE command" is ticked at every opening in the program modes (not to
// be unticked for a MOSS program), whatever was shown before: a Program Write
// asks the instrument for its program first. A combination is written at once.
TEST(WriteDialog, UseWriteCommandIsTickedAtEachOpeningInTheProgramModes) {
    struct Case {
        const char* name;
        int first, then;  // the modes of the two openings
        int bank;         // the current bank (F: a MOSS program is edited)
        bool untick;      // the box unticked at the first opening
        bool ticked, enabled;
    };
    const Case cases[] = {
        {"Combination, then Program", ModeCombi, ModeProgram, 1, false, true, true},
        {"Combination Edit, then Program Edit", ModeCombiEdit, ModeProgramEdit, 1, false, true, true},
        {"Combination, then a MOSS program", ModeCombi, ModeProgram, MossBankIndex, false, true, false},
        {"Program unticked, then Program", ModeProgram, ModeProgram, 1, true, true, true},
        {"Program, then Combination", ModeProgram, ModeCombi, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRig w(c.first, c.bank);
        if (c.untick) QTest::mouseClick(w.dialog->WriteType, Qt::LeftButton);
        w.app.CurrentMode = c.then;
        w.reopen();
        EXPECT_EQ(w.dialog->WriteType->isChecked(), c.ticked);
        EXPECT_EQ(w.dialog->WriteType->isEnabled(), c.enabled);
        w.clickLine(10);
        QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
        ASSERT_EQ(w.sysex().size(), 1u);
        const Bytes sent = w.sysex()[0];
        if (c.ticked)
            EXPECT_EQ(sent, Bytes::fromHex("F0 42 30 5D 10 00 F7"));  // the instrument's program is asked for
        else
            EXPECT_EQ(sent.mid(1, 8), Bytes::fromHex("F0 42 30 5D 73 00 21 0A"));  // combination B010
    }
}

TEST(WriteDialog, WriteWithoutALineDoesNothing) {
    WriteRig w(ModeProgram, 1);
    w.dialog->WriteType->setChecked(false);
    QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
    EXPECT_TRUE(w.sysex().empty());
}

TEST(WriteDialog, TheNameAndTheStoredSlotFollowADirectWrite) {
    WriteRig w(ModeProgram, 2);
    w.dialog->WriteType->setChecked(false);
    QTest::mouseClick(w.dialog->SSbnk[1], Qt::LeftButton);
    w.clickLine(10);
    w.dialog->scnam->setText("Ten  Chars");
    QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);

    const Bytes& stored = w.app.WorkingSet.PrgData[1][10];
    EXPECT_EQ(ProgramName(stored), "Ten  Chars      ");
    EXPECT_EQ(w.prg.PrgRec.Name.text(), "Ten  Chars      ");
    ASSERT_EQ(w.sysex().size(), 1u);
    const Bytes sent = w.sysex()[0];
    EXPECT_EQ(sent.mid(1, 8), Bytes::fromHex("F0 42 30 5D 72 00 21 0A"));
    EXPECT_EQ(sent.at(sent.size()), 0xF7);
    w.Pump();
    EXPECT_EQ(w.karma.Programs[1][10], stored);  // the instrument took it
    EXPECT_TRUE(w.dialog->Combo1->item(10)->text().startsWith("B010 Ten  Chars"));
    // The line under the list names the slot as it is now, not as it was clicked.
    EXPECT_EQ(w.dialog->Label2->text(), "  >>> B010 Ten  Chars      ");
    EXPECT_TRUE(w.dialog->isVisible());  // the dialog stays open
}

// With the WRITE command the dialog asks for the instrument's program at once,
// says that it waits, and writes the program when it arrives, also after
// another bank was chosen in the dialog meanwhile (whose list stays as it is).
// The status line says it waits until the write is done, whatever arrives.
TEST(WriteDialog, WithTheWriteCommandTheInstrumentsProgramIsAskedForAndWritten) {
    WriteRig w(ModeProgram, 0);
    // The sound being edited came from the slot the instrument plays.
    w.app.Edit.Loaded(EditKind::Program, SlotRef{0, w.app.CurPrgNo}, SoundSource::Instrument,
                      w.karma.Programs[0][static_cast<std::size_t>(w.app.CurPrgNo)]);
    w.clickLine(4);
    w.dialog->scnam->setText("Later");
    w.karma.AnswerPace = std::chrono::milliseconds(30);  // the answer comes later
    w.karma.HoldReplies = true;                          // and the write's reply never
    QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
    EXPECT_EQ(w.sysex(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 10 00 F7")});
    EXPECT_EQ(w.dialog->WaitLabel->text().toStdString(), WriteWaitingText("A004"));
    EXPECT_EQ(w.status.StatA, WriteWaitingText("A004"));
    EXPECT_TRUE(w.app.WorkingSet.PrgData[0][4] == w.karma.Programs[0][4]);
    QTest::mouseClick(w.dialog->SSbnk[2], Qt::LeftButton);
    const QString c004 = w.dialog->Combo1->item(4)->text();
    w.karma.InjectDrumParChange(0, 36, 1, 10);
    w.Pump();
    EXPECT_EQ(w.status.StatA, WriteWaitingText("A004")) << "what arrived meanwhile replaced the wait";

    QTest::qWait(40);
    ASSERT_EQ(w.karma.SendDue(), 1);
    w.Pump();
    EXPECT_EQ(w.dialog->Combo1->item(4)->text().toStdString(), c004.toStdString());
    EXPECT_FALSE(w.app.Edit.Waiting());
    EXPECT_EQ(ProgramName(w.app.WorkingSet.PrgData[0][4]), "Later           ");
    EXPECT_EQ(ProgramName(w.karma.Programs[0][4]), "Later           ");
    // Told written once the instrument confirmed the write.
    EXPECT_NE(w.status.StatA, WrittenText("A004"));
    for (const Bytes& reply : std::exchange(w.karma.Held, {})) w.karma.Send(reply);
    w.Pump();
    EXPECT_EQ(w.dialog->WaitLabel->text().toStdString(), WrittenText("A004"));
    EXPECT_EQ(w.status.StatA, WrittenText("A004"));
}

// What the dialog tells of a waiting write (the longest: another program was
// chosen first) never runs over the list or the buttons, at the usual font and
// at a larger one; at the usual font the dialog keeps its size.
TEST(WriteDialog, TheWaitingWritesTextFitsBetweenTheListAndTheButtons) {
    for (const double scale : {1.0, 1.6}) {
        SCOPED_TRACE(scale);
        WriteRig w(ModeProgram, 1);
        if (scale != 1.0) {
            QFont font = w.dialog->font();
            font.setPointSizeF(font.pointSizeF() * scale);
            w.dialog->setFont(font);
            w.dialog->adjustSize();
        }
        QApplication::processEvents();
        const QSize before = w.dialog->size();
        w.clickLine(12);
        QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
        w.app.Edit.Selected(EditKind::Program, SlotRef{0, 20});
        QApplication::processEvents();
        ASSERT_EQ(w.dialog->WaitLabel->text().toStdString(), WriteDroppedText("B012"));
        const QLabel* label = w.dialog->WaitLabel;
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(w.dialog->Combo1->geometry().bottom(), w.dialog->Label2->geometry().top());
        EXPECT_LE(w.dialog->UCSChek->geometry().bottom(), label->geometry().top());
        EXPECT_LE(label->geometry().bottom(), w.dialog->WriteButton->geometry().top());
        if (scale == 1.0) {
            EXPECT_EQ(w.dialog->size(), before);
        }
    }
}

// Off-line nothing comes back to write on: "&Write" stores the sound into the
// working slot at once, "Use WRITE command" ticked or not, sending nothing and
// leaving nothing pending; or it says why it stored nothing.
TEST(WriteDialog, OffLineTheWriteStoresIntoTheWorkingSlotOrSaysWhy) {
    struct Case {
        const char* name;
        int bank;          // the current bank (F: a MOSS program is edited)
        bool pcmHeld;      // a PCM program is edited all the same
        bool writeCommand; // "Use WRITE command"
        int chooseBank;    // the bank chosen in the dialog
        int line;          // the line clicked (-1: none)
        const char* told;  // nullptr: stored
    };
    const Case cases[] = {
        {"with the WRITE command", 0, false, true, 0, 10, nullptr},
        {"without it", 2, false, false, 0, 10, nullptr},
        {"a MOSS program", MossBankIndex, false, false, MossBankIndex, 10, nullptr},
        {"no line chosen", 0, false, true, 0, -1, WriteNoLocationText},
        {"a PCM program while bank F is current", MossBankIndex, true, false, MossBankIndex, 10, WriteDoesNotFitText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRig w(ModeProgram, c.bank);
        w.app.OffLineEditing = true;
        if (c.pcmHeld) {
            w.editor.UnpackProgram(FakeRecord(PcmProgramSize, "Warm Pad", 5));
            w.dialog->Activate();
        }
        w.dialog->WriteType->setChecked(c.writeCommand);
        QTest::mouseClick(w.dialog->SSbnk[static_cast<std::size_t>(c.chooseBank)], Qt::LeftButton);
        if (c.line >= 0) w.clickLine(c.line);
        const auto before = w.app.WorkingSet.PrgData;
        QTest::keyClick(w.dialog.get(), Qt::Key_Return);
        w.Pump();
        EXPECT_TRUE(w.karma.Heard.empty());
        EXPECT_EQ(w.rx.PendingAction, PendingNothing);
        if (c.told) {
            EXPECT_EQ(w.told, std::vector<std::string>{c.told});
            EXPECT_EQ(w.app.WorkingSet.PrgData, before);
            continue;
        }
        EXPECT_TRUE(w.told.empty());
        const Bytes& stored = w.app.WorkingSet.PrgData[static_cast<std::size_t>(c.chooseBank)][10];
        EXPECT_EQ(stored, GetProgramData(ProgramContext{w.app, w.prg, w.karmaState, w.moss}));
        EXPECT_TRUE(w.dialog->Combo1->item(10)->text().endsWith(QString::fromLatin1(ProgramName(stored).c_str())));
    }
}

// A write without the WRITE command is told by the instrument's own answer:
// written once it confirmed it; otherwise the dialog and the status line say
// that the instrument's slot did not take it and that only the editor's bank
// holds it, and still do once the reply wait is over. The sound held keeps
// its changes unwritten for the instrument.
TEST(WriteDialog, ADirectWriteIsToldByTheInstrumentsAnswer) {
    const std::string noInstrument = "no instrument is connected to the MIDI output";
    struct Case {
        const char* what;
        int mode;
        std::function<void(FakeInstrument&)> instrument;
        std::vector<std::string> says;  // parts of the dialog's line
        bool written;  // told written
        bool heard;    // the instrument holds the record (the fake keeps one it refuses)
    };
    const Case cases[] = {
        {"confirmed", ModeProgram, [](FakeInstrument&) {}, {"Written to B010."}, true, true},
        {"no instrument connected", ModeProgram, [&](FakeInstrument& k) { k.Refusing = noInstrument; },
         {"Not written to B010", "(" + noInstrument + ")", "editor's bank"}, false, false},
        {"a combination, no instrument connected", ModeCombi, [&](FakeInstrument& k) { k.Refusing = noInstrument; },
         {"Not written to B010", "(" + noInstrument + ")", "editor's bank"}, false, false},
        {"refused",  ModeProgram,
         [](FakeInstrument& k) { k.ReplyTo = [](int) { return FakeInstrument::RecordReply::Refused; }; },
         {"Not written to B010", "refused", "editor's bank"}, false, true},
        {"the instrument silent", ModeProgram, [](FakeInstrument& k) { k.Answers = false; },
         {"did not confirm the write to B010", "editor's bank"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRig w(c.mode, 2);
        const bool program = c.mode == ModeProgram;
        if (program) {
            w.app.Edit.Loaded(EditKind::Program, SlotRef{1, 10}, SoundSource::Instrument, w.karma.Programs[1][10]);
            w.dialog->WriteType->setChecked(false);
        }
        const Bytes wasThere = program ? w.karma.Programs[1][10] : w.karma.Combis[1][10];
        c.instrument(w.karma);
        QTest::mouseClick(w.dialog->SSbnk[1], Qt::LeftButton);
        w.clickLine(10);
        QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
        w.Pump();
        // The reply wait is over.
        w.app.Questions.Expire(w.karma.Outgoing().Now() + Waits::Reply + std::chrono::seconds(2));
        w.Pump();
        const std::string line = w.dialog->WaitLabel->text().toStdString();
        for (const std::string& part : c.says) EXPECT_NE(line.find(part), std::string::npos) << line;
        const Bytes& stored = program ? w.app.WorkingSet.PrgData[1][10] : w.app.WorkingSet.CmbData[1][10];
        const Bytes& there = program ? w.karma.Programs[1][10] : w.karma.Combis[1][10];
        EXPECT_EQ(there == stored, c.heard);
        if (!c.heard) {
            EXPECT_EQ(there, wasThere);
        }
        if (!c.written) {
            ASSERT_FALSE(w.statusLine.empty());
            EXPECT_EQ(w.statusLine.back(), line);
            // Refused at once by the output: told after the echo of the record sent.
            if (line.find("not sent") != std::string::npos) {
                EXPECT_EQ(w.status.StatA, line) << "the slot write's echo took its place";
            }
        }
        if (!c.written) {
            for (const std::string& told : w.statusLine) EXPECT_EQ(told.find("Written"), std::string::npos) << told;
        }
        if (program) {
            EXPECT_EQ(w.app.Edit.Unwritten(EditKind::Program, stored), !c.written);
        }
    }
}

// With the WRITE command the write waits for the instrument's program; a
// request refused at the output ends the wait at once, one the instrument
// does not answer ends it when the reply wait ends, each told in the dialog
// and on the status line. Nothing is written, and a program that comes
// later writes nothing.
TEST(WriteDialog, AWriteWhoseRequestGoesUnansweredEndsAndSaysWhy) {
    const std::string noInstrument = "no instrument is connected to the MIDI output";
    struct Case {
        const char* what;
        bool absent;  // refused at the output; else silent
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"the instrument absent", true, {"Not written to A004", "(" + noInstrument + ")", "Nothing was written"}},
        {"the instrument silent", false, {"Not written to A004", "did not send", "Nothing was written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRig w(ModeProgram, 0);
        w.app.Edit.Loaded(EditKind::Program, SlotRef{0, w.app.CurPrgNo}, SoundSource::Instrument,
                          w.karma.Programs[0][static_cast<std::size_t>(w.app.CurPrgNo)]);
        if (c.absent) w.karma.Refusing = noInstrument;
        else w.karma.Answers = false;
        const Bytes before = w.app.WorkingSet.PrgData[0][4];
        w.clickLine(4);
        QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
        w.Pump();
        EXPECT_EQ(w.app.Edit.Waiting().has_value(), !c.absent);
        if (!c.absent) {
            EXPECT_EQ(w.dialog->WaitLabel->text().toStdString(), WriteWaitingText("A004"));
            w.app.Questions.Expire(w.karma.Outgoing().Now() + Waits::Reply + std::chrono::seconds(1));
        }
        EXPECT_FALSE(w.app.Edit.Waiting());
        const std::string line = w.dialog->WaitLabel->text().toStdString();
        for (const std::string& part : c.says) EXPECT_NE(line.find(part), std::string::npos) << line;
        ASSERT_FALSE(w.statusLine.empty());
        EXPECT_EQ(w.statusLine.back(), line);
        // The instrument's program, sent later all the same, is not written.
        w.karma.Refusing.clear();
        w.karma.Send(BuildProgramDump(w.karma.Header(), w.karma.CurrentProgram));
        w.Pump();
        EXPECT_EQ(w.app.WorkingSet.PrgData[0][4], before);
    }
}

TEST(WriteDialog, CombinationsAreWrittenAtOnceWithTheirSlotWrite) {
    WriteRig w(ModeCombi, 3);
    EXPECT_EQ(w.dialog->windowTitle(), "Write Big Combi       ");
    EXPECT_FALSE(w.dialog->WriteType->isChecked());
    EXPECT_FALSE(w.dialog->WriteType->isEnabled());
    EXPECT_TRUE(w.dialog->SSbnk[5]->isVisible());
    EXPECT_TRUE(w.dialog->Combo1->item(0)->text().startsWith("D000 CMB"));
    w.clickLine(127);
    QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);
    ASSERT_EQ(w.sysex().size(), 1u);
    EXPECT_EQ(w.sysex()[0].mid(1, 8), Bytes::fromHex("F0 42 30 5D 73 00 23 7F"));
    EXPECT_EQ(CombiName(w.app.WorkingSet.CmbData[3][127]), "Big Combi       ");

    // A current program arriving later writes nothing more.
    w.karma.Heard.clear();
    w.tx.RequestDump(Request::CurrentProgram, 0, 0);
    w.Pump();
    EXPECT_EQ(w.sysex().size(), 1u);  // only the request
}

TEST(WriteDialog, ClosesItselfInAnotherModeAndKeysWriteOrClose) {
    WriteRig w(ModeProgram, 1);
    w.app.CurrentMode = ModeSequencer;
    w.dialog->Activate();
    EXPECT_FALSE(w.dialog->isVisible());

    WriteRig k(ModeProgram, 1);
    k.dialog->WriteType->setChecked(false);
    k.clickLine(2);
    QTest::keyClick(k.dialog.get(), Qt::Key_Return);
    EXPECT_EQ(k.sysex().size(), 1u);
    QTest::keyClick(k.dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(k.dialog->isVisible());

    // The option is kept in the settings.
    WriteRig o(ModeProgram, 1);
    QTest::mouseClick(o.dialog->UCSChek, Qt::LeftButton);
    EXPECT_EQ(o.config.UpdateCubaseScript, 1);
}

// The name box shows the name without the blanks that fill it to 16, so a new
// name can be typed: after the old one is erased, into a blank name at once,
// or over the whole of a name that uses all 16 characters.
TEST(WriteDialog, ANameTypedIntoTheBoxIsWrittenPadded) {
    struct Case {
        int mode;
        const char* held;    // the name of the sound being edited
        const char* shown;   // what the box shows of it
        int erase;           // Backspaces pressed at the end of the box (-1: all selected first)
    };
    const Case cases[] = {
        {ModeProgram, "Grand Piano Full", "Grand Piano Full", -1},
        {ModeProgram, "                ", "", 0},
        {ModeProgramEdit, "Warm Pad        ", "Warm Pad", 8},
        {ModeCombi, "                ", "", 0},
        {ModeCombiEdit, "Big Combi       ", "Big Combi", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " in mode " + std::to_string(c.mode));
        WriteRig w(c.mode, 1);
        const bool combi = c.mode == ModeCombi || c.mode == ModeCombiEdit;
        (combi ? w.combi.CmbRec.Name : w.prg.PrgRec.Name) = Bytes::fromText(c.held);
        w.dialog->Activate();
        w.dialog->WriteType->setChecked(false);
        w.clickLine(20);
        QLineEdit* box = w.dialog->scnam;
        EXPECT_EQ(box->text(), c.shown);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        QTest::keyClick(box, Qt::Key_End);
        if (c.erase < 0) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < c.erase; ++i) QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, "Tour Piano");
        EXPECT_EQ(box->text(), "Tour Piano");
        QTest::mouseClick(w.dialog->WriteButton, Qt::LeftButton);

        const Bytes& stored = combi ? w.app.WorkingSet.CmbData[1][20] : w.app.WorkingSet.PrgData[1][20];
        EXPECT_EQ(stored.text(1, 16), "Tour Piano      ");
        EXPECT_EQ((combi ? w.combi.CmbRec.Name : w.prg.PrgRec.Name).text(), "Tour Piano      ");
        ASSERT_EQ(w.sysex().size(), 1u);
        w.Pump();
        const Bytes& taken = combi ? w.karma.Combis[1][20] : w.karma.Programs[1][20];
        EXPECT_EQ(taken.text(1, 16), "Tour Piano      ");
    }
}
