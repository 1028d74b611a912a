// The ports in use are watched under the whole names of their devices: a device
// that leaves is told once and its port closed; one that comes back, wherever
// the lists have it then, is opened again by its name and told.

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "midi/device_identity.h"
#include "midi/loopback_midi.h"
#include "midi/port_watch.h"

using namespace velmoray;

namespace {

using Names = std::vector<std::string>;

struct Rig {
    Rig() {
        in.Devices = kbd.Devices = {"Karma In", "Keys"};
        out.Devices = {"Synth", "Karma Out"};
    }
    MidiPorts Ports() { return MidiPorts{in, kbd, out}; }
    void Open(PortChoice choice) { watch.Watch(Ports(), choice, OpenMidiPorts(app, Ports(), choice, {})); }
    // Every device leaves: the look names each port watched.
    Names Watched() {
        in.Devices = kbd.Devices = out.Devices = {};
        return watch.Look(Ports()).Gone;
    }

    AppState app;
    LoopbackMidiIn in{InstrumentInTag}, kbd{KeyboardInTag};
    LoopbackMidi out;
    PortWatch watch;
};

const PortChoice kByName{0, 2, 1, true, "Karma In", "Karma Out", "Keys"};

}  // namespace

TEST(PortWatch, PortsAreWatchedUnderTheirDevicesNames) {
    struct Case {
        const char* what;
        PortChoice choice;
        bool refuseIn;
        Names watched;
    };
    const std::vector<Case> cases = {
        {"chosen by name", kByName, false,
         {"MIDI IN Sysex (Karma In)", "MIDI IN - Midi Controller (Keys)", "MIDI OUT Sysex (Karma Out)"}},
        {"chosen by number: the device listed there", PortChoice{1, 1, 0, true, {}, {}, {}}, false,
         {"MIDI IN Sysex (Keys)", "MIDI IN - Midi Controller (Karma In)", "MIDI OUT Sysex (Synth)"}},
        {"the default output follows the lists and is not watched", PortChoice{0, 0, 1, false, "Karma In",
         DefaultOutputName, "Keys"}, false, {"MIDI IN Sysex (Karma In)"}},
        {"a port that did not open is not told gone", kByName, true,
         {"MIDI IN - Midi Controller (Keys)", "MIDI OUT Sysex (Karma Out)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.in.RefuseOpen = c.refuseIn;
        r.Open(c.choice);
        EXPECT_EQ(r.Watched(), c.watched);
    }
}

TEST(PortWatch, ADeviceThatLeavesIsToldOnceAndConnectedAgainByItsNameWhenItReturns) {
    Rig r;
    r.Open(kByName);
    EXPECT_FALSE(r.watch.Look(r.Ports()).Changed());
    EXPECT_FALSE(r.watch.Missing());

    // The instrument leaves: both its ports are told gone and closed; the keyboard stays.
    r.in.Devices = r.kbd.Devices = {"Keys"};
    r.out.Devices = {"Synth"};
    const PortLook gone = r.watch.Look(r.Ports());
    EXPECT_EQ(gone.Gone, (Names{"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}));
    EXPECT_TRUE(gone.Back.empty());
    EXPECT_FALSE(r.in.IsOpen());
    EXPECT_FALSE(r.out.IsOpen());
    EXPECT_TRUE(r.kbd.IsOpen());
    EXPECT_TRUE(r.watch.Missing());
    EXPECT_FALSE(r.watch.Look(r.Ports()).Changed()) << "told once";

    // Another device where it was is not taken for it.
    r.in.Devices = r.kbd.Devices = {"Karma In 2", "Keys"};
    r.out.Devices = {"Synth", "Karma Out 2"};
    EXPECT_FALSE(r.watch.Look(r.Ports()).Changed());
    EXPECT_FALSE(r.in.IsOpen() || r.out.IsOpen());

    // It comes back at other places in the lists: opened there by its name.
    r.in.Devices = r.kbd.Devices = {"Keys", "Karma In 2", "Karma In"};
    r.out.Devices = {"Karma Out", "Synth"};
    const PortLook back = r.watch.Look(r.Ports());
    EXPECT_EQ(back.Back, (Names{"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}));
    EXPECT_TRUE(back.Gone.empty());
    EXPECT_TRUE(r.in.IsOpen());
    EXPECT_EQ(r.in.OpenedDevice, 2);
    EXPECT_TRUE(r.out.IsOpen());
    EXPECT_EQ(r.out.OpenedDevice, 0);
    EXPECT_FALSE(r.watch.Missing());

    // Released ports are not watched any more.
    r.watch.Forget();
    EXPECT_TRUE(r.Watched().empty());
}

TEST(PortWatch, AReturningDeviceThatCannotBeOpenedIsTriedAgainAndAPausedInputStaysPaused) {
    Rig r;
    r.Open(kByName);
    r.out.Devices = {"Synth"};
    r.in.Devices = {"Keys"};
    ASSERT_EQ(r.watch.Look(r.Ports()).Gone.size(), 2u);

    r.out.Devices = {"Synth", "Karma Out"};
    r.in.Devices = {"Karma In", "Keys"};
    r.out.RefuseOpen = r.in.RefuseOpen = true;
    EXPECT_FALSE(r.watch.Look(r.Ports()).Changed());
    EXPECT_TRUE(r.watch.Missing());

    r.out.RefuseOpen = r.in.RefuseOpen = false;
    {
        // A file dialog is up while the device comes back.
        MidiInputPause pause(&r.in);
        EXPECT_EQ(r.watch.Look(r.Ports()).Back.size(), 2u);
        EXPECT_TRUE(r.in.IsOpen());
        EXPECT_FALSE(r.in.Delivering());
    }
    EXPECT_TRUE(r.in.Delivering());
    EXPECT_FALSE(r.watch.Missing());
}

// Enable pressed while the chosen instrument is unplugged: the port cannot open
// (its own message says so) and is connected once the device is plugged in;
// a device listed that refuses to open is opened once it takes the port.
TEST(PortWatch, AChosenDeviceMissingWhenThePortsOpenIsConnectedWhenItComes) {
    Rig r;
    r.in.Devices = {"Keys"};
    r.out.Devices = {"Synth"};
    r.kbd.RefuseOpen = true;
    r.Open(kByName);
    EXPECT_FALSE(r.in.IsOpen() || r.kbd.IsOpen() || r.out.IsOpen());
    EXPECT_TRUE(r.watch.Missing());
    EXPECT_FALSE(r.watch.Look(r.Ports()).Changed());

    r.in.Devices = {"Karma In", "Keys"};
    r.out.Devices = {"Synth", "Karma Out"};
    r.kbd.RefuseOpen = false;
    EXPECT_EQ(r.watch.Look(r.Ports()).Back, (Names{"MIDI IN Sysex (Karma In)", "MIDI IN - Midi Controller (Keys)",
                                                   "MIDI OUT Sysex (Karma Out)"}));
    EXPECT_TRUE(r.in.IsOpen() && r.kbd.IsOpen() && r.out.IsOpen());
    EXPECT_FALSE(r.watch.Missing());
}

// A port whose device is there but refuses it when the ports open (a busy
// server) is not given up: it stays off line, and every later look tries it
// again until it opens; then it is told back. Meanwhile the owner is told to
// look again by itself, as nothing else may happen to cause a look.
TEST(PortWatch, APortRefusedWhenThePortsOpenIsOpenedOnceItCanBe) {
    struct Case {
        const char* what;
        PortChoice choice;
        Names back;
    };
    const std::vector<Case> cases = {
        {"chosen by name", kByName, {"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}},
        {"chosen by number", PortChoice{0, 2, 1, false, {}, {}, {}}, {"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}},
        {"the default output", PortChoice{0, 0, 1, false, "Karma In", DefaultOutputName, {}},
         {"MIDI IN Sysex (Karma In)", std::string("MIDI OUT Sysex (") + DefaultOutputName + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.in.RefuseOpen = r.out.RefuseOpen = true;
        r.Open(c.choice);
        EXPECT_FALSE(r.in.IsOpen() || r.out.IsOpen());
        EXPECT_FALSE(r.app.OffLineEditing);
        EXPECT_TRUE(r.watch.Missing());
        EXPECT_TRUE(r.watch.Refused());

        EXPECT_FALSE(r.watch.Look(r.Ports()).Changed()) << "still refused: nothing to tell";
        EXPECT_TRUE(r.watch.Refused());

        r.in.RefuseOpen = r.out.RefuseOpen = false;
        const PortLook look = r.watch.Look(r.Ports());
        EXPECT_EQ(look.Back, c.back);
        EXPECT_TRUE(look.InstrumentBack);
        EXPECT_TRUE(r.in.IsOpen() && r.out.IsOpen());
        EXPECT_FALSE(r.watch.Missing());
        EXPECT_FALSE(r.watch.Refused());
    }
}

TEST(PortWatch, TheStatusLineSaysWhatWentAndWhatCameBack) {
    const std::vector<std::pair<PortLook, std::string>> cases = {
        {PortLook{}, ""},
        {PortLook{{"MIDI OUT Sysex (JACK: b:in)"}, {}, {}, {}},
         "MIDI port gone, connected again when back: MIDI OUT Sysex (JACK: b:in)"},
        {PortLook{{"MIDI IN Sysex (a)", "MIDI OUT Sysex (b)"}, {}, {}, {}},
         "MIDI ports gone, connected again when back: MIDI IN Sysex (a), MIDI OUT Sysex (b)"},
        {PortLook{{}, {"MIDI IN Sysex (a)"}, {}, {}}, "MIDI port connected again: MIDI IN Sysex (a)"},
        {PortLook{{"MIDI IN - Midi Controller (k)"}, {"MIDI IN Sysex (a)", "MIDI OUT Sysex (b)"}, {}, {}},
         "MIDI port gone, connected again when back: MIDI IN - Midi Controller (k); "
         "MIDI ports connected again: MIDI IN Sysex (a), MIDI OUT Sysex (b)"},
        {PortLook{{}, {}, {"MIDI OUT Sysex (b)"}, {}}, "MIDI port connected to the chosen device: MIDI OUT Sysex (b)"},
        {PortLook{{}, {"MIDI IN Sysex (a)"}, {"MIDI IN Sysex (c)", "MIDI OUT Sysex (b)"}, {}},
         "MIDI port connected again: MIDI IN Sysex (a); "
         "MIDI ports connected to the chosen devices: MIDI IN Sysex (c), MIDI OUT Sysex (b)"},
        {PortLook{{}, {}, {}, {"MIDI IN Sysex (a)"}}, "MIDI connection removed in another program: MIDI IN Sysex (a)"},
        {PortLook{{"MIDI IN Sysex (a)"}, {}, {}, {"MIDI OUT Sysex (b)", "MIDI IN - Midi Controller (k)"}},
         "MIDI port gone, connected again when back: MIDI IN Sysex (a); "
         "MIDI connections removed in another program: MIDI OUT Sysex (b), MIDI IN - Midi Controller (k)"},
        {PortLook{{}, {}, {}, {}, {"MIDI IN Sysex (a -> c)", "MIDI OUT Sysex (b -> d)"}},
         "MIDI ports renamed by their programs, followed: MIDI IN Sysex (a -> c), MIDI OUT Sysex (b -> d)"},
    };
    for (const auto& [look, text] : cases) EXPECT_EQ(PortLookText(look), text);
}

// A device that left and came back between two looks (or whose program was
// killed and started again) is listed as before, but the connection went with
// it: the port is connected again; one that cannot be is told gone.
TEST(PortWatch, AListedDeviceNoLongerConnectedIsConnectedAgain) {
    struct Case {
        const char* what;
        bool refuse;
        Names back, gone;
        bool open;
    };
    const std::vector<Case> cases = {
        {"it opens again", false, {"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}, {}, true},
        {"it refuses", true, {}, {"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.Open(kByName);
        std::vector<std::pair<std::string, std::string>> asked;
        // The keyboard is still connected; the instrument's two ports are not.
        const PortConnectedFn connected = [&asked](const std::string& device, const std::string& own) {
            asked.emplace_back(device, own);
            return device == "Keys";
        };
        r.in.RefuseOpen = r.out.RefuseOpen = c.refuse;
        const PortLook look = r.watch.Look(r.Ports(), {connected});
        EXPECT_EQ(look.Back, c.back);
        EXPECT_EQ(look.Gone, c.gone);
        EXPECT_EQ(r.in.IsOpen(), c.open);
        EXPECT_EQ(r.out.IsOpen(), c.open);
        EXPECT_TRUE(r.kbd.IsOpen());
        EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{
                             {"Karma In", "MIDI IN Sysex"}, {"Keys", "MIDI IN - Midi Controller"},
                             {"Karma Out", "Velmoray out"}}));
        EXPECT_EQ(r.watch.Missing(), c.refuse);
    }
}

// A port that stands in for a chosen device missing at start-up moves to it as
// soon as it is listed; one the user chose in this run stays where it is; a
// chosen device that refuses to open leaves the port on its stand-in.
TEST(PortWatch, AStandInMovesToTheChosenDeviceWhenItComes) {
    const PortChoice standIn{0, 1, 0, false, "Keys", "Synth", {}};
    struct Case {
        const char* what;
        PortChoice wanted;
        bool refuseChosen;
        Names chosen;
        int in, out;  // the devices open afterwards
    };
    const std::vector<Case> cases = {
        {"the chosen devices come", kByName, false, {"MIDI IN Sysex (Karma In)", "MIDI OUT Sysex (Karma Out)"}, 1, 1},
        {"chosen in this run", standIn, false, {}, 0, 0},
        {"the chosen devices refuse", kByName, true, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.in.Devices = {"Keys"};
        r.out.Devices = {"Synth"};
        PortChoice run = standIn;
        r.watch.Watch(r.Ports(), run, OpenMidiPorts(r.app, r.Ports(), run, {}), c.wanted);
        EXPECT_FALSE(r.watch.Look(r.Ports()).Changed());

        r.in.Devices = {"Keys", "Karma In"};
        r.out.Devices = {"Synth", "Karma Out"};
        if (c.refuseChosen) r.in.RefuseNames = r.out.RefuseNames = {"Karma In", "Karma Out"};
        const PortLook look = r.watch.Look(r.Ports());
        EXPECT_EQ(look.Chosen, c.chosen);
        EXPECT_TRUE(look.Gone.empty());
        EXPECT_TRUE(r.in.IsOpen() && r.out.IsOpen());
        EXPECT_EQ(r.in.OpenedDevice, c.in);
        EXPECT_EQ(r.out.OpenedDevice, c.out);
        EXPECT_FALSE(r.watch.Missing());
        EXPECT_FALSE(r.watch.Look(r.Ports()).Changed()) << "told once";
    }
}

// Without a MIDI system when the ports open, the chosen ones (and the default
// output) wait for it, and are connected once it is reached.
TEST(PortWatch, PortsChosenWithoutAMidiSystemAreConnectedWhenItComes) {
    for (const PortChoice& choice : {kByName, PortChoice{0, 0, 1, false, "Karma In", DefaultOutputName, {}}}) {
        SCOPED_TRACE(choice.MidiOutName);
        Rig r;
        r.in.Ready = r.kbd.Ready = r.out.Ready = false;
        r.in.Devices = r.kbd.Devices = r.out.Devices = {};
        PortChoice run = choice;
        r.watch.Watch(r.Ports(), run, OpenMidiPorts(r.app, r.Ports(), run, {}), choice);
        EXPECT_TRUE(r.app.OffLineEditing);
        EXPECT_TRUE(r.watch.Missing());
        EXPECT_FALSE(r.watch.Look(r.Ports()).Changed());

        r.in.Ready = r.kbd.Ready = r.out.Ready = true;
        r.in.Devices = r.kbd.Devices = {"Karma In", "Keys"};
        r.out.Devices = {"Synth", "Karma Out"};
        const PortLook look = r.watch.Look(r.Ports());
        EXPECT_EQ(look.Back.size(), choice.KbdActivate ? 3u : 2u);
        EXPECT_TRUE(r.in.IsOpen() && r.out.IsOpen());
        EXPECT_EQ(r.out.OpenedDevice, choice.MidiOutName == DefaultOutputName ? -1 : 1);
        EXPECT_FALSE(r.watch.Missing());
    }
}

// The rule for one port at one look, case by case: what it does to the port
// (in order), the state it leaves and what is told.
TEST(PortWatch, EachPortStepsByOneRule) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        WatchedPort before;
        PortSight seen;
        Names opens, connects;  // the devices that open, and that connect again
        Calls calls;
        WatchedPort after;
        PortNews news;
    };
    const WatchedPort on{"A", true, {}, false}, gone{"A", false, {}, false}, standIn{"A", true, "W", false};
    const WatchedPort standInGone{"A", false, "W", false};
    // Listed, connected, came back since the last look, the chosen one listed.
    const PortSight listed{true, true, false, false}, unlisted{false, true, false, false};
    const PortSight cut{true, false, true, false}, cutElsewhere{true, false, false, false};
    const PortSight chosenToo{true, true, false, true};
    const WatchedPort leftCut{"A", true, {}, true};
    PortSight closedUnder = listed, cutUnsettled = cutElsewhere, notRunning = listed;
    closedUnder.Open = false;
    notRunning.Runs = false;
    cutUnsettled.Settled = false;
    const std::vector<Case> cases = {
        {"not watched", WatchedPort{}, unlisted, {}, {}, {}, WatchedPort{}, PortNews::None},
        {"there and connected", on, listed, {}, {}, {}, on, PortNews::None},
        {"its device went", on, unlisted, {}, {}, {"close"}, gone, PortNews::Gone},
        {"cut with its device, connected again", on, cut, {}, {"A"}, {"connect A"}, on, PortNews::Back},
        {"cut, opened again", on, cut, {"A"}, {}, {"connect A", "open A"}, on, PortNews::Back},
        {"cut for good", on, cut, {}, {}, {"connect A", "open A"}, gone, PortNews::Gone},
        {"cut in another program: left so", on, cutElsewhere, {"A"}, {"A"}, {}, leftCut, PortNews::Cut},
        {"left cut: told once", leftCut, cutElsewhere, {"A"}, {"A"}, {}, leftCut, PortNews::None},
        {"left cut, connected again elsewhere", leftCut, listed, {}, {}, {}, on, PortNews::Back},
        {"left cut, its device came back", leftCut, cut, {}, {"A"}, {"connect A"}, on, PortNews::Back},
        {"left cut, its device went", leftCut, unlisted, {}, {}, {"close"}, gone, PortNews::Gone},
        {"back", gone, listed, {"A"}, {}, {"open A"}, on, PortNews::Back},
        {"back but refusing: tried at the next look", gone, listed, {}, {}, {"open A"}, gone, PortNews::None},
        {"listed, its program not running yet: left until it runs", gone, notRunning, {"A"}, {}, {}, gone,
         PortNews::None},
        {"still away", gone, unlisted, {"A"}, {}, {}, gone, PortNews::None},
        {"a stand-in while the chosen one is away", standIn, listed, {"A", "W"}, {}, {}, standIn, PortNews::None},
        {"the chosen one comes", standIn, chosenToo, {"A", "W"}, {}, {"open W"}, WatchedPort{"W", true, {}, false},
         PortNews::Chosen},
        {"the chosen one comes to a stand-in that went", standInGone, PortSight{false, true, false, true}, {"W"}, {},
         {"open W"}, WatchedPort{"W", true, {}, false}, PortNews::Chosen},
        {"the chosen one refuses", standIn, chosenToo, {"A"}, {}, {"open W", "open A"}, standIn, PortNews::None},
        {"the chosen one and the stand-in refuse", standIn, chosenToo, {}, {}, {"open W", "open A"}, standInGone,
         PortNews::Gone},
        {"its device renamed: followed, connection kept", on, PortSight{true, true, false, false, "B"}, {}, {}, {},
         WatchedPort{"B", true, {}, false}, PortNews::Renamed},
        {"renamed and cut elsewhere: told cut", on, PortSight{true, false, false, false, "B"}, {"B"}, {"B"}, {},
         WatchedPort{"B", true, {}, true}, PortNews::Cut},
        {"a stand-in renamed stays one", standIn, PortSight{true, true, false, false, "B"}, {}, {}, {},
         WatchedPort{"B", true, "W", false}, PortNews::Renamed},
        {"closed under it (its client made again), opened again", on, closedUnder, {"A"}, {}, {"open A"}, on,
         PortNews::Back},
        {"closed under it and refused", on, closedUnder, {}, {}, {"open A"}, gone, PortNews::Gone},
        {"cut while news is still coming: judged later", on, cutUnsettled, {"A"}, {"A"}, {}, on, PortNews::Unsettled},
        {"cut while news is still coming, judged", on, cutElsewhere, {"A"}, {"A"}, {}, leftCut, PortNews::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls calls;
        const auto has = [](const Names& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        const PortMoves moves{[&calls] { calls.push_back("close"); },
                              [&](const std::string& d) {
                                  calls.push_back("connect " + d);
                                  return has(c.connects, d);
                              },
                              [&](const std::string& d) {
                                  calls.push_back("open " + d);
                                  return has(c.opens, d);
                              }};
        WatchedPort port = c.before;
        EXPECT_EQ(StepPort(port, c.seen, moves), c.news);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(port.Device, c.after.Device);
        EXPECT_EQ(port.Present, c.after.Present);
        EXPECT_EQ(port.Wanted, c.after.Wanted);
        EXPECT_EQ(port.Cut, c.after.Cut);
    }
}

// The extra keyboard chosen and activated but missing when the ports open is
// off for the moment, and opened on its device once that comes; one on the
// instrument's own input stays off.
TEST(PortWatch, AChosenKeyboardMissingWhenThePortsOpenIsOpenedWhenItComes) {
    for (const bool onInstrumentInput : {false, true}) {
        SCOPED_TRACE(onInstrumentInput ? "on the instrument's input" : "a keyboard of its own");
        Rig r;
        r.in.Devices = r.kbd.Devices = {"Karma In"};
        PortChoice wanted = kByName;
        if (onInstrumentInput) wanted.KbdInName = "Karma In";
        PortChoice run = wanted;
        run.KbdActivate = false;  // as the Setup window leaves it for the run
        r.watch.Watch(r.Ports(), run, OpenMidiPorts(r.app, r.Ports(), run, {}), wanted);
        EXPECT_FALSE(r.kbd.IsOpen());
        EXPECT_EQ(r.watch.Missing(), !onInstrumentInput);

        r.in.Devices = r.kbd.Devices = {"Karma In", "Keys"};
        const PortLook look = r.watch.Look(r.Ports());
        EXPECT_EQ(look.Back, onInstrumentInput ? Names{} : Names{"MIDI IN - Midi Controller (Keys)"});
        EXPECT_EQ(r.kbd.IsOpen(), !onInstrumentInput);
        EXPECT_FALSE(r.watch.Missing());
    }
}

// A device its program renames (as a bridge does) is followed under its new
// name: the port stays open on it, nothing is opened again, and the next look
// finds nothing to do. Without word of the rename the device is gone.
TEST(PortWatch, ARenamedDeviceIsFollowedUnderItsNewName) {
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "the rename is told" : "nobody tells");
        Rig r;
        r.Open(kByName);
        r.in.Devices = r.kbd.Devices = {"Karma In 2", "Keys"};
        r.in.RefuseOpen = true;  // an open again would close the port
        PortSystem system;
        if (told)
            system.RenamedTo = [](const std::string& device, const std::string& own) {
                return device == "Karma In" && own == InstrumentInTag ? std::string("Karma In 2") : std::string();
            };
        const PortLook look = r.watch.Look(r.Ports(), system);
        if (told) {
            EXPECT_EQ(look.Renamed, Names{"MIDI IN Sysex (Karma In -> Karma In 2)"});
            EXPECT_EQ(PortLookText(look),
                      "MIDI port renamed by its program, followed: MIDI IN Sysex (Karma In -> Karma In 2)");
            EXPECT_TRUE(r.in.IsOpen());
            EXPECT_EQ(r.watch.InDevice(), "Karma In 2");
            EXPECT_FALSE(r.watch.Missing());
            EXPECT_FALSE(r.watch.Look(r.Ports()).Changed()) << "told once";
        } else {
            EXPECT_EQ(look.Gone, Names{"MIDI IN Sysex (Karma In)"});
            EXPECT_FALSE(r.in.IsOpen());
        }
    }
}
