#pragma once
// The value texts the program's effect, master EQ and KARMA module views show;
// they live with the effect texts and the GE names, which the combination
// editor shares.

#include "effects/effect_texts.h"
#include "karma/ge_defs.h"
