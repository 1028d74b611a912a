// Effect types 60 to 79.
// Placeholders until the types' rows are transcribed (see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

const EffectTypeDef kEffectType60{60};
const EffectTypeDef kEffectType61{61};
const EffectTypeDef kEffectType62{62};
const EffectTypeDef kEffectType63{63};
const EffectTypeDef kEffectType64{64};
const EffectTypeDef kEffectType65{65};
const EffectTypeDef kEffectType66{66};
const EffectTypeDef kEffectType67{67};
const EffectTypeDef kEffectType68{68};
const EffectTypeDef kEffectType69{69};
const EffectTypeDef kEffectType70{70};
const EffectTypeDef kEffectType71{71};
const EffectTypeDef kEffectType72{72};
const EffectTypeDef kEffectType73{73};
const EffectTypeDef kEffectType74{74};
const EffectTypeDef kEffectType75{75};
const EffectTypeDef kEffectType76{76};
const EffectTypeDef kEffectType77{77};
const EffectTypeDef kEffectType78{78};
const EffectTypeDef kEffectType79{79};

}  // namespace velmoray
