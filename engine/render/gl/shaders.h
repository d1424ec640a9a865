#pragma once
// The renderer's programs: meshes, lines and particles, and the interface (sprites have theirs).

namespace engine::shaders {

// The first lines of every shader: GLSL 3.30 on the desktop, GLSL ES 3.00 in the browser (whose
// fragment shaders have no default precision).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kVersion = "#version 330 core\n";
#endif

// Meshes, drawn by instances (see mesh_batches.h): per vertex its position and normal, per
// instance its pose, colour and surface. Soft shading: light wraps round the shade side and a
// little rim light lifts silhouettes off the background. An instance's colour and surface are
// the same over its triangles, so they are not interpolated.
inline constexpr const char* kMeshVertex = R"(in vec3 aPosition;
in vec3 aNormal;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec3 aNormal0;
in vec3 aNormal1;
in vec3 aNormal2;
in vec4 aTint;
in vec2 aSurface;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec3 vToCamera;
flat out vec4 vColor;
flat out vec2 vSurface;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vToCamera = uCameraPosition - world.xyz;
  vColor = aTint;
  vSurface = aSurface;
  gl_Position = uViewProjection * world;
}
)";

// vSurface.x: 0 the colour as it is, 1 lit; vSurface.y: the rim light's strength. Every fragment
// works the light out (a software rasteriser runs both sides of a branch anyway) and keeps it or
// not.
inline constexpr const char* kMeshFragment = R"(in vec3 vNormal;
in vec3 vToCamera;
flat in vec4 vColor;
flat in vec2 vSurface;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 toCamera = normalize(vToCamera);
  float facing = dot(n, -uLightDirection);
  float wrapped = clamp(facing * 0.5 + 0.5, 0.0, 1.0);
  float diffuse = 0.65 * max(facing, 0.0) + 0.2 * wrapped * wrapped;
  // Sky above, ground bounce below.
  vec3 ambient = uAmbient * mix(0.8, 1.1, n.y * 0.5 + 0.5);
  float edge = 1.0 - clamp(dot(n, toCamera), 0.0, 1.0);
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse) + vec3(edge * edge * edge * vSurface.y);
  fragColor = vec4(vSurface.x > 0.5 ? lit : vColor.rgb, vColor.a);
}
)";

// Lines, trails and particles: world-space vertices with their own colours, drawn as they are or,
// with uPaper, as paper pieces: bright, flickering as they turn towards the viewer and away.
inline constexpr const char* kStreamVertex = R"(in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vNormal;
out vec3 vToCamera;
out vec4 vColor;
void main() {
  vNormal = aNormal;
  vToCamera = uCameraPosition - aPosition;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kStreamFragment = R"(in vec3 vNormal;
in vec3 vToCamera;
in vec4 vColor;
uniform int uPaper;
out vec4 fragColor;
void main() {
  if (uPaper == 0) {
    fragColor = vColor;
    return;
  }
  float facing = abs(dot(normalize(vNormal), normalize(vToCamera)));
  fragColor = vec4(vColor.rgb * (0.6 + 0.5 * facing), vColor.a);
}
)";

// The interface, in screen pixels (origin bottom left). A shape is masked by a rounded box or an
// ellipse worked out from uv; a picture or a text multiplies in its texture.
inline constexpr const char* kUiVertex = R"(in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec2 uSize;
uniform float uRadius;
uniform int uCircle;
out vec4 fragColor;
void main() {
  vec4 color = vColor * uTint;
  if (uTextured == 1) color *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  float coverage = 1.0;
  if (uCircle == 1) {
    vec2 d = (vUv - 0.5) * 2.0;
    float r = length(d);
    float edge = max(fwidth(r), 1e-4);
    coverage = clamp((1.0 - r) / edge + 0.5, 0.0, 1.0);
  } else if (uRadius > 0.0) {
    vec2 p = vUv * uSize;
    vec2 q = abs(p - uSize * 0.5) - (uSize * 0.5 - vec2(uRadius));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    coverage = clamp(0.5 - distance, 0.0, 1.0);
  }
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";

// Pictures in the world: a textured, tinted quad; fully clear texels leave the depth alone.
inline constexpr const char* kSpriteVertex = R"(in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uTextured == 1) color *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  if (color.a < 0.004) discard;
  fragColor = color;
}
)";

}  // namespace engine::shaders
