#pragma once
// What the drum-kit model needs from the rest of the editor: the MIDI senders,
// the working drum-kit file, the sample name tables, the Receive window and the
// drum windows. Each is a small interface so that the model runs (and is tested)
// without ports, files or windows; the application binds them to the real ones.

#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

// The sending side of the MIDI subsystem. Each call holds itself back while
// OFF-LINE Editing is on, exactly as the senders themselves do.
class DrumSender {
public:
    virtual ~DrumSender() = default;
    // A dump request; code 269 asks for user drum kit `b` (F0 42 3g 5D 0D 01 b 00 F7).
    virtual void RequestDump(int code, int a, int b) = 0;
    // A three-byte channel message on the instrument's output.
    virtual void SendShortMsg(int status, int data1, int data2) = 0;
    // One drum-kit parameter change, sent and applied locally (through OnDrumParChange).
    virtual void SendDrumParChange(int kit, int key, int parameter, int value) = 0;
};

inline constexpr int RequestOneDrumKit = 269;
inline constexpr int ReceiveJobUserGEs = 58;

// The working drum-kit file beside the program. Both writes are atomic: a write
// that fails leaves the old file as it was and returns false.
class DrumKitStore {
public:
    virtual ~DrumKitStore() = default;
    // Writes user kit `kit` (0..63) of the working set as its record of the file.
    virtual bool SaveDrumKitStore(int kit) = 0;
    // Replaces the whole file by the user kits 0..63 joined (263,168 bytes).
    virtual bool WriteDrumKitFile(const Bytes& allUserKits) = 0;
    // What went wrong with the last write that failed ("" when nothing is known).
    virtual std::string Problem() const { return {}; }
};

// The drum-sample name tables.
class DrumSampleNaming {
public:
    virtual ~DrumSampleNaming() = default;
    // The bank's prefix: " ROM:", " RAM:" or " EXB:".
    virtual std::string SampleBankText(int bank) const = 0;
    // The name entry of a sample in the bank's column ("000 BD-Dry 1"), or the
    // empty text when the column names no sample of that number.
    virtual std::string DrumSampleName(int bank, int number) const = 0;
};

// The Receive window of a bulk receive and the small one-kit request window.
class DrumReceiveWindow {
public:
    virtual ~DrumReceiveWindow() = default;
    virtual bool BulkReceiveOn() const = 0;
    virtual bool ReceiveAllOn() const = 0;
    virtual void SetStatus(const std::string& text) = 0;  // the status panel
    virtual void SetProgress(int value) = 0;              // the progress bar
    // Goes on with the next job of a "Receive All Data" run (58: the user GEs).
    virtual void Start_Receive(int job) = 0;
    // Closes the Receive window (nothing when it is not open).
    virtual void UnloadReceiveWindow() = 0;
    // Closes the one-kit request window (nothing when it is not open).
    virtual void UnloadRequestWindow() = 0;
};

// The high and low sample texts of one key, as the key grid shows them.
struct DrumKeyTexts {
    std::string high;
    std::string low;
};

// The Drum Kits window with its key grid, kit name panel and drum key editor.
class DrumKitView {
public:
    virtual ~DrumKitView() = default;
    // The key editor shows one applied change; it may first make `key` current.
    virtual void Update_Drm(int kit, int key, int parameter, int msb, int lsb) = 0;
    // The key grid, one row per key 0..127.
    virtual void ShowKeyTexts(const std::vector<DrumKeyTexts>& rows) = 0;
    // The kit name panel.
    virtual void ShowKitName(const std::string& name) = 0;
    // The key editor shows a 32-byte sound block. With the applying-data flag down
    // its controls send what they show.
    virtual void Show_Drum(const Bytes& block) = 0;
    // The key editor's highlighted key.
    virtual void Up_KeyP(int key) = 0;
};

// The modal message box.
class DrumMessages {
public:
    virtual ~DrumMessages() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace velmoray
