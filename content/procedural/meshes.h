// Procedural meshes for scenes and tests: UV sphere, plane, box, rounded box and cylinder.
// All have normals and UVs; sizes are in metres.
#pragma once

#include "platform/render/mesh.h"

namespace content {

gs::MeshPtr MakeUvSphere(float radius, int segments, int rings);
// A plane in the XY plane facing -Z (towards a camera looking along +Z), centred at the origin.
gs::MeshPtr MakeQuad(float width, float height, int divisionsX = 1, int divisionsY = 1);
// A plane in the XZ plane facing +Y.
gs::MeshPtr MakeGround(float width, float depth);
gs::MeshPtr MakeBox(const glm::vec3& size);
gs::MeshPtr MakeCylinder(float radius, float height, int segments);

}  // namespace content
