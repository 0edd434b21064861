// The streamer's meshes: face (head with eyelids and the expression blend shapes), eyes (two
// material slots, left and right), hair, and body. Built once per process and shared (the
// renderers, colliders and paintable textures of every level scene refer to the same meshes).
#pragma once

#include "platform/render/mesh.h"

namespace content::character {

// Face blend shapes, by index: 0 sad, 1 eyes shut, 2 smile, 3 frown (not driven by the show),
// 4 surprise, 5 the idle blink (the same closed lids as 1, kept apart so that the streamer's own
// blinking never fights the show's). Head-local (see head_shape.h).
enum FaceShape : int {
  kShapeSad = 0,
  kShapeEyesShut = 1,
  kShapeSmile = 2,
  kShapeFrown = 3,
  kShapeSurprise = 4,
  kShapeIdleBlink = 5
};

// The head, the eyelids and the upper lashes (tapered spikes whose UVs all point at one dark
// texel block of the face chart, so paint never lands on them).
const gs::MeshPtr& FaceMesh();
// Sub-mesh 0 the left eye (+X), 1 the right; head-local; UVs are a front projection of each eye.
const gs::MeshPtr& EyesMesh();
// Head-local; the UV chart runs round the head (u) from the crown (v = 1) to the tips (v = 0).
const gs::MeshPtr& HairMesh();
// Character space (see body_shape.h).
const gs::MeshPtr& BodyMesh();

// Fresh copies of the four meshes, made on every call: for measuring what building them costs.
// The game always uses the shared ones above.
gs::MeshPtr MakeFaceMesh();
gs::MeshPtr MakeEyesMesh();
gs::MeshPtr MakeHairMesh();
gs::MeshPtr MakeBodyMesh();

// The rest surface of the face mesh at face coordinates XY, pushed LIFT metres outward, and its
// outward normal (head-local). Markers lie on the face this way.
glm::vec3 FaceSurfacePoint(glm::vec2 xy, float lift, glm::vec3* normal = nullptr);
// The same for the torso front at chest coordinates (character space).
glm::vec3 ChestSurfacePoint(glm::vec2 xy, float lift, glm::vec3* normal = nullptr);

}  // namespace content::character
