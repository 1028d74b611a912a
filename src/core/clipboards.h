#pragma once
// The editor's own clipboards, apart from the desktop's: four multi-item
// clipboards (programs, MOSS programs, combinations, drum kits) that bank
// windows, libraries, phantom banks and the Bank Manager copy into and paste
// from, and two single-item ones (one effect slot, one drum sound). They live in
// AppState::Clips for the whole run and start empty; nothing clears them (a later
// copy overwrites items and sets the count).
//
// The copies that need the editors or the instrument reach them through
// Clips.Links, which the application binds (see transfer/clipboard_links.h); a link
// left unset is skipped.

#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

struct AppState;

inline constexpr int ClipboardItemCount = 513;  // items 0..512

// One multi-item clipboard: the items in use are 0 .. Count - 1.
struct Clipboard {
    std::vector<Bytes> Items = std::vector<Bytes>(ClipboardItemCount);
    int Count = 0;
    bool HoldsData = false;
};

// What the copies and pastes need from the rest of the editor.
struct ClipboardLinks {
    // The program being edited, packed (812 bytes, 876 for a MOSS program).
    std::function<Bytes()> GetProgramData;
    // The combination being edited, packed (1024 bytes).
    std::function<Bytes()> GetCombiData;
    // Asks the instrument for its current program (request code 16) with the
    // pending action "store in the MOSS clipboard"; the reply comes back through
    // the receive side, which calls SetMossClipboard.
    std::function<void()> RequestMossProgram;
    // Clears the receive side's pending action after a plain copy.
    std::function<void()> ClearPendingAction;
    // The edit-buffer dumps (sent, and echoed into the editors).
    std::function<bool(const Bytes&)> SendProgramDump;
    std::function<bool(const Bytes&)> SendCombiDump;
    // The display text of a 32-byte drum sound (the drum kit model's).
    std::function<std::string(const Bytes&)> DrumSoundText;
    // The modal message box.
    std::function<void(const std::string&)> ShowMessage;
};

struct Clipboards {
    Clipboard PrgClipboard;      // 812-byte programs
    Clipboard MossClipboard;     // 876-byte MOSS programs
    Clipboard CmbClipboard;      // 1024-byte combinations
    Clipboard DrumKitClipboard;  // 4112-byte drum kits

    // One effect slot: the 20-byte effect block and the 80-character type caption.
    Bytes MFXClip;
    std::string MFXClipCaption;  // MFXClip from byte 21 on
    bool MFXClipFilled = false;

    // One drum sound: a 32-byte sound block and an 80-character name (112 bytes).
    Bytes DrumSoundClip;
    std::string DrumSoundClipName;  // the display text of the sound block
    bool DrumSoundClipFilled = false;

    ClipboardLinks Links;
};

// ---- Copies ------------------------------------------------------------------------
// `n` is the item (0..512); another n copies nothing. Each copy that stores sets
// the clipboard's count to n + 1 and marks it as holding data, and returns true.

// The record's length picks the clipboard: 876 bytes the MOSS clipboard, 812
// the program clipboard. Any other record (an empty one included) stands for the
// program being edited: while program bank F is current the instrument is asked
// for its current program, whose reply becomes the only item of the MOSS
// clipboard (the copy itself stores nothing then and returns false); otherwise
// the packed edit record is copied, by its length as above. A plain copy clears
// the receive side's pending action.
bool CopyProgram(AppState& app, const Bytes& program, int n);
// A 1024-byte record, or else the combination being edited.
bool CopyCombi(AppState& app, const Bytes& combination, int n);
// Only a 4112-byte kit; any other length changes nothing.
bool CopyDrumKit(AppState& app, const Bytes& kit, int n);
// An empty item n: the gap a copied range of slots leaves between filled ones.
// Count and the holds-data mark stay as they are (the copy of a filled slot sets
// them); a paste leaves the slot that an empty item falls on as it is.
void CopyEmptyItem(Clipboard& clip, int n);
// The effect item; its caption is the item from byte 21 on.
void CopyMFX(AppState& app, const Bytes& item);
// The drum sound item; its name is the display text of its first 32 bytes.
void CopyDrumSound(AppState& app, const Bytes& item);

// The receive side's follow-up of CopyProgram on bank F: an 876-byte program
// becomes item 0 of the MOSS clipboard, count 1. Anything else is not taken.
void SetMossClipboard(AppState& app, const Bytes& program);

// ---- Pastes ------------------------------------------------------------------------

// True when the clipboard of the current program kind holds data: the MOSS
// clipboard while program bank F is current, else the program clipboard.
bool PrgClipHasData(const AppState& app);
// The clipboard PrgClipHasData reads.
const Clipboard& CurrentProgramClipboard(const AppState& app);

// When PrgClipHasData(): returns `program` and sends it to the edit buffer.
// Otherwise, or when the program does not fit the current bank (876 bytes for
// bank F, 812 for the others; told with a message), returns an empty string and
// sends nothing; the caller then stores nothing.
Bytes PasteProgram(AppState& app, const Bytes& program);
// The same for combinations (1024 bytes) and the combination clipboard.
Bytes PasteCombi(AppState& app, const Bytes& combination);

// ---- Paste-menu texts ----------------------------------------------------------------
// The text after "&Paste" in a paste menu: empty for an empty clipboard; with
// `all` and more than one item " " + first + "..." + last; otherwise " " + first,
// where first and last are the first 16 characters of item 0 and of the last
// item, blanks trimmed at both ends.
std::string ClipText(const Clipboard& clip, bool all);
std::string ProgramClipText(const AppState& app, bool all);
std::string MossClipText(const AppState& app, bool all);
std::string CombiClipText(const AppState& app, bool all);
std::string DrumKitClipText(const AppState& app, bool all);

// ---- Sorting a collection of records ------------------------------------------------

// Appends the records of `source` to `target` in name order: each record's key is
// its first 16 characters (padded with blanks) followed by its 1-based position;
// keys are ordered as text without regard to case, so names that differ only in
// case keep their order. A name holding a zero byte cuts its key short: that
// record is left out and `failed` becomes true (false otherwise). `kind` "S" is the
// only kind; any other appends nothing.
void SortByName(const std::vector<Bytes>& source, std::vector<Bytes>& target, const std::string& kind,
                bool& failed);
// Appends the records of `source` to `target` ordered by the byte at `position`
// (1-based): keys are the value as decimal text padded to 5 characters followed by
// the 0-based position, ordered as text, so 100 comes before 12 before 3.
void SortByByte(const std::vector<Bytes>& source, std::vector<Bytes>& target, std::size_t position);

}  // namespace velmoray
