// Screen rectangles of named objects.
#include "platform/backend/headless/object_locator.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/render/renderers.h"
#include "platform/ui/rect_transform.h"

namespace gs {
// Starts with an empty memo, so the mesh is always measured afresh; a caller that asks every frame
// keeps its own memo and uses the other overload.
std::optional<glm::vec4> ScreenRectOfObject(const Object& object) {
  MeshBoundsMemo once;
  return ScreenRectOfObject(object, once);
}

std::optional<glm::vec4> ScreenRectOfObject(const Object& object, MeshBoundsMemo& memo) {
  if (glm::vec4 rect; object.GetComponent<RectTransform>() && ScreenRectOf(object, rect))
    return rect;
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  // The limits start inverted, so the first point added sets both of them.
  glm::vec2 lo(1e9f), hi(-1e9f);
  bool any = false;
  auto add = [&](const glm::vec3& world) {
    glm::vec3 s = cam->WorldToScreenPoint(world);
    // Points at or behind the camera plane have no usable screen position, so the rectangle spans
    // just the corners in front.
    if (s.z <= 0) return;
    lo = glm::min(lo, glm::vec2(s));
    hi = glm::max(hi, glm::vec2(s));
    any = true;
  };
  if (auto* r = object.GetComponent<MeshRenderer>(); r && r->mesh && !r->mesh->positions.empty()) {
    // The version catches a mesh edited in place. An expired weak pointer locks to null, which
    // never equals the mesh tested above.
    if (memo.mesh.lock() != r->mesh || memo.version != r->mesh->version) {
      r->mesh->Bounds(memo.lo, memo.hi);
      memo.mesh = r->mesh;
      memo.version = r->mesh->version;
    }
    const glm::vec3 bmin = memo.lo, bmax = memo.hi;
    glm::mat4 m = object.transform().localToWorld();
    // The bits of i pick the corner: i = 5 (binary 101) takes max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
      glm::vec3 c((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y, (i & 4) ? bmax.z : bmin.z);
      add(glm::vec3(m * glm::vec4(c, 1.0f)));
    }
  } else {
    // With no mesh to measure, the position alone is projected and padded to a 24 by 24 pixel
    // rectangle.
    add(object.transform().position());
    if (any) {
      lo -= glm::vec2(12.0f);
      hi += glm::vec2(12.0f);
    }
  }
  if (!any) return std::nullopt;
  return glm::vec4(lo, hi);
}

std::optional<glm::vec4> LocateObjectOnScreen(Engine& engine, const std::string& name) {
  // "parent/child/..." picks one of several objects of the same name by where it sits.
  const std::size_t slash = name.find('/');
  // Without a slash, substr(0, npos) is the whole name.
  Object* o = engine.Find(std::string_view(name).substr(0, slash));
  if (o && slash != std::string::npos) o = o->FindChild(std::string_view(name).substr(slash + 1));
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  return ScreenRectOfObject(*o);
}

}  // namespace gs
