// Effect types 90 to 102.
// Placeholders until the types' rows are transcribed (see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

const EffectTypeDef kEffectType90{90};
const EffectTypeDef kEffectType91{91};
const EffectTypeDef kEffectType92{92};
const EffectTypeDef kEffectType93{93};
const EffectTypeDef kEffectType94{94};
const EffectTypeDef kEffectType95{95};
const EffectTypeDef kEffectType96{96};
const EffectTypeDef kEffectType97{97};
const EffectTypeDef kEffectType98{98};
const EffectTypeDef kEffectType99{99};
const EffectTypeDef kEffectType100{100};
const EffectTypeDef kEffectType101{101};
const EffectTypeDef kEffectType102{102};

}  // namespace velmoray
