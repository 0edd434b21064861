// What this game's level scenes make of the names in level assets, for the level check: the
// tables, the paint targets with their surface and design, the eye materials and the lenses they
// show, the looks (look_library.h) and the hair every level scene starts with.
#pragma once

#include "game/show/level_check.h"

namespace content {

const glam::LevelVocabulary& ShowVocabulary();

}  // namespace content
