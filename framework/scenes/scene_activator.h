// SceneActivator: the release flag of a level load. The load holds the loaded level scene back
// until the activator is activated; it belongs to whoever asked for the load, the loader only
// reads it.
#pragma once

namespace quorvel {

class SceneActivator {
 public:
  SceneActivator() = default;
  explicit SceneActivator(bool activated) : _activated(activated) {}

  bool Activated() const { return _activated; }
  void Activate() {
    if (!_activated) _activated = true;
  }

 private:
  bool _activated = false;
};

}  // namespace quorvel
