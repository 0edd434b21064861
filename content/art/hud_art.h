// Procedural art of the stream interface: icons (heart, eye, coin, gem, comment, share, gift), the
// streamer's avatar, the hand that holds the brush, gradients, the end panel's ribbons and card
// patterns, and the dashed marker line of paint targets. Each texture is made once and shared.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/texture.h"

namespace content::art {

gs::TexturePtr HeartIcon();
gs::TexturePtr EyeIcon();
gs::TexturePtr CoinIcon();
// A cut gem seen from the side: a bright crown over a pointed pavilion.
gs::TexturePtr GemIcon();
gs::TexturePtr CommentIcon();
gs::TexturePtr ShareIcon();
gs::TexturePtr GiftIcon();
gs::TexturePtr StarIcon();
// A round avatar: the streamer's face with hair of colour HAIR on a BACKGROUND disc.
gs::TexturePtr AvatarIcon(glm::vec4 hair, glm::vec4 background);
// A cartoon hand seen from the front holding something between thumb and finger at about
// (0.2, 0.8) of the image (its pivot), the wrist leaving at the bottom right.
gs::TexturePtr HandImage();
// Vertical gradient (BOTTOM to TOP), 4 x 128, for stretched backgrounds.
gs::TexturePtr Gradient(glm::vec4 bottom, glm::vec4 top);
// A diagonal gradient with soft dots: a card background.
gs::TexturePtr CardPattern(glm::vec4 a, glm::vec4 b);
// A ribbon banner with folded ends.
gs::TexturePtr RibbonTexture(glm::vec4 color);
// The dashed line of a paint target's marker (repeats along u; transparent between dashes).
gs::TexturePtr DashTexture(glm::vec4 color);
// A soft white round glow (halos, highlights).
gs::TexturePtr GlowTexture();

}  // namespace content::art
