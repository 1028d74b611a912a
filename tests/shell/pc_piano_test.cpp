/*
 * Plays the piano panel of a real main window through typed keys, mouse presses and pointer moves,
 * then compares the MIDI that reached the loopback port. Input goes to a focused slider or to a
 * key label, the window's PcPiano turns it into notes, and the rig gives back the port's record as
 * hex strings. A rig starts with an empty port, and the record then grows until a test clears it,
 * so expected lists often repeat earlier messages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "core/model.h"
#include "midi/transmit_fixture.h"
#include "shell/main_window.h"
#include "widgets/pc_keys.h"

using namespace velmoray;
using velmoray::testing::TransmitRig;

namespace {

// The main window on the loopback port with its piano panel shown; keys are
// typed into its velocity slider as a person would.
struct PianoRig : TransmitRig {
    int snapshots = 0, shows = 0;
    MainWindow window{state, links()};

    // Runs while the window member is being initialised, so what it uses must already exist: the
    // TransmitRig base and the two counters, which are declared before the window.
    MainWindowLinks links() {
        MainWindowLinks l;
        l.Transmit = &tx;
        l.Actions.TakeSnapshot = [this] { ++snapshots; };
        l.Actions.ShowSnapshots = [this] { ++shows; };
        return l;
    }
    // The port is cleared last, after events are processed, so that nothing sent while the window
    // is set up enters a test's list.
    PianoRig() {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1400, 500);
        window.show();
        window.ToggleVPiano();
        window.VolS->setFocus();
        QApplication::processEvents();
        port.Clear();
    }
    PcPiano& piano() { return window.Piano(); }
    QWidget* target() { return window.VolS; }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyPress(target(), key, mods); }
    void release(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyRelease(target(), key, mods);
    }
    void click(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(target(), key, mods); }
    // A key the keyboard repeats while it is held.
    void repeat(Qt::Key key) {
        // The final true is Qt's auto-repeat flag, which lets the receiver tell this pair from a
        // fresh press and a real release.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target(), &e);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target(), &up);
    }
    std::vector<std::string> shorts() const {
        std::vector<std::string> out;
        for (const Bytes& m : port.ShortSent()) out.push_back(m.hex());
        return out;
    }
    std::string statA() const { return window.StatA->text().toStdString(); }
    bool marked(int note) const { return window.PianoG[note]->property("marked").toBool(); }
    QPoint keyCentre(int note) const { return window.PianoG[note]->rect().center(); }
    // The pointer moving over a key with no button held.
    void hover(int note) {
        QLabel* key = window.PianoG[note];
        const QPointF at = keyCentre(note);
        QMouseEvent e(QEvent::MouseMove, at, key->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(key, &e);
    }
};

// Uses Bytes::hex as shorts() does, so both sides of a comparison have one format. The low half of
// the status is the zero-based channel: 0x92 is note on for channel 3.
std::string Msg(int status, int d1, int d2) { return Bytes{std::uint8_t(status), std::uint8_t(d1), std::uint8_t(d2)}.hex(); }

}  // namespace

TEST(PcPiano, NoteKeysPlayAboveTheOctaveBaseOnThePlayChannel) {
    PianoRig rig;
    rig.window.MidS->setValue(2);
    EXPECT_EQ(rig.piano().OctaveBase, 48);
    EXPECT_EQ(rig.state.PlayVelocity, 100);

    rig.press(Qt::Key_X);
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x92, 48, 100)}));
    EXPECT_TRUE(rig.marked(48));
    EXPECT_EQ(rig.statA(), "Play Chn: 3 Key: C3 Vel: 100");
    rig.release(Qt::Key_X);
    EXPECT_FALSE(rig.marked(48));
    // The apostrophe key lies 15 semitones above the base, 48 + 15 = 63. R then moves the base to
    // 36, so the next X plays 36.
    rig.click(Qt::Key_Apostrophe);
    rig.click(Qt::Key_R);
    EXPECT_EQ(rig.statA(), "Octave 1");
    rig.click(Qt::Key_X);
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x92, 48, 100), Msg(0x82, 48, 0), Msg(0x92, 63, 100),
                                                      Msg(0x82, 63, 0), Msg(0x92, 36, 100), Msg(0x82, 36, 0)}));

    // Every octave key, and Z one below the base.
    const Qt::Key octaves[] = {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T,
                               Qt::Key_Y, Qt::Key_U, Qt::Key_I, Qt::Key_O};
    for (int i = 0; i < 9; ++i) {
        rig.click(octaves[i]);
        EXPECT_EQ(rig.piano().OctaveBase, 12 * i);
        // Leaves just Z's messages to compare. With W the base is 12 and Z plays 11; with Q the
        // note would be -1, so nothing may be sent.
        rig.port.Clear();
        rig.click(Qt::Key_Z);
        if (i == 0) {
            EXPECT_TRUE(rig.shorts().empty()) << "Z at octave base 0 plays nothing";
        } else {
            EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x92, 12 * i - 1, 100), Msg(0x82, 12 * i - 1, 0)}));
        }
    }
}

TEST(PcPiano, AHeldKeyPlaysOnceThroughTheKeyboardsRepeat) {
    PianoRig rig;
    rig.press(Qt::Key_X);
    // Acting on a repeated press would strike the note again, and acting on a repeated release
    // would cut it short.
    for (int i = 0; i < 3; ++i) rig.repeat(Qt::Key_X);
    rig.release(Qt::Key_X);
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x90, 48, 100), Msg(0x80, 48, 0)}));
}

TEST(PcPiano, AHeldNoteIsReleasedWhereItStartedAfterOctaveAndChannelKeys) {
    PianoRig rig;
    rig.press(Qt::Key_X);
    // R moves the base to 36 and the asterisk raises the channel index to 1 while X is down. A
    // note off worked out from these would be 0x81 for 36 and leave 48 sounding.
    rig.click(Qt::Key_R);
    rig.click(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(rig.state.PlayChannel, 1);
    rig.release(Qt::Key_X);
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x90, 48, 100), Msg(0x80, 48, 0)}));
    EXPECT_FALSE(rig.marked(48));
    rig.click(Qt::Key_X);
    EXPECT_EQ(rig.shorts().back(), Msg(0x81, 36, 0));

    // Z started at octave base 12 still ends after Q made the base 0.
    rig.click(Qt::Key_W);
    rig.port.Clear();
    // The release has to use the note remembered from the press, since base 0 would give -1 for Z.
    rig.press(Qt::Key_Z);
    rig.click(Qt::Key_Q);
    rig.release(Qt::Key_Z);
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x91, 11, 100), Msg(0x81, 11, 0)}));
}

TEST(PcPiano, ChordModesPlayTheirIntervalsAndSkipNotesAbove127) {
    PianoRig rig;
    rig.click(Qt::Key_Period, Qt::KeypadModifier);  // mode 7
    EXPECT_EQ(rig.piano().PlayMode, 7);
    EXPECT_EQ(rig.window.PiLab->text(), "Major 7 (2)");
    EXPECT_EQ(rig.statA(), " Play Mode Major 7 (2)");
    rig.click(Qt::Key_Y);  // base 60
    rig.press(Qt::Key_X);
    EXPECT_EQ(rig.statA(), " Key: C4 Major 7 (2)");
    std::vector<std::string> on;
    // Mode 7 adds 7, 10, 12, 16 and 19 semitones to the root.
    for (int n : {60, 67, 70, 72, 76, 79}) on.push_back(Msg(0x90, n, 100));
    EXPECT_EQ(rig.shorts(), on);
    rig.release(Qt::Key_X);
    // The six note ons still fill index 0 to 5, so the note offs are 6 to 11, in the order the
    // notes began.
    EXPECT_EQ(rig.shorts().size(), 12u);
    EXPECT_EQ(rig.shorts()[6], Msg(0x80, 60, 0));
    EXPECT_EQ(rig.shorts()[11], Msg(0x80, 79, 0));
    EXPECT_TRUE(rig.piano().HeldNotes.empty());

    rig.port.Clear();
    // The chord mode applies to the mouse too. From root 127 the next note would be 134, above the
    // MIDI range, so the root sounds alone.
    QTest::mousePress(rig.window.PianoG[127], Qt::LeftButton, {}, rig.keyCentre(127));
    QTest::mouseRelease(rig.window.PianoG[127], Qt::LeftButton, {}, rig.keyCentre(127));
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x90, 127, 100), Msg(0x80, 127, 0)}));

    // The keypad keys of the modes, in their order.
    const std::vector<std::pair<Qt::Key, int>> keys = {
        {Qt::Key_0, 0}, {Qt::Key_1, 1}, {Qt::Key_4, 2}, {Qt::Key_2, 3}, {Qt::Key_5, 4},
        {Qt::Key_3, 5}, {Qt::Key_6, 6}, {Qt::Key_Period, 7}, {Qt::Key_9, 8}};
    // Mode numbers do not follow the digits: keypad 4 gives mode 2 and keypad 2 gives mode 3. The
    // last pair leaves mode 8 for the label check.
    for (const auto& [key, mode] : keys) {
        rig.click(key, Qt::KeypadModifier);
        EXPECT_EQ(rig.piano().PlayMode, mode);
    }
    EXPECT_EQ(rig.window.PiLab->text(), "Minor 7 (2)");
    rig.click(Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(rig.window.PiLab->text(), "Key");
    EXPECT_EQ(rig.statA(), " Play Mode Key");
}

TEST(PcPiano, TheGraveAccentAndF9ToggleTheArpeggiatorOnTheGlobalChannel) {
    PianoRig rig;
    rig.state.GlobalChannel = 3;
    rig.click(Qt::Key_QuoteLeft);
    // An NRPN change: controllers 0x63 and 0x62 select the parameter and must precede controller
    // 6, which carries the value, 0x7F for on and 0 for off. The channel is GlobalChannel, while
    // notes use PlayChannel.
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0xB3, 0x63, 0), Msg(0xB3, 0x62, 2), Msg(0xB3, 6, 0x7F)}));
    EXPECT_EQ(rig.statA(), " Arp < ON >");
    rig.port.Clear();
    rig.click(Qt::Key_F9);
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0xB3, 0x63, 0), Msg(0xB3, 0x62, 2), Msg(0xB3, 6, 0)}));
    EXPECT_EQ(rig.statA(), " Arp < OFF >");
}

TEST(PcPiano, SpaceSendsAllNotesOffOnEveryChannelInOrder) {
    PianoRig rig;
    rig.click(Qt::Key_Space);
    std::vector<std::string> expected;
    // Controller 0x7B is All Notes Off and reaches one channel, hence sixteen messages, 0xB0 to
    // 0xBF.
    for (int c = 0; c < 16; ++c) expected.push_back(Msg(0xB0 + c, 0x7B, 0));
    EXPECT_EQ(rig.shorts(), expected);
}

TEST(PcPiano, KeypadKeysStepVelocityAndChannelWithinTheirBounds) {
    PianoRig rig;
    rig.state.PlayVelocity = 120;
    rig.click(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(rig.state.PlayVelocity, 125);
    EXPECT_EQ(rig.statA(), "Note Velocity: 125");
    // A step of 5 that would leave the range is dropped, not shortened: 125 + 5 = 130 leaves 125
    // rather than 127. Below, 9 goes to 4 and stays there.
    rig.click(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(rig.state.PlayVelocity, 125);
    EXPECT_EQ(rig.window.VolS->value(), 100) << "the velocity slider stays";
    rig.state.PlayVelocity = 9;
    rig.click(Qt::Key_Minus, Qt::KeypadModifier);
    rig.click(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(rig.state.PlayVelocity, 4);

    rig.window.MidS->setValue(14);
    // The first step reaches index 15, the second must change nothing. Displayed channels are one
    // higher than the index.
    rig.click(Qt::Key_Asterisk, Qt::KeypadModifier);
    rig.click(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(rig.state.PlayChannel, 15);
    EXPECT_EQ(rig.window.MidS->value(), 15);
    EXPECT_EQ(rig.window.MidP->text(), "Ch. 16");
    EXPECT_EQ(rig.statA(), "Play Chn: 16");
    rig.window.MidS->setValue(1);
    rig.click(Qt::Key_Slash, Qt::KeypadModifier);
    rig.click(Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(rig.state.PlayChannel, 0);
    EXPECT_EQ(rig.statA(), "Play Chn: 1");
    EXPECT_TRUE(rig.shorts().empty());
}

TEST(PcPiano, DraggingOverTheKeysPlaysEachAndTheDropReleasesThemInOrder) {
    PianoRig rig;
    QLabel* c4 = rig.window.PianoG[60];
    QTest::mousePress(c4, Qt::LeftButton, {}, rig.keyCentre(60));
    for (int note : {62, 64}) {
        // The button is still down from the press on 60, so these moves add notes to the held ones
        // and release none.
        QTest::mouseMove(rig.window.PianoG[note], rig.keyCentre(note));
        QApplication::processEvents();
    }
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x90, 60, 100), Msg(0x90, 62, 100), Msg(0x90, 64, 100)}));
    EXPECT_EQ(rig.statA(), " Key: E4");
    EXPECT_TRUE(rig.marked(60) && rig.marked(62) && rig.marked(64));
    QTest::mouseRelease(rig.window.PianoG[64], Qt::LeftButton, {}, rig.keyCentre(64));
    EXPECT_EQ(rig.shorts(), (std::vector<std::string>{Msg(0x90, 60, 100), Msg(0x90, 62, 100), Msg(0x90, 64, 100),
                                                      Msg(0x80, 60, 0), Msg(0x80, 62, 0), Msg(0x80, 64, 0)}));
    EXPECT_FALSE(rig.marked(60) || rig.marked(62) || rig.marked(64));
}

TEST(PcPiano, HeldNotesBeyond750AllGetTheirNoteOff) {
    PianoRig rig;
    // Notes repeat after 128, so one note is held several times, and each start needs its own note
    // off.
    for (int i = 0; i < 800; ++i) rig.piano().PianoNoteOn(i % 128);
    // Outside the MIDI range, so it must not join the held notes: the count below stays 800.
    rig.piano().PianoNoteOn(128);
    rig.port.Clear();
    rig.piano().ReleaseHeldNotes();
    const std::vector<std::string> offs = rig.shorts();
    ASSERT_EQ(offs.size(), 800u);
    EXPECT_EQ(offs[799], Msg(0x80, 799 % 128, 0));
}

TEST(PcPiano, FunctionKeysF7AndF8ActOnlyInTheProgramModes) {
    struct Case {
        int mode;
        int acted;
    };
    const Case cases[] = {{ModeCombi, 0}, {ModeCombiEdit, 0}, {ModeProgram, 1}, {ModeProgramEdit, 1}, {ModeSequencer, 0}};
    for (const Case& c : cases) {
        // A new rig for each mode starts both counters at 0.
        PianoRig rig;
        rig.state.CurrentMode = c.mode;
        rig.click(Qt::Key_F7);
        rig.click(Qt::Key_F8);
        EXPECT_EQ(rig.snapshots, c.acted) << c.mode;
        EXPECT_EQ(rig.shows, c.acted) << c.mode;
    }
    PianoRig rig;
    EXPECT_FALSE(rig.window.VPiano->isHidden());
    rig.piano().FunctionKey(VKey::F6);
    EXPECT_TRUE(rig.window.VPiano->isHidden());
}

TEST(PcPiano, OffLineNothingIsSentButKeysAndTextsFollow) {
    PianoRig rig;
    rig.state.OffLineEditing = true;
    rig.press(Qt::Key_X);
    EXPECT_TRUE(rig.marked(48));
    EXPECT_EQ(rig.statA(), "Play Chn: 1 Key: C3 Vel: 100");
    rig.release(Qt::Key_X);
    rig.click(Qt::Key_Space);
    EXPECT_TRUE(rig.shorts().empty());
}

TEST(PcPiano, PointerMovesReleaseInSingleKeyModeOnlyAndTheRightButtonPicksTheMode) {
    PianoRig rig;
    rig.piano().KeyEntered(60);
    rig.piano().KeyEntered(60);  // the last held note again: nothing
    EXPECT_EQ(rig.shorts().size(), 1u);
    rig.hover(70);
    EXPECT_EQ(rig.shorts().back(), Msg(0x80, 60, 0));

    rig.piano().SetPlayMode(1, "Major");
    rig.piano().KeyEntered(60);
    // The same buttonless move that ended the single note above must leave the three notes of the
    // chord held.
    rig.hover(72);
    EXPECT_EQ(rig.piano().HeldNotes.size(), 3u);

    QTest::mousePress(rig.window.PianoG[40], Qt::RightButton, {}, rig.keyCentre(40));
    QMenu* menu = rig.window.Menus().ShowPiano;
    EXPECT_TRUE(menu->isVisible());
    // The item's index is the mode number. trigger() does not close the popup, so it is hidden by
    // hand.
    menu->actions()[2]->trigger();
    menu->hide();
    EXPECT_EQ(rig.piano().PlayMode, 2);
    EXPECT_EQ(rig.window.PiLab->text(), "Minor");
}

TEST(PcPiano, TheExtraKeyboardsControllerChangesNothingWithoutATarget) {
    PianoRig rig;
    rig.window.StatA->setText("before");
    rig.piano().ExtKbdDriveControl(64);
    EXPECT_EQ(rig.statA(), "before");

    // Starts outside the target's range of 0 to 99, so a setter that never ran would show. The
    // controller's 0 to 127 is spread over that range and cut to a whole number: 64 * 99 / 127 =
    // 49.9 gives 49.
    int value = -1;
    rig.piano().DriveTarget = DrivenControl{[] { return 0; }, [] { return 99; }, [&](int v) { value = v; }, 7, "Cutoff"};
    rig.piano().ExtKbdDriveControl(64);
    EXPECT_EQ(value, 49);
    EXPECT_EQ(rig.statA(), " Val: 49 Par: 7 - Cutoff");
    rig.piano().ExtKbdDriveControl(127);
    EXPECT_EQ(value, 99);
}
