// The GL renderer: GPU caches for meshes and textures, the mesh pass (opaque, then transparent
// back to front), world billboards and the interface quads, all from one FrameData.
#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/shader_sources.h"

namespace gs {

namespace {

// Draws a FrameData in a fixed sequence. Init builds the programs and shared buffers once; Render
// then clears, draws meshes and billboards if there is a camera, draws the interface quads over
// them, and finally drops stale GPU copies. PrepareMesh and PrepareTexture upload on demand into
// caches keyed by address, where a weak owner tells a living object from a new one at the same
// address. Billboards and quads are rebuilt each frame in the shared _scratch vector and drawn
// through one common index buffer. The GL context must be current throughout.
constexpr int kMeshFloats = 12;      // position 3, normal 3, uv 2, colour 4
constexpr int kBillboardFloats = 9;  // position 3, uv 2, colour 4
constexpr int kUiFloats = 24;        // see kUiVertex
// A mesh last used on frame 10 is kept through frame 130 and dropped at the end of frame 131.
constexpr long long kForgetAfterFrames = 120;

// Approximates the sRGB curve with a 2.2 power, so 0.5 becomes about 0.22. Negative components are
// raised to 0 first, because pow of a negative base is undefined.
glm::vec3 ToLinear(glm::vec3 c) {
  return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Whether RANGE is a non-empty run of a mesh's INDICES (with no wrap-around of first + count).
bool WithinIndices(const Mesh::SubMesh& range, std::size_t indices) {
  return range.count > 0 && range.first <= indices && range.count <= indices - range.first;
}

// Compares the control blocks, not the pointers, so it needs no lock and still tells owners apart
// after they have expired.
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// Stride and offset are counted in floats: a stride of 12 becomes 48 bytes. The vertex array and
// its GL_ARRAY_BUFFER must already be bound, since the call records both.
void Attribute(GLuint index, int components, int stride, int offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(
      index, components, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
      reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) * sizeof(float)));
}

// Acts on the texture currently bound. The minifying filter uses no mipmaps, so a texture with
// only level 0 is complete.
void SetTextureParameters(bool linear, bool repeat) {
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Straight alpha for colour; the destination alpha accumulates coverage.
void EnableBlending() {
  glEnable(GL_BLEND);
  // The separate alpha factors keep an opaque target opaque: source alpha 0.5 over 1 gives 0.5 + 1
  // * (1 - 0.5) = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// One sorted entry of the mesh pass. It points into the _meshes cache and at the frame's material,
// so it is valid only while DrawMeshes runs; the lists are cleared before each reuse.
struct GlRenderer::MeshItem {
  GpuMesh* gpu;
  glm::mat4 model;
  const Material* material;
  Mesh::SubMesh range;
  int sortingOrder;
  // Distance of the model's origin along the camera's forward axis, not of its nearest vertex.
  float depth;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  // Without a successful Init no GL call is made here. Otherwise the context that owns these
  // objects must still be current.
  if (!_ready) return;
  for (auto& [mesh, g] : _meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
  for (auto& [texture, g] : _textures) glDeleteTextures(1, &g.id);
  glDeleteTextures(1, &_white);
  glDeleteVertexArrays(1, &_billboardVao);
  glDeleteVertexArrays(1, &_uiVao);
  glDeleteBuffers(1, &_billboardVbo);
  glDeleteBuffers(1, &_uiVbo);
  glDeleteBuffers(1, &_quadEbo);
  ReleaseSceneBuffer();
}

// Searches the driver's renderer string for the names of known CPU rasterizers. A null string, as
// without a current context, counts as not software.
bool GlRenderer::IsSoftwareRenderer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  std::string renderer(name);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (renderer.find(soft) != std::string::npos) return true;
  return false;
}

// Returns the count actually kept, which may be lower than asked: 16 on a driver with a limit of 8
// gives 8. The buffer itself is created or resized later, by the next Render that has a camera.
int GlRenderer::SetSceneSamples(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  _sceneSamples = std::clamp(samples, 0, static_cast<int>(most));
  // One sample would cost an extra buffer and a resolve for no smoothing, so it means the same as
  // 0: draw straight into the target.
  if (_sceneSamples == 1) _sceneSamples = 0;
  if (_sceneSamples == 0) ReleaseSceneBuffer();
  return _sceneSamples;
}

void GlRenderer::ReleaseSceneBuffer() {
  if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
  GLuint buffers[2] = {_sceneColor, _sceneDepth};
  if (_sceneColor || _sceneDepth) glDeleteRenderbuffers(2, buffers);
  // Zeroed names and sizes make a second release harmless and force EnsureSceneBuffer to build
  // anew.
  _sceneFbo = _sceneColor = _sceneDepth = 0;
  _sceneWidth = _sceneHeight = _sceneBufferSamples = 0;
}

bool GlRenderer::EnsureSceneBuffer(int width, int height) {
  // The sample count is compared along with the size, so a change through SetSceneSamples takes
  // effect on the next frame.
  if (_sceneFbo && _sceneWidth == width && _sceneHeight == height &&
      _sceneBufferSamples == _sceneSamples)
    return true;
  ReleaseSceneBuffer();
  glGenFramebuffers(1, &_sceneFbo);
  glGenRenderbuffers(1, &_sceneColor);
  glGenRenderbuffers(1, &_sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, _sceneColor);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _sceneSamples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, _sceneSamples, GL_DEPTH_COMPONENT24, width,
                                   height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    ReleaseSceneBuffer();
    _sceneSamples = 0;  // draw straight from now on
    return false;
  }
  _sceneWidth = width;
  _sceneHeight = height;
  _sceneBufferSamples = _sceneSamples;
  return true;
}

bool GlRenderer::Init(std::string* error) {
  if (_ready) return true;
  if (!_meshProgram.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !_billboardProgram.Build("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment,
                               error) ||
      !_uiProgram.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error))
    return false;

  const ShaderProgram& m = _meshProgram;
  // Filled by position: the order of these lookups must match the order of the fields in _mu, and
  // likewise for _bu and _uu below.
  _mu = {m.Uniform("uModel"),       m.Uniform("uViewProj"),   m.Uniform("uNormalMatrix"),
         m.Uniform("uUvTransform"), m.Uniform("uMainTex"),    m.Uniform("uHasTexture"),
         m.Uniform("uColor"),       m.Uniform("uLit"),        m.Uniform("uRim"),
         m.Uniform("uLightDir"),    m.Uniform("uLightColor"), m.Uniform("uSkyColor"),
         m.Uniform("uGroundColor"), m.Uniform("uCameraPos")};
  _bu = {_billboardProgram.Uniform("uViewProj"), _billboardProgram.Uniform("uTex"),
         _billboardProgram.Uniform("uHasTexture")};
  _uu = {_uiProgram.Uniform("uScreen"), _uiProgram.Uniform("uTex"),
         _uiProgram.Uniform("uPixelScale")};

  // Sampler units are set once, by uniform.
  _meshProgram.Use();
  // glUniform writes to the program in use, so each program is made current before its sampler is
  // pointed at unit 0, the unit Render activates.
  glUniform1i(_mu.mainTex, 0);
  _billboardProgram.Use();
  glUniform1i(_bu.tex, 0);
  _uiProgram.Use();
  glUniform1i(_uu.tex, 0);
  glUseProgram(0);

  // A single white texel stands in wherever a draw has no usable texture, so the sampler always
  // has something valid bound.
  glGenTextures(1, &_white);
  glBindTexture(GL_TEXTURE_2D, _white);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetTextureParameters(false, true);

  glGenBuffers(1, &_quadEbo);
  glGenVertexArrays(1, &_billboardVao);
  glGenBuffers(1, &_billboardVbo);
  // The element buffer is bound while the vertex array is bound, which records it there. Both quad
  // vertex arrays record the same _quadEbo, so its contents are filled only once.
  glBindVertexArray(_billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, _billboardVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadEbo);
  Attribute(0, 3, kBillboardFloats, 0);
  Attribute(1, 2, kBillboardFloats, 3);
  Attribute(2, 4, kBillboardFloats, 5);

  glGenVertexArrays(1, &_uiVao);
  glGenBuffers(1, &_uiVbo);
  glBindVertexArray(_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadEbo);
  int offset = 0;
  // Eight attributes that add up to kUiFloats: 4 * 2 + 4 * 4 = 24. Sizes and order must follow the
  // values DrawUi writes for each corner: position, local position, half size, uv, colour, then
  // radius with fill mode, fill amount and texture use, then the uv bounds, then the clip.
  const int sizes[8] = {2, 2, 2, 2, 4, 4, 4, 4};
  for (GLuint i = 0; i < 8; ++i) {
    Attribute(i, sizes[i], kUiFloats, offset);
    offset += sizes[i];
  }
  glBindVertexArray(0);
  EnsureQuadIndices(256);

  GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "renderer set-up failed with GL error " + std::to_string(status);
    return false;
  }
  // Set last, since Render and the destructor do nothing until it is true.
  _ready = true;
  return true;
}

// Grows the shared index buffer to hold at least this many quads; it never shrinks. It leaves no
// vertex array bound, so callers must bind theirs afterwards.
void GlRenderer::EnsureQuadIndices(std::size_t quads) {
  if (quads <= _quadEboQuads) return;
  // At least doubling keeps rebuilds rare: going from 256 quads to 300 allocates 512.
  std::size_t count = std::max(quads, _quadEboQuads * 2);
  std::vector<std::uint32_t> indices;
  indices.reserve(count * 6);
  for (std::uint32_t q = 0; q < count; ++q) {
    std::uint32_t v = q * 4;
    // Two triangles per quad over corners listed bottom-left, bottom-right, top-left, top-right.
    // Quad 1 starts at vertex 4 and yields 4, 5, 6 and 6, 5, 7.
    for (std::uint32_t i : {v, v + 1, v + 2, v + 2, v + 1, v + 3}) indices.push_back(i);
  }
  glBindVertexArray(_uiVao);  // the element binding is vertex-array state; both share the buffer
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadEbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  _quadEboQuads = count;
}

// Returns the cached GPU copy of the draw's mesh, uploading only when its version or owner has
// changed. Several sub-meshes of one mesh thus share a single upload. Callers keep the returned
// pointer while further meshes are added, so _meshes must be a container whose elements do not
// move on insertion.
GlRenderer::GpuMesh* GlRenderer::PrepareMesh(const MeshDraw& draw) {
  const Mesh& mesh = *draw.mesh;
  const std::weak_ptr<const void>& owner = draw.owner;
  GpuMesh& g = _meshes[&mesh];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    Attribute(0, 3, kMeshFloats, 0);
    Attribute(1, 3, kMeshFloats, 3);
    Attribute(2, 2, kMeshFloats, 6);
    Attribute(3, 4, kMeshFloats, 8);
    // Version 0 marks an entry without valid contents. It never counts as up to date, so a mesh
    // whose own version is 0 is uploaded for every draw.
    g.version = 0;
  } else if (g.owner.expired() || !SameOwner(g.owner, owner)) {
    g.version = 0;  // a different mesh now lives at this address
  }
  // Stored after the comparison above, which needs the previous owner.
  g.owner = owner;
  g.lastUsed = _frame;
  if (g.version == mesh.version && g.version != 0) return &g;

  std::size_t n = mesh.positions.size();
  _scratch.resize(n * kMeshFloats);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &_scratch[i * kMeshFloats];
    glm::vec3 p = mesh.positions[i];
    // Attributes may be shorter than the positions: missing normals point up, missing uvs are zero
    // and missing colours are white, which leaves the material's colour unchanged if the two are
    // multiplied.
    glm::vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    const float values[kMeshFloats] = {p.x,  p.y,  p.z, nn.x, nn.y, nn.z,
                                       uv.x, uv.y, c.r, c.g,  c.b,  c.a};
    std::copy(values, values + kMeshFloats, v);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  auto vertexBytes = static_cast<GLsizeiptr>(_scratch.size() * sizeof(float));
  // Storage is reused only when the vertex count is the same and the entry was valid, the usual
  // case for a mesh deformed every frame. Otherwise the buffer is allocated again at the new size.
  if (g.vertices == n && g.version != 0)
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, _scratch.data());
  else
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, _scratch.data(), GL_DYNAMIC_DRAW);
  // The element buffer belongs to the bound vertex array, so g.vao must still be bound here.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.vertices = n;
  g.indices = mesh.indices.size();
  g.version = mesh.version;
  ++_stats.meshUploads;
  return &g;
}

// Returns the GL name to draw with and leaves a real texture bound, since the uploads and
// parameters below act on the binding. The white fallback returns early without binding, so
// callers bind the result themselves.
GLuint GlRenderer::PrepareTexture(const TexturePtr& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return _white;
  GpuTexture& g = _textures[texture.get()];
  // A full upload is needed for a new entry, for another texture at a reused address, or after a
  // size change, which needs new storage. The GL name itself is kept in the last two cases.
  bool fresh = !g.id || g.owner.expired() || g.owner.lock() != texture ||
               g.width != texture->width() || g.height != texture->height();
  g.lastUsed = _frame;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (fresh) {
    g.owner = texture;
    g.width = texture->width();
    g.height = texture->height();
    g.linear = texture->linearFilter;
    g.repeat = texture->repeat;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    SetTextureParameters(g.linear, g.repeat);
    // The result is dropped because the whole image has just been sent.
    texture->TakeDirty();
    _stats.texelsUploaded += static_cast<long long>(g.width) * g.height;
    return g.id;
  }
  // Filter and wrap are texture state, so changing them needs no new pixels.
  if (g.linear != texture->linearFilter || g.repeat != texture->repeat) {
    g.linear = texture->linearFilter;
    g.repeat = texture->repeat;
    SetTextureParameters(g.linear, g.repeat);
  }
  DirtyRect d = texture->TakeDirty();
  // Keeps the rectangle inside the stored size: on a texture 64 wide, x from 60 to 70 becomes 60
  // to 64. A rectangle wholly outside collapses to nothing and is skipped.
  d.x0 = std::clamp(d.x0, 0, g.width);
  d.x1 = std::clamp(d.x1, 0, g.width);
  d.y0 = std::clamp(d.y0, 0, g.height);
  d.y1 = std::clamp(d.y1, 0, g.height);
  if (!d.Empty()) {
    // Tells GL that source rows are a full texture width apart, so the rectangle is read in place
    // without copying. It must go back to 0 afterwards, or later uploads would step through their
    // rows wrongly.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, g.width);
    // The rectangle's first texel: in a texture 64 wide, x0 = 3 and y0 = 2 start at 2 * 64 + 3 =
    // 131.
    const Rgba8* first = texture->pixels().data() + static_cast<std::size_t>(d.y0) * g.width + d.x0;
    glTexSubImage2D(GL_TEXTURE_2D, 0, d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0, GL_RGBA,
                    GL_UNSIGNED_BYTE, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    _stats.texelsUploaded += static_cast<long long>(d.x1 - d.x0) * (d.y1 - d.y0);
  }
  return g.id;
}

void GlRenderer::Render(const FrameData& frame) {
  const int width = frame.viewport.x, height = frame.viewport.y;
  if (!_ready || width <= 0 || height <= 0) return;
  // Stamps the cache entries used by this frame, from which ForgetUnused works out their age.
  ++_frame;
  _stats = {};
  glViewport(0, 0, width, height);
  // glClear obeys the scissor and the write masks, so state left behind by other code must be
  // reset before clearing.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE0);

  const FrameCamera* camera = frame.camera ? &*frame.camera : nullptr;
  // Alpha is fixed at 1; the frame's own clear alpha is not used.
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
  glClearDepthf(1.0f);

  // The 3D part goes to the multisampled scene buffer (when there is one) and is resolved into
  // the target, which the interface is then drawn over.
  GLint target = 0;
  // Read before EnsureSceneBuffer, which binds its own framebuffer when it builds one.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  bool multisampled = camera && _sceneSamples > 0 && EnsureSceneBuffer(width, height);
  if (multisampled) glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    glm::mat4 viewProj = camera->projection * camera->view;
    DrawMeshes(frame, *camera, viewProj);
    DrawBillboards(frame.lists, *camera, viewProj);
  }
  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    // Averages the samples into the target. Source and destination rectangles must match for a
    // multisampled blit. Only colour is copied, which suffices because the interface is drawn
    // without a depth test.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }
  DrawUi(frame);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  // Must come after all drawing, because the mesh lists hold pointers into the cache that this
  // trims.
  ForgetUnused();
}

void GlRenderer::DrawMeshes(const FrameData& frame, const FrameCamera& camera,
                            const glm::mat4& viewProj) {
  const glm::vec3 cameraPos = camera.position;
  const glm::vec3 forward = camera.forward;
  _opaque.clear();
  _transparent.clear();
  // The checks are repeated here because a frame may also be filled by hand, without the
  // extraction step.
  for (const MeshDraw& d : frame.meshes) {
    const Mesh* mesh = d.mesh;
    if (!mesh || mesh->positions.empty() || mesh->indices.empty()) continue;
    if (!WithinIndices(d.range, mesh->indices.size())) continue;
    GpuMesh* gpu = PrepareMesh(d);
    float depth = glm::dot(glm::vec3(d.model[3]) - cameraPos, forward);
    MeshItem item{gpu, d.model, d.material, d.range, d.sortingOrder, depth};
    (d.material && d.material->transparent ? _transparent : _opaque).push_back(item);
  }
  // Opaque meshes need no depth order, as the depth test sorts them out. The stable sort keeps
  // scene order among equal sortingOrder values.
  std::stable_sort(_opaque.begin(), _opaque.end(), [](const MeshItem& a, const MeshItem& b) {
    return a.sortingOrder < b.sortingOrder;
  });
  std::stable_sort(_transparent.begin(), _transparent.end(),
                   [](const MeshItem& a, const MeshItem& b) {
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                     // Farther first within one sortingOrder, so nearer surfaces blend over
                     // farther ones: depths 8 and 2 are drawn in that order. A lower sortingOrder
                     // is drawn first whatever its depth.
                     return a.depth > b.depth;
                   });

  _meshProgram.Use();
  glUniformMatrix4fv(_mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  // The frame's own light when it has one, else the renderer's.
  const SceneLighting& light = frame.light ? *frame.light : _lighting;
  glUniform3fv(_mu.lightDir, 1, glm::value_ptr(glm::normalize(light.towardsLight)));
  glUniform3fv(_mu.lightColor, 1, glm::value_ptr(ToLinear(light.lightColor)));
  glUniform3fv(_mu.skyColor, 1, glm::value_ptr(ToLinear(light.skyColor)));
  glUniform3fv(_mu.groundColor, 1, glm::value_ptr(ToLinear(light.groundColor)));
  glUniform3fv(_mu.cameraPos, 1, glm::value_ptr(cameraPos));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  auto draw = [&](const MeshItem& item) {
    static const Material kDefault{};
    const Material& m = item.material ? *item.material : kDefault;
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // scales the normal's x by 0.5.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(_mu.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(_mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(_mu.uvTransform, m.mainTextureOffset.x, m.mainTextureOffset.y, m.mainTextureScale.x,
                m.mainTextureScale.y);
    glUniform4fv(_mu.color, 1, glm::value_ptr(m.color));
    glUniform1f(_mu.lit, m.look == MaterialLook::Lit ? 1.0f : 0.0f);
    glUniform1f(_mu.rim, m.rimLight);
    glUniform1f(_mu.hasTexture, m.mainTexture ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, PrepareTexture(m.mainTexture));
    glBindVertexArray(item.gpu->vao);
    // With a bound element buffer the last argument is a byte offset: first = 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(item.range.first) *
                                                 sizeof(std::uint32_t)));
    ++_stats.meshDraws;
    ++_stats.drawCalls;
  };

  glDisable(GL_BLEND);
  for (const MeshItem& item : _opaque) draw(item);
  if (!_transparent.empty()) {
    EnableBlending();
    // Transparent surfaces are still tested against the opaque depth but do not write their own,
    // so they cannot hide what is drawn after them.
    glDepthMask(GL_FALSE);
    for (const MeshItem& item : _transparent) draw(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
}

void GlRenderer::DrawBillboards(const DrawLists& lists, const FrameCamera& camera,
                                const glm::mat4& viewProj) {
  const auto& list = lists.billboards;
  if (list.empty()) return;
  const glm::vec3 cameraPos = camera.position;
  const glm::vec3 forward = camera.forward;
  const glm::vec3 right = camera.right;
  const glm::vec3 up = camera.up;

  std::vector<std::size_t>& order = _billboardOrder;
  std::vector<float>& depth = _billboardDepth;
  // Indices are sorted instead of the billboards, as the frame is read-only. Both vectors are
  // members, so their room is reused from frame to frame.
  order.resize(list.size());
  depth.resize(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    order[i] = i;
    depth[i] = glm::dot(list[i].center - cameraPos, forward);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });

  _scratch.clear();
  _scratch.reserve(list.size() * 4 * kBillboardFloats);
  for (std::size_t i : order) {
    const WorldBillboard& b = list[i];
    float c = std::cos(b.rotation), s = std::sin(b.rotation);
    const glm::vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (const glm::vec2& k : corners) {
      glm::vec2 q = k * b.size;
      // Rotates within the camera's plane, counter-clockwise for positive angles. With size (2, 1)
      // and a quarter turn, corner (0.5, -0.5) scales to (1, -0.5) and turns to (0.5, 1), taken
      // along right and up.
      glm::vec2 r(q.x * c - q.y * s, q.x * s + q.y * c);
      glm::vec3 p = b.center + right * r.x + up * r.y;
      // Adding 0.5 turns the corner into its uv, so -0.5 and 0.5 become 0 and 1.
      const float v[kBillboardFloats] = {p.x,       p.y,       p.z,       k.x + 0.5f, k.y + 0.5f,
                                         b.color.r, b.color.g, b.color.b, b.color.a};
      _scratch.insert(_scratch.end(), v, v + kBillboardFloats);
    }
  }
  // Called before binding the billboard vertex array, because growing the index buffer unbinds it.
  EnsureQuadIndices(list.size());
  glBindVertexArray(_billboardVao);
  glBindBuffer(GL_ARRAY_BUFFER, _billboardVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)),
               _scratch.data(), GL_STREAM_DRAW);

  _billboardProgram.Use();
  glUniformMatrix4fv(_bu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  EnableBlending();
  // One draw per run of billboards sharing a texture.
  for (std::size_t start = 0; start < order.size();) {
    const Texture* texture = list[order[start]].texture.get();
    // Only neighbours in depth order are joined, which keeps the blending right: textures A, A, B,
    // A take three draws.
    std::size_t end = start + 1;
    while (end < order.size() && list[order[end]].texture.get() == texture) ++end;
    glUniform1f(_bu.hasTexture, texture ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, PrepareTexture(list[order[start]].texture));
    // Six indices per quad: a run starting at quad 2 begins at byte 2 * 6 * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(start * 6 * sizeof(std::uint32_t)));
    ++_stats.drawCalls;
    start = end;
  }
  _stats.billboards = static_cast<int>(list.size());
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::DrawUi(const FrameData& frame) {
  const auto& list = frame.lists.ui;
  if (list.empty()) return;
  const glm::vec2 screen = glm::max(frame.screen, glm::vec2(1.0f));
  // Target pixels per interface pixel. An 800 x 600 layout in a 1600 x 1200 target gives 2 on both
  // axes, so the pad below is 0.75 units, or 1.5 target pixels.
  glm::vec2 pixelScale(static_cast<float>(frame.viewport.x) / screen.x,
                       static_cast<float>(frame.viewport.y) / screen.y);
  float pixelsPerUnit = 0.5f * (pixelScale.x + pixelScale.y);
  float pad = 1.5f / pixelsPerUnit;  // room for the antialiased edge

  _scratch.clear();
  _scratch.reserve(list.size() * 4 * kUiFloats);
  std::vector<const UiQuad*>& drawn = _uiDrawn;
  drawn.clear();
  for (const UiQuad& q : list) {
    glm::vec2 half = (q.max - q.min) * 0.5f;
    // Drops quads that are empty, inverted (max below min) or fully transparent; the fill amount
    // matters only when a fill mode is set.
    if (half.x <= 0 || half.y <= 0 || q.color.a <= 0) continue;
    if (q.fill != FillMode::None && q.fillAmount <= 0) continue;
    // Points into the frame's list, so it is valid only during this call. Skipped quads get no
    // vertices, so positions in drawn match quads in the vertex buffer.
    drawn.push_back(&q);
    glm::vec2 center = (q.min + q.max) * 0.5f;
    float c = std::cos(q.rotation), s = std::sin(q.rotation);
    // The enum goes to the shader as its number: None 0, Radial360 1, Horizontal 2, Vertical 3.
    // Reordering FillMode would change what the shader receives.
    float mode = static_cast<float>(static_cast<int>(q.fill));
    // 0 solid colour, 1 image (multiplies), 2 coverage (the texture's alpha covers the colour).
    float textureUse = !q.texture ? 0.0f : q.textureIsCoverage ? 2.0f : 1.0f;
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const glm::vec2& k : corners) {
      glm::vec2 local = k * (half + glm::vec2(pad));
      glm::vec2 p = center + glm::vec2(local.x * c - local.y * s, local.x * s + local.y * c);
      // The padding pushes t slightly outside 0..1: with a half width of 50 and a pad of 0.75, the
      // right edge gets 50.75 / 100 + 0.5 = 1.0075. The unpadded uv bounds travel along in each
      // vertex.
      glm::vec2 t = local / (2.0f * half) + 0.5f;
      glm::vec2 uv = q.uvMin + t * (q.uvMax - q.uvMin);
      const float v[kUiFloats] = {p.x,        p.y,       local.x,        local.y,   half.x,
                                  half.y,     uv.x,      uv.y,           q.color.r, q.color.g,
                                  q.color.b,  q.color.a, q.cornerRadius, mode,      q.fillAmount,
                                  textureUse, q.uvMin.x, q.uvMin.y,      q.uvMax.x, q.uvMax.y,
                                  q.clip.x,   q.clip.y,  q.clip.z,       q.clip.w};
      _scratch.insert(_scratch.end(), v, v + kUiFloats);
    }
  }
  if (drawn.empty()) return;
  EnsureQuadIndices(drawn.size());
  glBindVertexArray(_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)),
               _scratch.data(), GL_STREAM_DRAW);

  _uiProgram.Use();
  glUniform2f(_uu.screen, screen.x, screen.y);
  glUniform2f(_uu.pixelScale, pixelScale.x, pixelScale.y);
  // The interface lies over the scene in list order, so depth is neither tested nor written.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  EnableBlending();
  // List order is drawing order; consecutive quads with one texture share a draw.
  for (std::size_t start = 0; start < drawn.size();) {
    const Texture* texture = drawn[start]->texture.get();
    std::size_t end = start + 1;
    while (end < drawn.size() && drawn[end]->texture.get() == texture) ++end;
    glBindTexture(GL_TEXTURE_2D, PrepareTexture(drawn[start]->texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(start * 6 * sizeof(std::uint32_t)));
    ++_stats.drawCalls;
    start = end;
  }
  _stats.uiQuads = static_cast<int>(drawn.size());
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Frees GPU copies whose owner is gone. Meshes also go after a long time unused, and are uploaded
// again if they return; textures stay as long as their owner lives. An entry with an empty owner
// counts as expired and lasts only for the frame.
void GlRenderer::ForgetUnused() {
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    GpuMesh& g = it->second;
    if (g.owner.expired() || _frame - g.lastUsed > kForgetAfterFrames) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ebo);
      // erase returns the next entry, so the iterator advances only in the other branch.
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Reads from the framebuffer bound for reading, starting at its bottom row, as GL does; a caller
// wanting the top row first must flip the result.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Discards errors left by earlier calls so that the final check speaks for this read alone. The
  // limit of 8 prevents an endless loop if GL keeps reporting errors.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace gs
