/*
 * Drives the joystick window and the continuous controller window against a fake instrument and
 * compares the MIDI short messages it hears, byte by byte, with the expected ones. JoystickRig
 * ties the settings, a temporary data folder and a scripted joystick to one window; tests feed it
 * synthetic mouse events, slider changes or scripted polls and then read what was heard, the
 * status text and the changed settings. The loading of controller names and the mapping from
 * joystick to pad are also checked directly, without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>

#include "midi/fake_instrument.h"
#include "widgets/controls.h"
#include "widgets/settings.h"
#include "shell/ui/controller_window.h"
#include "shell/ui/joystick_window.h"

using namespace velmoray;
using velmoray::testing::InstrumentRig;

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CR LF pairs as they are on disk, which the checks on line endings depend
// on.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A joystick that reports what the test scripts.
struct ScriptedJoystick : JoystickDevice {
    bool present = true;
    JoyAxes axes;
    // Each inner vector is the answer to one Poll call, taken from the front. Once the script has
    // run out, Poll reports no events, so extra polls do no harm.
    std::deque<std::vector<Event>> script;
    bool Present() const override { return present; }
    JoyAxes Axes() const override { return axes; }
    std::vector<Event> Poll() override {
        if (script.empty()) return {};
        auto next = script.front();
        script.pop_front();
        return next;
    }
};

// The window receives pointers to rig.tx and config, so it is declared after them and destroyed
// before them.
struct JoystickRig {
    QTemporaryDir dir;
    InstrumentRig rig;
    Settings config;
    // Not owned: the device belongs to whoever took the unique_ptr from OpenJoystick. Each opening
    // of a device points this at the new one.
    ScriptedJoystick* stick = nullptr;
    std::unique_ptr<jsk> window;

    // Controllers 1 and 11 and channel index 2 explain the expected bytes below: 0xB2 is a control
    // change on that channel, followed by 1 for the left button or 11 for the right.
    explicit JoystickRig(bool withJoystick = false) {
        rig.app.DataDir = dir.path().toStdString();
        config.JoyLeftCC = 1;
        config.JoyRightCC = 11;
        rig.app.PlayChannel = 2;
        open(withJoystick);
    }
    // Can be called again to imitate a restart: a new window is built from the current config and
    // data folder, and the previous one is destroyed when the pointer is reassigned.
    void open(bool withJoystick = false) {
        JoystickLinks links;
        links.Transmit = &rig.tx;
        links.Config = &config;
        links.OpenJoystick = [this, withJoystick]() -> std::unique_ptr<JoystickDevice> {
            auto device = std::make_unique<ScriptedJoystick>();
            device->present = withJoystick;
            stick = device.get();
            return device;
        };
        window = std::make_unique<jsk>(rig.app, std::move(links));
        window->show();
    }
    std::vector<Bytes> shorts() const { return rig.karma.HeardShort(); }
    void clear() { rig.karma.Heard.clear(); }

    // A pointer move over the pad with these buttons held, at pad coordinates.
    void move(double x, double y, Qt::MouseButtons held) {
        // A move event has no button of its own, so the held buttons go into the button state and
        // the button argument stays NoButton. sendEvent delivers before it returns, so a test can
        // check the messages straight away.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), window->Picture1->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(window->Picture1, &e);
    }
    void release(Qt::MouseButton button) {
        // For a release it is the other way round: the button argument names the one let go, and
        // the state shows none still held.
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(60, 60), window->Picture1->mapToGlobal(QPointF(60, 60)),
                      button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->Picture1, &e);
    }
};

}  // namespace

TEST(JoyControllerNames, TheFirstOpeningWritesTheBuiltInListAndLaterOnesReadIt) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const auto names = LoadJoyControllerNames(folder);
    ASSERT_EQ(names.size(), 100u);
    const std::string written = ReadFile(folder / "joycnt.ini");
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    EXPECT_EQ(written.rfind("0:Bank Change\r\n1:Modulation Wh\"\r\n2:Breth Control\"\r\n", 0), 0u);
    int lines = 0;
    // Counts terminators, stepping over both characters of each pair. A result of 100 means the
    // last line is terminated too.
    for (std::size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(lines, 100);
    EXPECT_EQ(written.size() - written.rfind("97:Data Decr"), std::string("97:Data Decr\r\n98: CC\r\n99: CC\r\n").size());
    EXPECT_EQ(LoadJoyControllerNames(folder), names);
    EXPECT_EQ(names[12], "12: CC");
    EXPECT_EQ(names[64], "64:Sustain Ped\"");
}

TEST(JoyControllerNames, AHandEditedFileIsReadUpToItsFirst2000Bytes) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    std::string text;
    // These lines end in LF alone. Together the 100 names take 795 bytes, well inside the 2000
    // that are read.
    for (int n = 0; n < 100; ++n) text += (n == 7 ? std::string("7:My Volume") : "name " + std::to_string(n)) + "\n";
    text += std::string(3000, 'x');  // beyond what is read
    { std::ofstream(folder / "joycnt.ini", std::ios::binary) << text; }
    const auto names = LoadJoyControllerNames(folder);
    EXPECT_EQ(names[7], "7:My Volume");
    EXPECT_EQ(names[99], "name 99");
    // Lines of another file that stops early: the rest keep their built-in names.
    { std::ofstream(folder / "joycnt.ini", std::ios::binary) << "a\r\nb\rc"; }
    // CR LF and a lone CR both end a line here, and the last line counts without any terminator.
    const auto few = LoadJoyControllerNames(folder);
    EXPECT_EQ(few[0], "a");
    EXPECT_EQ(few[1], "b");
    EXPECT_EQ(few[2], "c");
    EXPECT_EQ(few[3], "3:Early DX7 Aft");
}

TEST(JoystickWindow, TheAssignmentPanelsShowTheNamesOfTheFile) {
    JoystickRig j;
    // The rig has already opened a window. It is dropped so that the edited file and the new left
    // controller are in place before the next one opens.
    j.window.reset();
    std::string text;
    for (int n = 0; n < 100; ++n) text += (n == 7 ? std::string("7:Edited") : std::to_string(n) + ":x") + "\r\n";
    { std::ofstream(fs::path(j.dir.path().toStdString()) / "joycnt.ini", std::ios::binary) << text; }
    j.config.JoyLeftCC = 7;
    j.open();
    EXPECT_EQ(j.window->conv->text(), " LM: 7:Edited");
    EXPECT_EQ(j.window->con->itemText(7), "7:Edited");
    EXPECT_EQ(j.window->windowTitle(), "Joystick Controls");

    // Choosing another controller for the right button.
    QTest::mouseClick(j.window->conh, Qt::LeftButton);
    EXPECT_TRUE(j.window->con->isVisible());
    EXPECT_EQ(j.window->con->currentIndex(), 11);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex, so the signal is
    // emitted by hand.
    j.window->con->setCurrentIndex(2);
    emit j.window->con->activated(2);
    EXPECT_EQ(j.config.JoyRightCC, 2);
    EXPECT_EQ(j.window->conh->text(), " RM: 2:x");
    EXPECT_FALSE(j.window->con->isVisible());
}

TEST(JoystickWindow, ThePadSendsTheAssignedControllersOnThePlayChannel) {
    JoystickRig j;
    // The left button plays the vertical axis, counted from the bottom: 1.4 rounds to 1, and 127 -
    // 1 gives 126. The horizontal half of the status stays 0.
    j.move(60, 1.4, Qt::LeftButton);  // near the top
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 1, 126}}));
    EXPECT_EQ(j.window->StatA->text(), "0/126");
    EXPECT_EQ(j.window->Picture1->LineH(), 1);

    j.clear();
    // With both buttons held the horizontal value goes out first, then the vertical one: 127 - 100
    // = 27.
    j.move(40.5, 100, Qt::LeftButton | Qt::RightButton);  // 40.5 goes to 40 (halves to even)
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 11, 40}, Bytes{0xB2, 1, 27}}));

    j.clear();
    // Points on the border, at 0 or 127, or outside it send nothing, even where the coordinate the
    // left button plays is in range, as in (0, 50).
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 50}, {50, 0}, {127, 50}, {50, 127}, {-3, 200}})
        j.move(x, y, Qt::LeftButton);
    EXPECT_TRUE(j.shorts().empty());

    j.move(90, 50, Qt::RightButton);
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 11, 90}}));
    j.clear();
    // Letting go of the right button resets its own axis alone; the vertical value stays at 27.
    j.release(Qt::RightButton);  // auto reset is on
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 11, 0}}));
    EXPECT_EQ(j.window->StatA->text(), "0/27");
    EXPECT_EQ(j.window->Picture1->LineV(), -1);
}

TEST(JoystickWindow, AutoResetOffSendsNothingOnReleaseAndSurvivesARestart) {
    JoystickRig j;
    EXPECT_EQ(j.window->coma->text(), "JS Auto Reset");
    QTest::mouseClick(j.window->coma, Qt::LeftButton);
    EXPECT_EQ(j.window->coma->text(), "JS Auto R Off");
    EXPECT_EQ(j.config.JoyAutoResetOff, 1);
    j.move(60, 60, Qt::LeftButton);
    j.clear();
    j.release(Qt::LeftButton);
    EXPECT_TRUE(j.shorts().empty());

    // The settings file keeps it for the next run.
    const Settings reread = ParseSettings(FormatSettings(j.config));
    // The label after reopening can then come only from what survived being formatted as text and
    // parsed again.
    j.config = reread;
    j.open();
    EXPECT_EQ(j.window->coma->text(), "JS Auto R Off");
}

TEST(JoystickWindow, PitchBendAndAftertouchReturnToRestOnRelease) {
    JoystickRig j;
    // setSliderDown stands in for the mouse: true presses the handle, and false emits
    // sliderReleased, on which the bend returns to its centre, 64. The value travels in the second
    // data byte, with the first at 0.
    j.window->vsph->setSliderDown(true);
    j.window->vsph->setValue(100);
    j.window->vsph->setSliderDown(false);
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xE2, 0, 100}, Bytes{0xE2, 0, 64}}));
    EXPECT_EQ(j.window->vsph->value(), 64);

    j.clear();
    j.window->vsaf->setSliderDown(true);
    j.window->vsaf->setValue(30);
    j.window->vsaf->setSliderDown(false);
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xD2, 30}, Bytes{0xD2, 0}}));
    EXPECT_EQ(j.window->vsaf->value(), 0);

    j.clear();
    // This slider keeps its value until the sva button is clicked; that button also displays the
    // value.
    j.window->vsaa[0]->setValue(90);
    QTest::mouseClick(j.window->sva[0], Qt::LeftButton);
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 1, 90}, Bytes{0xB2, 1, 0}}));
    EXPECT_EQ(j.window->vsaa[0]->value(), 0);
    EXPECT_EQ(j.window->sva[0]->text(), "0");
}

TEST(JoystickWindow, WithoutAJoystickTheBoxIsDisabled) {
    JoystickRig j;
    EXPECT_FALSE(j.window->Check1->isEnabled());
    // And the real device on this machine: none, and nothing fails.
    auto real = OpenPcJoystick();
    // Checked only where no joystick is attached, so the test also passes on a machine that has
    // one.
    if (!real->Present()) { EXPECT_TRUE(real->Poll().empty()); }
}

TEST(PcJoystickPad, ButtonsMapTheirAreaOntoThePad) {
    const JoyAxes axes{0, 65535, 0, 65535};  // scales 516, halves 258
    struct Case {
        int x, y, button;
        std::optional<int> h, v;
    };
    // Button 1 uses the whole area, with y flipped so that up is larger. Button 2 spreads the
    // upper right quarter over the pad at half the scale: x 40000 gives 7233 / 258 = 28, and y
    // 30000 gives 2768 / 258 = 10.
    const std::vector<Case> cases = {
        {0, 65535, 1, 0, 0},
        {65535, 0, 1, 127, 127},
        {516 * 40, 65535 - 516 * 100, 1, 40, 100},
        {40000, 30000, 2, (40000 - 32767) / 258, ((65535 - 30000) - 32767) / 258},
        {20000, 10000, 2, std::nullopt, std::nullopt},  // outside the upper right quarter
        {40000, 30000, 0, std::nullopt, std::nullopt},  // no button
        {40000, 30000, 3, std::nullopt, std::nullopt},  // another button
    };
    for (const Case& c : cases) {
        const JoyPadValues pad = PcJoystickPad(c.x, c.y, c.button, axes);
        EXPECT_EQ(pad.h, c.h) << c.x << "," << c.y << " button " << c.button;
        EXPECT_EQ(pad.v, c.v) << c.x << "," << c.y << " button " << c.button;
    }
    // Values beyond the axes are limited to 0..127; an axis without span gives none.
    EXPECT_EQ(PcJoystickPad(70000, -5000, 1, axes).h, 127);
    // Upwards the flipped value is 65535 + 5000 = 70535, and 70535 / 516 = 136 is cut to 127.
    EXPECT_EQ(PcJoystickPad(70000, -5000, 1, axes).v, 127);
    // A span of 100 divided by 127 is 0 in whole numbers. That axis then gives no value, while the
    // other still does.
    const JoyAxes flat{0, 100, 0, 65535};  // ScaleX 0
    EXPECT_FALSE(PcJoystickPad(50, 100, 1, flat).h);
    EXPECT_TRUE(PcJoystickPad(50, 100, 1, flat).v);
    // The point lies in the upper right quarter, so it is the halved scale of 0 that leaves both
    // values empty, not the position.
    const JoyAxes narrow{0, 200, 0, 200};  // scales 1, halves 0
    EXPECT_FALSE(PcJoystickPad(150, 50, 2, narrow).any());
}

TEST(JoystickWindow, ThePcJoystickPlaysWhileEnabledAndResetsOnRelease) {
    JoystickRig j(true);
    ASSERT_TRUE(j.window->Check1->isEnabled());
    // The press carries button 1 and the move carries 0, so the window has to remember the held
    // button between polls. The press itself sends nothing.
    j.stick->script = {{{JoystickDevice::Event::Press, 1, 0, 0}}, {{JoystickDevice::Event::Move, 0, 516 * 20, 65535 - 516 * 90}}};
    j.window->PollJoystick();  // not enabled: nothing read
    EXPECT_EQ(j.stick->script.size(), 2u);
    j.window->Check1->setChecked(true);
    j.window->PollJoystick();
    j.window->PollJoystick();
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 11, 20}, Bytes{0xB2, 1, 90}}));
    EXPECT_EQ(j.window->StatA->text(), "20/90");
    j.clear();
    // Button 1 plays both axes, so its release resets both, unlike the pad, where each mouse
    // button has its own.
    j.stick->script = {{{JoystickDevice::Event::Release, 1, 0, 0}}};
    j.window->PollJoystick();
    EXPECT_EQ(j.shorts(), std::vector<Bytes>({Bytes{0xB2, 11, 0}, Bytes{0xB2, 1, 0}}));
    EXPECT_EQ(j.window->StatA->text(), "0/0");
}

TEST(ControllerWindow, SlidersSendTheirControllerAndShowItOnTheMainStatus) {
    // The window is given pointers to the rig's transmitter and to mainStatus, so both are
    // declared first and outlive it.
    InstrumentRig rig;
    RecordingStatus mainStatus;
    CntCnt window(rig.app, &rig.tx, &mainStatus);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Karma Continuous Controls");
    EXPECT_EQ(window.chan->itemText(15), "Chn. 16");
    EXPECT_EQ(CntCnt::Controllers().size(), 14u);

    // The sliders are looked up by controller number. The main status shows the bytes in hex
    // without leading zeros (64 is 40), the label beside the slider in decimal.
    window.TPh.at(7)->setValue(64);
    EXPECT_EQ(rig.karma.HeardShort(), std::vector<Bytes>({Bytes{0xB0, 7, 0x40}}));
    EXPECT_EQ(mainStatus.StatA, " B0, 7, 40");
    EXPECT_EQ(window.TPv.at(7)->text(), "64");

    // Changed while the window is open: the channel is taken when a message is sent, so the status
    // byte becomes B9.
    rig.app.PlayChannel = 9;
    window.TPh.at(91)->setValue(127);
    EXPECT_EQ(mainStatus.StatA, " B9, 5B, 7F");

    // Controller 10 is labelled by its distance from the centre, 64: 60 is L4, 70 is R6 and 0 is
    // L64.
    for (auto [v, text] : std::vector<std::pair<int, const char*>>{{60, "L4"}, {64, "CNT"}, {70, "R6"}, {0, "L64"}}) {
        window.TPs10->setValue(v);
        EXPECT_EQ(window.TPv.at(10)->text(), text);
    }

    // Sent straight to the slider, so no real pointer has to move. The controller's name appears
    // on the window's own status label, not the main one.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(window.TPh.at(73), &enter);
    EXPECT_EQ(window.StatA->text(), "Attack");
}
