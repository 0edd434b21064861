// A paintable texture: the texture shown in one material slot of the mesh renderer on the same
// object, made paintable by a sphere painter.
//
// On creation (Awake) it takes the slot's main texture: it copies it into a texture of its own
// (or, when the slot has none, makes a white texture of width x height), puts that copy into a
// per-renderer copy of the slot's material, and builds the texel map of that slot's triangles
// from the renderer's mesh. For a skinned mesh that is the undeformed mesh: blend shapes do not
// move where paint lands. Design textures and shared materials are never painted on.
//
// It keeps following the slot: if the game later puts another material or main texture into the
// slot (before its first frame, say), the next paint or counter refresh takes that texture over
// the same way. The paint group decides who may paint: a painter paints it when their groups are
// equal; group -1 is closed and is never painted.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/paint/stamp.h"
#include "platform/paint/texel_map.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace gs {

class MeshRenderer;
class ChangeCounter;

class PaintableTexture : public Behaviour<PaintableTexture> {
 public:
  static constexpr int kClosedGroup = -1;

  PaintableTexture() = default;
  explicit PaintableTexture(int slot) : slot(slot) {}
  // Copies the design-time values only; the copy makes its own texture when it is created.
  PaintableTexture(const PaintableTexture& other);

  // ---- design-time values
  int slot = 0;      // material slot (sub-mesh) of the renderer on this object
  int group = 0;     // paint group: 0 open for the scene's painter, -1 closed
  int width = 1024;  // size of the texture made when the slot has no main texture
  int height = 1024;
  int padding = 2;  // texels added around every UV island

  // ---- run-time state
  // Builds everything now if not done yet (Awake does it). Throws std::invalid_argument, naming
  // the object, for a missing renderer, material slot or mesh, a mesh without UVs or a texture
  // of zero size.
  void Prepare();
  bool ready() const { return _map != nullptr && !_failed; }
  bool failed() const { return _failed; }
  const std::string& error() const { return _error; }

  const TexturePtr& texture() const { return _texture; }
  const MaterialPtr& material() const { return _material; }
  const TexelMap* texelMap() const { return _map.get(); }
  std::shared_ptr<const TexelMap> sharedTexelMap() const { return _map; }
  bool open() const { return group != kClosedGroup; }

  // Brings texture and texel map in line with the renderer (takes over a new slot texture,
  // rebuilds the map for a changed mesh) and notices changes made to the texture by others.
  // Never throws: a failure is logged once and the texture is not painted from then on.
  bool Sync();

  // Grows whenever the texture's pixels changed in a way the counters did not see stamp by stamp
  // (a new texture taken over, or someone else writing into it); counters then count afresh.
  std::uint64_t generation() const { return _generation; }

  // The rectangle changed since the renderer last took it (see Texture::TakeDirty).
  DirtyRect dirty() const { return _texture ? _texture->dirty() : DirtyRect{}; }

  // Called by the painter after it changed texels of this texture.
  void AfterStamp(std::span<const TexelChange> changes);

  // Change counters watching this texture.
  void AddCounter(ChangeCounter& counter);
  void RemoveCounter(ChangeCounter& counter);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Bring();  // throws
  void TakeOver(MeshRenderer& renderer, const MaterialPtr& slotMaterial);
  std::string Where() const;

  TexturePtr _texture;
  MaterialPtr _material;
  std::shared_ptr<const TexelMap> _map;
  const Mesh* _mapMesh = nullptr;
  std::uint64_t _mapMeshVersion = 0;
  int _mapSlot = -1;
  int _mapPadding = -1;
  std::uint64_t _knownVersion = 0;  // texture version after our own last change
  std::uint64_t _generation = 0;
  bool _failed = false;
  bool _registered = false;
  std::string _error;
  std::vector<ChangeCounter*> _counters;
};

}  // namespace gs
