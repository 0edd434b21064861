// Interface element helpers for scene builders.
#include "content/scenes/ui_build.h"

#include "content/art/hud_art.h"
#include "content/procedural/pixels.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace content::ui {

// Creates interface elements as child objects with a rect layout and puts an image, a text or a
// button on them. Image and Label both go through Element, so the object has its rect transform
// before the component is added. PillButton stacks three images and a label under one element and
// puts the button on that element. Layouts come from At, with both anchors and the pivot on one
// point, or from Stretched, which follows the parent's size.
gs::RectLayout At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  gs::RectLayout l;
  l.anchorMin = l.anchorMax = l.pivot = anchor;
  l.anchoredPosition = position;
  l.sizeDelta = size;
  return l;
}

gs::RectLayout Centered(glm::vec2 position, glm::vec2 size) {
  return At(kCenter, position, size);
}

// Margins are left, bottom, right, top. {10, 20, 30, 40} gives position (-10, -10) and sizeDelta
// (-40, -60), which leaves exactly those gaps inside the parent.
gs::RectLayout Stretched(glm::vec4 margins) {
  gs::RectLayout l;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  l.pivot = {0.5f, 0.5f};
  l.anchoredPosition = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
  l.sizeDelta = {-(margins.x + margins.z), -(margins.y + margins.w)};
  return l;
}

gs::Object& Element(gs::Engine& e, const std::string& name, gs::Object& parent,
                    const gs::RectLayout& layout) {
  gs::Object& o = e.CreateObject(name, &parent);
  gs::AddRectTransform(o, layout);
  return o;
}

gs::Image& Image(gs::Engine& e, const std::string& name, gs::Object& parent,
                 const gs::RectLayout& layout, glm::vec4 color, gs::TexturePtr sprite,
                 float cornerRadius) {
  auto& image = Element(e, name, parent, layout).AddComponent<gs::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  image.cornerRadius = cornerRadius;
  // Off by default, so a decorative image does not catch the pointer; a caller that needs hits
  // turns it on afterwards, as PillButton does for its face.
  image.raycastTarget = false;
  return image;
}

gs::Text& Label(gs::Engine& e, const std::string& name, gs::Object& parent,
                const gs::RectLayout& layout, const std::string& text, const TextStyle& style) {
  auto& label = Element(e, name, parent, layout).AddComponent<gs::Text>(text);
  label.fontSize = style.size;
  label.bold = style.bold;
  label.color = style.color;
  label.alignment = style.alignment;
  label.outline = style.outline;
  label.outlineColor = style.outlineColor;
  label.outlineWidth = style.outlineWidth;
  return label;
}

gs::Button& PillButton(gs::Engine& e, const std::string& name, gs::Object& parent,
                       const gs::RectLayout& layout, glm::vec4 color, const std::string& text,
                       std::function<void()> action, float textSize) {
  gs::Object& o = Element(e, name, parent, layout);
  // This is the real size only when both anchors coincide, as At makes them; a stretched layout
  // holds a difference here.
  const glm::vec2 size = layout.sizeDelta;
  Image(e, name + "Shadow", o, Centered({0, -10}, size), Mix(color, Hex(0x301030), 0.45f), nullptr,
        size.y * 0.5f);
  auto& face =
      Image(e, name + "Face", o, Centered({0, 0}, size), Hex(0xFFFFFF),
            art::Gradient(Mix(color, Hex(0x000000), 0.06f), Mix(color, Hex(0xFFFFFF), 0.25f)),
            size.y * 0.5f);
  face.raycastTarget = true;
  // For a 400 x 120 button the shine is 340 x 24 and sits 26.4 above the centre. The width must
  // stay above 60.
  Image(e, name + "Shine", o, Centered({0, size.y * 0.22f}, {size.x - 60, size.y * 0.2f}),
        WithAlpha(Hex(0xFFFFFF), 0.3f), nullptr, size.y * 0.1f);
  TextStyle style;
  style.size = textSize;
  style.outline = true;
  style.outlineColor = Mix(color, Hex(0x200818), 0.6f);
  Label(e, name + "Label", o, Stretched(), text, style);
  auto& button = o.AddComponent<gs::Button>();
  button.AddListener(std::move(action));
  return button;
}

}  // namespace content::ui
