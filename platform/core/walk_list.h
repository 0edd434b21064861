// The components one walk of the frame visits (Updates, timed routines or delayed calls), kept in
// creation order, so a frame visits only the few that have work of that kind instead of every
// component there is.
//
// A walk visits the entries by place. A component that leaves while a walk runs leaves a hole
// (the places after it stay put); one that joins lands at its place by creation order: after the
// entry being visited it is still reached in this walk, before it not, just as a walk over all
// components in creation order would behave. Holes are closed by Compact, between walks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace gs {

class Component;

class WalkList {
 public:
  // Adds C, whose creation order is ORDER (orders only grow, so most joins append).
  void Insert(Component* c, std::uint64_t order) {
    auto pos = _entries.end();
    if (!_entries.empty() && _entries.back().order > order)
      pos = std::upper_bound(_entries.begin(), _entries.end(), order,
                             [](std::uint64_t o, const Entry& e) { return o < e.order; });
    const auto at = static_cast<std::size_t>(pos - _entries.begin());
    _entries.insert(pos, {order, c});
    if (_walking != kNone && at <= _walking) ++_walking;
  }

  // Takes C (creation order ORDER) out; during a walk its place becomes a hole.
  void Remove(const Component* c, std::uint64_t order) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    for (; it != _entries.end() && it->order == order; ++it) {
      if (it->component != c) continue;
      if (_walking != kNone) {
        it->component = nullptr;
        _holes = true;
      } else {
        _entries.erase(it);
      }
      return;
    }
  }

  // Calls VISIT(component, place) for each entry in order, holes skipped, entries that join
  // during the walk included when they land after the one being visited.
  template <class Visit>
  void Walk(Visit&& visit) {
    for (_walking = 0; _walking < _entries.size(); ++_walking)
      if (Component* c = _entries[_walking].component) visit(c, _walking);
    _walking = kNone;
  }

  Component* At(std::size_t place) const { return _entries[place].component; }
  // Makes a hole of PLACE (the walk's own visit found its component has nothing to do here).
  void DropAt(std::size_t place) {
    _entries[place].component = nullptr;
    _holes = true;
  }

  // Closes the holes and takes out the components for which LEAVES(component) holds, calling
  // LEFT(component) for those. Not during a walk.
  template <class Leaves, class Left>
  void Compact(Leaves&& leaves, Left&& left) {
    std::erase_if(_entries, [&](const Entry& e) {
      if (!e.component) return true;
      if (!leaves(e.component)) return false;
      left(e.component);
      return true;
    });
    _holes = false;
  }
  void CloseHoles() {
    if (_holes) std::erase_if(_entries, [](const Entry& e) { return !e.component; });
    _holes = false;
  }

  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }

 private:
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  struct Entry {
    std::uint64_t order;
    Component* component;
  };
  std::vector<Entry> _entries;
  std::size_t _walking = kNone;  // the place being visited while a walk runs
  bool _holes = false;
};

}  // namespace gs
