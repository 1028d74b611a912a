#pragma once
// Recorders of the receive road and the status labels: what the editor handed
// on, kept for a test to read.

#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "midi/status_lines.h"

namespace velmoray {

class RecordingReceiveRoad : public ReceiveRoad {
public:
    std::vector<Bytes> Received;      // ReceiveSysex and ReceiveUnsent
    std::vector<Bytes> Unsent;        // ReceiveUnsent: the editor's own that did not go
    std::vector<Bytes> ParChanges;    // ApplyParChange
    std::vector<Bytes> DrumChanges;   // ApplyDrumParChange

    void ReceiveSysex(const Bytes& message) override { Received.push_back(message); }
    void ReceiveUnsent(const Bytes& message) override {
        Received.push_back(message);
        Unsent.push_back(message);
    }
    void ApplyParChange(const Bytes& body) override { ParChanges.push_back(body); }
    void ApplyDrumParChange(const Bytes& body) override { DrumChanges.push_back(body); }
    void Clear() { Received.clear(); Unsent.clear(); ParChanges.clear(); DrumChanges.clear(); }
};

// The status labels, holding texts by the main window's rules.
class RecordingStatus : public StatusSink {
public:
    std::string StatA, StatB;
    std::vector<std::string> StatBs;  // every text shown in StatB, oldest first
    int Writes = 0;
    void SetStatA(const std::string& text) override { TellStatus(StatusField::A, StatusHold::Passing, text); }
    void SetStatB(const std::string& text) override { TellStatus(StatusField::B, StatusHold::Passing, text); }
    void TellStatus(StatusField label, StatusHold hold, const std::string& text) override {
        ++Writes;
        if (lines_.Tell(label, hold, text)) show(label);
    }
    void EndStatus(const std::string& text) override {
        if (const std::optional<StatusField> label = lines_.End(text)) show(*label);
    }
    bool Stays(StatusField label) const { return lines_.Stays(label); }

private:
    void show(StatusField label) {
        if (label == StatusField::A) {
            StatA = lines_.Shown(label);
            return;
        }
        StatB = lines_.Shown(label);
        StatBs.push_back(StatB);
    }
    StatusLines lines_;
};

}  // namespace velmoray
