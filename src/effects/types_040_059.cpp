// Effect types 40 to 59.
// Placeholders until the types' rows are transcribed (see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

const EffectTypeDef kEffectType40{40};
const EffectTypeDef kEffectType41{41};
const EffectTypeDef kEffectType42{42};
const EffectTypeDef kEffectType43{43};
const EffectTypeDef kEffectType44{44};
const EffectTypeDef kEffectType45{45};
const EffectTypeDef kEffectType46{46};
const EffectTypeDef kEffectType47{47};
const EffectTypeDef kEffectType48{48};
const EffectTypeDef kEffectType49{49};
const EffectTypeDef kEffectType50{50};
const EffectTypeDef kEffectType51{51};
const EffectTypeDef kEffectType52{52};
const EffectTypeDef kEffectType53{53};
const EffectTypeDef kEffectType54{54};
const EffectTypeDef kEffectType55{55};
const EffectTypeDef kEffectType56{56};
const EffectTypeDef kEffectType57{57};
const EffectTypeDef kEffectType58{58};
const EffectTypeDef kEffectType59{59};

}  // namespace velmoray
