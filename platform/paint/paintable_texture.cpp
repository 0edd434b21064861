// Paintable textures: taking over the slot's texture, building the texel map, noticing changes.
#include "platform/paint/paintable_texture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/paint/change_counter.h"
#include "platform/paint/paint_service.h"
#include "platform/render/renderers.h"

namespace gs {

// Gives one material slot its own paintable copy of texture and material, and keeps a texel map in
// step with the mesh. Prepare and Sync both run Bring, which calls TakeOver when the slot no
// longer shows the object's own copies and then rebuilds the map if its inputs changed. Prepare
// throws on failure where Sync logs; either way _failed stays set, so the first failure is final.
// A painter calls Sync before a stamp and AfterStamp after it, which lets the version check tell
// its own changes from foreign ones.
PaintableTexture::PaintableTexture(const PaintableTexture& other)
    : Behaviour<PaintableTexture>(other),
      slot(other.slot),
      group(other.group),
      width(other.width),
      height(other.height),
      padding(other.padding) {}

std::string PaintableTexture::Where() const {
  return "paintable texture on '" + gameObject().name() + "': ";
}

namespace {
// Sizes PIXELS first and then copies FROM as bytes: copied into the empty array, the texels would
// go over one by one (a texel has default values, so the library will not copy them raw).
void CopyTexels(const std::vector<Rgba8>& from, std::vector<Rgba8>& pixels) {
  static_assert(std::is_trivially_copyable_v<Rgba8>);
  pixels.resize(from.size());
  if (!from.empty()) std::memcpy(pixels.data(), from.data(), from.size() * sizeof(Rgba8));
}
}  // namespace

void PaintableTexture::TakeOver(MeshRenderer& renderer, const MaterialPtr& slotMaterial) {
  const Texture* source = slotMaterial->mainTexture.get();
  TexturePtr copy;
  if (source) {
    if (source->width() <= 0 || source->height() <= 0)
      throw std::invalid_argument("texture '" + source->name() + "' has zero size");
    copy = std::make_shared<Texture>(
        source->name(), source->width(), source->height(), Texture::kDrawn,
        [source](std::vector<Rgba8>& pixels) { CopyTexels(source->pixels(), pixels); });
    copy->linearFilter = source->linearFilter;
    copy->repeat = source->repeat;
  } else {
    if (width <= 0 || height <= 0)
      throw std::invalid_argument(
          "material slot " + std::to_string(slot) + " has no texture and the texture to make (" +
          std::to_string(width) + "x" + std::to_string(height) + ") has zero size");
    copy = std::make_shared<Texture>(gameObject().name() + " paint", width, height);
  }
  if (slotMaterial == _material) {
    // Someone put a new texture into our own material: paint on a copy of it.
    _material->mainTexture = copy;
  } else {
    // slotMaterial refers to the very element of renderer.materials that is replaced here, so the
    // old material has to be copied first; after the assignment the reference names the new one.
    auto own = std::make_shared<Material>(*slotMaterial);
    own->mainTexture = copy;
    renderer.materials[static_cast<std::size_t>(slot)] = own;
    _material = own;
  }
  _texture = copy;
  // Remembering the copy's version keeps Sync from counting the same takeover a second time as a
  // foreign write.
  _knownVersion = copy->version();
  ++_generation;
}

void PaintableTexture::Bring() {
  auto* renderer = gameObject().GetComponent<MeshRenderer>();
  if (!renderer) throw std::invalid_argument("the object has no mesh renderer");
  if (slot < 0 || slot >= static_cast<int>(renderer->materials.size()))
    throw std::invalid_argument("material slot " + std::to_string(slot) +
                                " does not exist (the renderer has " +
                                std::to_string(renderer->materials.size()) + ")");
  const MaterialPtr& slotMaterial = renderer->materials[static_cast<std::size_t>(slot)];
  if (!slotMaterial)
    throw std::invalid_argument("material slot " + std::to_string(slot) + " is empty");
  const MeshPtr& mesh = renderer->mesh;
  if (!mesh) throw std::invalid_argument("the mesh renderer has no mesh");
  if (mesh->uvs.empty() || mesh->uvs.size() != mesh->positions.size())
    throw std::invalid_argument("mesh '" + mesh->name + "' has no texture coordinates");

  // True on the first run and whenever the slot's material or its main texture was swapped.
  // TakeOver makes all three tests false again, so repeated calls cost nothing.
  if (!_texture || slotMaterial != _material || slotMaterial->mainTexture != _texture)
    TakeOver(*renderer, slotMaterial);

  // These values are the map's key. Raising padding from 2 to 4 rebuilds the map but leaves
  // texture and generation alone; a new slot texture of the same size keeps the map.
  if (_map && _mapMesh == mesh.get() && _mapMeshVersion == mesh->version && _mapSlot == slot &&
      _mapPadding == padding && _map->width() == _texture->width() &&
      _map->height() == _texture->height())
    return;
  // The triangles drawn with this slot's material (the last material repeats for extra
  // sub-meshes).
  std::vector<Mesh::SubMesh> parts;
  int materialCount = static_cast<int>(renderer->materials.size());
  // With 2 materials and 4 sub-meshes, slot 0 gets sub-mesh 0 and slot 1 gets 1, 2 and 3. With 3
  // materials and 2 sub-meshes, slot 2 gets none and fails the triangle check below.
  for (int i = 0; i < mesh->subMeshCount(); ++i)
    if (std::min(i, materialCount - 1) == slot) parts.push_back(mesh->subMesh(i));
  std::uint64_t triangles = 0;
  for (const auto& p : parts) triangles += p.count / 3;
  if (triangles == 0)
    throw std::invalid_argument("material slot " + std::to_string(slot) + " draws no triangles");
  _map = PaintService::Of(*this).TexelMapFor(mesh, parts, _texture->width(), _texture->height(),
                                             padding);
  _mapMesh = mesh.get();
  _mapMeshVersion = mesh->version;
  _mapSlot = slot;
  _mapPadding = padding;
}

// Registers with the paint service only after Bring succeeded, and only once, so a texture that
// fails here is not added to the list painters walk. Later calls after a failure throw the stored
// message again.
void PaintableTexture::Prepare() {
  if (_failed) throw std::invalid_argument(_error);
  try {
    Bring();
  } catch (const std::exception& e) {
    _failed = true;
    _error = Where() + e.what();
    throw std::invalid_argument(_error);
  }
  if (!_registered) {
    PaintService::Of(*this).Register(*this);
    _registered = true;
  }
}

bool PaintableTexture::Sync() {
  if (_failed) return false;
  try {
    Bring();
  } catch (const std::exception& e) {
    _failed = true;
    _error = Where() + e.what();
    Log::Error(_error);
    return false;
  }
  // Tested after Bring, because a takeover there sets _knownVersion itself. What still differs was
  // written by someone else, and several such writes between two calls raise the generation by
  // just one.
  if (_texture->version() != _knownVersion) {
    _knownVersion = _texture->version();
    ++_generation;
  }
  return true;
}

void PaintableTexture::AfterStamp(std::span<const TexelChange> changes) {
  // Done even when no texel changed. Without it the next Sync would take the painter's own stamp
  // for a foreign write and make the counters start afresh.
  _knownVersion = _texture->version();
  if (changes.empty()) return;
  for (ChangeCounter* counter : _counters) counter->OnStamp(changes);
}

// Ignores a counter already listed, which would otherwise be told of each stamp twice.
void PaintableTexture::AddCounter(ChangeCounter& counter) {
  if (std::find(_counters.begin(), _counters.end(), &counter) == _counters.end())
    _counters.push_back(&counter);
}

void PaintableTexture::RemoveCounter(ChangeCounter& counter) {
  std::erase(_counters, &counter);
}

void PaintableTexture::Awake() {
  Prepare();
}

// Picks up a material or texture put into the slot since Awake. The result can be dropped, as a
// failure is already logged and stored.
void PaintableTexture::Start() {
  Sync();
}

void PaintableTexture::OnDestroy() {
  if (_registered)
    if (auto* service = gameObject().engine().FindService<PaintService>())
      service->Unregister(*this);
  _registered = false;
  // Walks a copy, since a counter that calls RemoveCounter from Unwatch would erase from the list
  // being walked.
  for (ChangeCounter* counter : std::vector<ChangeCounter*>(_counters)) counter->Unwatch();
  _counters.clear();
}

}  // namespace gs
