/*
 * Answers lookups in the effect catalogue: a type number picks a definition from a pointer table,
 * and a linear search of that definition finds a row or a gap key. Both searches go through
 * MFXType, so the bounds check sits in one place. The pointers returned lead to the catalogue's
 * own constant data, which callers must not free.
 */
#include "effects/catalogue.h"

#include <cstring>

namespace velmoray {

// Type 0, "-----": no effect, no rows.
const EffectTypeDef kEffectType0{0};

namespace {

// The position in this array is the type number. Nothing here compares it with the definition's
// own type field, so two swapped entries would hand out each other's rows.
const EffectTypeDef* const kTypes[MFXTypeCount] = {
    &kEffectType0,   &kEffectType1,   &kEffectType2,   &kEffectType3,   &kEffectType4,
    &kEffectType5,   &kEffectType6,   &kEffectType7,   &kEffectType8,   &kEffectType9,
    &kEffectType10,  &kEffectType11,  &kEffectType12,  &kEffectType13,  &kEffectType14,
    &kEffectType15,  &kEffectType16,  &kEffectType17,  &kEffectType18,  &kEffectType19,
    &kEffectType20,  &kEffectType21,  &kEffectType22,  &kEffectType23,  &kEffectType24,
    &kEffectType25,  &kEffectType26,  &kEffectType27,  &kEffectType28,  &kEffectType29,
    &kEffectType30,  &kEffectType31,  &kEffectType32,  &kEffectType33,  &kEffectType34,
    &kEffectType35,  &kEffectType36,  &kEffectType37,  &kEffectType38,  &kEffectType39,
    &kEffectType40,  &kEffectType41,  &kEffectType42,  &kEffectType43,  &kEffectType44,
    &kEffectType45,  &kEffectType46,  &kEffectType47,  &kEffectType48,  &kEffectType49,
    &kEffectType50,  &kEffectType51,  &kEffectType52,  &kEffectType53,  &kEffectType54,
    &kEffectType55,  &kEffectType56,  &kEffectType57,  &kEffectType58,  &kEffectType59,
    &kEffectType60,  &kEffectType61,  &kEffectType62,  &kEffectType63,  &kEffectType64,
    &kEffectType65,  &kEffectType66,  &kEffectType67,  &kEffectType68,  &kEffectType69,
    &kEffectType70,  &kEffectType71,  &kEffectType72,  &kEffectType73,  &kEffectType74,
    &kEffectType75,  &kEffectType76,  &kEffectType77,  &kEffectType78,  &kEffectType79,
    &kEffectType80,  &kEffectType81,  &kEffectType82,  &kEffectType83,  &kEffectType84,
    &kEffectType85,  &kEffectType86,  &kEffectType87,  &kEffectType88,  &kEffectType89,
    &kEffectType90,  &kEffectType91,  &kEffectType92,  &kEffectType93,  &kEffectType94,
    &kEffectType95,  &kEffectType96,  &kEffectType97,  &kEffectType98,  &kEffectType99,
    &kEffectType100, &kEffectType101, &kEffectType102,
};

}  // namespace

MFXRowKind MFXParamDef::kind() const {
    if (std::strcmp(caption, "WL") == 0) return MFXRowKind::WetDry;
    if (std::strcmp(caption, "WS") == 0) return MFXRowKind::WetSource;
    if (std::strcmp(caption, "WA") == 0) return MFXRowKind::WetAmount;
    return MFXRowKind::Ordinary;
}

const EffectTypeDef* MFXType(int type) {
    if (type < 0 || type >= MFXTypeCount) return nullptr;
    return kTypes[type];
}

// Matches the index field rather than the position, because a table may have gaps and any order;
// with a duplicate index the first row wins.
const MFXParamDef* FindMFXParam(int type, int index) {
    const EffectTypeDef* def = MFXType(type);
    if (!def) return nullptr;
    for (const MFXParamDef& row : def->rows)
        if (row.index == index) return &row;
    return nullptr;
}

const char* MFXGapKey(int type, int index) {
    const EffectTypeDef* def = MFXType(type);
    // An index that has a row gives null even if a gap key is listed for it.
    if (!def || FindMFXParam(type, index)) return nullptr;
    for (const GapRowKey& g : def->gapKeys)
        if (g.index == index) return g.key;
    return nullptr;
}

// The remainder drops the top bit, so 130 reads as type 2.
int MFXBlockType(const Bytes& block) { return block.at(17) % 128; }

}  // namespace velmoray
