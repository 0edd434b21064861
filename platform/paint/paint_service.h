// The paint service of one engine: knows the paintable textures, screen-hit inputs and change
// counters, and runs their per-frame work in the paint step of the frame (screen-hit inputs paint
// while pointer 0 is held, then change counters refresh). It also keeps built texel maps, so
// paintable textures over the same mesh and size share one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/paint/stamp.h"
#include "platform/paint/texel_map.h"
#include "platform/paint/texel_map_build.h"

namespace gs {

class PaintableTexture;
class ScreenHitInput;
class ChangeCounter;

class PaintService : public EngineService {
 public:
  explicit PaintService(Engine& engine);
  ~PaintService() override;
  PaintService(const PaintService&) = delete;
  PaintService& operator=(const PaintService&) = delete;

  // The service of the engine that owns COMPONENT's object.
  static PaintService& Of(const Component& component);

  void Register(PaintableTexture& texture);
  void Unregister(PaintableTexture& texture);
  void Register(ScreenHitInput& input);
  void Unregister(ScreenHitInput& input);
  void Register(ChangeCounter& counter);
  void Unregister(ChangeCounter& counter);

  // Paintable textures in creation order (including disabled ones).
  std::span<PaintableTexture* const> paintables() const { return _paintables; }
  std::span<ChangeCounter* const> counters() const { return _counters; }

  // A texel map for MESH's PARTS at WIDTH x HEIGHT, built now or shared with an earlier request
  // for the same unchanged mesh. Throws like TexelMap::Build.
  std::shared_ptr<const TexelMap> TexelMapFor(const std::shared_ptr<Mesh>& mesh,
                                              const std::vector<Mesh::SubMesh>& parts, int width,
                                              int height, int padding);

  // One step of building the same map ahead of its use, so a loader can spread the work over
  // frames: true once TexelMapFor would find it ready. Throws like TexelMap::Build.
  bool PrepareTexelMap(const std::shared_ptr<Mesh>& mesh, const std::vector<Mesh::SubMesh>& parts,
                       int width, int height, int padding);

  // Scratch buffer the painter collects one stamp's changes in.
  std::vector<TexelChange>& changeBuffer() { return _changes; }

  // The paint step: screen-hit inputs paint, then change counters refresh.
  void Step();

 private:
  // Maps are keyed by the geometry itself (a hash of positions, UVs and indices), not by the mesh
  // object, and the most recent ones are kept alive: a level scene loaded again builds the same
  // meshes and then finds its maps ready.
  struct CachedMap {
    std::uint64_t geometry;
    std::vector<Mesh::SubMesh> parts;
    int width, height, padding;
    std::shared_ptr<const TexelMap> map;
    bool Is(std::uint64_t g, const std::vector<Mesh::SubMesh>& p, int w, int h, int pad) const;
  };
  static constexpr std::size_t kKeptMaps = 4;
  // The map being prepared a step at a time (at most one).
  struct PendingMap {
    CachedMap key;
    std::unique_ptr<TexelMapBuild> build;
    const Mesh* mesh;  // held by the build, unchanged until it is done
  };
  // The geometry hash of MESH, taken again only when the mesh has been touched since.
  std::uint64_t GeometryOf(const std::shared_ptr<Mesh>& mesh);
  CachedMap* FindMap(std::uint64_t geometry, const std::vector<Mesh::SubMesh>& parts, int width,
                     int height, int padding);
  void KeepMap(CachedMap entry);

  Engine& _engine;
  Engine::StepId _step;
  std::vector<PaintableTexture*> _paintables;
  std::vector<ScreenHitInput*> _inputs;
  std::vector<ChangeCounter*> _counters;
  std::vector<ScreenHitInput*> _stepInputs;  // what Step walks this frame
  std::vector<ChangeCounter*> _stepCounters;
  std::vector<CachedMap> _maps;
  // The hashes of the meshes looked up lately, each with the version it was taken at: a level
  // asks for the same mesh's map at every step of its warm-up and again when it wakes, and a
  // large mesh takes a while to hash. Held weakly, so a mesh that dies and another made at its
  // address are never taken for one another.
  struct KnownGeometry {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version;
    std::uint64_t hash;
  };
  static constexpr std::size_t kKnownMeshes = 8;
  std::vector<KnownGeometry> _known;
  std::unique_ptr<PendingMap> _pending;
  std::vector<TexelChange> _changes;
};

}  // namespace gs
