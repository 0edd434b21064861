// A small cache that keeps only the most recently used few entries. Generated textures are
// costly to make but large, so a scene's art is kept while it is likely to be asked for again and
// the rest is let go (textures still in use stay alive through their other owners).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace content {

template <class Key, class Value>
class RecentCache {
 public:
  explicit RecentCache(std::size_t keep) : _keep(keep) {}

  // The value for KEY (now the most recent), or nullptr.
  const Value* Find(const Key& key) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
      if (!(_entries[i].first == key)) continue;
      std::pair<Key, Value> hit = std::move(_entries[i]);
      _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
      _entries.push_back(std::move(hit));
      return &_entries.back().second;
    }
    return nullptr;
  }

  // The value for KEY, or nullptr, leaving the order of use as it is.
  Value* Peek(const Key& key) {
    for (auto& entry : _entries)
      if (entry.first == key) return &entry.second;
    return nullptr;
  }

  // Drops the oldest entries until one more fits without dropping any (what Put of a new key
  // would drop anyway, let go before the new value is made).
  void MakeRoomForOne() {
    while (!_entries.empty() && _entries.size() >= _keep) _entries.erase(_entries.begin());
  }

  // Stores VALUE for KEY as the most recent, dropping the oldest beyond the kept number.
  const Value& Put(Key key, Value value) {
    _entries.emplace_back(std::move(key), std::move(value));
    if (_entries.size() > _keep) _entries.erase(_entries.begin());
    return _entries.back().second;
  }

 private:
  std::size_t _keep;
  std::vector<std::pair<Key, Value>> _entries;  // oldest first
};

}  // namespace content
