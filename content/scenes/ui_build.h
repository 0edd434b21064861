// Small helpers for scene builders that lay out interface elements: an element with a layout,
// images, labels, buttons and the common anchors, all in the canvas's reference units (1080 x
// 1920, y up).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace gs {
class Engine;
class Object;
class Image;
class Button;
}  // namespace gs

namespace content::ui {

// Anchors: a point of the parent's rectangle (0..1 on each axis) with a pivot of the same value.
gs::RectLayout At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
gs::RectLayout Centered(glm::vec2 position, glm::vec2 size);
gs::RectLayout Stretched(glm::vec4 margins = glm::vec4(0.0f));
inline constexpr glm::vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kTopLeft{0.0f, 1.0f},
    kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f}, kLeft{0.0f, 0.5f},
    kRight{1.0f, 0.5f}, kCenter{0.5f, 0.5f};

gs::Object& Element(gs::Engine& e, const std::string& name, gs::Object& parent,
                    const gs::RectLayout& layout);
gs::Image& Image(gs::Engine& e, const std::string& name, gs::Object& parent,
                 const gs::RectLayout& layout, glm::vec4 color, gs::TexturePtr sprite = nullptr,
                 float cornerRadius = 0.0f);

struct TextStyle {
  float size = 48;
  bool bold = true;
  glm::vec4 color{1.0f};
  gs::TextAnchor alignment = gs::TextAnchor::MiddleCenter;
  bool outline = false;
  glm::vec4 outlineColor{0.25f, 0.08f, 0.2f, 1.0f};
  float outlineWidth = 4;
};
gs::Text& Label(gs::Engine& e, const std::string& name, gs::Object& parent,
                const gs::RectLayout& layout, const std::string& text, const TextStyle& style);

// A rounded, coloured button with a label; ACTION runs on each tap.
gs::Button& PillButton(gs::Engine& e, const std::string& name, gs::Object& parent,
                       const gs::RectLayout& layout, glm::vec4 color, const std::string& text,
                       std::function<void()> action, float textSize = 64);

}  // namespace content::ui
