// Any message from the extra keyboard, and any message other than system-exclusive
// from the instrument's input, goes through the input events without harm: what
// is passed on to the instrument is always a channel message (80h..EFh) with data
// bytes of 0..127, on channel 1 unless "Midi Channel Thru" is on, and what drives
// the on-screen controls stays in 0..127.
//
// Input: options (1 byte), play channel, learned controller, then messages of a
// head byte (bit 7: the instrument's input rather than the keyboard's; bits 0..3:
// the length) and their bytes.
#include <cstdint>
#include <memory>

#include "core/app_state.h"
#include "fuzz_input.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "transfer/midi_road.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

struct Status : StatusSink {
    void SetStatA(const std::string&) override {}
    void SetStatB(const std::string&) override {}
};

void InRange(int value, const char* what) {
    if (value < 0 || value > 127) Fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AppState app;
    const std::uint8_t options = in.byte();
    app.PlayChannel = in.byte() & 0x0F;

    Status status;
    auto instrument = std::make_unique<LoopbackMidiIn>(InstrumentInTag);
    auto keyboard = std::make_unique<LoopbackMidiIn>(KeyboardInTag);
    auto out = std::make_unique<LoopbackMidi>();
    LoopbackMidiIn& cable = *instrument;
    LoopbackMidiIn& keys = *keyboard;
    LoopbackMidi& port = *out;
    keys.Devices = cable.Devices = {"Karma", "Keyboard"};
    MidiRoad road(app, status, std::move(instrument), std::move(keyboard), std::move(out));
    PortChoice choice{0, 1, 1, true, {}, {}, {}};
    const PortsOpened opened = road.Open(choice, {});
    if (!opened.In || !opened.Kbd || !opened.Out) Fail("the loopback ports do not open");
    app.OffLineEditing = (options & 1) != 0;
    road.Input.Options.LocalThru = (options >> 1) & 1;
    road.Input.Options.KbdChannelThru = (options & 4) != 0;
    road.Input.Options.KbdStatusBar = (options & 8) != 0;
    road.Input.Options.KbdControlCC = in.byte() & 0x7F;
    road.Input.Keyboard.ExtKbdDriveControl = [](int v) { InRange(v, "a controller value outside 0..127"); };
    road.Input.Keyboard.ShowProgress = [](int maximum, int v) {
        if (maximum != 127) Fail("progress maximum");
        InRange(v, "a progress value outside 0..127");
    };
    road.Input.Keyboard.ShowJoystickLevel = [](int v) { InRange(v, "a level outside 0..127"); };
    // System-exclusive messages from the instrument reach the dispatcher; nothing is saved here.
    road.Receive.WriteFile = [](const std::filesystem::path&, const Bytes&) { return WriteResult{true, {}}; };

    while (in.left() > 0) {
        const std::uint8_t head = in.byte();
        const Bytes message = in.take(head & 0x0F);
        const std::size_t sent = port.Sent.size();
        const bool fromKeyboard = (head & 0x80) == 0;
        if (fromKeyboard) {
            keys.Inject(message);
            road.OnKeyboardInput();
        } else {
            cable.Inject(message);
            road.OnInstrumentInput();
        }
        for (std::size_t i = sent; i < port.Sent.size(); ++i) {
            const Bytes& m = port.Sent[i];
            if (m.empty() || m.at(1) < 0x80 || m.at(1) > 0xEF) Fail("something other than a channel message was sent");
            for (std::size_t p = 2; p <= m.size(); ++p)
                if (m.at(p) > 0x7F) Fail("a data byte of 80h or more was sent");
            if (fromKeyboard && !road.Input.Options.KbdChannelThru && (m.at(1) & 0x0F) != 0)
                Fail("a keyboard message kept its channel without Midi Channel Thru");
        }
    }
    return 0;
}
