/*
 * Each fake implements one interface by appending its arguments to public vectors or overwriting a
 * public field, so a test runs the code above it and then reads the fields. Vectors keep call
 * order and repeats, while plain fields hold only the last value. Getters and flag queries answer
 * from the same fields, so a test can steer the caller by setting them first.
 */
#pragma once
// Recording stand-ins for the owners the receive road hands its work to.

#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "global/drum_kit_model.h"
#include "karma/karma_state.h"
#include "transfer/receive_links.h"

namespace velmoray::testing {

// The program editor: keeps what it was given and whether the applying-data
// flag was raised at the time.
struct RecordingProgram : ProgramEditor {
    explicit RecordingProgram(const AppState& app) : app(app) {}
    // Held by reference so the flag is read live at each call; the AppState must outlive this
    // fake.
    const AppState& app;
    std::vector<Bytes> Unpacked, Updates;
    // Shared by both methods in call order, so its index matches neither vector once they mix:
    // unpack, update, unpack leaves the second unpack's flag at index 2, but its bytes at
    // Unpacked[1].
    std::vector<bool> FlagAtCall;
    Bytes Record;
    void UnpackProgram(const Bytes& program) override {
        Unpacked.push_back(program);
        FlagAtCall.push_back(app.IsUpdating);
        // Only a whole program replaces Record; an update is logged without being merged into it.
        Record = program;
    }
    void UpdateProgram(const Bytes& body) override {
        Updates.push_back(body);
        FlagAtCall.push_back(app.IsUpdating);
    }
    Bytes GetProgramData() override { return Record; }
};

struct RecordingCombi : CombiEditor {
    std::vector<Bytes> Unpacked, Updates;
    void UnpackCombi(const Bytes& c) override { Unpacked.push_back(c); }
    void UpdateCombi(const Bytes& body) override { Updates.push_back(body); }
    // The empty check is needed because back() on an empty vector is undefined.
    Bytes GetCombiData() override { return Unpacked.empty() ? Bytes{} : Unpacked.back(); }
};

// The Receive window with its flags as the test sets them.
struct RecordingReceiveWindow : BulkReceiveWindow {
    bool Bulk = false, All = false, AllBanks = false;
    // -1 marks that no bank has been set yet.
    int RecBank = -1;
    std::string Status;
    int Progress = -1;
    std::vector<int> Started;
    int Unloaded = 0, ClearedAll = 0;
    bool BulkReceiveOn() const override { return Bulk; }
    bool ReceiveAllOn() const override { return All; }
    bool AllBanksOn() const override { return AllBanks; }
    void ClearReceiveAll() override {
        All = false;
        ++ClearedAll;
    }
    void SetRecBank(int bank) override { RecBank = bank; }
    void SetStatus(const std::string& text) override { Status = text; }
    void SetProgress(int value) override { Progress = value; }
    // Only notes the job; no request goes out from here.
    void Start_Receive(int job) override { Started.push_back(job); }
    void UnloadReceiveWindow() override {
        ++Unloaded;
        // Drops the three flags but leaves RecBank, Status and Progress readable after the unload.
        Bulk = All = AllBanks = false;
    }
};

struct RecordingBanks : BankListView {
    std::vector<std::tuple<int, int, std::string>> ProgramRows, CombiRows;
    std::vector<std::string> CurrentProgram, CurrentCombi;
    void ShowProgramSlotName(int bank, int slot, const std::string& name) override {
        ProgramRows.emplace_back(bank, slot, name);
    }
    void ShowCombiSlotName(int bank, int slot, const std::string& name) override {
        CombiRows.emplace_back(bank, slot, name);
    }
    void ShowCurrentProgramName(const std::string& name) override { CurrentProgram.push_back(name); }
    void ShowCurrentCombiName(const std::string& name) override { CurrentCombi.push_back(name); }
};

struct RecordingPacing : TransmitPacing {
    bool Sync = false;
    bool SyncToInstrument() const override { return Sync; }
};

// The working drum-kit file.
struct RecordingKitStore : DrumKitStore {
    std::vector<int> Saved;
    std::vector<std::size_t> WholeFiles;
    bool SaveDrumKitStore(int kit) override {
        Saved.push_back(kit);
        return true;
    }
    bool WriteDrumKitFile(const Bytes& all) override {
        // Keeps the size alone, so a test can't check the contents from here.
        WholeFiles.push_back(all.size());
        return true;
    }
};

}  // namespace velmoray::testing
