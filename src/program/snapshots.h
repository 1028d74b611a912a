#pragma once
// The program snapshots: captured versions of the program being edited, the
// newest first (item 1 is Items[0]). The list lives for the whole run, is not
// saved, and never holds more than 128 snapshots: a take or a paste that would
// go beyond drops the oldest. Snapshots taken alone stop at 127 (a take that
// reaches exactly 128 drops the oldest at once), so a paste can still add one.
//
// The Snapshots window shows the list in its grid; it registers itself as the
// view once it has been shown (SnapVisible), and from then on every take adds
// its row at the top.

#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

inline constexpr std::size_t SnapshotLimit = 128;

// The window's grid as the list tells it of a take.
class SnapshotView {
public:
    virtual ~SnapshotView() = default;
    // A snapshot named `name` was added as item 1 and the `dropped` oldest items
    // were removed from the end.
    virtual void SnapshotTaken(const std::string& name, int dropped) = 0;
};

struct SnapshotList {
    std::vector<Bytes> Items;
    // True once the Snapshots window has been shown.
    bool SnapVisible = false;
    SnapshotView* View = nullptr;

    // Adds the packed program as the newest snapshot (an empty program adds
    // nothing, false); tells the view when SnapVisible.
    bool TakeSnapshot(const Bytes& program);
    // Adds a program from the clipboard as the newest snapshot, dropping the
    // oldest beyond 128. The caller rebuilds its grid.
    bool Paste(const Bytes& program);
    // Writes the name (cut or padded with blanks to 16 characters) over bytes
    // 1..16 of item `row` + 1, in place. False for a row the list does not hold.
    bool Rename(int row, const std::string& name);
    void Clear() { Items.clear(); }
    int Count() const { return static_cast<int>(Items.size()); }
    // Item `row` + 1, or null.
    const Bytes* Item(int row) const;
};

// A name as the snapshot stores it: 16 characters, cut or padded with blanks.
std::string SnapshotName(const std::string& text);

}  // namespace velmoray
