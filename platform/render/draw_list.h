// What the UI and particle systems hand to the renderer each frame: screen-space quads (pixels,
// origin bottom-left, drawn in list order over the 3D scene) and world-space billboards.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/texture.h"

namespace gs {

enum class FillMode { None, Radial360, Horizontal, Vertical };

struct UiQuad {
  glm::vec2 min{0.0f};  // screen pixels
  glm::vec2 max{0.0f};
  glm::vec4 color{1.0f};
  float cornerRadius = 0;          // pixels; rounded rectangles
  float rotation = 0;              // radians, about the centre
  TexturePtr texture;              // null: solid colour
  bool textureIsCoverage = false;  // font atlas: the texture's alpha is coverage of `color`
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{1.0f};
  FillMode fill = FillMode::None;
  float fillAmount = 1;                      // 0..1 (radial: clockwise from the top)
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};  // x0,y0,x1,y1 in pixels (masks)
};

struct WorldBillboard {
  glm::vec3 center{0.0f};
  glm::vec2 size{0.1f};
  glm::vec4 color{1.0f};
  float rotation = 0;
  TexturePtr texture;  // null: a soft round dot
};

struct DrawLists {
  std::vector<WorldBillboard> billboards;  // drawn after opaque meshes, before the UI
  std::vector<UiQuad> ui;
  void Clear() {
    billboards.clear();
    ui.clear();
  }
};

}  // namespace gs

#include <functional>
#include <map>

#include "platform/core/engine.h"

namespace gs {

// Per-engine collector of draw lists: the interface and particle systems add sources; the
// renderer collects them once a frame, sources in ascending order (lower first = drawn below).
class DrawListService : public EngineService {
 public:
  using Source = std::function<void(DrawLists&)>;
  explicit DrawListService(Engine&) {}
  int AddSource(int order, Source source) {
    int id = ++_nextId;
    _sources.emplace(std::make_pair(order, id), std::move(source));
    return id;
  }
  void RemoveSource(int id) {
    for (auto it = _sources.begin(); it != _sources.end(); ++it)
      if (it->first.second == id) {
        _sources.erase(it);
        return;
      }
  }
  void Collect(DrawLists& lists) {
    lists.Clear();
    for (auto& [key, source] : _sources) source(lists);
  }

 private:
  std::map<std::pair<int, int>, Source> _sources;
  int _nextId = 0;
};

}  // namespace gs
