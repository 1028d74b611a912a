/*
 * Carries out the commands on whole drum kits and sounds, and works out which menu items are
 * offered and how they read. The commands change only the working set in memory and report success
 * through their result; saving or sending is left to the caller. Each one checks its target and
 * its source before it writes, so a refused command leaves the kit as it was. The menu functions
 * change nothing and build their captions through MenuText.
 */
#include "global/drum_kit_edits.h"

#include "core/clipboards.h"
#include "core/formatters.h"

namespace velmoray {

std::string FitText(const std::string& text, std::size_t length) {
    std::string fitted = text.substr(0, length);
    fitted.resize(length, ' ');
    return fitted;
}

Bytes DrumLibItemOf(const Bytes& block, const std::string& name) {
    Bytes item = block.mid(1, DrumSoundBlockSize);
    // Holds the sound part at 32 bytes whatever the block's length, so that the name starts at
    // byte 33.
    item.resize(DrumSoundBlockSize);
    item += Bytes::fromText(FitText(name, DrumLibNameLength));
    return item;
}

Bytes CurrentDrumLibItem(const AppState& app, const DrumState& drums, const DrumKitModel& model) {
    const BankSet& set = app.WorkingSet;
    const int kit = app.CurDrumKit;
    if (kit < 0 || static_cast<std::size_t>(kit) >= set.DrumKits.size()) return {};
    const Bytes block = DrumSoundBlockOf(set.DrumKits[static_cast<std::size_t>(kit)], drums.CurDrumKey);
    if (block.empty()) return {};
    return DrumLibItemOf(block, model.DrumSoundText(block));
}

bool RenameDrumKit(BankSet& set, int kit, const std::string& name) {
    if (kit < 0 || static_cast<std::size_t>(kit) >= set.DrumKits.size()) return false;
    Bytes& record = set.DrumKits[static_cast<std::size_t>(kit)];
    if (!HasDrumKitData(record)) return false;
    // The fitted name covers exactly the 16 name bytes, so a shorter new name leaves no rest of
    // the old one and the sound blocks stay untouched.
    record.put(1, Bytes::fromText(FitText(name, DrumKitNameLength)));
    return true;
}

std::string MenuText(const std::string& text) {
    std::string shown = PrintableText(text);
    // For a text of blanks only, find_last_not_of returns npos; adding 1 wraps to 0 and the whole
    // text is erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    std::string out;
    for (char c : shown) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

bool CopyRomKit(BankSet& set, int kit, int rom) {
    if (!IsUserKit(set, kit) || rom < 0 || rom >= GMKitCount) return false;
    // With LastKit 63, rom 0 is kit 64 and rom 8 is kit 72.
    const std::size_t from = static_cast<std::size_t>(set.LastKit + 1 + rom);
    if (from >= set.DrumKits.size() || !HasDrumKitData(set.DrumKits[from])) return false;
    set.DrumKits[static_cast<std::size_t>(kit)] = set.DrumKits[from];
    return true;
}

bool PasteDrumKitClip(AppState& app, int kit) {
    const Clipboard& clip = app.Clips.DrumKitClipboard;
    // The order matters: Items[0] is looked at only once HoldsData is known to be true.
    if (!IsUserKit(app.WorkingSet, kit) || !clip.HoldsData || !HasDrumKitData(clip.Items[0])) return false;
    app.WorkingSet.DrumKits[static_cast<std::size_t>(kit)] = clip.Items[0];
    return true;
}

DrumEditMenuState DrumEditMenuOf(const AppState& app, const DrumState& drums, const DrumKitModel& model) {
    DrumEditMenuState menu;
    const int kit = app.CurDrumKit;
    if (IsUserKit(app.WorkingSet, kit)) {
        menu.copyRom = true;
        menu.copyKit = true;
        if (app.Clips.DrumSoundClipFilled) {
            menu.paste = true;
            menu.pasteCaption = "&Paste <" + MenuText(app.Clips.DrumSoundClipName) + "> Drum Sound";
        }
        if (app.Clips.DrumKitClipboard.HoldsData) {
            menu.pasteKit = true;
            menu.pasteKitCaption = "Paste <" + MenuText(DrumKitClipText(app, false)) + "> &Drum Kit";
        }
    }
    // Built outside the user kit branch, so GM kits get this caption too, although copyKit stays
    // false for them.
    menu.copyKitCaption = "Copy <" + MenuText(model.DrumKitName(kit)) + "> Drum &Kit";
    Bytes block;
    if (kit >= 0 && static_cast<std::size_t>(kit) < app.WorkingSet.DrumKits.size())
        block = DrumSoundBlockOf(app.WorkingSet.DrumKits[static_cast<std::size_t>(kit)], drums.CurDrumKey);
    // Without a kit or its data, a fresh block of full size takes the sound's place, so the copy
    // caption can still be formed.
    if (block.empty()) block = Bytes(DrumSoundBlockSize);
    menu.copyCaption = "Copy <" + MenuText(model.DrumSoundText(block)) + "> Drum Sound";
    return menu;
}

DrumMidiMenuState DrumMidiMenuOf(const AppState& app, const DrumKitModel& model) {
    // The caption is made for GM kits as well; only the first member tells whether the items are
    // offered.
    return {IsUserKit(app.WorkingSet, app.CurDrumKit), "&Transmit " + MenuText(model.DrumKitName(app.CurDrumKit)) + " Drum Kit"};
}

}  // namespace velmoray
