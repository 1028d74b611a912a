// Effect types 20 to 39.
// Placeholders until the types' rows are transcribed (see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

const EffectTypeDef kEffectType20{20};
const EffectTypeDef kEffectType21{21};
const EffectTypeDef kEffectType22{22};
const EffectTypeDef kEffectType23{23};
const EffectTypeDef kEffectType24{24};
const EffectTypeDef kEffectType25{25};
const EffectTypeDef kEffectType26{26};
const EffectTypeDef kEffectType27{27};
const EffectTypeDef kEffectType28{28};
const EffectTypeDef kEffectType29{29};
const EffectTypeDef kEffectType30{30};
const EffectTypeDef kEffectType31{31};
const EffectTypeDef kEffectType32{32};
const EffectTypeDef kEffectType33{33};
const EffectTypeDef kEffectType34{34};
const EffectTypeDef kEffectType35{35};
const EffectTypeDef kEffectType36{36};
const EffectTypeDef kEffectType37{37};
const EffectTypeDef kEffectType38{38};
const EffectTypeDef kEffectType39{39};

}  // namespace velmoray
