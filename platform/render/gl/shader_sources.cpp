// GLSL sources of the renderer, in the subset shared by GLSL 3.30 core and GLSL ES 3.00.
//
// Colours (material colours, textures, vertex colours, the background and the UI) are authored
// in sRGB. Meshes are lit in linear light and encoded back to sRGB on output; billboards and UI
// are blended in sRGB, the way interface artists expect their alpha to look.
#include "platform/render/gl/shader_sources.h"

namespace gs::shaders {

// Holds the shader pairs for three kinds of drawing: meshes, billboards and interface quads. Each
// vertex stage places its corners and passes values on under names that the matching fragment
// stage must repeat exactly, or the link fails. The layout locations are a contract with the
// vertex buffers, and the uniform names one with the code that looks them up. Mesh positions go
// through world space because the fragment stage needs the world position for its view direction.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy offset, zw scale

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const std::string_view kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform float uHasTexture;  // 0: colour only (skips the texture fetch)
uniform vec4 uColor;
uniform float uLit;         // 1 lit, 0 unlit
uniform float uRim;         // rim light strength
uniform vec3 uLightDir;     // unit vector towards the light
uniform vec3 uLightColor;   // linear
uniform vec3 uSkyColor;     // linear ambient from above
uniform vec3 uGroundColor;  // linear ambient from below
uniform vec3 uCameraPos;

out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToSrgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

void main() {
  vec4 base = uColor * vColor;
  if (uHasTexture > 0.5) base *= texture(uMainTex, vUv);
  if (uLit < 0.5) {
    fragColor = base;  // unlit: the authored colour as it is (no round trip through linear)
    return;
  }
  vec3 albedo = ToLinear(base.rgb);
  vec3 color;
  {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorldPos);
    // Two-sided: a sheet seen from its back (the inside of the hair, a ribbon) is lit from the
    // side that faces the camera; facing away, it would take the full rim light and glow grey.
    if (dot(n, v) < 0.0) n = -n;
    // Wrap lighting folded towards two soft bands: friendly, never pitch black.
    float wrap = clamp((dot(n, uLightDir) + 0.6) / 1.6, 0.0, 1.0);
    float band = smoothstep(0.40, 0.60, wrap);
    float diffuse = mix(wrap, band, 0.35);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    color = albedo * (ambient + uLightColor * diffuse);
    // A small soft highlight and a rim that lifts the silhouette off the background.
    vec3 h = normalize(uLightDir + v);
    float highlight = smoothstep(0.55, 0.9, pow(max(dot(n, h), 0.0), 24.0)) * 0.07;
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * uRim;
    color += uLightColor * highlight + (uSkyColor + uLightColor) * 0.5 * rim;
  }
  fragColor = vec4(ToSrgb(color), base.a);
}
)";

// There is no model matrix here: the corners must arrive in world space, already sized and turned
// towards the camera.
const std::string_view kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProj;

out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Without a texture the uv must span 0 to 1 over the quad, since the dot is measured from it: uv
// (0.5, 0.5) gives r = 0 and the middle of a side gives r = 1. Alpha is untouched up to r = 0.35,
// halved at r = 0.675 and gone at 1, so the corners, at r = 1.41, are dropped. Discarded fragments
// write neither colour nor depth.
const std::string_view kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTex;
uniform float uHasTexture;

out vec4 fragColor;

void main() {
  vec4 c = vColor;
  if (uHasTexture > 0.5) {
    c *= texture(uTex, vUv);
  } else {
    // A soft round dot with a brighter core.
    float r = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.35, 1.0, r);
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// Maps interface pixels to clip space: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 =
// -0.5. Depth is constant, so what lies on top is decided by drawing order. aLocal stays unrotated
// so that the fragment stage can measure a turned quad along its own axes. Half size, parameters,
// uv rectangle and clip must be equal at all corners of a quad, because they are interpolated like
// the rest.
const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // interface pixels, origin bottom-left
layout(location = 1) in vec2 aLocal;     // unrotated offset from the quad's centre
layout(location = 2) in vec2 aHalf;      // half size
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;    // corner radius, fill mode, fill amount, texture use
layout(location = 6) in vec4 aUvRect;    // uv min, uv max (clamps the fringe)
layout(location = 7) in vec4 aClip;      // x0, y0, x1, y1

uniform vec2 uScreen;  // interface size in pixels

out vec2 vLocal;
out vec2 vHalf;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vUvRect;
out vec4 vClip;

void main() {
  vLocal = aLocal;
  vHalf = aHalf;
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  vUvRect = aUvRect;
  vClip = aClip;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// RoundedBox gives the distance to the outline, negative inside. With half size (50, 20) and
// radius 8, the point (50, 0) gives q = (8, -12) and distance 0, hence coverage 0.5. Coverage
// fades out half a target pixel further, so the quad must reach past its shape to show that
// fringe. Mode 2 fills from the left and mode 3 from the bottom: amount 0.25 with half width 50
// puts the edge at -25. A full radial fill skips its branch and so has no seam. The clip rectangle
// is tested in screen position and does not turn with the quad.
const std::string_view kUiFragment = R"(
in vec2 vLocal;
in vec2 vHalf;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vUvRect;
in vec4 vClip;

uniform sampler2D uTex;
uniform vec2 uPixelScale;  // target pixels per interface pixel, per axis

out vec4 fragColor;

const float kTau = 6.28318530718;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + vec2(radius);
  return min(max(q.x, q.y), 0.0) + length(max(q, vec2(0.0))) - radius;
}

void main() {
  float pixelsPerUnit = 0.5 * (uPixelScale.x + uPixelScale.y);
  float radius = clamp(vParams.x, 0.0, min(vHalf.x, vHalf.y));
  float coverage = clamp(0.5 - RoundedBox(vLocal, vHalf, radius) * pixelsPerUnit, 0.0, 1.0);

  int mode = int(vParams.y + 0.5);
  float amount = clamp(vParams.z, 0.0, 1.0);
  if (mode == 1 && amount < 1.0) {
    // Radial fill, clockwise from the top; the edges are antialiased along the arc.
    float a = atan(vLocal.x, vLocal.y);
    if (a < 0.0) a += kTau;
    float end = amount * kTau;
    float arc = length(vLocal) * pixelsPerUnit;
    float s = a <= end ? min(a, end - a) * arc : -min(a - end, kTau - a) * arc;
    coverage *= amount <= 0.0 ? 0.0 : clamp(s + 0.5, 0.0, 1.0);
  } else if (mode == 2) {
    float edge = -vHalf.x + 2.0 * vHalf.x * amount;
    coverage *= clamp((edge - vLocal.x) * pixelsPerUnit + 0.5, 0.0, 1.0);
  } else if (mode == 3) {
    float edge = -vHalf.y + 2.0 * vHalf.y * amount;
    coverage *= clamp((edge - vLocal.y) * pixelsPerUnit + 0.5, 0.0, 1.0);
  }

  vec2 p = gl_FragCoord.xy / uPixelScale;
  if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) coverage = 0.0;

  // Interface textures have no mipmaps, so an explicit level keeps the fetch well defined
  // inside the branch that skips it for solid quads.
  vec4 c = vColor;
  if (vParams.w > 0.5) {
    vec2 uv = clamp(vUv, min(vUvRect.xy, vUvRect.zw), max(vUvRect.xy, vUvRect.zw));
    vec4 tex = textureLod(uTex, uv, 0.0);
    c = vParams.w > 1.5 ? vec4(vColor.rgb, vColor.a * tex.a) : vColor * tex;
  }
  c.a *= coverage;
  if (c.a <= 0.001) discard;
  fragColor = c;
}
)";

}  // namespace gs::shaders
