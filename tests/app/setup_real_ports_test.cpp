// MIDI Setup of the editor program on a JACK server of the test's own, with
// other JACK programs beside it, each a process of its own: the devices chosen
// in MIDI Setup's lists are the ones the editor talks to, whatever else comes
// and goes; a start without them falls back for that run only; a device that
// leaves is told and connected again when it comes back; two editors each
// keep to their own connections; and the editor outlives its server.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/real_ports_fixture.h"

using namespace velmoray::testing;

namespace {

const std::string kInquiry = "sysex 6 01";
// MIDI Setup's lists: "cbi" MIDI IN Sysex, "cbo" MIDI OUT Sysex, "cbk" the extra keyboard;
// "okwc" Enable, "cex2" Disable, "ChKbd" Activate (the keyboard), "Gtt" Poll Karma.

class SetupOnRealPorts : public ProgramsTest {
protected:
    // Every entry of the lists is another program's device, never an editor's own port.
    void ExpectNoOwnPorts(EditorProgram& editor) {
        for (const char* list : {"cbi", "cbo", "cbk"})
            for (const std::string& entry : Entries(editor, list))
                EXPECT_EQ(entry.find("Velmoray"), std::string::npos) << list << ": " << entry;
    }
    std::string Picked(EditorProgram& editor, Instrument& instrument) {
        if (!editor.Pick("cbi", "JACK: " + instrument.Out())) return "not listed: " + instrument.Out();
        if (!editor.Pick("cbo", "JACK: " + instrument.In())) return "not listed: " + instrument.In();
        return {};
    }
    // The instrument's program ends and is started again `gap` after its client left the server.
    Instrument& BackAfter(Instrument& program, int signal, std::chrono::milliseconds gap) {
        const std::string client = program.Client;
        const std::vector<std::string> options = program.Options;
        Leaves(program, signal);
        std::this_thread::sleep_for(gap);
        return StartProgram(client, options);
    }
    // The program ends and its client leaves the server. A program killed while the
    // server waits for its cycle (one the machine has not run yet) keeps its ports
    // until the server's timeout (10 s on the patient server): nobody, the editor
    // included, can know it gone before.
    void Leaves(Instrument& program, int signal) {
        const std::string client = program.Client;
        EXPECT_TRUE(program.End(signal));
        Forget(program);
        EXPECT_TRUE(WaitUntil([&] { return !patchbay.Exists(client + ":in"); }, 15s));
    }
    // Whether a status line from line `from` on tells `news` ("connected again: ") of `port`
    // ("MIDI OUT Sysex (JACK: synth:in)"). The ports of a program that comes or goes may be
    // told in one text or one each.
    static bool ToldOf(EditorProgram& editor, const std::string& news, const std::string& port, std::size_t from) {
        return WaitUntil(
            [&] {
                for (const std::string& text : editor.StatusLines(from))
                    if (text.find(news) != std::string::npos && text.find(port) != std::string::npos) return true;
                return false;
            },
            10s);
    }
    // What the status line told of MIDI ports from line `from` on (not what the instrument sent).
    static std::vector<std::string> PortNews(EditorProgram& editor, std::size_t from) {
        std::vector<std::string> news = editor.StatusLines(from);
        std::erase_if(news, [](const std::string& text) { return text.find("MIDI") == std::string::npos; });
        return news;
    }
    std::filesystem::path Home(const std::string& name = "editor") const { return dir / name; }
    // "1" in velmoray.ini's line 30: the extra keyboard is activated.
    std::string KeyboardActivated() const {
        const std::vector<std::string> lines = FileLines(Home() / "velmoray.ini");
        return lines.size() > 29 ? lines[29] : "(velmoray.ini has " + std::to_string(lines.size()) + " lines)";
    }
};

}  // namespace

// Each of two programs chosen in turn is the one connected and the one that
// hears "Enable "'s device inquiry, also after Disable and Enable again.
TEST_P(SetupOnRealPorts, TheChosenClientIsTheOneConnected) {
    Instrument& alpha = StartProgram("alpha");
    Instrument& beta = StartProgram("beta");
    EditorProgram& editor = StartEditor();
    ExpectNoOwnPorts(editor);
    for (Instrument* chosen : {&alpha, &beta, &alpha}) {
        Instrument& other = chosen == &alpha ? beta : alpha;
        SCOPED_TRACE(chosen->Client);
        ASSERT_EQ(Picked(editor, *chosen), "");
        EXPECT_EQ(InquiryReachesOnly(editor, "okwc", *chosen, other), "");
        EXPECT_TRUE(ConnectedBothWays(*chosen)) << Saw(editor, *chosen);
        EXPECT_TRUE(EditorPortsAt(other.In()).empty() && EditorPortsAt(other.Out()).empty()) << Saw(editor, other);
        ExpectNoOwnPorts(editor);

        editor.Click("cex2");
        EXPECT_EQ(InquiryReachesOnly(editor, "okwc", *chosen, other), "");
    }
}

// A start without the chosen program falls back to the lists' first entries
// for that run only and says so: closing leaves the chosen ports' names byte
// for byte as they were, and the extra keyboard, missing too, stays activated
// in the settings. With both back, the next start talks to them without a word.
TEST_P(SetupOnRealPorts, AStartWithoutTheChosenClientLeavesTheChosenPortsAsTheyWere) {
    Instrument& alpha = StartProgram("alpha");
    Instrument* beta = &StartProgram("beta");
    Instrument* keys = &StartProgram("keys", {"--silent"});
    {
        EditorProgram& first = StartEditor();
        ASSERT_EQ(Picked(first, *beta), "");
        ASSERT_TRUE(first.Pick("cbk", "JACK: " + keys->Out()));
        const std::size_t from = beta->LineCount();
        first.Click("ChKbd");  // "Activate" enables the ports
        ASSERT_FALSE(beta->WaitForLine(kInquiry, from).empty()) << Saw(first, *beta);
        ASSERT_TRUE(first.Quit()) << first.Errors();
    }
    const std::string chosen = ReadWhole(Home() / "midiports.txt");
    ASSERT_EQ(chosen, "JACK: beta:out\r\nJACK: beta:in\r\nJACK: keys:out\r\n");
    ASSERT_EQ(KeyboardActivated(), "1");

    ASSERT_TRUE(beta->End());
    ASSERT_TRUE(keys->End());
    Forget(*beta);
    Forget(*keys);
    {
        EditorProgram& editor = StartEditorAgain();
        const std::string told = editor.Errors();
        EXPECT_NE(told.find("MIDI IN Sysex\nMidi IN Interface not set! Default to JACK: alpha:out\n"), std::string::npos)
            << told;
        EXPECT_NE(told.find("MIDI OUT Sysex\nMidi OUT Interface not set! Default to Default MIDI Output\n"),
                  std::string::npos)
            << told;
        EXPECT_EQ(editor.Get("cbi"), "JACK: alpha:out");
        EXPECT_EQ(editor.Get("ChKbd"), "unchecked");
        EXPECT_EQ(EditorPortsAt(alpha.Out()).size(), 1u) << "the fallback is not used: " << Saw(editor, alpha);
        EXPECT_TRUE(editor.Quit()) << editor.Errors();
    }
    EXPECT_EQ(ReadWhole(Home() / "midiports.txt"), chosen);
    EXPECT_EQ(KeyboardActivated(), "1");

    beta = &StartProgram("beta");
    keys = &StartProgram("keys", {"--silent"});
    EditorProgram& editor = StartEditorAgain();
    EXPECT_EQ(editor.Errors().find("not set!"), std::string::npos) << editor.Errors();
    EXPECT_EQ(editor.Get("cbi"), "JACK: beta:out");
    EXPECT_EQ(editor.Get("cbo"), "JACK: beta:in");
    EXPECT_EQ(editor.Get("ChKbd"), "checked");
    EXPECT_EQ(EditorPortsAt(keys->Out()).size(), 1u) << Saw(editor, *keys);
    EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *beta, alpha), "");
}

// The chosen program leaves and comes back, in an instant (faster than a look
// may come) or once the editor told it gone: the editor connects both ways
// again by itself, with bytes through. While it is gone "Enable " is not green
// and what Poll Karma sends is told as not sent.
TEST_P(SetupOnRealPorts, AChosenClientThatLeavesIsToldAndConnectedAgainWhenItReturns) {
    Instrument& alpha = StartProgram("alpha", {"--silent"});
    Instrument* beta = &StartProgram("beta");
    EditorProgram& editor = StartEditor();
    ChooseAndEnable(editor, *beta);
    ASSERT_TRUE(BytesGoThrough(*beta, 0x30)) << Saw(editor, *beta);
    const std::vector<std::string> ports{"MIDI IN Sysex (JACK: beta:out)", "MIDI OUT Sysex (JACK: beta:in)"};

    struct Leave {
        const char* what;
        int signal;
        std::chrono::milliseconds gap;  // from its client's leave to its start; 0: once the editor told it
    };
    int note = 0x31;
    for (const Leave& leave : {Leave{"back in 50 ms", SIGTERM, 50ms}, Leave{"killed, back in 200 ms", SIGKILL, 200ms},
                               Leave{"back in 400 ms", SIGTERM, 400ms}, Leave{"back once told", SIGKILL, 0ms}}) {
        SCOPED_TRACE(leave.what);
        const std::size_t told = editor.LineCount();
        if (leave.gap == 0ms) {
            Leaves(*beta, leave.signal);
            for (const std::string& port : ports)
                EXPECT_TRUE(ToldOf(editor, "gone, connected again when back: ", port, told)) << Saw(editor, alpha, told);
            EXPECT_FALSE(editor.EnableIsGreen());
            editor.Click("Gtt");
            EXPECT_FALSE(Told(editor, "Not sent: ", told, 5s).empty()) << Saw(editor, alpha, told);
            beta = &StartProgram("beta");
        } else {
            beta = &BackAfter(*beta, leave.signal, leave.gap);
        }
        for (const std::string& port : ports)
            EXPECT_TRUE(ToldOf(editor, "connected again: ", port, told)) << port << ": " << Saw(editor, *beta, told);
        EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(*beta); }, 10s)) << Saw(editor, *beta, told);
        EXPECT_TRUE(WaitUntil([&] { return editor.EnableIsGreen(); }, 2s));
        EXPECT_TRUE(BytesGoThrough(*beta, note++)) << Saw(editor, *beta, told);
        EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *beta, alpha), "");
        EXPECT_EQ(editor.Get("cbi"), "JACK: beta:out");
        EXPECT_EQ(editor.Get("cbo"), "JACK: beta:in");
        ExpectNotToldAsRemovedElsewhere(editor, told);
    }
}

// The editor started before its instrument's program falls back for the run,
// then moves to the chosen ports as soon as they come and says so, leaving the
// saved names as they were; ports the user chose in this run stay as they are.
TEST_P(SetupOnRealPorts, TheChosenClientThatComesAfterTheStartIsUsed) {
    Instrument& alpha = StartProgram("alpha");
    Instrument* beta = &StartProgram("beta");
    ASSERT_NO_FATAL_FAILURE(SaveChoice(*beta));
    const std::string chosen = ReadWhole(Home() / "midiports.txt");

    for (const bool userChoosesAlpha : {false, true}) {
        SCOPED_TRACE(userChoosesAlpha ? "the user chose other ports" : "the fallback stands in");
        ASSERT_TRUE(beta->End());
        Forget(*beta);
        EditorProgram& editor = StartEditorAgain();
        EXPECT_NE(editor.Errors().find("Interface not set! Default to "), std::string::npos) << editor.Errors();
        if (userChoosesAlpha) {
            ASSERT_EQ(Picked(editor, alpha), "");
            editor.Click("okwc");
        }
        const std::size_t told = editor.LineCount();
        beta = &StartProgram("beta");
        if (!userChoosesAlpha) {
            for (const char* port : {"MIDI IN Sysex (JACK: beta:out)", "MIDI OUT Sysex (JACK: beta:in)"})
                EXPECT_TRUE(ToldOf(editor, "connected to the chosen device", port, told))
                    << port << ": " << Saw(editor, *beta, told);
            EXPECT_EQ(editor.Get("cbi"), "JACK: beta:out");
            EXPECT_EQ(editor.Get("cbo"), "JACK: beta:in");
            EXPECT_TRUE(ConnectedBothWays(*beta)) << Saw(editor, *beta, told);
            EXPECT_TRUE(EditorPortsAt(alpha.Out()).empty()) << Saw(editor, alpha, told);
            EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *beta, alpha), "");
            EXPECT_TRUE(editor.Quit()) << editor.Errors();
            EXPECT_EQ(ReadWhole(Home() / "midiports.txt"), chosen);
        } else {
            std::this_thread::sleep_for(1s);
            for (const std::string& text : editor.StatusLines(told))
                EXPECT_EQ(text.find("chosen"), std::string::npos) << text;
            EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", alpha, *beta), "");
            EXPECT_TRUE(EditorPortsAt(beta->In()).empty() && EditorPortsAt(beta->Out()).empty())
                << Saw(editor, *beta, told);
            EXPECT_TRUE(editor.Quit()) << editor.Errors();
        }
    }
}

// A first start with no ports chosen takes the first input and the default
// output, which goes to the first device JACK lists: when the program behind
// them restarts, both are connected again, and "Enable " is green again.
TEST_P(SetupOnRealPorts, TheDefaultOutputIsConnectedAgainAsTheInputIs) {
    Instrument* alpha = &StartProgram("alpha");
    Instrument& beta = StartProgram("beta");
    EditorProgram& editor = StartEditor();
    ASSERT_EQ(editor.Get("cbi"), "JACK: alpha:out");
    ASSERT_EQ(editor.Get("cbo"), Entries(editor, "cbo").front());
    ASSERT_EQ(EditorPortsAt(alpha->In()).size(), 1u) << "the default output does not go to alpha: "
                                                     << Saw(editor, *alpha);
    EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *alpha, beta), "");
    for (const std::chrono::milliseconds gap : {0ms, 300ms}) {
        SCOPED_TRACE(gap.count());
        const std::size_t told = editor.LineCount();
        alpha = &BackAfter(*alpha, SIGTERM, gap);
        EXPECT_TRUE(ToldOf(editor, "connected again: ", "MIDI OUT Sysex (JACK: alpha:in)", told)) << Saw(editor, *alpha, told);
        EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(*alpha); }, 10s)) << Saw(editor, *alpha, told);
        EXPECT_TRUE(WaitUntil([&] { return editor.EnableIsGreen(); }, 2s));
        EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *alpha, beta), "");
    }
}

namespace {

class TwoEditorsOnRealPorts : public SetupOnRealPorts {};

}  // namespace

// Two editors on one instrument: a connection removed from one editor's port is
// told by that editor alone, the other stays on line and says nothing; when the
// instrument's program comes back in an instant, each editor connects its own
// ports again, never the other's.
TEST_P(TwoEditorsOnRealPorts, EachEditorKeepsToItsOwnConnections) {
    Instrument* beta = &StartProgram("beta");
    EditorProgram& a = StartEditor("a");
    ChooseAndEnable(a, *beta);
    const std::vector<std::string> aIn = EditorPortsAt(beta->Out()), aOut = EditorPortsAt(beta->In());
    ASSERT_EQ(aIn.size(), 1u);
    ASSERT_EQ(aOut.size(), 1u);
    EditorProgram& b = StartEditor("b");
    ChooseAndEnable(b, *beta);
    std::vector<std::string> bIn = EditorPortsAt(beta->Out()), bOut = EditorPortsAt(beta->In());
    std::erase(bIn, aIn.front());
    std::erase(bOut, aOut.front());
    ASSERT_EQ(bIn.size(), 1u) << Saw(b, *beta);
    ASSERT_EQ(bOut.size(), 1u) << Saw(b, *beta);
    ASSERT_NE(ClientOf(aIn.front()), ClientOf(bIn.front()));
    ASSERT_TRUE(WaitUntil([&] { return a.EnableIsGreen() && b.EnableIsGreen(); }, 5s));

    const std::size_t aTold = a.LineCount(), bTold = b.LineCount();
    const std::string removedIn = "MIDI connection removed in another program: MIDI IN Sysex (JACK: beta:out)";
    ASSERT_TRUE(patchbay.Disconnect(beta->Out(), aIn.front()));
    EXPECT_EQ(Told(a, "MIDI connection removed", aTold), removedIn) << Saw(a, *beta, aTold);
    EXPECT_FALSE(a.EnableIsGreen());
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(PortNews(b, bTold).empty()) << Saw(b, *beta, bTold);
    EXPECT_TRUE(b.EnableIsGreen());
    EXPECT_EQ(EditorPortsAt(beta->Out()), bIn) << "made again: " << Saw(a, *beta, aTold);

    ASSERT_TRUE(patchbay.Disconnect(bOut.front(), beta->In()));
    EXPECT_EQ(Told(b, "MIDI connection removed", bTold),
              "MIDI connection removed in another program: MIDI OUT Sysex (JACK: beta:in)")
        << Saw(b, *beta, bTold);
    EXPECT_FALSE(b.EnableIsGreen());
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(PortNews(a, aTold), std::vector<std::string>{removedIn}) << "more about the first editor's ports";
    EXPECT_EQ(EditorPortsAt(beta->In()), aOut) << "made again: " << Saw(b, *beta, bTold);

    // The instrument's program leaves and comes back in an instant: each editor
    // connects its own two ports again.
    beta = &BackAfter(*beta, SIGTERM, 200ms);
    EXPECT_TRUE(WaitUntil([&] { return a.EnableIsGreen() && b.EnableIsGreen(); }, 10s))
        << Saw(a, *beta, aTold) << " / " << Saw(b, *beta, bTold);
    std::this_thread::sleep_for(500ms);
    for (const auto& [device, own] : {std::pair{beta->Out(), std::vector{aIn.front(), bIn.front()}},
                                      std::pair{beta->In(), std::vector{aOut.front(), bOut.front()}}}) {
        const std::vector<std::string> now = EditorPortsAt(device);
        EXPECT_EQ(now.size(), 2u) << device << ": " << Joined(now);
        for (const std::string& port : own) EXPECT_TRUE(Has(now, port)) << port << " to " << device;
    }
}

namespace {

class SetupOnAServerThatStops : public SetupOnRealPorts {};

}  // namespace

// The server stops under the editor (cleanly or killed; started again at once
// or a second later): it runs on off-line and tells so, "Enable " is no longer
// green, Poll Karma has nowhere to go; when a server starts again under the
// same name with the programs, the chosen ports are connected again by the
// editor itself and listed.
TEST_P(SetupOnAServerThatStops, TheEditorOutlivesItsServerAndIsBackOnLineAfterAnyRestart) {
    Instrument* alpha = &StartProgram("alpha", {"--silent"});
    Instrument* beta = &StartProgram("beta");
    EditorProgram& editor = StartEditor();
    ChooseAndEnable(editor, *beta);
    ASSERT_TRUE(editor.EnableIsGreen());

    struct Stop {
        const char* what;
        int signal;
        std::chrono::milliseconds gap;  // between its end and the new start
    };
    int note = 0x30;
    for (const Stop& stop : {Stop{"stopped", SIGTERM, 0ms}, Stop{"killed", SIGKILL, 0ms},
                             Stop{"stopped, started 1 s later", SIGTERM, 1s},
                             Stop{"killed, started 1 s later", SIGKILL, 1s}}) {
        SCOPED_TRACE(stop.what);
        const std::size_t told = editor.LineCount();
        patchbay.Leave();
        server->Stop(stop.signal);
        EXPECT_FALSE(Told(editor, "The MIDI system went away", told).empty()) << Saw(editor, *beta, told);
        EXPECT_FALSE(editor.EnableIsGreen());
        editor.Click("Gtt");  // nothing to send to: nothing happens
        std::this_thread::sleep_for(stop.gap);
        ASSERT_TRUE(editor.Running()) << editor.Errors();
        ASSERT_TRUE(server->Start()) << server->Why();
        programs.clear();
        alpha = &StartProgram("alpha", {"--silent"});
        beta = &StartProgram("beta");
        EXPECT_TRUE(WaitUntil([&] { return editor.EnableIsGreen(); }, 15s)) << Saw(editor, *beta, told);
        EXPECT_TRUE(ConnectedBothWays(*beta)) << Saw(editor, *beta, told);
        EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *beta, *alpha), "");
        EXPECT_TRUE(BytesGoThrough(*beta, note++)) << Saw(editor, *beta, told);
        EXPECT_TRUE(Has(Entries(editor, "cbi"), "JACK: beta:out"));
        EXPECT_EQ(editor.Get("cbo"), "JACK: beta:in");
        ExpectNotToldAsRemovedElsewhere(editor, told);
    }
}

// Started without a MIDI system at all, the editor says so on the status line,
// not in a box; a JACK server started afterwards is found within 3 s, and the
// chosen program on it is connected without a restart. "Enable " then opens
// the chosen ports without a word.
TEST_P(SetupOnAServerThatStops, AStartWithoutAMidiSystemFindsAServerStartedLater) {
    StartProgram("alpha", {"--silent"});
    Instrument* beta = &StartProgram("beta");
    ASSERT_NO_FATAL_FAILURE(SaveChoice(*beta));
    programs.clear();
    patchbay.Leave();
    server->Stop();

    EditorProgram& editor = StartEditorAgain();
    struct stat seq {};
    if (stat("/dev/snd/seq", &seq) != 0) {
        EXPECT_EQ(editor.StatusLine(),
                  "No ALSA MIDI on this computer and no JACK server: the editor works off-line");
    }
    EXPECT_EQ(editor.Errors().find("Midi Interface is not setup"), std::string::npos) << editor.Errors();
    EXPECT_FALSE(editor.EnableIsGreen());

    ASSERT_TRUE(server->Start()) << server->Why();
    const auto started = ProgramClock::now();
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<std::string> all = patchbay.Ports();
            return std::any_of(all.begin(), all.end(), [&](const std::string& p) { return ClientOf(p) != "alpha"; });
        },
        10s));
    const auto found = ProgramClock::now() - started;
    EXPECT_LE(found, 3s) << "the server was found after "
                         << std::chrono::duration_cast<std::chrono::milliseconds>(found).count() << " ms";
    Instrument& alpha = StartProgram("alpha", {"--silent"});
    beta = &StartProgram("beta");
    EXPECT_TRUE(WaitUntil([&] { return ConnectedBothWays(*beta); }, 10s)) << Saw(editor, *beta);
    EXPECT_EQ(InquiryReachesOnly(editor, "Gtt", *beta, alpha), "");

    const std::string said = editor.Errors();
    EXPECT_EQ(InquiryReachesOnly(editor, "okwc", *beta, alpha), "");
    EXPECT_EQ(editor.Errors(), said);
    EXPECT_TRUE(editor.EnableIsGreen());
}

// The server stops (cleanly or killed) under the editor, which runs on; a
// SIGTERM then closes it with status 0 and its working banks written.
TEST_P(SetupOnAServerThatStops, TheEditorRunsOnWhenItsServerStopsAndClosesOnTermWithItsFilesWritten) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        if (signal != SIGTERM) {
            ASSERT_TRUE(server->Start()) << server->Why();
        }
        Instrument& beta = StartProgram("beta");
        EditorProgram& editor = StartEditorAgain();
        ChooseAndEnable(editor, beta);
        const std::size_t told = editor.LineCount();
        programs.clear();
        patchbay.Leave();
        server->Stop(signal);
        EXPECT_FALSE(Told(editor, "The MIDI system went away", told).empty()) << Saw(editor, beta, told);
        std::this_thread::sleep_for(2s);
        ASSERT_TRUE(editor.Running()) << "ended with " << editor.Status() << ": " << editor.Errors();

        const std::filesystem::path programBank = Home() / "tkbprg0.dat", combiBank = Home() / "tkbcmb0.dat";
        ASSERT_TRUE(std::filesystem::remove(programBank));
        ASSERT_TRUE(std::filesystem::remove(combiBank));
        EXPECT_TRUE(editor.End(SIGTERM));
        EXPECT_EQ(editor.Status(), 0) << editor.Errors();
        EXPECT_NE(editor.Errors().find("closed on SIGTERM"), std::string::npos) << editor.Errors();
        EXPECT_TRUE(std::filesystem::exists(programBank) && std::filesystem::file_size(programBank) > 0);
        EXPECT_TRUE(std::filesystem::exists(combiBank) && std::filesystem::file_size(combiBank) > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SetupOnRealPorts, ServerKinds(), ServerKindName);
INSTANTIATE_TEST_SUITE_P(Servers, TwoEditorsOnRealPorts, ServerKinds(), ServerKindName);
INSTANTIATE_TEST_SUITE_P(Servers, SetupOnAServerThatStops, ServerKinds(), ServerKindName);
