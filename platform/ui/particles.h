// Particle systems: play/stop, burst and rate-over-time emitters, lifetime, start speed, size,
// rotation and colour ranges, colour and size over life, gravity and drag. In world space the
// particles are billboards; in UI space they are screen quads drawn inside their canvas (heart
// bursts, confetti with rotation, sparkles), simulated in the emitter's own units (reference
// units under a canvas). Each system has its own seeded generator, so runs repeat exactly and
// particles never disturb the game's random numbers.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace gs {

enum class ParticleSpace { World, Ui };
// Where new particles start and which way they go: from a point / inside a circle (the
// emitter's x-y plane, outwards) / a sphere (outwards) / a cone around shapeDirection / a box
// (along shapeDirection).
enum class ParticleShape { Point, Circle, Sphere, Cone, Box };
// Built-in looks (a texture, when set, replaces it).
enum class ParticleSprite { Dot, Square, Heart, Star, Sparkle };

struct ColorKey {
  float time = 0;  // 0..1 of the particle's life
  glm::vec4 color{1.0f};
};
// A colour gradient over 0..1 (linear between keys; empty = white).
struct ColorGradient {
  std::vector<ColorKey> keys;
  glm::vec4 Evaluate(float t) const;
};
struct FloatKey {
  float time = 0;
  float value = 1;
};
// A curve over 0..1 (linear between keys; empty = 1).
struct FloatCurve {
  std::vector<FloatKey> keys;
  float Evaluate(float t) const;
};

struct ParticleBurst {
  float time = 0;  // seconds after Play (within each loop)
  int count = 10;
  int cycles = 1;  // how many times it fires
  float interval = 0.1f;
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 startColor{1.0f};
  float startSize = 1;
  float rotation = 0;         // radians
  float angularVelocity = 0;  // radians per second
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Behaviour<ParticleSystem>, public UiDrawable {
 public:
  ParticleSpace space = ParticleSpace::World;
  bool playOnAwake = true;  // plays whenever it becomes enabled
  bool looping = true;
  float duration = 1.0f;  // seconds of one loop
  int maxParticles = 500;

  // Ranges: a value drawn uniformly between x and y for each particle.
  glm::vec2 startLifetime{1.0f, 1.0f};
  glm::vec2 startSpeed{1.0f, 1.0f};
  glm::vec2 startSize{0.1f, 0.1f};
  glm::vec2 startRotation{0.0f, 0.0f};    // degrees
  glm::vec2 angularVelocity{0.0f, 0.0f};  // degrees per second
  glm::vec4 startColorA{1.0f};            // a colour between A and B
  glm::vec4 startColorB{1.0f};

  float rateOverTime = 10.0f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;

  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.0f;
  float shapeAngle = 25.0f;  // cone half-angle, degrees
  glm::vec3 shapeDirection{0.0f, 1.0f, 0.0f};
  glm::vec3 boxSize{1.0f};

  glm::vec3 gravity{0.0f};  // acceleration, units per second squared
  float drag = 0.0f;        // velocity lost per second (exponential)

  ColorGradient colorOverLifetime;  // multiplies the start colour
  FloatCurve sizeOverLifetime;      // multiplies the start size

  ParticleSprite sprite = ParticleSprite::Dot;
  TexturePtr texture;  // overrides the sprite
  std::uint64_t seed = 1;

  void Play();
  // Stops emitting; live particles finish their lives (or vanish with clear).
  void Stop(bool clear = false);
  void Clear();
  bool IsPlaying() const { return _run.playing; }
  // Playing or still showing particles.
  bool IsAlive() const { return _run.playing || !_run.particles.empty(); }

  // Emits N particles now from the emitter's shape.
  void Emit(int n);
  // Emits N particles from a point: world coordinates in world space, screen pixels in UI space.
  void EmitAt(glm::vec3 point, int n);

  int particleCount() const { return static_cast<int>(_run.particles.size()); }
  const std::vector<Particle>& particles() const { return _run.particles; }
  float time() const { return _run.time; }

  // Advances emission and motion by DT seconds (the Update hook calls it with the frame time).
  void Simulate(float dt);

  void DrawUi(UiDrawContext& context) override;
  void AppendBillboards(DrawLists& lists) const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void EmitOne(const glm::vec3& origin, bool fromShape);
  glm::vec3 EmitterOrigin() const;
  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;
  TexturePtr Look() const;

  // Run-time state; a copy (a clone of a template) starts afresh.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    std::vector<Particle> particles;
    Random random{1};
    bool seeded = false;
    bool playing = false;
    float time = 0;
    float emitCarry = 0;
    std::vector<int> burstFired;
  };
  void Seed();
  Runtime _run;
};

// The built-in sprite textures (made once, shared).
TexturePtr ParticleSpriteTexture(ParticleSprite sprite);

}  // namespace gs
