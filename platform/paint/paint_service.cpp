// The paint service: registries, the texel-map cache and the paint step.
#include "platform/paint/paint_service.h"

#include <algorithm>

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
}  // namespace

PaintService::PaintService(Engine& engine)
    : _engine(engine), _step(engine.AddFrameStep(FrameStep::Paint, [this] { Step(); })) {}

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

std::shared_ptr<const TexelMap> PaintService::TexelMapFor(const std::shared_ptr<Mesh>& mesh,
                                                          const std::vector<Mesh::SubMesh>& parts,
                                                          int width, int height, int padding) {
  std::erase_if(_maps, [](const CachedMap& c) { return c.mesh.expired() || c.map.expired(); });
  for (const CachedMap& c : _maps) {
    if (c.mesh.lock() != mesh || c.version != mesh->version || c.width != width ||
        c.height != height || c.padding != padding || !SameParts(c.parts, parts))
      continue;
    if (auto map = c.map.lock()) return map;
  }
  auto map = TexelMap::Build(*mesh, parts, width, height, padding);
  _maps.push_back({mesh, mesh->version, parts, width, height, padding, map});
  return map;
}

void PaintService::Step() {
  // Work on copies: painting or refreshing may create or destroy components.
  std::vector<ScreenHitInput*> inputs = _inputs;
  for (ScreenHitInput* input : inputs) {
    if (std::find(_inputs.begin(), _inputs.end(), input) == _inputs.end()) continue;
    input->Process();
  }
  std::vector<ChangeCounter*> counters = _counters;
  for (ChangeCounter* counter : counters) {
    if (std::find(_counters.begin(), _counters.end(), counter) == _counters.end()) continue;
    if (counter->gameObject().IsDestroyed()) continue;
    counter->Refresh();
  }
}

}  // namespace gs
