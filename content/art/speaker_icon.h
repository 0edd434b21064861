// The sound switch's icon: a white speaker with sound waves, or crossed out while muted.
#pragma once

#include "platform/render/texture.h"

namespace content::art {

gs::TexturePtr SpeakerIcon(bool muted);

}  // namespace content::art
