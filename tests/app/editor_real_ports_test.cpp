// The editor program on a JACK server with the instrument's program and other
// JACK programs beside it, every one a process of its own: the instrument
// restarting, the server dropping the editor's client, a port that could not
// open at the start, the server restarting under two editors, and what other
// programs do to the editor's connections. Each runs on a server that waits
// for a late client and on one with JACK's defaults (JACK1's drop a client
// late past half a second), on JACK1 and on JACK2. Both directions are checked with bytes: with
// "Keyboard LOCAL ON-OFF" on, the editor plays back to the instrument what
// the instrument plays.

#include <gtest/gtest.h>

#include <jack/jack.h>

#include "app/real_ports_fixture.h"

using namespace velmoray::testing;

namespace {

class EditorOnRealPorts : public ProgramsTest {};

}  // namespace

// The instrument's program ends (as a USB bridge unplugged, a synth program
// closed or killed) and starts again a second after it left while the server runs:
// the editor connects both directions again by itself, puts the instrument on
// the header's slot once (its start sequence), bytes go through, a connection
// the user made from the editor's output to another program stays, and the
// instrument's leaving is never told as a connection removed elsewhere.
TEST_P(EditorOnRealPorts, TheInstrumentsProgramBackASecondLaterIsConnectedAgainBothWays) {
    Instrument* synth = &StartProgram("synth");
    Instrument& monitor = StartProgram("monitor", {"--silent"});
    EditorProgram& editor = StartEditor();
    ChooseAndEnable(editor, *synth);
    ASSERT_TRUE(BytesGoThrough(*synth, 0x30)) << Saw(editor, *synth);
    const std::vector<std::string> out = EditorPortsAt(synth->In());
    ASSERT_EQ(out.size(), 1u) << Saw(editor, *synth);
    ASSERT_TRUE(patchbay.Connect(out.front(), monitor.In()));

    int note = 0x31;
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const std::size_t told = editor.LineCount();
        synth = &Restart(*synth, signal);
        EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(*synth); }, 10s)) << Saw(editor, *synth, told);
        EXPECT_TRUE(BytesGoThrough(*synth, note++)) << Saw(editor, *synth, told);
        std::this_thread::sleep_for(500ms);  // time for a second one
        EXPECT_EQ(StartSequencesHeard(*synth, 0), 1)
            << Joined(synth->LinesFrom(0), " / ") << "; " << Saw(editor, *synth, told);
        const std::vector<std::string> now = EditorPortsAt(synth->In());
        EXPECT_TRUE(now.size() == 1 && Has(patchbay.Connections(monitor.In()), now.front()))
            << "the user's connection to " << monitor.In() << " is gone: " << Joined(patchbay.Connections(monitor.In()))
            << "; " << Saw(editor, *synth, told);
        ExpectNotToldAsRemovedElsewhere(editor, told);
    }
}

// The editor stalls past the server's timeout while another program comes
// (the server tells every client of it): its whole process stopped before a
// cycle (a machine that swaps), or its process cycle stalled once it started
// while the window thread runs on (a cycle that waits on the window thread,
// a debugger's breakpoint). JACK1 with its defaults drops a client whose
// cycle started and did not end in time; a server that waits for late
// clients does not, nor do JACK2 and PipeWire. Either way the editor is back on line by itself with bytes
// through, and a drop is told as what it is.
TEST_P(EditorOnRealPorts, AnEditorStalledPastTheServersTimeoutIsBackOnLineByItself) {
    Instrument& synth = StartProgram("synth");
    EditorProgram& editor = StartEditor();
    ChooseAndEnable(editor, synth);
    ASSERT_TRUE(BytesGoThrough(synth, 0x30)) << Saw(editor, synth);

    int note = 0x31;
    for (const bool wholeProcess : {true, false}) {
        SCOPED_TRACE(wholeProcess ? "the whole process stopped" : "its process cycle stalled");
        const std::vector<std::string> before = EditorPortsAt(synth.In());
        ASSERT_EQ(before.size(), 1u) << Saw(editor, synth);
        const std::size_t told = editor.LineCount();
        bool dropped = false;
        std::unique_ptr<Instrument> passer;
        // Another program comes while the editor stalls; a moment later the
        // editor's port is gone if the server dropped its client.
        // (Times in JACK's default timeout: under ThreadSanitizer it is longer.)
        const int scale = kTestTimeScale;
        std::thread meanwhile([&] {
            std::this_thread::sleep_for(300ms * scale);
            passer = std::make_unique<Instrument>("passer", std::vector<std::string>{"--silent"});
            std::this_thread::sleep_for(1500ms * scale);
            dropped = !patchbay.Exists(before.front());
        });
        if (wholeProcess) {
            editor.Signal(SIGSTOP);
            std::this_thread::sleep_for(2s * scale);
            editor.Signal(SIGCONT);
        } else {
            EXPECT_GT(editor.HoldInJackFunction(reinterpret_cast<void*>(&jack_port_get_buffer), 2s * scale), 0)
                << "no cycle of the editor's ran";
        }
        meanwhile.join();
        if (!wholeProcess && GetParam() == ServerKind::JackDefaults && TestJack() == JackFlavour::Jack1) {
            EXPECT_TRUE(dropped) << "the server kept a client stalled four times its timeout";
        }
        EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(synth); }, 10s)) << Saw(editor, synth, told);
        EXPECT_TRUE(BytesGoThrough(synth, note++)) << Saw(editor, synth, told);
        if (dropped) {
            EXPECT_FALSE(editor.StatusLines(told).empty()) << "the drop was not told";
        }
        ExpectNotToldAsRemovedElsewhere(editor, told);
        passer.reset();
    }
}

namespace {

// A server with room for few ports, which another program fills.
class EditorOnAFullServer : public EditorOnRealPorts {
protected:
    int PortMax() const override { return 16; }
};

}  // namespace

// The instrument's ports cannot be opened at the start (the server has no room
// for the editor's ports): the editor says so, and opens and connects them by
// itself as soon as the server has room, with no button pressed.
TEST_P(EditorOnAFullServer, APortThatCouldNotOpenAtTheStartIsOpenedLaterByItself) {
    Instrument& synth = StartProgram("synth");
    ASSERT_NO_FATAL_FAILURE(SaveChoice(synth));
    Instrument& filler = StartProgram("filler", {"--fill"});
    ASSERT_FALSE(filler.WaitForLine("full").empty());

    EditorProgram& editor = StartEditor();
    ASSERT_TRUE(WaitUntil([&] { return editor.Errors().find("could not be set!") != std::string::npos; }, 10s))
        << "the ports opened on a full server? " << Saw(editor, synth);
    const std::size_t told = editor.LineCount();
    ASSERT_TRUE(filler.End(SIGTERM));
    EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(synth); }, 10s)) << Saw(editor, synth, told);
    EXPECT_TRUE(BytesGoThrough(synth, 0x30)) << Saw(editor, synth, told);
}

// Two editors, each on an instrument of its own, on one server that is killed,
// or stopped and started again a second later, while every program stays: both
// editors tell that the MIDI system went away, then connect their own ports
// to their own instrument again, and neither plays the other's notes.
TEST_P(EditorOnRealPorts, TwoEditorsAfterAServerRestartAreEachBackOnTheirOwnPorts) {
    std::vector<Instrument*> synths{&StartProgram("synth-a"), &StartProgram("synth-b")};
    std::vector<EditorProgram*> editor;
    for (const char* name : {"a", "b"}) {
        editor.push_back(&StartEditor(name));
        ChooseAndEnable(*editor.back(), *synths[editor.size() - 1]);
    }

    int note = 0x30;
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        std::vector<std::size_t> told{editor[0]->LineCount(), editor[1]->LineCount()};
        patchbay.Leave();
        server->Stop(signal);
        for (int i : {0, 1}) {
            EXPECT_TRUE(WaitUntil([&] { return editor[i]->StatusLine().starts_with("The MIDI system went away"); }, 10s))
                << editor[i]->StatusLine();
            EXPECT_TRUE(WaitUntil([&] { return !synths[i]->Running(); }, 10s));
        }
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(server->Start()) << server->Why();
        programs.clear();
        synths = {&StartProgram("synth-a"), &StartProgram("synth-b")};
        for (int i : {0, 1})
            EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(*synths[i]); }, 15s))
                << Saw(*editor[i], *synths[i], told[i]);
        const std::vector<std::string> a = EditorPortsAt(synths[0]->In()), b = EditorPortsAt(synths[1]->In());
        if (a.size() == 1 && b.size() == 1) {
            EXPECT_NE(ClientOf(a.front()), ClientOf(b.front())) << "one editor took both";
        }
        for (int i : {0, 1}) {
            const std::size_t otherHeard = synths[1 - i]->LineCount();
            EXPECT_TRUE(BytesGoThrough(*synths[i], note)) << Saw(*editor[i], *synths[i], told[i]);
            char hex[16];
            std::snprintf(hex, sizeof hex, "short 90 %02X 01", note++);
            EXPECT_FALSE(synths[1 - i]->Heard(hex, otherHeard)) << "the other editor played it";
            ExpectNotToldAsRemovedElsewhere(*editor[i], told[i]);
        }
    }
}

// A connection of the editor's removed in another program (a patchbay) is told
// once and left removed; "Enable " makes it again.
TEST_P(EditorOnRealPorts, AConnectionRemovedElsewhereIsToldOnceAndLeftRemoved) {
    Instrument& synth = StartProgram("synth");
    EditorProgram& editor = StartEditor();
    ChooseAndEnable(editor, synth);
    ASSERT_TRUE(BytesGoThrough(synth, 0x30)) << Saw(editor, synth);
    const std::vector<std::string> in = EditorPortsAt(synth.Out());
    ASSERT_EQ(in.size(), 1u);

    const std::size_t told = editor.LineCount();
    ASSERT_TRUE(patchbay.Disconnect(synth.Out(), in.front()));
    const std::string removed = "MIDI connection removed in another program: MIDI IN Sysex (JACK: " + synth.Out() + ")";
    EXPECT_TRUE(WaitUntil([&] { return editor.StatusLine() == removed; }, 10s)) << Saw(editor, synth, told);
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(EditorPortsAt(synth.Out()).empty()) << "connected again: " << Saw(editor, synth, told);
    const std::vector<std::string> texts = editor.StatusLines(told);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), removed), 1) << Saw(editor, synth, told);
    EXPECT_FALSE(editor.EnableIsGreen());

    editor.Click("okwc");
    EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(synth); }, 10s)) << Saw(editor, synth, told);
    EXPECT_TRUE(BytesGoThrough(synth, 0x31)) << Saw(editor, synth, told);
}

// "Enable " pressed while no server runs leaves the saved ports byte for byte
// as they were; a server and the instrument started later are found and
// connected by the editor itself.
TEST_P(EditorOnRealPorts, EnableWithoutAServerLeavesTheSavedPortsAsTheyWere) {
    Instrument* synth = &StartProgram("synth");
    ASSERT_NO_FATAL_FAILURE(SaveChoice(*synth));
    const std::filesystem::path saved = dir / "editor" / "midiports.txt";
    const std::string chosen = ReadWhole(saved);
    ASSERT_FALSE(chosen.empty());
    programs.clear();
    patchbay.Leave();
    server->Stop();

    EditorProgram& editor = StartEditor();
    editor.Click("okwc");
    EXPECT_FALSE(editor.EnableIsGreen());
    EXPECT_EQ(ReadWhole(saved), chosen);

    ASSERT_TRUE(server->Start()) << server->Why();
    synth = &StartProgram("synth");
    EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(*synth); }, 15s)) << Saw(editor, *synth);
    EXPECT_TRUE(BytesGoThrough(*synth, 0x30)) << Saw(editor, *synth);
    EXPECT_TRUE(editor.Quit()) << editor.Errors();
    EXPECT_EQ(ReadWhole(saved), chosen);
}

// The instrument's program renames its output port (as a bridge does): the
// editor follows it under its new name and says so, bytes still go through,
// and the saved ports stay as the user chose them.
TEST_P(EditorOnRealPorts, ARenamedPortIsFollowedAndTheSavedPortsStay) {
    Instrument& synth = StartProgram("synth");
    EditorProgram& editor = StartEditor();
    ChooseAndEnable(editor, synth);
    ASSERT_TRUE(BytesGoThrough(synth, 0x30)) << Saw(editor, synth);
    const std::string chosen = ReadWhole(dir / "editor" / "midiports.txt");

    const std::size_t told = editor.LineCount();
    synth.Say("rename out renamed");
    ASSERT_FALSE(synth.WaitForLine("renamed renamed").empty());
    // Another program comes: JACK1 tells nobody else of a rename, so this may
    // be the first the editor hears of it.
    StartProgram("gamma", {"--silent"});
    const std::string followed = "MIDI port renamed by its program, followed: MIDI IN Sysex (JACK: " + synth.Out() +
                                 " -> JACK: " + synth.Client + ":renamed)";
    EXPECT_TRUE(WaitUntil([&] { return editor.StatusLine() == followed; }, 10s)) << Saw(editor, synth, told);
    EXPECT_EQ(EditorPortsAt(synth.Client + ":renamed").size(), 1u) << Saw(editor, synth, told);
    EXPECT_TRUE(BytesGoThrough(synth, 0x31)) << Saw(editor, synth, told);
    EXPECT_TRUE(editor.Quit()) << editor.Errors();
    EXPECT_EQ(ReadWhole(dir / "editor" / "midiports.txt"), chosen);
}

// The extra keyboard chosen and activated but missing at the start is opened
// when its program comes, and what it plays reaches the instrument.
TEST_P(EditorOnRealPorts, AChosenKeyboardThatComesAfterTheStartIsRelayed) {
    Instrument& synth = StartProgram("synth");
    Instrument* keys = &StartProgram("keys", {"--silent"});
    {
        EditorProgram& first = StartEditor();
        ASSERT_TRUE(first.Pick("cbi", "JACK: " + synth.Out()));
        ASSERT_TRUE(first.Pick("cbo", "JACK: " + synth.In()));
        ASSERT_TRUE(first.Pick("cbk", "JACK: " + keys->Out()));
        const std::size_t from = synth.LineCount();
        first.Click("ChKbd");  // "Activate" enables the ports
        ASSERT_FALSE(synth.WaitForLine("sysex 6 01", from).empty()) << Saw(first, synth);
        ASSERT_TRUE(first.Quit()) << first.Errors();
        editors.clear();
    }
    ASSERT_TRUE(keys->End());
    Forget(*keys);

    EditorProgram& editor = StartEditor();
    keys = &StartProgram("keys", {"--silent"});
    EXPECT_TRUE(WaitUntil([&] { return EditorPortsAt(keys->Out()).size() == 1; }, 10s)) << Saw(editor, synth);
    const std::size_t from = synth.LineCount();
    EXPECT_TRUE(WaitUntil(
        [&] {
            keys->Send("90 3D 40");
            std::this_thread::sleep_for(200ms);
            return synth.Heard("short 90 3D 40", from);
        },
        10s))
        << Saw(editor, synth);
    EXPECT_EQ(editor.Get("ChKbd"), "checked");
}

// The saved instrument's program is not running when the editor starts (a
// bridge not started yet): the editor's output stands in on a port of its own,
// connected to nothing, or to a monitor by a patchbay, which takes every byte
// but is not the instrument. F3, Midi > Transmit Bank > Program Bank A, Start:
// without "Sync to Karma" and with it, the run stops at its first record, and
// the window and the status line say that no instrument is connected.
TEST_P(EditorOnRealPorts, ATransmitWithTheSavedInstrumentAbsentStopsAtItsFirstRecord) {
    {
        Instrument& synth = StartProgram("synth");
        ASSERT_NO_FATAL_FAILURE(SaveChoice(synth));
        ASSERT_TRUE(synth.End());
        Forget(synth);
    }
    for (const bool monitored : {false, true}) {
        SCOPED_TRACE(monitored ? "a monitor connected to the output" : "the output connected to nothing");
        EditorProgram& editor = StartEditorAgain();
        if (monitored) {
            Instrument& monitor = StartProgram("monitor", {"--silent"});
            std::string out;
            for (const std::string& port : patchbay.Ports())
                if (port.starts_with("Velmoray") && port.ends_with(":Velmoray out")) out = port;
            ASSERT_FALSE(out.empty()) << Joined(patchbay.Ports());
            ASSERT_TRUE(patchbay.Connect(out, monitor.In()));
            ASSERT_TRUE(WaitUntil([&] { return Has(patchbay.Connections(monitor.In()), out); }, 10s));
        }
        std::size_t from = editor.LineCount();
        editor.Say("show BANKS_Prg");
        ASSERT_FALSE(editor.WaitForLine("opened BANKS_Prg", from).empty()) << editor.Errors();
        from = editor.LineCount();
        editor.Say("menu BANKS_Prg Midi/Transmit Bank/Program Bank A");
        ASSERT_FALSE(editor.WaitForLine("menu BANKS_Prg", from).empty()) << Joined(editor.LinesFrom(from), " / ");

        const std::string why = " (no instrument is connected to the MIDI output)";
        for (const bool sync : {false, true}) {
            SCOPED_TRACE(sync ? "Sync to Karma" : "without Sync");
            if (sync) editor.Click("DumpType", "M_TRN");
            ASSERT_EQ(editor.Get("DumpType", "M_TRN"), sync ? "checked" : "unchecked");
            const std::size_t told = editor.LineCount();
            editor.Click("StartCom", "M_TRN");
            std::string stat;
            ASSERT_TRUE(WaitUntil(
                [&] {
                    stat = editor.Get("Stat", "M_TRN");
                    return stat.starts_with("Not sent: ");
                },
                10s))
                << "the run goes on: " << stat;
            EXPECT_TRUE(stat.starts_with("Not sent: Program INT-A1 ") && stat.ends_with(why)) << stat;
            const std::vector<std::string> statA = editor.LinesFrom(told, "statA ");
            EXPECT_TRUE(!statA.empty() && statA.back() == "statA " + stat) << Joined(statA, " / ");
            std::this_thread::sleep_for(500ms);
            EXPECT_EQ(editor.Get("Stat", "M_TRN"), stat) << "it went on after it stopped";
        }
        ASSERT_TRUE(editor.Quit()) << editor.Errors();
    }
}

// The editor closes on SIGTERM (a logout, `kill`) with the instrument
// connected, ten times over: its closing all-notes-off (controller 123 on
// each of the sixteen channels) reaches the instrument every time, whatever
// cycle the close falls in, before the editor's client leaves the server.
TEST_P(EditorOnRealPorts, TheClosingAllNotesOffReachesTheInstrumentEveryTime) {
    Instrument& synth = StartProgram("synth");
    ASSERT_NO_FATAL_FAILURE(SaveChoice(synth));
    for (int close = 1; close <= 10; ++close) {
        SCOPED_TRACE("close " + std::to_string(close));
        EditorProgram& editor = StartEditorAgain();
        ASSERT_TRUE(WaitUntil([&] { return ConnectedBothWays(synth); }, 10s)) << Saw(editor, synth);
        ASSERT_TRUE(BytesGoThrough(synth, 0x30)) << Saw(editor, synth);
        const std::size_t from = synth.LineCount();
        ASSERT_TRUE(editor.End(SIGTERM)) << editor.Errors();
        EXPECT_EQ(editor.Status(), 0) << editor.Errors();
        std::string missing;
        WaitUntil(
            [&] {
                missing.clear();
                for (int channel = 0; channel < 16; ++channel) {
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "short B%X 7B 00", channel);
                    if (!synth.Heard(hex, from)) missing += std::string(missing.empty() ? "" : ", ") + (hex + 6);
                }
                return missing.empty();
            },
            2s);
        EXPECT_EQ(missing, "") << "not heard; heard: " << Joined(synth.LinesFrom(from), " / ");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, EditorOnRealPorts, ServerKinds(), ServerKindName);
INSTANTIATE_TEST_SUITE_P(Servers, EditorOnAFullServer, ServerKinds(), ServerKindName);
