#pragma once
// The drum model's links bound to the editor's own senders and working store.

#include <string>

#include "core/app_state.h"
#include "core/working_store.h"
#include "global/drum_links.h"
#include "midi/midi_transmit.h"

namespace velmoray {

// The drum messages go out through the editor's senders.
class TransmitDrumSender : public DrumSender {
public:
    explicit TransmitDrumSender(MIDI_Transmit& transmit) : transmit_(transmit) {}
    void RequestDump(int code, int a, int b) override { transmit_.RequestDump(code, a, b); }
    void SendShortMsg(int status, int data1, int data2) override { transmit_.SendShortMsg(status, data1, data2); }
    void SendDrumParChange(int kit, int key, int parameter, int value) override {
        transmit_.SendDrumParChange(kit, key, parameter, value);
    }

private:
    MIDI_Transmit& transmit_;
};

// The working drum-kit file tkbdrk.dat. It is only ever written whole at 263,168
// bytes or one record at a time into a file of exactly that length. When the file
// on disk has any other form (missing, or kept as an all-kits dump), a single kit
// is saved by writing all user kits from the working set, which hold everything
// the file held: no record is ever zero-filled over a user's kit.
class WorkingDrumKitStore : public DrumKitStore {
public:
    explicit WorkingDrumKitStore(AppState& state, FileWriter write = WriteWholeFile)
        : state_(state), write_(std::move(write)) {}

    bool SaveDrumKitStore(int kit) override;
    bool WriteDrumKitFile(const Bytes& allUserKits) override;
    std::string Problem() const override { return problem_; }

private:
    bool done(const WriteResult& result);
    bool HandedToKeeper();

    AppState& state_;
    FileWriter write_;
    std::string problem_;
};

}  // namespace velmoray
