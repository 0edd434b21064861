// The renderer's GLSL sources (without the version line): lit/unlit meshes, billboards, UI quads.
#pragma once

#include <string_view>

namespace gs::shaders {

extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kBillboardVertex;
extern const std::string_view kBillboardFragment;
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace gs::shaders
