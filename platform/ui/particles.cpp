// Particle systems: emission (rate, bursts, shapes), motion, and their quads or billboards.
#include "platform/ui/particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_service.h"

namespace gs {
namespace {

// Runs particle systems from emission to drawing. Update calls Simulate, which moves and ages the
// live particles, removes the expired ones and then, while playing, emits new ones from bursts and
// the steady rate. Emission ends in EmitOne, which draws the starting values from the system's own
// random stream. UI particles live in the element's local units and leave through DrawUi, while
// world particles live in world space and leave through AppendBillboards.
constexpr float kDegToRad = 0.0174532925f;

}  // namespace

// Keys must be in ascending time order. Times outside the keys take the nearest end colour, and an
// empty gradient gives white, which leaves the start colour unchanged.
glm::vec4 ColorGradient::Evaluate(float t) const {
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return glm::mix(keys[i - 1].color, keys[i].color, u);
    }
  }
  return keys.back().color;
}

// Works like the gradient, with 1 for an empty curve. Keys (0, 1) and (1, 0) give 0.75 at t =
// 0.25. When two keys share a time, the earlier one counts at that time and the later one just
// after it.
float FloatCurve::Evaluate(float t) const {
  if (keys.empty()) return 1.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
    }
  }
  return keys.back().value;
}

// Runs before any random draw and takes effect once, so changing the seed or the name afterwards
// does not restart the stream. Mixing in the name gives systems with the same seed but different
// names their own sequences.
void ParticleSystem::Seed() {
  if (_run.seeded) return;
  // FNV-1a of the name: the same on every standard library.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : gameObject().name()) h = (h ^ c) * 1099511628211ull;
  _run.random.Seed(seed * 0x9E3779B97F4A7C15ull ^ h);
  _run.seeded = true;
}

void ParticleSystem::OnEnable() {
  gameObject().engine().Service<UiService>();  // draws world particles
  if (playOnAwake) {
    // Play returns early while playing, so the flag is cleared first to make enabling restart the
    // emission clock and the bursts.
    _run.playing = false;
    Play();
  }
}

void ParticleSystem::Update() {
  Simulate(gameObject().engine().deltaTime());
}

void ParticleSystem::Play() {
  if (_run.playing) return;
  _run.playing = true;
  _run.time = 0;
  _run.emitCarry = 0;
  _run.burstFired.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
  // Without clear, live particles keep moving and fading, because Simulate advances them before it
  // checks this flag.
  _run.playing = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  _run.particles.clear();
}

glm::vec3 ParticleSystem::EmitterOrigin() const {
  return space == ParticleSpace::World ? transform().position() : glm::vec3(0.0f);
}

void ParticleSystem::Emit(int n) {
  Seed();
  glm::vec3 origin = EmitterOrigin();
  for (int i = 0; i < n; ++i) EmitOne(origin, true);
}

void ParticleSystem::EmitAt(glm::vec3 point, int n) {
  Seed();
  glm::vec3 origin = point;
  if (space == ParticleSpace::Ui) {
    // For UI systems the point is given in world space, which inside a canvas means screen pixels.
    // It borrows the element's own z and is converted to the local units the particles are stored
    // in.
    origin =
        transform().InverseTransformPoint(glm::vec3(point.x, point.y, transform().position().z));
    origin.z = 0.0f;
  }
  for (int i = 0; i < n; ++i) EmitOne(origin, false);
}

void ParticleSystem::EmitOne(const glm::vec3& origin, bool fromShape) {
  // At the limit the new particle is dropped without using any random values.
  if (static_cast<int>(_run.particles.size()) >= maxParticles) return;
  Random& r = _run.random;
  glm::vec3 axis = glm::length(shapeDirection) > 0 ? glm::normalize(shapeDirection)
                                                   : glm::vec3(0.0f, 1.0f, 0.0f);
  glm::vec3 offset(0.0f), dir = axis;
  switch (shape) {
    case ParticleShape::Point:
      break;
    case ParticleShape::Circle: {
      float a = r.Range(0.0f, 6.2831853f);
      dir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
      // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
      // radius, which encloses a quarter of the area.
      offset = dir * (shapeRadius * std::sqrt(r.Value()));
      break;
    }
    case ParticleShape::Sphere: {
      float z = r.Range(-1.0f, 1.0f), a = r.Range(0.0f, 6.2831853f);
      float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = glm::vec3(s * std::cos(a), s * std::sin(a), z);
      // The cube root does the same for volume: a draw of 0.125 gives half the radius.
      offset = dir * (shapeRadius * std::cbrt(r.Value()));
      break;
    }
    case ParticleShape::Cone: {
      // A direction within the half-angle around the axis, from a disc of shapeRadius.
      glm::vec3 side = std::abs(axis.y) < 0.99f
                           ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                           : glm::vec3(1, 0, 0);
      glm::vec3 up = glm::cross(side, axis);
      float a = r.Range(0.0f, 6.2831853f);
      // The tangent is the sideways step per unit along the axis, so 45 degrees allows a step of
      // up to 1. The angle must stay below 90, where the tangent has no bound.
      float spread = std::tan(shapeAngle * kDegToRad) * std::sqrt(r.Value());
      glm::vec3 radial = side * std::cos(a) + up * std::sin(a);
      dir = glm::normalize(axis + radial * spread);
      offset = radial * (shapeRadius * std::sqrt(r.Value()));
      break;
    }
    case ParticleShape::Box: {
      // One draw a statement: the order of a call's arguments differs between compilers.
      const float x = r.Range(-0.5f, 0.5f);
      const float y = r.Range(-0.5f, 0.5f);
      const float z = r.Range(-0.5f, 0.5f);
      offset = glm::vec3(x, y, z) * boxSize;
      break;
    }
  }
  // World particles need the emitter's rotation now; UI particles get theirs from the element's
  // matrix when drawn.
  if (space == ParticleSpace::World) {
    glm::quat rot = transform().rotation();
    dir = rot * dir;
    offset = rot * offset;
  }
  Particle p;
  // EmitAt starts every particle exactly at the given point, though the shape still chooses its
  // direction.
  p.position = origin + (fromShape ? offset : glm::vec3(0.0f));
  p.velocity = dir * r.Range(startSpeed.x, startSpeed.y);
  // The lower bound keeps the lifetime above zero, since ColorOf and SizeOf divide by it.
  p.lifetime = std::max(1e-3f, r.Range(startLifetime.x, startLifetime.y));
  p.startSize = r.Range(startSize.x, startSize.y);
  p.rotation = r.Range(startRotation.x, startRotation.y) * kDegToRad;
  p.angularVelocity = r.Range(angularVelocity.x, angularVelocity.y) * kDegToRad;
  p.startColor = glm::mix(startColorA, startColorB, r.Value());
  _run.particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  Seed();
  // Move and age what is alive.
  float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  auto& ps = _run.particles;
  for (auto& p : ps) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
  }
  ps.erase(
      std::remove_if(ps.begin(), ps.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      ps.end());

  if (!_run.playing) return;
  float before = _run.time;
  _run.time += dt;
  if (_run.burstFired.size() != bursts.size()) _run.burstFired.resize(bursts.size(), 0);
  // Cycle k of a burst is due at time + k * interval: time 0.5, interval 0.2 and 3 cycles fire at
  // 0.5, 0.7 and 0.9. The counter stops repeats, and one long step can fire several cycles.
  auto fireBursts = [&](float upTo) {
    for (std::size_t i = 0; i < bursts.size(); ++i) {
      const ParticleBurst& b = bursts[i];
      while (_run.burstFired[i] < b.cycles &&
             b.time + static_cast<float>(_run.burstFired[i]) * b.interval <= upTo) {
        ++_run.burstFired[i];
        Emit(b.count);
      }
    }
  };
  fireBursts(std::min(_run.time, duration));
  // Fractions of a particle carry over between steps: a rate of 10 with steps of 0.016 adds 0.16
  // each time, so the seventh step emits one and keeps 0.12. Clamping both ends to duration stops
  // time past the end from counting.
  _run.emitCarry += rateOverTime * (std::min(_run.time, duration) - std::min(before, duration));
  int n = static_cast<int>(_run.emitCarry);
  _run.emitCarry -= static_cast<float>(n);
  Emit(n);
  if (_run.time >= duration) {
    if (looping && duration > 0) {
      // The overshoot starts the next pass: with duration 1, a time of 1.05 becomes 0.05 and
      // bursts due by then fire at once. The rate's share of it goes into the carry and comes out
      // on the next step.
      _run.time = std::fmod(_run.time, duration);
      _run.burstFired.assign(bursts.size(), 0);
      fireBursts(_run.time);
      _run.emitCarry += rateOverTime * _run.time;
    } else {
      _run.playing = false;
    }
  }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  return p.startColor * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.startSize * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

TexturePtr ParticleSystem::Look() const {
  // An explicit texture wins over the built-in sprite; a null result stands for the plain square.
  if (texture) return texture;
  if (sprite == ParticleSprite::Square) return nullptr;
  return ParticleSpriteTexture(sprite);
}

void ParticleSystem::DrawUi(UiDrawContext& context) {
  if (space != ParticleSpace::Ui || _run.particles.empty()) return;
  glm::mat4 m = transform().localToWorld();
  TexturePtr look = Look();
  for (const auto& p : _run.particles) {
    float s = SizeOf(p);
    glm::vec2 c(p.position);
    // The quad is built in local units, so the canvas and element scales apply to the particle's
    // size as well as its position.
    UiQuad q = context.QuadFor(m, UiRect{c - glm::vec2(s * 0.5f), c + glm::vec2(s * 0.5f)});
    q.rotation += p.rotation;
    q.color = ColorOf(p);
    q.texture = look;
    context.Add(std::move(q));
  }
}

void ParticleSystem::AppendBillboards(DrawLists& lists) const {
  if (space != ParticleSpace::World || !gameObject().activeInHierarchy()) return;
  TexturePtr look = sprite == ParticleSprite::Dot && !texture ? nullptr : Look();
  for (const auto& p : _run.particles) {
    WorldBillboard b;
    // Positions are already in world space, so no matrix is applied and the emitter's scale does
    // not affect the size.
    b.center = p.position;
    b.size = glm::vec2(SizeOf(p));
    b.color = ColorOf(p);
    b.rotation = p.rotation;
    b.texture = look;
    lists.billboards.push_back(std::move(b));
  }
}

}  // namespace gs
