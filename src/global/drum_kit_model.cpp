/*
 * Keeps the drum kits of the working set in step with parameter changes, received dumps and pasted
 * sounds, and passes them on to the drum window. A dump is checked, unpacked and measured before
 * the working set changes; then the working file is written. In a bulk receive a stored kit asks
 * for the next until the last is in, and failed writes are counted in the shared drum state so
 * that one message covers them. Byte positions count from 1, kit and key numbers from 0.
 */
#include "global/drum_kit_model.h"

#include <vector>

#include "core/korg7bit.h"
#include "core/records.h"

namespace velmoray {

namespace {


constexpr const char* kUnsavedText =
    "The working drum kit file could not be written; it keeps its earlier contents.";

// The packed data of a dump: byte 9 up to the byte before the closing F7.
Bytes packedPart(const Bytes& message) { return message.mid(9, message.size() - 9); }

}  // namespace

// Holds references to the two states, so both must outlive the model. The links are a copy: later
// binding has to go through Links(), not the struct passed in.
DrumKitModel::DrumKitModel(AppState& app, DrumState& drums, DrumLinks links)
    : app_(app), drums_(drums), links_(links) {}

bool DrumKitModel::OnDrumParChange(const Bytes& body) {
    if (body.size() < 6) return false;
    const int kit = body.at(1), key = body.at(2), parameter = body.at(4);
    const int msb = body.at(5), lsb = body.at(6);
    BankSet& set = app_.WorkingSet;
    if (static_cast<std::size_t>(kit) >= set.DrumKits.size() || !HasDrumKitData(set.DrumKits[kit]) ||
        key >= DrumKeyCount || parameter >= DrumParCount)
        return false;
    // The editor is told before the record changes, so the working set still holds the old value
    // here. It builds a sample's name from the new half and the stored other half.
    if (links_.view) links_.view->Update_Drm(kit, key, parameter, msb, lsb);
    return PutDrumPar(set, kit, key, parameter, msb, lsb);
}

// A dump of this instrument with the drum-kit function: header, 52h, the layout
// byte (1 one kit, 0 all user kits), for one kit its number, and the closing F7.
bool DrumKitModel::isDump(const Bytes& message, int layout, int kit) const {
    // The shortest dump accepted carries one byte of packed data: eight bytes in front, that byte,
    // and F7 at position 10.
    if (message.size() < 10 || message.at(message.size()) != 0xF7) return false;
    if (message.mid(1, 4) != app_.SysExHeader()) return false;
    if (message.at(5) != DrumKitDumpFunction || message.at(6) != layout) return false;
    return layout != 1 || message.at(7) == kit;
}

DrumDumpResult DrumKitModel::ReceiveDrumKitStep(int kit, const Bytes& message) {
    BankSet& set = app_.WorkingSet;
    // Only user kits are written: the GM kits and anything past the 64 records of
    // the working file stay as they are.
    if (kit < 0 || kit > set.LastKit || !isDump(message, 1, kit)) return DrumDumpResult::Refused;
    Bytes record = DeCodeKorgData(packedPart(message));
    if (record.size() != DrumKitSize) return DrumDumpResult::Refused;

    // The record goes into the working set first, because the store is handed just the kit number
    // and writes the kit from there. Without a store the kit counts as unsaved.
    set.DrumKits[static_cast<std::size_t>(kit)] = std::move(record);
    const bool saved = links_.store && links_.store->SaveDrumKitStore(kit);
    const bool bulk = links_.receive && links_.receive->BulkReceiveOn();

    if (!bulk) {
        // A single kit asked for by the Drum Kits window.
        if (links_.receive) links_.receive->UnloadRequestWindow();
        showUpdating();
        if (!saved) tellUnsaved();
        return saved ? DrumDumpResult::Stored : DrumDumpResult::StoredUnsaved;
    }

    // Kit 0 opens a run, so failures left from a run that broke off are dropped before this kit's
    // result is counted.
    if (kit == 0) drums_.UnsavedKits = 0;
    if (!saved) ++drums_.UnsavedKits;
    if (kit < set.LastKit) {
        // The next request waits until this kit is stored, so kits are asked for one at a time.
        // After kit 4, kit 5 is requested and the progress bar stands at 5.
        if (links_.sender) links_.sender->RequestDump(RequestOneDrumKit, 0, kit + 1);
        links_.receive->SetStatus("Drum Kit - Int: " + std::to_string(kit + 1) + " received...");
        links_.receive->SetProgress(kit + 1);
    } else {
        showUpdating();
        if (drums_.UnsavedKits > 0) tellUnsaved();
        drums_.UnsavedKits = 0;
        if (links_.receive->ReceiveAllOn())
            links_.receive->Start_Receive(ReceiveJobUserGEs);
        else
            links_.receive->UnloadReceiveWindow();
    }
    return saved ? DrumDumpResult::Stored : DrumDumpResult::StoredUnsaved;
}

DrumDumpResult DrumKitModel::ReceiveAllDrumKits(const Bytes& message) {
    BankSet& set = app_.WorkingSet;
    if (!isDump(message, 0, 0)) return DrumDumpResult::Refused;
    const std::size_t kitCount = static_cast<std::size_t>(set.LastKit) + 1;
    const Bytes data = DeCodeKorgLargeData(packedPart(message));
    // Anything but exactly the user kits would misalign the working file.
    if (data.size() != kitCount * DrumKitSize) return DrumDumpResult::Refused;

    // Records lie back to back from byte 1: with 4,112-byte kits, kit 0 starts at 1, kit 1 at
    // 4,113 and kit 63 at 259,057. Kits above LastKit are not touched.
    for (std::size_t k = 0; k < kitCount; ++k) set.DrumKits[k] = data.mid(1 + DrumKitSize * k, DrumKitSize);
    showUpdating();
    const bool saved = links_.store && links_.store->WriteDrumKitFile(data);
    if (!saved) tellUnsaved();

    const bool bulk = links_.receive && links_.receive->BulkReceiveOn();
    if (!bulk) {
        if (links_.receive) links_.receive->UnloadReceiveWindow();
    } else if (links_.receive->ReceiveAllOn()) {
        links_.receive->Start_Receive(ReceiveJobUserGEs);
    }
    return saved ? DrumDumpResult::Stored : DrumDumpResult::StoredUnsaved;
}

void DrumKitModel::showUpdating() {
    // The raised flag keeps the key editor from sending back the values it is being filled with.
    UpdatingScope updating(app_, true);
    ShowDrumKit();
}

void DrumKitModel::tellUnsaved() {
    if (!links_.messages) return;
    const std::string why = links_.store ? links_.store->Problem() : std::string();
    links_.messages->ShowMessage(why.empty() ? std::string(kUnsavedText) : kUnsavedText + std::string("\r\n") + why);
}

// Also changes data: an empty current record is replaced by the initial kit, even when no window
// is bound. A number outside the kit list shows the initial kit without storing it. The flag stays
// as the caller set it, so when it is down the key editor may send what it is shown.
void DrumKitModel::ShowDrumKit() {
    BankSet& set = app_.WorkingSet;
    const int kit = app_.CurDrumKit;
    Bytes shown = InitialDrumKit();
    if (kit >= 0 && static_cast<std::size_t>(kit) < set.DrumKits.size()) {
        Bytes& record = set.DrumKits[static_cast<std::size_t>(kit)];
        if (!HasDrumKitData(record)) record = InitialDrumKit();
        shown = record;
    }
    if (!links_.view) return;

    if (links_.names) {
        std::vector<DrumKeyTexts> rows;
        rows.reserve(DrumKeyCount);
        for (int key = 0; key < DrumKeyCount; ++key) rows.push_back(DrumKeyText(shown, key, *links_.names));
        links_.view->ShowKeyTexts(rows);
    }
    links_.view->ShowKitName(DrumKitName(kit));
    const int key = drums_.CurDrumKey;
    if (key >= 0 && key < DrumKeyCount) {
        links_.view->Show_Drum(DrumSoundBlockOf(shown, key));
        links_.view->Up_KeyP(key);
    }
}

void DrumKitModel::PasteDrumSound(const Bytes& block) {
    if (block.size() != DrumSoundBlockSize) return;
    BankSet& set = app_.WorkingSet;
    const int kit = app_.CurDrumKit, key = drums_.CurDrumKey;
    if (kit > set.LastKit) {
        if (links_.messages)
            links_.messages->ShowMessage(NotUserKitMessage);
        return;
    }
    if (kit < 0 || key < 0 || key >= DrumKeyCount) return;
    if (!HasDrumKitData(set.DrumKits[static_cast<std::size_t>(kit)])) return;

    if (links_.sender) {
        // Parameters 0 and 1 are the high sample's bank and number, 11 and 12 the low sample's.
        // They are sent here because Show_Drum puts samples up as text and does not send them.
        links_.sender->SendDrumParChange(kit, key, 0, block.at(1));
        links_.sender->SendDrumParChange(kit, key, 1, static_cast<int>(block.be16(3)));
        links_.sender->SendDrumParChange(kit, key, 11, block.at(13));
        links_.sender->SendDrumParChange(kit, key, 12, static_cast<int>(block.be16(15)));
    }
    Bytes& record = set.DrumKits[static_cast<std::size_t>(kit)];
    record.put(DrumSoundPos(key), block);
    if (links_.view) {
        // With the flag down the key editor sends every other parameter it shows.
        UpdatingScope sending(app_, false);
        links_.view->Show_Drum(DrumSoundBlockOf(record, key));
    }
}

// The qualifier picks the free function; the unqualified name would find this member.
std::string DrumKitModel::DrumKitName(int kit) const { return velmoray::DrumKitName(app_.WorkingSet, kit); }

std::string DrumKitModel::DrumSoundText(const Bytes& block) const {
    return links_.names ? velmoray::DrumSoundText(block, *links_.names) : std::string();
}

}  // namespace velmoray
