#pragma once
// Recorders of the receive road and the status labels: what the editor handed
// on, kept for a test to read.

#include <string>
#include <vector>

#include "core/bytes.h"
#include "midi/receive_road.h"

namespace velmoray {

class RecordingReceiveRoad : public ReceiveRoad {
public:
    std::vector<Bytes> Received;      // ReceiveSysex
    std::vector<Bytes> ParChanges;    // ApplyParChange
    std::vector<Bytes> DrumChanges;   // ApplyDrumParChange

    void ReceiveSysex(const Bytes& message) override { Received.push_back(message); }
    void ApplyParChange(const Bytes& body) override { ParChanges.push_back(body); }
    void ApplyDrumParChange(const Bytes& body) override { DrumChanges.push_back(body); }
    void Clear() { Received.clear(); ParChanges.clear(); DrumChanges.clear(); }
};

class RecordingStatus : public StatusSink {
public:
    std::string StatA, StatB;
    std::vector<std::string> StatBs;  // every text shown in StatB, oldest first
    int Writes = 0;
    void SetStatA(const std::string& text) override { StatA = text; ++Writes; }
    void SetStatB(const std::string& text) override {
        StatB = text;
        StatBs.push_back(text);
        ++Writes;
    }
};

}  // namespace velmoray
