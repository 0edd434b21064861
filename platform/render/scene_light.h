// The light of a scene: one directional light and a two-colour (sky/ground) ambient, in sRGB.
// The renderer lights the meshes with the first enabled one on an active object; a scene without
// one is lit by the renderer's own default.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gs {

class SceneLight : public Behaviour<SceneLight> {
 public:
  glm::vec3 towardsLight = glm::normalize(glm::vec3(-0.45f, 0.75f, -0.55f));  // unit, to the light
  glm::vec3 lightColor{0.93f, 0.88f, 0.82f};
  glm::vec3 skyColor{0.80f, 0.76f, 0.88f};
  glm::vec3 groundColor{0.72f, 0.58f, 0.62f};
};

}  // namespace gs
