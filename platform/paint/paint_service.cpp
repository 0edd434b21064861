// The paint service: registries, the texel-map cache and the paint step.
#include "platform/paint/paint_service.h"

#include <algorithm>
#include <cstring>

#include "platform/core/object.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paintable_texture.h"
#include "platform/paint/screen_hit_input.h"

namespace gs {
namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}
bool SameParts(const std::vector<Mesh::SubMesh>& a, const std::vector<Mesh::SubMesh>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first != b[i].first || a[i].count != b[i].count) return false;
  return true;
}
// FNV-1a style over the bytes that decide a texel map, eight bytes a step (a byte at a time
// costs more than the lookup saves on small meshes).
std::uint64_t GeometryHash(const Mesh& mesh) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      h = (h ^ word) * 1099511628211ull;
      h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  mix(mesh.positions.data(), mesh.positions.size() * sizeof(glm::vec3));
  mix(mesh.normals.data(), mesh.normals.size() * sizeof(glm::vec3));
  mix(mesh.uvs.data(), mesh.uvs.size() * sizeof(glm::vec2));
  mix(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
  std::size_t counts[4] = {mesh.positions.size(), mesh.normals.size(), mesh.uvs.size(),
                           mesh.indices.size()};
  mix(counts, sizeof(counts));
  return h;
}
}  // namespace

// Room for the texels of the widest stamp the game makes (a brush about 100 texels across), so
// that painting never grows the buffer mid-stroke; 256 KB.
constexpr std::size_t kStampChangesReserved = std::size_t{1} << 15;

PaintService::PaintService(Engine& engine)
    : _engine(engine), _step(engine.AddFrameStep(FrameStep::Paint, [this] { Step(); })) {
  _changes.reserve(kStampChangesReserved);
}

PaintService::~PaintService() {
  _engine.RemoveFrameStep(_step);
}

PaintService& PaintService::Of(const Component& component) {
  return component.gameObject().engine().Service<PaintService>();
}

void PaintService::Register(PaintableTexture& texture) {
  AddOnce(_paintables, texture);
}
void PaintService::Unregister(PaintableTexture& texture) {
  RemoveFrom(_paintables, texture);
}
void PaintService::Register(ScreenHitInput& input) {
  AddOnce(_inputs, input);
}
void PaintService::Unregister(ScreenHitInput& input) {
  RemoveFrom(_inputs, input);
}
void PaintService::Register(ChangeCounter& counter) {
  AddOnce(_counters, counter);
}
void PaintService::Unregister(ChangeCounter& counter) {
  RemoveFrom(_counters, counter);
}

std::uint64_t PaintService::GeometryOf(const std::shared_ptr<Mesh>& mesh) {
  const auto same = [&mesh](const KnownGeometry& k) {
    return !k.mesh.owner_before(mesh) && !mesh.owner_before(k.mesh);
  };
  auto it = std::find_if(_known.begin(), _known.end(), same);
  if (it != _known.end()) {
    // Most recently asked for goes to the back.
    std::rotate(it, it + 1, _known.end());
    KnownGeometry& known = _known.back();
    if (known.version != mesh->version) {
      known.version = mesh->version;
      known.hash = GeometryHash(*mesh);
    }
    return known.hash;
  }
  const std::uint64_t hash = GeometryHash(*mesh);
  std::erase_if(_known, [](const KnownGeometry& k) { return k.mesh.expired(); });
  if (_known.size() >= kKnownMeshes) _known.erase(_known.begin());
  _known.push_back({mesh, mesh->version, hash});
  return hash;
}

PaintService::CachedMap* PaintService::FindMap(std::uint64_t geometry,
                                               const std::vector<Mesh::SubMesh>& parts, int width,
                                               int height, int padding) {
  for (auto it = _maps.begin(); it != _maps.end(); ++it) {
    if (!it->Is(geometry, parts, width, height, padding)) continue;
    // Most recently used goes to the back.
    std::rotate(it, it + 1, _maps.end());
    return &_maps.back();
  }
  return nullptr;
}

bool PaintService::CachedMap::Is(std::uint64_t g, const std::vector<Mesh::SubMesh>& p, int w, int h,
                                 int pad) const {
  return geometry == g && width == w && height == h && padding == pad && SameParts(parts, p);
}

void PaintService::KeepMap(CachedMap entry) {
  _maps.push_back(std::move(entry));
  if (_maps.size() > kKeptMaps) _maps.erase(_maps.begin());
}

std::shared_ptr<const TexelMap> PaintService::TexelMapFor(const std::shared_ptr<Mesh>& mesh,
                                                          const std::vector<Mesh::SubMesh>& parts,
                                                          int width, int height, int padding) {
  std::uint64_t geometry = GeometryOf(mesh);
  if (CachedMap* hit = FindMap(geometry, parts, width, height, padding)) return hit->map;
  // A map still being prepared is finished now rather than built twice.
  if (_pending && _pending->key.Is(geometry, parts, width, height, padding)) {
    CachedMap entry = std::move(_pending->key);
    entry.map = _pending->build->Finish();
    _pending.reset();
    KeepMap(entry);
    return entry.map;
  }
  auto map = TexelMap::Build(*mesh, parts, width, height, padding);
  KeepMap({geometry, parts, width, height, padding, map});
  return map;
}

bool PaintService::PrepareTexelMap(const std::shared_ptr<Mesh>& mesh,
                                   const std::vector<Mesh::SubMesh>& parts, int width, int height,
                                   int padding) {
  // The mesh of the map being prepared stays as it was until the map is done, so the next step
  // of it needs no new hash.
  const bool continuing = _pending && _pending->mesh == mesh.get() &&
                          _pending->key.Is(_pending->key.geometry, parts, width, height, padding);
  if (!continuing) {
    std::uint64_t geometry = GeometryOf(mesh);
    if (FindMap(geometry, parts, width, height, padding)) return true;
    if (!_pending || !_pending->key.Is(geometry, parts, width, height, padding)) {
      auto build = std::make_unique<TexelMapBuild>(mesh, parts, width, height, padding);
      _pending = std::make_unique<PendingMap>(PendingMap{
          {geometry, parts, width, height, padding, nullptr}, std::move(build), mesh.get()});
    }
  }
  if (!_pending->build->Step()) return false;
  CachedMap entry = std::move(_pending->key);
  entry.map = _pending->build->map();
  _pending.reset();
  KeepMap(std::move(entry));
  return true;
}

void PaintService::Step() {
  // Work on copies: painting or refreshing may create or destroy components. The copies are kept
  // from frame to frame, so once they have grown a frame allocates nothing here.
  _stepInputs.assign(_inputs.begin(), _inputs.end());
  for (ScreenHitInput* input : _stepInputs) {
    if (std::find(_inputs.begin(), _inputs.end(), input) == _inputs.end()) continue;
    input->Process();
  }
  _stepCounters.assign(_counters.begin(), _counters.end());
  for (ChangeCounter* counter : _stepCounters) {
    if (std::find(_counters.begin(), _counters.end(), counter) == _counters.end()) continue;
    if (counter->gameObject().IsDestroyed()) continue;
    counter->Refresh();
  }
}

}  // namespace gs
