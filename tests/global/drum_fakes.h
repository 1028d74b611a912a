/*
 * Builds repeatable test data and dump messages, and provides fakes for the interfaces the drum
 * model calls. Apart from the name table, the fakes append what they are told to vectors or count
 * it, and a test reads these afterwards in call order. A few public flags, such as bulk or fails,
 * are set by the test and steer the answers. The dump builders take their header from AppState, so
 * the global channel must be set before a dump is built.
 */
#pragma once
// Recording stand-ins for what the drum model talks to.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <random>

#include "core/app_state.h"
#include "core/korg7bit.h"
#include "global/drum_links.h"

namespace velmoray::testing {

// The standard fixes the output of mt19937, so a test can call this again with the same size and
// seed to get the expected bytes instead of keeping a copy.
inline Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    // One draw per byte; positions start at 1, so the loop runs up to and including n.
    for (std::size_t i = 1; i <= n; ++i) b.set(i, static_cast<int>(rng() & 0xFF));
    return b;
}

// The instrument's one-kit dump: F0 42 3g 5D 52 01 kit 00, the packed kit, F7.
inline Bytes OneKitDump(const AppState& app, int kit, const Bytes& record) {
    Bytes m = app.SysExHeader();
    // SysEx data bytes must stay below 0x80, hence the mask: kit 100 goes out as 0x64.
    m += Bytes{0x52, 0x01, static_cast<std::uint8_t>(kit & 0x7F), 0x00};
    m += EnCodeKorgData(record);
    m.append(0xF7);
    return m;
}

// The dump of all user kits: F0 42 3g 5D 52 00 x x, the packed kits, F7.
inline Bytes AllKitsDump(const AppState& app, const Bytes& kits) {
    Bytes m = app.SysExHeader();
    m += Bytes{0x52, 0x00, 0x00, 0x00};
    // Packing turns each 7 bytes into 8, so that no data byte has its top bit set.
    m += EnCodeKorgLargeData(kits);
    m.append(0xF7);
    return m;
}

struct RecordingSender : DrumSender {
    struct Request { int code, a, b; };
    struct Short {
        int status, data1, data2;
        // Lets EXPECT_EQ compare whole vectors of messages, order included.
        friend bool operator==(const Short&, const Short&) = default;
    };
    struct Change { int kit, key, parameter, value; };
    std::vector<Request> requests;
    std::vector<Short> shorts;
    std::vector<Change> changes;

    void RequestDump(int code, int a, int b) override { requests.push_back({code, a, b}); }
    void SendShortMsg(int status, int data1, int data2) override { shorts.push_back({status, data1, data2}); }
    void SendDrumParChange(int kit, int key, int parameter, int value) override {
        changes.push_back({kit, key, parameter, value});
    }
};

// The fails flag changes only the returned value: the call is recorded either way, so a test can
// see what was to be saved.
struct RecordingStore : DrumKitStore {
    bool fails = false;
    std::vector<int> savedKits;
    std::vector<Bytes> wholeFiles;

    bool SaveDrumKitStore(int kit) override {
        savedKits.push_back(kit);
        return !fails;
    }
    bool WriteDrumKitFile(const Bytes& allUserKits) override {
        wholeFiles.push_back(allUserKits);
        return !fails;
    }
};

// A few ROM names, one user name and one board name; every other cell unnamed.
struct SmallNameTable : DrumSampleNaming {
    std::map<std::pair<int, int>, std::string> names = {
        {{0, 0}, "000 BD-Dry 1"}, {{0, 1}, "001 BD-Dry 2"}, {{0, 412}, "412 Last ROM"},
        {{1, 7}, "007 My Clap"},  {{9, 2}, "002 Vox-Wah Gtr 3"},
    };
    std::string SampleBankText(int bank) const override {
        return bank == 0 ? " ROM:" : bank == 1 ? " RAM:" : " EXB:";
    }
    std::string DrumSampleName(int bank, int number) const override {
        auto it = names.find({bank, number});
        // An unnamed sample gives an empty string; the model then falls back on the bare number,
        // as in ROM:413.
        return it == names.end() ? std::string() : it->second;
    }
};

struct FakeReceiveWindow : DrumReceiveWindow {
    bool bulk = false;
    bool receiveAll = false;
    std::vector<std::string> statuses;
    std::vector<int> progress;
    std::vector<int> startedJobs;
    int receiveUnloads = 0;
    int requestUnloads = 0;

    bool BulkReceiveOn() const override { return bulk; }
    bool ReceiveAllOn() const override { return receiveAll; }
    void SetStatus(const std::string& text) override { statuses.push_back(text); }
    void SetProgress(int value) override { progress.push_back(value); }
    void Start_Receive(int job) override { startedJobs.push_back(job); }
    void UnloadReceiveWindow() override { ++receiveUnloads; }
    void UnloadRequestWindow() override { ++requestUnloads; }
};

// Records what the window is told and whether the applying-data flag was raised
// while it was told.
struct FakeDrumView : DrumKitView {
    explicit FakeDrumView(const AppState& app) : app(app) {}
    // A reference, not a copy, so each Show_Drum sees the flag as it is at that moment. The
    // AppState must outlive the view.
    const AppState& app;

    struct Update { int kit, key, parameter, msb, lsb; };
    std::vector<Update> updates;
    std::vector<std::vector<DrumKeyTexts>> keyTexts;
    std::vector<std::string> kitNames;
    std::vector<Bytes> shownBlocks;
    std::vector<bool> shownWhileUpdating;
    std::vector<int> keyHighlights;

    void Update_Drm(int kit, int key, int parameter, int msb, int lsb) override {
        updates.push_back({kit, key, parameter, msb, lsb});
    }
    void ShowKeyTexts(const std::vector<DrumKeyTexts>& rows) override { keyTexts.push_back(rows); }
    void ShowKitName(const std::string& name) override { kitNames.push_back(name); }
    void Show_Drum(const Bytes& block) override {
        shownBlocks.push_back(block);
        // Kept at the same index as the block, because after a receive the flag is already down
        // again when the test looks.
        shownWhileUpdating.push_back(app.IsUpdating);
    }
    void Up_KeyP(int key) override { keyHighlights.push_back(key); }
};

struct RecordingMessages : DrumMessages {
    std::vector<std::string> shown;
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
};

}  // namespace velmoray::testing
