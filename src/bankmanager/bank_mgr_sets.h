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
#include <string>

#include "bankmanager/pcg_image.h"
#include "core/app_state.h"
#include "core/bytes.h"

namespace velmoray {

inline constexpr int FirstBankMgrSet = -1;
inline constexpr int LastBankMgrSet = 16;

class BankMgrSets {
public:
    // Set i (-1..16); an index outside that range gives the empty template.
    BankSet& operator[](int i) { return sets_[Index(i)]; }
    const BankSet& operator[](int i) const { return sets_[Index(i)]; }
    // Empties set i (0..16): all parts absent, all records and paths empty.
    void Clear(int i) {
        if (i > FirstBankMgrSet && i <= LastBankMgrSet) sets_[Index(i)] = sets_[0];
    }

private:
    static std::size_t Index(int i) {
        return (i >= FirstBankMgrSet && i <= LastBankMgrSet) ? static_cast<std::size_t>(i - FirstBankMgrSet) : 0;
    }
    std::array<BankSet, LastBankMgrSet - FirstBankMgrSet + 1> sets_{};
};

// One user GE for the Bank Manager's Copy and Paste.
struct GEClipboard {
    Bytes Record;          // 2809 bytes
    std::string Name;      // its first 32 characters
    bool HoldsData = false;
};

// The clipboard takes the record, its first 32 characters as name, and holds data.
void CopyGEToClipboard(GEClipboard& clip, const Bytes& data);

struct BankManagerState {
    BankMgrSets Sets;
    int BankMgrSet = 0;
    GEClipboard GEClip;
    PcgImages Pcg;

    BankSet& CurrentSet() { return Sets[BankMgrSet]; }
};

}  // namespace velmoray
