#pragma once
// The editor's MIDI road on loopback ports with the simulated instrument at
// the other end, for the tests of the road and of the windows above it.

#include <memory>

#include "core/app_state.h"
#include "midi/fake_instrument.h"
#include "transfer/midi_road.h"

namespace velmoray::testing {

struct RoadRig {
    AppState state;
    RecordingStatus status;
    LoopbackMidiIn* cable = nullptr;
    FakeInstrument* karma = nullptr;
    std::unique_ptr<MidiRoad> road;

    RoadRig() {
        auto in = std::make_unique<LoopbackMidiIn>(InstrumentInTag);
        cable = in.get();
        auto fake = std::make_unique<FakeInstrument>(*cable);
        karma = fake.get();
        road = std::make_unique<MidiRoad>(state, status, std::move(in), std::make_unique<LoopbackMidiIn>(KeyboardInTag),
                                          std::move(fake));
    }
};

}  // namespace velmoray::testing
