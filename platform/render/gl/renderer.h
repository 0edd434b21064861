// The OpenGL 3.3 core / GLES 3.0 renderer: draws one FrameData (meshes seen by its camera, then
// world billboards, then the interface quads in list order) into whatever framebuffer is bound.
// It knows nothing of objects or components: the frame extraction fills the FrameData.
//
// GPU copies are cached: meshes per Mesh pointer and version, textures per Texture, uploading
// only each texture's dirty rectangle. With scene samples set, the 3D part of the frame is drawn
// multisampled into a framebuffer of the renderer's own and resolved into the target before the
// interface is drawn over it (the interface antialiases its own edges, so it never pays for
// multisampling). The renderer must be created, used and destroyed while its GL context is
// current.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/shader.h"

namespace gs {

class Texture;

// What the last Render did (tests and benchmarks read it).
struct RenderStats {
  int meshDraws = 0;
  int billboards = 0;
  int uiQuads = 0;
  int drawCalls = 0;
  int meshUploads = 0;           // vertex data sent this frame
  long long texelsUploaded = 0;  // texture texels sent this frame
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and makes the shared buffers; on failure ERROR names the shader and
  // holds its log.
  bool Init(std::string* error);
  // Draws FRAME into the bound framebuffer, frame.viewport pixels. The interface is laid out in
  // frame.screen pixels and scaled to the target.
  void Render(const FrameData& frame);
  // Reads the bound read framebuffer (rows bottom to top, RGBA8).
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int width, int height);

  // Multisampling of the 3D pass: 0 draws it straight into the target (which then needs a depth
  // buffer); otherwise clamped to what the driver offers. Returns the samples now in use.
  int SetSceneSamples(int samples);
  int sceneSamples() const { return _sceneSamples; }
  // Whether the GL implementation is a software rasteriser (llvmpipe, softpipe, swrast).
  static bool IsSoftwareRenderer();

  // The light of frames that bring none of their own.
  SceneLighting& lighting() { return _lighting; }
  // A frame the renderer keeps for callers that extract into it every frame (its vectors keep
  // their room from frame to frame).
  FrameData& reusedFrame() { return _reusedFrame; }
  const RenderStats& stats() const { return _stats; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    std::size_t vertices = 0, indices = 0;
    std::weak_ptr<const void> owner;  // the shared mesh or the object whose renderer owns it
    long long lastUsed = 0;
  };
  struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    bool linear = true, repeat = false;
    std::weak_ptr<Texture> owner;
    long long lastUsed = 0;
  };
  struct MeshItem;

  GpuMesh* PrepareMesh(const MeshDraw& draw);
  GLuint PrepareTexture(const TexturePtr& texture);
  void DrawMeshes(const FrameData& frame, const FrameCamera& camera, const glm::mat4& viewProj);
  void DrawBillboards(const DrawLists& lists, const FrameCamera& camera, const glm::mat4& viewProj);
  void DrawUi(const FrameData& frame);
  void ForgetUnused();
  bool EnsureSceneBuffer(int width, int height);
  void ReleaseSceneBuffer();

  bool _ready = false;
  ShaderProgram _meshProgram, _billboardProgram, _uiProgram;
  struct MeshUniforms {
    GLint model, viewProj, normalMatrix, uvTransform, mainTex, hasTexture, color, lit, rim,
        lightDir, lightColor, skyColor, groundColor, cameraPos;
  } _mu{};
  struct BillboardUniforms {
    GLint viewProj, tex, hasTexture;
  } _bu{};
  struct UiUniforms {
    GLint screen, tex, pixelScale;
  } _uu{};

  int _sceneSamples = 0;
  GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
  int _sceneWidth = 0, _sceneHeight = 0, _sceneBufferSamples = 0;

  GLuint _white = 0;  // 1x1 white texture for untextured draws
  GLuint _billboardVao = 0, _billboardVbo = 0;
  GLuint _uiVao = 0, _uiVbo = 0;
  GLuint _quadEbo = 0;  // shared index buffer of quads (0,1,2, 2,1,3 ...)
  std::size_t _quadEboQuads = 0;

  std::unordered_map<const Mesh*, GpuMesh> _meshes;
  std::unordered_map<const Texture*, GpuTexture> _textures;
  FrameData _reusedFrame;
  // Per-frame working lists, kept for their room.
  std::vector<MeshItem> _opaque, _transparent;
  std::vector<std::size_t> _billboardOrder;
  std::vector<float> _billboardDepth;
  std::vector<const UiQuad*> _uiDrawn;
  std::vector<float> _scratch;
  SceneLighting _lighting;
  RenderStats _stats;
  long long _frame = 0;
  void EnsureQuadIndices(std::size_t quads);
};

}  // namespace gs
