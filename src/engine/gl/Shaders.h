#pragma once
// GLSL sources of the renderer's programs, written in what GLSL 3.30 and GLSL ES 3.00 share.
// They carry no #version line: Shader::Build puts the preamble of the context's dialect first.

namespace shaders {

// Passes on the world position for lighting and patterns, and the untransformed one so the ground
// shading can measure height and depth inside the unit box. uNormalMatrix is supplied separately
// from uModel: under a non-uniform scale it has to be the inverse transpose, or normals stop being
// perpendicular to their faces.
inline const char* kMeshVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUV;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLocal = aPos;
  vUV = aUV;
  gl_Position = uProj * uView * world;
}
)";

// Lit or unlit meshes drawn one by one (transparent ones, meshes without normals). Each kind of
// shading has a program of its own: a software rasteriser runs both sides of a branch.
inline const char* kMeshFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uShading;        // 0 lit, 1 unlit
uniform vec3 uLightDir;      // towards the light, world space
uniform vec3 uCameraPos;
out vec4 fragColor;

void main() {
  vec4 base = uColor * texture(uTexture, vUV);
  if (uShading == 1) { fragColor = base; return; }
  // Faces without normals are shaded from their geometry, turned to the camera.
  bool noNormal = dot(vNormal, vNormal) < 1e-8;
  vec3 n = noNormal ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
  if (noNormal && dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  float light = 0.5 + 0.5 * max(dot(n, uLightDir), 0.0);
  fragColor = vec4(base.rgb * light, base.a);
}
)";

// The ground's noise and wave, put before both ground programs' fragment shaders.
inline const char* kGroundHelpers = R"(uniform sampler2D uNoise;    // a random value per lattice point, 256 points a side, repeating

// Value noise: the lattice values around p blended with smoothstep weights. One bilinear fetch
// at the smoothed position does the blending the four hashed corners used to.
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return texture(uNoise, (i + u + 0.5) / 256.0).r;
}

// sin() to within about 0.001 for a fraction of the library's price on a software rasteriser:
// the angle folded into one turn, a parabola through it, and one correction of its error.
float waveSin(float angle) {
  float p = fract(angle * 0.15915494 + 0.5) * 2.0 - 1.0;  // the angle over pi, in [-1, 1)
  float y = 4.0 * p * (1.0 - abs(p));
  return y + 0.225 * (y * abs(y) - y);
}
)";

// The ground: soft strata along world height broken up by noise, a strip along the top edge,
// and cut walls (faces without normals) darkening towards the back of the block.
inline const char* kGroundFragment = R"(in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vUV;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDir;      // towards the light, world space
uniform vec3 uCameraPos;
uniform vec3 uObjectScale;   // world size of the object's unit box
uniform vec4 uStripColor;
uniform float uStripWidth;
uniform float uDepthShade;
out vec4 fragColor;

void main() {
  vec4 base = uColor * texture(uTexture, vUV);
  // Faces without normals (cut walls) are shaded from their geometry, turned to the camera.
  bool noNormal = dot(vNormal, vNormal) < 1e-8;
  vec3 n = noNormal ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
  if (noNormal && dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  float light = 0.5 + 0.5 * max(dot(n, uLightDir), 0.0);
  // Strata in world height, so neighbouring blocks line up.
  float wobble = noise(vWorld.xy * vec2(0.9, 2.2)) * 1.6;
  float band = 0.5 + 0.5 * waveSin(vWorld.y * 6.0 + wobble);
  float grain = noise(vWorld.xy * 9.0 + vWorld.z * 3.0);
  base.rgb *= (0.88 + 0.12 * band) * (0.95 + 0.1 * grain);
  float fromTop = (0.5 - vLocal.y) * uObjectScale.y;
  float edge = uStripWidth * (0.8 + 0.4 * noise(vec2(vWorld.x * 3.0, 0.0)));
  if (uStripWidth > 0.0 && fromTop < edge && n.y > -0.5) base.rgb = uStripColor.rgb * (0.92 + 0.16 * grain);
  else if (noNormal) base.rgb *= mix(0.8, 1.0 - uDepthShade, clamp(vLocal.z + 0.5, 0.0, 1.0));
  fragColor = vec4(base.rgb * light, base.a);
}
)";

// Untextured ground whose every vertex has a normal (the blocks' faces, most of the screen): the
// same picture as the program above, with what is flat over a face (its light, whether it has a
// strip) and what is linear in position worked out per vertex, and no texture or derivatives.
inline const char* kGroundFaceVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform vec3 uLightDir;
uniform vec3 uObjectScale;
uniform float uStripWidth;
out vec3 vWorld;
out float vFromTop;
out float vLight;
out float vStripWidth;       // negative where the face has no strip
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(uNormalMatrix * aNormal);
  vLight = 0.5 + 0.5 * max(dot(n, uLightDir), 0.0);
  vFromTop = (0.5 - aPos.y) * uObjectScale.y;
  vStripWidth = (uStripWidth > 0.0 && n.y > -0.5) ? uStripWidth : -1.0;
  gl_Position = uProj * uView * world;
}
)";

inline const char* kGroundFaceFragment = R"(in vec3 vWorld;
in float vFromTop;
in float vLight;
in float vStripWidth;
uniform vec4 uColor;
uniform vec4 uStripColor;
out vec4 fragColor;

void main() {
  float wobble = noise(vWorld.xy * vec2(0.9, 2.2)) * 1.6;
  float band = 0.5 + 0.5 * waveSin(vWorld.y * 6.0 + wobble);
  float grain = noise(vWorld.xy * 9.0 + vWorld.z * 3.0);
  vec3 rgb = uColor.rgb * ((0.88 + 0.12 * band) * (0.95 + 0.1 * grain));
  float edge = vStripWidth * (0.8 + 0.4 * noise(vec2(vWorld.x * 3.0, 0.0)));
  if (vFromTop < edge) rgb = uStripColor.rgb * (0.92 + 0.16 * grain);
  fragColor = vec4(rgb * vLight, uColor.a);
}
)";

// Repeated opaque meshes (the figures' limbs), drawn in batches: each instance brings its model
// and normal matrices and its colour. Lit or unlit as the mesh program shades them.
inline const char* kFiguresVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vNormal = iNormalMatrix * aNormal;
  vUV = aUV;
  vColor = iColor;
  gl_Position = uProj * uView * world;
}
)";

inline const char* kFiguresFragment = R"(in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUV);
  if (uLit == 0) { fragColor = base; return; }
  float light = 0.5 + 0.5 * max(dot(normalize(vNormal), uLightDir), 0.0);
  fragColor = vec4(base.rgb * light, base.a);
}
)";

// Covers the screen with one triangle and no vertex attributes: ids 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), so the draw must be three vertices starting at 0. Depth lands exactly on the
// far plane, so against a buffer cleared to 1 the sky needs GL_LEQUAL or no depth test; GL_LESS
// would reject it.
inline const char* kSkyVertex = R"(out vec2 vScreen;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vScreen = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's gradient; its stars are soft discs drawn over it (the blob program).
inline const char* kSkyFragment = R"(in vec2 vScreen;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vScreen.y)).rgb, 1.0); }
)";

// Soft discs: blob shadows and particles. aCorner runs -1..1 over the quad.
inline const char* kBlobVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uProj * uView * vec4(aPos, 1.0);
}
)";

// Alpha is full out to radius uHardness and reaches zero at radius 1, which discards the quad's
// corners. With uHardness 0.5, a point at radius 0.75 keeps half its alpha. uHardness must stay
// below 1, since smoothstep is undefined when its two edges meet.
inline const char* kBlobFragment = R"(in vec2 vCorner;
in vec4 vColor;
uniform float uHardness;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(uHardness, 1.0, r);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// User interface: positions in screen pixels; aLocal is the point in the element's rectangle.
inline const char* kUIVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLocal;
uniform vec2 uScreen;
out vec2 vUV;
out vec2 vLocal;
void main() {
  vUV = aUV;
  vLocal = aLocal;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline const char* kUIFragment = R"(in vec2 vUV;
in vec2 vLocal;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;   // a glyph atlas (coverage in red), on a unit of its own
uniform int uAlphaTexture;   // 1: text, its coverage from uGlyphs; 0: an image, from uTexture
uniform vec2 uRectMin;
uniform vec2 uRectSize;
uniform float uCorner;       // corner radius, rectangle units
uniform float uPixel;        // rectangle units per screen pixel
uniform int uFill;           // 0 none, 1 horizontal, 2 radial
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uAlphaTexture == 1) c.a *= texture(uGlyphs, vUV).r;
  else c *= texture(uTexture, vUV);
  vec2 f = (vLocal - uRectMin) / max(uRectSize, vec2(1e-6));
  if (uFill == 1) {
    float x = (uFillOrigin == 1) ? 1.0 - f.x : f.x;
    if (x > uFillAmount) discard;
  } else if (uFill == 2) {
    vec2 d = f - 0.5;
    float a = atan(d.x, d.y);              // 0 at the top, growing clockwise
    float o = float(uFillOrigin) * 0.25;   // each step of the origin is a quarter turn clockwise
    float t = (uFillClockwise == 1) ? fract(a / 6.28318530718 + 1.0 - o) : fract(-a / 6.28318530718 + 1.0 + o);
    if (t > uFillAmount) discard;
  }
  if (uCorner > 0.0) {
    vec2 halfSize = uRectSize * 0.5;
    vec2 q = abs(vLocal - uRectMin - halfSize) - (halfSize - vec2(uCorner));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uCorner;
    c.a *= clamp(0.5 - dist / max(uPixel, 1e-6), 0.0, 1.0);
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// uProj alone maps panel coordinates to clip space. Colours stored as bytes must be fed as a
// normalised attribute, so that 255 arrives as 1.0.
inline const char* kImGuiVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// Multiplies all four channels, unlike the glyph path of kUIFragment, so a font atlas bound here
// must carry its coverage in alpha.
inline const char* kImGuiFragment = R"(in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUV); }
)";

struct ProgramSource {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* fragmentHead = "";  // functions the fragment shader shares with others, put first
};
// Every program the renderer builds, in the order of its fields.
inline const ProgramSource kPrograms[] = {
    {"mesh", kMeshVertex, kMeshFragment},
    {"ground", kMeshVertex, kGroundFragment, kGroundHelpers},
    {"ground face", kGroundFaceVertex, kGroundFaceFragment, kGroundHelpers},
    {"figures", kFiguresVertex, kFiguresFragment},
    {"sky", kSkyVertex, kSkyFragment},
    {"blob", kBlobVertex, kBlobFragment}, {"ui", kUIVertex, kUIFragment},
    {"imgui", kImGuiVertex, kImGuiFragment},
};

}  // namespace shaders
