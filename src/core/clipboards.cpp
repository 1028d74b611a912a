/*
 * Keeps the editor's internal clipboards, checks what enters and leaves them, and sorts record
 * collections. Copies pick a clipboard by record length and fall back on the edit buffer through
 * the links when the given record has no usable length. Pastes do not read the items themselves:
 * the caller passes the record, and gets it back if it may be stored or an empty string if not. A
 * MOSS copy may finish later, when the instrument's reply reaches SetMossClipboard.
 */
#include "core/clipboards.h"

#include <algorithm>
#include <cctype>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"

namespace velmoray {
namespace {

bool ValidItem(int n) { return n >= 0 && n < ClipboardItemCount; }

// `n` must have passed ValidItem. The count follows the last item stored, so a range has to be
// copied in ascending order: storing items 0 to 4 leaves 5, and storing item 0 again sets it back
// to 1 while the old items 1 to 4 stay in the vector beyond the count.
void Store(Clipboard& clip, const Bytes& record, int n) {
    clip.Items[static_cast<std::size_t>(n)] = record;
    clip.Count = n + 1;
    clip.HoldsData = true;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A text of blanks alone has no first character to cut from, and substr would throw on npos.
    // For "  Piano " the first index is 2 and the last is 6, which gives length 5.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string First16(const Bytes& item) { return Trimmed(item.text(1, 16)); }

void Tell(const AppState& app, const std::string& text) {
    if (app.Clips.Links.ShowMessage) app.Clips.Links.ShowMessage(text);
}

// Text order without regard to case (ASCII letters folded), as a sorted list shows it.
bool TextLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because tolower is undefined for negative values, which Latin-1 letters
        // above 7F have where char is signed.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// ---- Copies ------------------------------------------------------------------------

bool CopyProgram(AppState& app, const Bytes& program, int n) {
    if (!ValidItem(n)) return false;
    Clipboards& c = app.Clips;
    Bytes record = program;
    if (record.size() != PcmProgramSize && record.size() != MossProgramSize) {
        // With bank F current, the program comes from the instrument and not from the editor. The
        // request only starts the copy, so false here means that nothing has been stored yet.
        if (app.CurPrgBank == MossBankIndex) {
            if (c.Links.RequestMossProgram) c.Links.RequestMossProgram();
            return false;
        }
        // An unset link gives an empty record, which matches neither length below and ends the
        // copy with false.
        record = c.Links.GetProgramData ? c.Links.GetProgramData() : Bytes{};
    }
    // The record's length decides, whatever its content says.
    if (record.size() == MossProgramSize) Store(c.MossClipboard, record, n);
    else if (record.size() == PcmProgramSize) Store(c.PrgClipboard, record, n);
    else return false;
    // Reached only after a record was stored; a copy that fails leaves the pending action as it
    // was.
    if (c.Links.ClearPendingAction) c.Links.ClearPendingAction();
    return true;
}

bool CopyCombi(AppState& app, const Bytes& combination, int n) {
    if (!ValidItem(n)) return false;
    Clipboards& c = app.Clips;
    Bytes record = combination;
    // The length is tested again afterwards, because the link may be unset or may return something
    // other than a combination.
    if (record.size() != CombiSize) record = c.Links.GetCombiData ? c.Links.GetCombiData() : Bytes{};
    if (record.size() != CombiSize) return false;
    Store(c.CmbClipboard, record, n);
    return true;
}

bool CopyDrumKit(AppState& app, const Bytes& kit, int n) {
    if (!ValidItem(n) || kit.size() != DrumKitSize) return false;
    Store(app.Clips.DrumKitClipboard, kit, n);
    return true;
}

void CopyEmptyItem(Clipboard& clip, int n) {
    // Leaves the count alone, so a gap after the last filled slot stays outside the items in use.
    // With slots 0 and 2 filled and 1 and 3 empty, the count ends at 3.
    if (ValidItem(n)) clip.Items[static_cast<std::size_t>(n)].clear();
}

void CopyMFX(AppState& app, const Bytes& item) {
    Clipboards& c = app.Clips;
    c.MFXClip = item;
    // Positions count from 1, so the caption starts one past the 20-byte block, at byte 21. An
    // item without that tail gets an empty caption instead of keeping the previous one.
    c.MFXClipCaption = item.size() > MFXBlockSize ? item.from(MFXBlockSize + 1).text() : std::string();
    c.MFXClipFilled = true;
}

void CopyDrumSound(AppState& app, const Bytes& item) {
    Clipboards& c = app.Clips;
    c.DrumSoundClip = item;
    // The name is worked out from the sound block and not read from the item's own text; without
    // the link it is empty.
    c.DrumSoundClipName = c.Links.DrumSoundText ? c.Links.DrumSoundText(item.mid(1, 32)) : std::string();
    c.DrumSoundClipFilled = true;
}

void SetMossClipboard(AppState& app, const Bytes& program) {
    // The reply may be a program of another kind; the clipboard then keeps its former content.
    if (program.size() != MossProgramSize) return;
    Store(app.Clips.MossClipboard, program, 0);
}

// ---- Pastes ------------------------------------------------------------------------

const Clipboard& CurrentProgramClipboard(const AppState& app) {
    // The current bank decides, not the content, so switching to or from bank F changes which
    // clipboard the paste functions look at.
    return app.CurPrgBank == MossBankIndex ? app.Clips.MossClipboard : app.Clips.PrgClipboard;
}

bool PrgClipHasData(const AppState& app) { return CurrentProgramClipboard(app).HoldsData; }

Bytes PasteProgram(AppState& app, const Bytes& program) {
    // The clipboard is only asked whether it holds data. An empty `program` is a gap in a copied
    // range and is passed over without a message.
    if (!PrgClipHasData(app) || program.empty()) return {};
    // The check comes before the dump is sent, so a refused program reaches neither the edit
    // buffer nor the caller's bank.
    if (!FitsProgramBank(program, app.CurPrgBank)) {
        Tell(app, app.CurPrgBank == MossBankIndex ? "Only MOSS programs can be pasted into Bank F."
                                                  : "A MOSS program can only be pasted into Bank F.");
        return {};
    }
    if (app.Clips.Links.SendProgramDump) app.Clips.Links.SendProgramDump(program);
    return program;
}

Bytes PasteCombi(AppState& app, const Bytes& combination) {
    if (!app.Clips.CmbClipboard.HoldsData || combination.empty()) return {};
    // Tested after the empty case, so gaps stay silent and only a record of the wrong length
    // brings up the message.
    if (combination.size() != CombiSize) {
        Tell(app, "This is not a combination; nothing was pasted.");
        return {};
    }
    if (app.Clips.Links.SendCombiDump) app.Clips.Links.SendCombiDump(combination);
    return combination;
}

// ---- Paste-menu texts ----------------------------------------------------------------

std::string ClipText(const Clipboard& clip, bool all) {
    if (clip.Count <= 0) return {};
    // The cap keeps the index inside the item vector. A count of 3 gives last = 2, and the menu
    // text joins the names of items 0 and 2.
    const int last = std::min(clip.Count, ClipboardItemCount) - 1;
    if (clip.Count > 1 && all) return " " + First16(clip.Items[0]) + "..." + First16(clip.Items[last]);
    return " " + First16(clip.Items[0]);
}

std::string ProgramClipText(const AppState& app, bool all) { return ClipText(app.Clips.PrgClipboard, all); }
std::string MossClipText(const AppState& app, bool all) { return ClipText(app.Clips.MossClipboard, all); }
std::string CombiClipText(const AppState& app, bool all) { return ClipText(app.Clips.CmbClipboard, all); }
std::string DrumKitClipText(const AppState& app, bool all) { return ClipText(app.Clips.DrumKitClipboard, all); }

// ---- Sorting ------------------------------------------------------------------------

void SortByName(const std::vector<Bytes>& source, std::vector<Bytes>& target, const std::string& kind,
                bool& failed) {
    // Cleared before the kind is looked at, so a call that sorts nothing also reports no failure.
    failed = false;
    if (kind != "S") return;
    struct Key {
        std::string text;
        std::size_t position;  // 1-based; 0 when the key lost it
    };
    std::vector<Key> keys;
    keys.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        std::string name = source[i].text(1, 16);
        // Padding to 16 makes the position start at the same column in each key, so its digits are
        // never compared with letters of a longer name.
        name.resize(16, ' ');
        std::string text = name + std::to_string(i + 1);
        // A zero byte ends the key as a list control stores it: the position is lost.
        const std::size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        // A zero byte can only come from the name, so a cut key has at most 15 characters and gets
        // position 0. An uncut key has at least 17.
        keys.push_back({text, text.size() > 16 ? i + 1 : 0});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return TextLess(a.text, b.text); });
    for (const Key& k : keys) {
        if (k.position == 0) failed = true;
        else target.push_back(source[k.position - 1]);
    }
}

void SortByByte(const std::vector<Bytes>& source, std::vector<Bytes>& target, std::size_t position) {
    struct Key {
        std::string text;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        // A record too short to have this byte reads as 0 and sorts with the zero values.
        std::string value = std::to_string(source[i].at(position));
        // The fixed width keeps value and index apart: unpadded, value 1 at index 23 and value 12
        // at index 3 would both give "123". A blank sorts before a digit, so 1 comes before 10.
        value.resize(5, ' ');
        keys.push_back({value + std::to_string(i), i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return TextLess(a.text, b.text); });
    // The index is also stored as a number, so the record is found without parsing the key again.
    for (const Key& k : keys) target.push_back(source[k.index]);
}

}  // namespace velmoray
