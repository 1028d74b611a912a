/*
 * Maps each combination block to its length and its field in a CombiRecord, joins the fields into
 * the packed combination, and reads or writes the category inside the common block. Nothing is
 * kept between calls. CombiBlockField hands out a pointer straight into the caller's record, so
 * bytes written through it appear in the next GetCombiData.
 */
#include "combination/combi_record.h"

#include "core/model.h"

namespace velmoray {

std::size_t CombiBlockSize(CombiBlock block) {
    switch (block) {
        case CombiBlock::Name: return CmbNameSize;
        case CombiBlock::InsertFX: return CmbIFXSize;
        case CombiBlock::MasterFX1:
        case CombiBlock::MasterFX2: return CmbMFXSize;
        case CombiBlock::MasterFXO: return CmbMFXCommonSize;
        case CombiBlock::MasterEQ: return CmbMasterEQSize;
        case CombiBlock::KarmaSwitch: return CmbKarmaSwitchSize;
        case CombiBlock::KarmaCommon: return CmbKarmaCommonSize;
        case CombiBlock::KarmaModule: return CmbKarmaModuleSize;
        case CombiBlock::Common: return CmbCommonSize;
        case CombiBlock::Channel: return TimbreSize;
    }
    return 0;
}

Bytes* CombiBlockField(CombiRecord& rec, CombiBlock block, int index) {
    auto pick = [index](auto& arr) -> Bytes* {
        if (index < 0 || static_cast<std::size_t>(index) >= arr.size()) return nullptr;
        return &arr[static_cast<std::size_t>(index)];
    };
    const bool single = index == 0;
    switch (block) {
        case CombiBlock::Name: return single ? &rec.Name : nullptr;
        // MFX also holds the two master effects, so pick alone would accept 5 and 6 here; the
        // tighter range keeps an insert index away from them.
        case CombiBlock::InsertFX: return index >= 0 && index <= 4 ? pick(rec.MFX) : nullptr;
        case CombiBlock::MasterFX1: return single ? &rec.MFX[5] : nullptr;
        case CombiBlock::MasterFX2: return single ? &rec.MFX[6] : nullptr;
        case CombiBlock::MasterFXO: return single ? &rec.MFXCommon : nullptr;
        case CombiBlock::MasterEQ: return single ? &rec.MasterEQ : nullptr;
        case CombiBlock::KarmaSwitch: return single ? &rec.KarmaSwitch : nullptr;
        case CombiBlock::KarmaCommon: return single ? &rec.KarmaCommon : nullptr;
        case CombiBlock::KarmaModule: return pick(rec.KarmaModule);
        case CombiBlock::Common: return single ? &rec.Common : nullptr;
        case CombiBlock::Channel: return pick(rec.Timbre);
    }
    return nullptr;
}

Bytes GetCombiData(const CombiRecord& r) {
    Bytes out;
    out.reserve(CombiSize);
    out += r.Name;
    for (const Bytes& slot : r.MFX) out += slot;
    out += r.MFXCommon;
    out += r.MasterEQ;
    // The packed order differs from the order of the struct: the switches go before KarmaCommon.
    out += r.KarmaSwitch;
    out += r.KarmaCommon;
    for (const Bytes& module : r.KarmaModule) out += module;
    out += r.Common;
    // The common block covers 789 to 798, so these two bytes fill 799 and 800 and the first timbre
    // lands on 801.
    out += Bytes(2);
    for (const Bytes& timbre : r.Timbre) out += timbre;
    return out;
}

std::string CombiName(const CombiRecord& record) { return record.Name.text(); }

int CombiCategory(const CombiRecord& record) { return static_cast<int>(record.Common.bits(1, 3, 0)); }

bool SetCombiCategory(CombiRecord& record, int category) {
    // Both checks precede the write, so a refused call leaves the record untouched.
    if (category < 0 || category > 15 || record.Common.size() != CmbCommonSize) return false;
    record.Common.setBits(1, 3, 0, static_cast<unsigned>(category));
    return true;
}

}  // namespace velmoray
