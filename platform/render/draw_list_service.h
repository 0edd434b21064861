// The engine service that gathers the draw lists of a frame: the interface and particle systems
// add sources; the frame extraction collects them once a frame.
#pragma once

#include <functional>
#include <map>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"

namespace gs {

// Per-engine collector of draw lists: sources are collected in ascending order (lower first =
// drawn below).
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
