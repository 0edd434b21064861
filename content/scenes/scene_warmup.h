// Warming a level scene before it wakes: the texel maps its paintable textures will ask for and
// the triangle trees of its mesh colliders are built while the scene is still loading, a piece a
// frame, so the frame the scene becomes active only finds them ready.
#pragma once

namespace gs {
class PaintableTexture;
class MeshCollider;
}  // namespace gs

namespace content {

// Builds a piece of (or finds in the paint service's cache) the texel map PAINT will take when
// it wakes; true once it is ready.
bool WarmTexelMap(const gs::PaintableTexture& paint);
// Builds (or finds) the triangle tree of COLLIDER's mesh.
void WarmTriangleTree(const gs::MeshCollider& collider);

}  // namespace content
