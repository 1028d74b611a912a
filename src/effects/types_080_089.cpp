// Effect types 80 to 89.
// Placeholders until the types' rows are transcribed (see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

const EffectTypeDef kEffectType80{80};
const EffectTypeDef kEffectType81{81};
const EffectTypeDef kEffectType82{82};
const EffectTypeDef kEffectType83{83};
const EffectTypeDef kEffectType84{84};
const EffectTypeDef kEffectType85{85};
const EffectTypeDef kEffectType86{86};
const EffectTypeDef kEffectType87{87};
const EffectTypeDef kEffectType88{88};
const EffectTypeDef kEffectType89{89};

}  // namespace velmoray
