#pragma once
// What the Bank Manager and the PCG Manager keep for the run: the Bank Manager's
// bank sets, the user GE of its Copy and Paste, and the PCG Manager's images.
// One BankManagerState lives in the application; tests make their own.
//
//   BankMgrSets  sets -1..16: -1 the empty template copied over a set to clear it
//                (never filled), 0 the set of "&Load All Karma Data" and of dropped
//                data files, 1 the set of "&Karma Banks Manager"
//   BankMgrSet   the index of the current set

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bankmanager/pcg_image.h"
#include "core/app_state.h"
#include "core/bytes.h"

namespace velmoray {

inline constexpr int FirstBankMgrSet = -1;
inline constexpr int LastBankMgrSet = 16;

class BankMgrSets {
public:
    // Set i (-1..16); an index outside that range gives the empty template. A
    // set is made on its first change; until then it reads as empty (a set
    // costs about 300 KB and most runs fill one or two).
    BankSet& operator[](int i) {
        std::unique_ptr<BankSet>& set = sets_[Index(i)];
        if (!set) set = std::make_unique<BankSet>();
        return *set;
    }
    const BankSet& operator[](int i) const {
        const std::unique_ptr<BankSet>& set = sets_[Index(i)];
        return set ? *set : Empty();
    }
    // Empties set i (0..16): all parts absent, all records and paths empty.
    void Clear(int i) {
        if (i > FirstBankMgrSet && i <= LastBankMgrSet) sets_[Index(i)].reset();
    }

private:
    static std::size_t Index(int i) {
        return (i >= FirstBankMgrSet && i <= LastBankMgrSet) ? static_cast<std::size_t>(i - FirstBankMgrSet) : 0;
    }
    static const BankSet& Empty() {
        static const BankSet empty;
        return empty;
    }
    std::array<std::unique_ptr<BankSet>, LastBankMgrSet - FirstBankMgrSet + 1> sets_{};
};

// One user GE for the Bank Manager's Copy and Paste.
struct GEClipboard {
    Bytes Record;          // 2809 bytes
    std::string Name;      // its first 32 characters
    bool HoldsData = false;
};

// The clipboard takes the record, its first 32 characters as name, and holds data.
void CopyGEToClipboard(GEClipboard& clip, const Bytes& data);

// The Bank Manager's current set as the property windows read it (type 1).
class BankManagerSets {
public:
    virtual ~BankManagerSets() = default;
    // BankMgrSets(BankMgrSet), or null.
    virtual const BankSet* Current() const = 0;
    // BankMgrSet.
    virtual int CurrentSetIndex() const = 0;
    // The set's own category name in row `row` of the Bank Manager's category
    // list, while that list is shown; nothing otherwise.
    virtual std::optional<std::string> CategoryCell(int row) const = 0;
};

struct BankManagerState : BankManagerSets {
    BankMgrSets Sets;
    int BankMgrSet = 0;
    GEClipboard GEClip;
    PcgImages Pcg;

    BankSet& CurrentSet() { return Sets[BankMgrSet]; }

    // The Bank Manager window's category list (its grid of the current set's
    // category names: row c + 1 program category c, row c + 19 combination
    // category c). The window sets this while it exists: the text of a row
    // while the list is shown, nothing while it is hidden. Unset: nothing.
    std::function<std::optional<std::string>(int row)> CategoryList;

    // What each set held when it was last emptied, loaded whole from a file or
    // saved as one: a set that holds anything else holds work no file keeps.
    void KeepSet(int i);
    bool SetChanged(int i) const;

    const BankSet* Current() const override { return &Sets[BankMgrSet]; }
    int CurrentSetIndex() const override { return BankMgrSet; }
    std::optional<std::string> CategoryCell(int row) const override {
        return CategoryList ? CategoryList(row) : std::nullopt;
    }

private:
    BankMgrSets kept_;
};

}  // namespace velmoray
