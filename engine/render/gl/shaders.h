#pragma once
// The renderer's two programs: lit scene geometry, and the interface.

namespace engine::shaders {

// The first lines of every shader: GLSL 3.30 on the desktop, GLSL ES 3.00 in the browser (whose
// fragment shaders have no default precision).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kVersion = "#version 330 core\n";
#endif

// Scene geometry: position, normal, colour. Soft shading: light wraps round the shade side and a
// little rim light lifts silhouettes off the background.
inline constexpr const char* kSceneVertex = R"(in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kSceneFragment = R"(in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform int uTwoSided;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uRim;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 toCamera = normalize(uCameraPosition - vWorld);
  if (uLit == 2) {
    // Paper pieces: bright, flickering as they turn towards the viewer and away.
    fragColor = vec4(base.rgb * (0.6 + 0.5 * abs(dot(n, toCamera))), base.a);
    return;
  }
  if (uTwoSided == 1 && dot(n, toCamera) < 0.0) n = -n;
  float facing = dot(n, -uLightDirection);
  float wrapped = clamp(facing * 0.5 + 0.5, 0.0, 1.0);
  float diffuse = 0.65 * max(facing, 0.0) + 0.2 * wrapped * wrapped;
  // Sky above, ground bounce below.
  vec3 ambient = uAmbient * mix(0.8, 1.1, n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uLightColor * diffuse);
  float rim = pow(1.0 - clamp(dot(n, toCamera), 0.0, 1.0), 3.0) * uRim;
  fragColor = vec4(color + vec3(rim), base.a);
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
