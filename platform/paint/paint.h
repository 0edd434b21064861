// The paint service in one include: paintable textures, the sphere painter, the screen-hit input
// and change counters.
#pragma once

#include "platform/paint/change_counter.h"
#include "platform/paint/paint_service.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/screen_hit_input.h"
#include "platform/paint/sphere_painter.h"
