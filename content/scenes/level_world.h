// The 3D part of a level scene: the room (the wall, the furniture and the light of the scene's
// set), the streamer (face with its eyelids and expression
// blend shapes, eyes with a material slot each, hair, body, all paintable but the eyes), the
// animation controller with "Win" and "Angry", the palette with one colour object per palette
// member, the big and small brushes, the backdrop the brush rests on, the painter with its
// screen-hit input, the main camera with its brain and the eight stage cameras, and the table
// set-piece templates.
#pragma once

#include <string>
#include <vector>

#include "content/scenes/scene_look.h"

namespace gs {
class Animator;
class Engine;
class Object;
class PaintableTexture;
class SkinnedMeshRenderer;
class SpherePainter;
class VirtualCamera;
}  // namespace gs

namespace glam {
class AssetRegistry;
}

namespace content {

// Where the brushes wait while a stage paints (their design-time default positions): beside the
// jaw on the screen's right for the face, so it hides nothing, and before the chest for the body.
inline constexpr glm::vec3 kBrushFacePos{0.045f, 1.47f, -0.12f};
inline constexpr glm::vec3 kBrushBodyPos{0.0f, 1.335f, -0.14f};
inline constexpr float kCameraBlendTime = 1.0f;
inline constexpr float kPaintingCamDamping = 6.0f;

struct WorldParts {
  gs::Animator* animator = nullptr;
  gs::PaintableTexture* facePaint = nullptr;
  gs::PaintableTexture* bodyPaint = nullptr;
  gs::PaintableTexture* hairPaint = nullptr;
  gs::SkinnedMeshRenderer* faceRenderer = nullptr;
  gs::SkinnedMeshRenderer* eyeRenderer = nullptr;
  gs::SkinnedMeshRenderer* hairRenderer = nullptr;
  std::vector<gs::VirtualCamera*>
      cameras;  // Main, Face, Body, Eye, Lens, Palette, Hair, SprayHolder
  gs::SpherePainter* painter = nullptr;
  gs::Object* head = nullptr;
};

// The room, the streamer, the palette, the brushes, the painter and the cameras.
WorldParts BuildWorld(gs::Engine& engine, const SceneLook& look);

// The table set-pieces' template names: "TablePink", "TableWhite", "TableMint".
const std::vector<std::string>& TableNames();
// Makes the texture of the INDEX-th table top (kept for the run; the templates find it made);
// false past the last.
bool MakeTableTop(std::size_t index);
// Makes the table set-pieces as templates, finished for LOOK's set, registers them and appends
// them to MADE (the scene removes them when it goes).
void MakeTableTemplates(gs::Engine& engine, glam::AssetRegistry& assets, const SceneLook& look,
                        std::vector<gs::Object*>& made);

}  // namespace content
