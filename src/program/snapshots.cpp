/*
 * Keeps the snapshot list newest first, so adding inserts at the front and trimming removes from
 * the back.
 */
#include "program/snapshots.h"

#include "core/records.h"

namespace velmoray {

namespace {

int DropBeyond(std::vector<Bytes>& items, std::size_t keep) {
    int dropped = 0;
    while (items.size() > keep) {
        items.pop_back();
        ++dropped;
    }
    return dropped;
}

}  // namespace

bool SnapshotList::TakeSnapshot(const Bytes& program) {
    if (program.empty()) return false;
    // With 126 items a take leaves 127 and drops none; with 127 it reaches 128 and falls back to
    // 127; with 128 after a paste it reaches 129 and falls back to 128.
    Items.insert(Items.begin(), program);
    // Reaching 128 by a take drops the oldest at once; a list that a paste
    // filled to 128 keeps 128.
    const int dropped = DropBeyond(Items, Items.size() == SnapshotLimit ? SnapshotLimit - 1 : SnapshotLimit);
    if (SnapVisible && View) View->SnapshotTaken(ProgramName(program), dropped);
    return true;
}

bool SnapshotList::Paste(const Bytes& program) {
    if (program.empty()) return false;
    Items.insert(Items.begin(), program);
    DropBeyond(Items, SnapshotLimit);
    return true;
}

std::string SnapshotName(const std::string& text) {
    std::string name = text.substr(0, 16);
    name.resize(16, ' ');
    return name;
}

bool SnapshotList::Rename(int row, const std::string& name) {
    if (row < 0 || row >= Count()) return false;
    Bytes& item = Items[static_cast<std::size_t>(row)];
    // A shorter item has no room for the full name.
    if (item.size() < 16) return false;
    item.put(1, Bytes::fromText(SnapshotName(name)));
    return true;
}

// The pointer refers into the list, so use it before the next take, paste or clear.
const Bytes* SnapshotList::Item(int row) const {
    if (row < 0 || row >= Count()) return nullptr;
    return &Items[static_cast<std::size_t>(row)];
}

}  // namespace velmoray
