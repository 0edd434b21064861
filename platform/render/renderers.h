// Renderer components: a mesh with its material slots, and the skinned variant whose blend-shape
// weights (0..100) deform the mesh every frame. The GL renderer draws them; the paint service and
// physics read the same mesh.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace gs {

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  MeshPtr mesh;
  std::vector<MaterialPtr> materials;  // one per sub-mesh (the last repeats if fewer)
  bool castShadows = false;
  int sortingOrder = 0;

  MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
  void SetMaterial(MaterialPtr m) {
    if (materials.empty())
      materials.push_back(std::move(m));
    else
      materials[0] = std::move(m);
  }
  // The mesh as drawn this frame (skinned meshes return their deformed copy).
  virtual const Mesh* drawnMesh() const { return mesh.get(); }
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<SkinnedMeshRenderer>(*this);
  }
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& o) : MeshRenderer(o), _weights(o._weights) {}

  int blendShapeCount() const { return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0; }
  float GetBlendShapeWeight(int index) const;
  // Weight 0..100 of blend shape INDEX; out-of-range indexes are ignored.
  void SetBlendShapeWeight(int index, float weight);
  const Mesh* drawnMesh() const override;

 private:
  std::vector<float> _weights;
  mutable Mesh _deformed;
  mutable std::uint64_t _deformedFor = 0;  // hash of mesh version and weights
  mutable bool _dirty = true;
};

}  // namespace gs
