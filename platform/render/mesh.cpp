// Mesh helpers and blend-shape deformation.
#include "platform/render/mesh.h"

#include "platform/render/pixel_buffers.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"

namespace gs {

// Does the CPU work on geometry and pixels that comes before drawing. A blend shape keeps its
// deltas either one per vertex or packed into runs of moved vertices, and drawnMesh adds them,
// weighted, to a private copy of the shared mesh. That copy is rebuilt only when a weight or the
// mesh version has changed. Textures take their pixel array from PixelBuffers and give it back on
// destruction. A mesh without positions has a zero box at the origin.
void Mesh::Bounds(glm::vec3& lo, glm::vec3& hi) const {
  if (positions.empty()) {
    lo = hi = glm::vec3(0.0f);
    return;
  }
  lo = hi = positions.front();
  for (const glm::vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

glm::vec3 BlendShape::DeltaPosition(std::size_t vertex) const {
  // No runs means one delta per vertex. Otherwise the deltas lie packed, and d counts those of
  // earlier runs: with runs {10, 3} and {20, 2}, vertex 21 reads delta 3 + 1 = 4.
  if (runs.empty())
    return vertex < deltaPositions.size() ? deltaPositions[vertex] : glm::vec3(0.0f);
  std::size_t d = 0;
  for (const Run& run : runs) {
    if (vertex >= run.first && vertex - run.first < run.count) {
      d += vertex - run.first;
      return d < deltaPositions.size() ? deltaPositions[d] : glm::vec3(0.0f);
    }
    d += run.count;
  }
  return glm::vec3(0.0f);
}

void BlendShape::KeepMovedVertices() {
  const bool withNormals = !deltaNormals.empty();
  std::vector<glm::vec3> positions, normals;
  std::vector<Run> kept;
  ForEachDelta([&](std::size_t v, std::size_t d) {
    const glm::vec3 p = d < deltaPositions.size() ? deltaPositions[d] : glm::vec3(0.0f);
    const glm::vec3 n = d < deltaNormals.size() ? deltaNormals[d] : glm::vec3(0.0f);
    // A vertex goes only if both deltas are zero, so one that merely turns its normal stays.
    if (p == glm::vec3(0.0f) && n == glm::vec3(0.0f)) return;
    const auto vertex = static_cast<std::uint32_t>(v);
    // A gap in the vertex numbers opens a new run: moved vertices 4, 5 and 9 give {4, 2} and {9,
    // 1}.
    if (kept.empty() || kept.back().first + kept.back().count != vertex)
      kept.push_back({vertex, 0});
    ++kept.back().count;
    positions.push_back(p);
    if (withNormals) normals.push_back(n);
  });
  positions.shrink_to_fit();
  normals.shrink_to_fit();
  kept.shrink_to_fit();
  // Replaced only after the walk, which still reads the old deltas.
  deltaPositions = std::move(positions);
  deltaNormals = std::move(normals);
  runs = std::move(kept);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh more
    // in a shared normal.
    glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float len = glm::length(n);
    // Vertices without a usable triangle point up instead of dividing by zero.
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  }
  Touch();
}

Texture::Texture(std::string name, int width, int height, Rgba8 fill)
    : Texture(std::move(name), width, height, Unfilled{}) {
  _pixels.assign(Count(), fill);
  MarkAllDirty();
}

Texture::Texture(std::string name, int width, int height, Unfilled)
    : _name(std::move(name)), _width(std::max(0, width)), _height(std::max(0, height)) {
  _pixels = PixelBuffers::Take(Count());
  // Exactly the room wanted, so that the buffer goes back to the pool by its size.
  if (_pixels.capacity() < Count()) _pixels.reserve(Count());
}

void Texture::FinishDrawing(Rgba8 fill) {
  // Pixels already drawn are kept; only missing ones at the end get the fill.
  _pixels.resize(Count(), fill);
  // A drawing that grew the array past its size: cut back, so the pool can hand it on.
  if (_pixels.capacity() != Count()) _pixels.shrink_to_fit();
  MarkAllDirty();
}

Texture::~Texture() {
  PixelBuffers::Give(std::move(_pixels));
}

Rgba8 Texture::SampleNearest(glm::vec2 uv) const {
  if (_width == 0 || _height == 0) return {};
  // Clamps to the edge: at width 4, uv.x = 1 gives 4 and is pulled back to column 3.
  int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(_width)), 0, _width - 1);
  int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(_height)), 0, _height - 1);
  return Get(x, y);
}

void Texture::Fill(Rgba8 c) {
  std::fill(_pixels.begin(), _pixels.end(), c);
  MarkAllDirty();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || index >= static_cast<int>(_weights.size())) return 0;
  return _weights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= blendShapeCount()) return;
  // Weights get their room on the first change; until then the getter answers 0.
  if (_weights.size() < static_cast<std::size_t>(blendShapeCount()))
    _weights.resize(static_cast<std::size_t>(blendShapeCount()), 0.0f);
  if (_weights[static_cast<std::size_t>(index)] == weight) return;
  _weights[static_cast<std::size_t>(index)] = weight;
  _dirty = true;
}

const Mesh* SkinnedMeshRenderer::drawnMesh() const {
  if (!mesh) return nullptr;
  bool any = false;
  for (float w : _weights) any = any || w != 0.0f;
  // With all weights at zero the shared mesh itself is drawn and nothing is copied.
  if (!any) return mesh.get();
  if (_dirty || _deformedFor != mesh->version) {
    _deformed.name = mesh->name;
    // Starts from the undeformed mesh each time, or deltas would pile up over rebuilds.
    _deformed.positions = mesh->positions;
    _deformed.normals = mesh->normals;
    _deformed.uvs = mesh->uvs;
    _deformed.colors = mesh->colors;
    _deformed.indices = mesh->indices;
    _deformed.subMeshes = mesh->subMeshes;
    for (std::size_t s = 0; s < _weights.size() && s < mesh->blendShapes.size(); ++s) {
      // Weights are percentages: 50 adds half of each delta, and values above 100 overshoot.
      float w = _weights[s] / 100.0f;
      if (w == 0.0f) continue;
      const BlendShape& shape = mesh->blendShapes[s];
      shape.ForEachDelta([&](std::size_t v, std::size_t d) {
        if (d < shape.deltaPositions.size() && v < _deformed.positions.size())
          _deformed.positions[v] += shape.deltaPositions[d] * w;
        if (d < shape.deltaNormals.size() && v < _deformed.normals.size())
          _deformed.normals[v] += shape.deltaNormals[d] * w;
      });
    }
    ++_deformed.version;  // a new shape: GPU copies keyed on the version re-upload
    _deformedFor = mesh->version;
    _dirty = false;
  }
  // Points into this renderer, so the contents change with the next rebuild.
  return &_deformed;
}

}  // namespace gs
