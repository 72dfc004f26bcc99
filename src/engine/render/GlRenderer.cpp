// The GLES 3 drawer. Sections: shaders, set-up, textures and meshes, the frame's passes
// (shadow map, sky, meshes, text, tints), read-back.
//
// Cost model: on the software rasteriser each draw call costs far more than its triangles, so
// every mesh is drawn instanced: one call per (mesh, texture) in the opaque pass, one per run of
// equal neighbours in the sorted transparent pass, one per mesh in the shadow and depth passes.
// Past that the frame goes mostly to shading pixels (the shadow-map lookup alone is about half
// of a lit pixel), then to the vertices and triangles the game thread sets up: so the big
// opaque shapes' depth is laid down first, the shadow map of the casters that stand still is
// kept while the sun's box stays (only the moving ones are drawn again, over a copy of it), and
// the shaders do no per-pixel work that a vertex or a uniform can do.

#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/render/GlShader.h"

namespace ct {

namespace {

// ---- Shaders -------------------------------------------------------------------------------

constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
layout(location = 9) in vec4 iFlags;
uniform mat4 uViewProjection;
uniform mat4 uWorldToShadowMap;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
out vec3 vWorld;
out vec3 vLight;
flat out vec2 vFlags;
invariant gl_Position;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Inverse-transpose of rotation x scale, without shear: divide by the squared axis scales.
  vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-12)));
  // Pictures are stored top row first; texture coordinates have v going up.
  vUv = aUv * iUvTransform.zw + iUvTransform.xy;
  vUv.y = 1.0 - vUv.y;
  vColor = iColor;
  vWorld = world.xyz;
  // The sun's box is orthographic: no divide, and the matrix already maps into [0, 1].
  vLight = (uWorldToShadowMap * world).xyz;
  vFlags = iFlags.xy;
  gl_Position = uViewProjection * world;
}
)";

// Compiled twice: with TEXTURED 1 for textured materials, 0 for plain colours (no lookup).
constexpr const char* kMeshFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
in vec3 vWorld;
in vec3 vLight;
flat in vec2 vFlags;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowsOn;
uniform vec4 uShadowReach;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 outColor;
// Without branches: the software rasteriser works on blocks of pixels and runs both sides of
// a branch anyway, and a texture lookup inside one costs it more.
void main() {
#if TEXTURED
  vec4 base = texture(uTexture, vUv) * vColor;
#else
  vec4 base = vColor;
#endif
  float diffuse = max(dot(normalize(vNormal), uToSun), 0.0);
  // Where diffuse is 0 the shadow does not matter; past the reach of shadows there is none.
  vec3 p = vLight;
  bool inBox = all(greaterThan(p.xy, uShadowReach.xy)) && all(lessThan(p, vec3(uShadowReach.zw, 1.0)));
  float shadow = texture(uShadowMap, vec3(p.xy, p.z - 0.0008));
  float lit = inBox && uShadowsOn * vFlags.y > 0.5 ? mix(1.0, shadow, uShadowStrength) : 1.0;
  vec3 color = vFlags.x > 0.5 ? base.rgb : base.rgb * (uAmbient + uSunColor * (diffuse * lit));
  // uFog.z is 0 without fog.
  float fog = uFog.z * clamp((length(vWorld - uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  color = mix(color, uFogColor, fog);
  outColor = vec4(color, base.a);
}
)";

// Positions only, for the shadow map and the depth pass: the same as kMeshVertex, to the bit
// (invariant), so the shading pass finds the depth that the depth pass laid down.
constexpr const char* kPositionVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kNoColourFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle from gl_VertexID, for the tints.
constexpr const char* kScreenVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The part of the screen above the horizon, a fan of up to five corners, with the view ray of
// each corner. The ray from the near to the far plane is affine in screen position (near and
// far points each lie on a plane), so the corners' rays interpolate exactly and each pixel only
// normalises its own.
constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
uniform vec2 uCorners[5];
out vec3 vRay;
void main() {
  vec2 p = uCorners[gl_VertexID];
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
  float t = pow(clamp(normalize(vRay).y, 0.0, 1.0), 0.6);
  outColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

constexpr const char* kTintFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

constexpr const char* kTextVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uFont;
out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r); }
)";

constexpr int kInstanceFloats = 28;
// A shape whose radius on screen is below this many pixels is drawn with its low-detail mesh.
constexpr float kLowDetailPixels = 14.0f;
// An opaque shape that covers at least this many pixels of the screen for each of its
// triangles also goes into the depth pass: it hides enough to pay for its vertices being
// processed twice.
constexpr float kOccluderPixelsPerTriangle = 512.0f;
constexpr int kTextVertexFloats = 9;

GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

/// The six planes of a view-projection matrix's clip volume, facing inwards.
class Frustum {
 public:
  explicit Frustum(const Mat4& m) {
    Vec4 rows[4];
    for (int r = 0; r < 4; ++r) rows[r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    for (int axis = 0; axis < 3; ++axis) {
      planes_[axis * 2] = rows[3] + rows[axis];
      planes_[axis * 2 + 1] = rows[3] - rows[axis];
    }
    for (Vec4& p : planes_) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  /// Whether a sphere reaches into the volume.
  bool Overlaps(Vec3 centre, float radius) const {
    for (const Vec4& p : planes_) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }

 private:
  std::array<Vec4, 6> planes_;
};

void SetMatrix(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, &m[0][0]);
}

}  // namespace

// ---- Set-up --------------------------------------------------------------------------------

struct GlRenderer::Programs {
  // mesh: textured materials; plainMesh: materials without a picture.
  GLuint mesh = 0, plainMesh = 0, positions = 0, sky = 0, tint = 0, text = 0;
  ~Programs() {
    for (GLuint p : {mesh, plainMesh, positions, sky, tint, text}) {
      if (p) glDeleteProgram(p);
    }
  }
};

struct GlRenderer::GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  ~GpuMesh() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
  }
};

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(std::filesystem::path assetRoot, int shadowMapSize,
                                                       bool naive) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->assetRoot_ = std::move(assetRoot);
  r->shadowMapSize_ = shadowMapSize;
  r->naive_ = naive;
  r->programs_ = std::make_unique<Programs>();
  struct Source {
    GLuint* out;
    const char *vertex, *fragment, *name;
  };
  Programs& p = *r->programs_;
  const std::string textured = std::string("#version 300 es\n#define TEXTURED 1\n") + kMeshFragment;
  const std::string plain = std::string("#version 300 es\n#define TEXTURED 0\n") + kMeshFragment;
  for (const Source& s : {Source{&p.mesh, kMeshVertex, textured.c_str(), "mesh"},
                          Source{&p.plainMesh, kMeshVertex, plain.c_str(), "plain mesh"},
                          Source{&p.positions, kPositionVertex, kNoColourFragment, "positions"},
                          Source{&p.sky, kSkyVertex, kSkyFragment, "sky"},
                          Source{&p.tint, kScreenVertex, kTintFragment, "tint"},
                          Source{&p.text, kTextVertex, kTextFragment, "text"}}) {
    auto program = LinkProgram(s.vertex, s.fragment, s.name);
    if (!program) return program.GetError();
    *s.out = *program;
  }
  for (GLuint mesh : {p.mesh, p.plainMesh}) {
    glUseProgram(mesh);
    glUniform1i(Uniform(mesh, "uTexture"), 0);
    glUniform1i(Uniform(mesh, "uShadowMap"), 1);
  }
  glUseProgram(p.text);
  glUniform1i(Uniform(p.text, "uFont"), 0);
  glUseProgram(0);

  // Texture 0: plain white, for materials without a picture.
  GLuint white = 0;
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  const uint8_t pixel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  r->textures_.push_back({white, 1, 1});

  glGenBuffers(1, &r->instanceBuffer_);
  glGenBuffers(1, &r->textBuffer_);
  glGenBuffers(1, &r->moverBuffer_);
  glGenVertexArrays(1, &r->moverVao_);
  glBindVertexArray(r->moverVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->moverBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glGenVertexArrays(1, &r->emptyVao_);
  glGenVertexArrays(1, &r->textVao_);
  glBindVertexArray(r->textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->textBuffer_);
  const GLsizei stride = kTextVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  // The sun's shadow map, a depth texture compared in the shader (2×2 filtered by the
  // sampler), and the map of the still casters it is copied from.
  for (ShadowMap* map : {&r->shadowMap_, &r->stillMap_}) {
    glGenTextures(1, &map->texture);
    glBindTexture(GL_TEXTURE_2D, map->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, map->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      return Error{fmt::format("the shadow map framebuffer is incomplete (0x{:x})", status)};
    }
  }
  return r;
}

GlRenderer::~GlRenderer() {
  meshes_.clear();
  for (const GpuTexture& t : textures_) glDeleteTextures(1, &t.name);
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &textBuffer_);
  glDeleteBuffers(1, &moverBuffer_);
  glDeleteVertexArrays(1, &moverVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &textVao_);
  for (const ShadowMap& map : {shadowMap_, stillMap_}) {
    glDeleteFramebuffers(1, &map.framebuffer);
    glDeleteTextures(1, &map.texture);
  }
}

// ---- Textures and meshes -------------------------------------------------------------------

uint32_t GlRenderer::TextureIndex(const std::string& path) {
  if (path.empty()) return 0;
  if (auto it = textureByPath_.find(path); it != textureByPath_.end()) return it->second;
  uint32_t index = 0;
  Result<Image> image = ReadPicture(path);
  if (!image) {
    Log::Error(fmt::format("Texture \"{}\" cannot be loaded: {}", path, image.Message()));
  } else {
    index = AddTexture(*image);
  }
  // A picture that failed is remembered as white, so its error is written once.
  textureByPath_[path] = index;
  return index;
}

uint32_t GlRenderer::AddTexture(const Image& image) {
  GLuint name = 0;
  glGenTextures(1, &name);
  textures_.push_back({name, 0, 0});
  const auto index = uint32_t(textures_.size() - 1);
  Upload(index, image);
  return index;
}

void GlRenderer::Upload(uint32_t index, const Image& image) {
  GpuTexture& t = textures_[index];
  t.width = image.width;
  t.height = image.height;
  ++t.revision;
  glBindTexture(GL_TEXTURE_2D, t.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // One mip level per pixel, not a blend of two: the software rasteriser reads half the
  // texels, and the low-contrast patterns show no seam where the level changes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
}

Result<void> GlRenderer::ReloadTexture(const std::string& path) {
  auto it = textureByPath_.find(path);
  // Never used yet: its first use reads the file as it is now.
  if (it == textureByPath_.end()) return Success();
  Result<Image> image = ReadPicture(path);
  if (!image) return Error{fmt::format("Texture \"{}\" cannot be loaded: {}", path, image.Message())};
  if (it->second == 0) {
    it->second = AddTexture(*image);
  } else {
    Upload(it->second, *image);
  }
  return Success();
}

Result<Image> GlRenderer::ReadPicture(const std::string& path) const { return LoadImageFile(assetRoot_ / path); }

GpuTexture GlRenderer::Texture(uint32_t index) const {
  return index < textures_.size() ? textures_[index] : GpuTexture{};
}

void GlRenderer::SetFont(const FontAtlas& font) {
  if (!fontTexture_) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasSize(), font.AtlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.Alpha().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const MeshData* mesh) {
  auto& slot = meshes_[mesh];
  if (slot) return *slot;
  slot = std::make_unique<GpuMesh>();
  GpuMesh& g = *slot;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertices);
  glGenBuffers(1, &g.indices);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)), mesh->vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = GLsizei(mesh->indices.size());
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return g;
}

void GlRenderer::BindInstances(GpuMesh& mesh, std::size_t firstInstance) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
  for (GLuint a = 3; a <= 9; ++a) {
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + (a - 3) * 4 * sizeof(float)));
  }
}

// ---- The frame -----------------------------------------------------------------------------

void GlRenderer::Draw(const RenderFrame& frame, RenderStats& stats) {
  stats = {};
  glViewport(0, 0, frame.width, frame.height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Below the horizon the sky's gradient is the horizon's colour: the clear leaves it there.
  const Color clear = frame.haveCamera && frame.skyGradient ? frame.horizon : frame.sky;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClearDepthf(1);
  if (!frame.haveCamera) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // The sun's view: an orthographic box around the part of the view that shadows reach, kept
  // while the camera drifts within its slack so that the still casters' map stays good.
  bool shadows = frame.haveSun && frame.sunShadows && frame.shadowStrength > 0;
  if (shadows) {
    sunBox_ = PlaceSunBox(frame.sunDirection, frame.cameraPosition, frame.cameraForward, frame.shadowDistance,
                          shadowMapSize_, sunBoxPlaced_ && !naive_ ? &sunBox_ : nullptr);
    sunBoxPlaced_ = true;
  }

  // What each view sees: the camera's frustum, and the sun's box for the shadow casters. The
  // rasteriser pays for every vertex it is given, seen or not.
  const Frustum cameraView(frame.projection * frame.view);
  const Frustum sunView(sunBox_.viewProjection);
  order_.clear();
  shadowOrder_.clear();
  casters_.clear();
  occluderOrder_.clear();
  chosenMesh_.resize(frame.meshes.size());
  // Radius on screen in pixels of a sphere of radius 1 at distance 1.
  const float pixelsPerRadian = frame.projection[1][1] * float(frame.height) * 0.5f;
  for (uint32_t i = 0; i < frame.meshes.size(); ++i) {
    const MeshDraw& m = frame.meshes[i];
    Vec3 centre = Vec3(m.world * Vec4(m.mesh->bounds.center, 1));
    float scale = std::max({glm::length(Vec3(m.world[0])), glm::length(Vec3(m.world[1])), glm::length(Vec3(m.world[2]))});
    float radius = glm::length(m.mesh->bounds.extents) * scale;
    float distance = std::max(glm::length(centre - frame.cameraPosition), 1e-3f);
    const float pixels = radius * pixelsPerRadian / distance;
    bool small = pixels < kLowDetailPixels;
    chosenMesh_[i] = small && m.mesh->lowDetail && !naive_ ? m.mesh->lowDetail : m.mesh;
    if (naive_ || cameraView.Overlaps(centre, radius)) {
      order_.push_back(i);
      const float triangles = float(chosenMesh_[i]->indices.size() / 3);
      if (!naive_ && !m.transparent && glm::pi<float>() * pixels * pixels > kOccluderPixelsPerTriangle * triangles) {
        occluderOrder_.push_back(i);
      }
    }
    if (shadows && m.castShadows && !m.transparent && (naive_ || sunView.Overlaps(centre, radius))) {
      shadowOrder_.push_back(i);
      casters_.push_back({chosenMesh_[i], m.world, centre, radius});
    }
  }

  // Instances in drawing order: opaque sorted by (mesh, texture) so equal ones sit together;
  // transparent farthest first; then the shadow casters by mesh.
  auto split = std::partition(order_.begin(), order_.end(), [&](uint32_t i) { return !frame.meshes[i].transparent; });
  auto distance2 = [&](uint32_t i) {
    Vec3 d = Vec3(frame.meshes[i].world[3]) - frame.cameraPosition;
    return glm::dot(d, d);
  };
  // Within a group, nearest first: hidden fragments then fail the depth test before shading.
  std::sort(order_.begin(), split, [&](uint32_t a, uint32_t b) {
    const MeshData *ma = chosenMesh_[a], *mb = chosenMesh_[b];
    if (ma != mb) return std::less<>()(ma, mb);
    const MeshDraw &x = frame.meshes[a], &y = frame.meshes[b];
    if (x.texture != y.texture) return x.texture < y.texture;
    return distance2(a) < distance2(b);
  });
  std::stable_sort(split, order_.end(), [&](uint32_t a, uint32_t b) { return distance2(a) > distance2(b); });
  // The shadow casters: those the still map holds, drawn by mesh only when it is drawn anew,
  // and the moving ones, placed here and drawn over its copy in one call whatever their
  // meshes. The naive way draws them all every frame.
  stillOrder_.clear();
  moverVertices_.clear();
  const ShadowMapPlan* plan = nullptr;
  if (shadows && !naive_) {
    plan = &shadowCache_.Update(casters_, sunBox_, shadowMapSize_);
    if (plan->redrawStill) {
      for (uint32_t c : plan->still) stillOrder_.push_back(shadowOrder_[c]);
    }
    for (uint32_t c : plan->moving) {
      const uint32_t i = shadowOrder_[c];
      const Mat4& world = frame.meshes[i].world;
      const MeshData& mesh = *chosenMesh_[i];
      for (uint32_t index : mesh.indices) {
        const Vec3 p = Vec3(world * Vec4(mesh.vertices[index].position, 1));
        moverVertices_.insert(moverVertices_.end(), {p.x, p.y, p.z});
      }
    }
  } else if (shadows) {
    stillOrder_ = shadowOrder_;
  }
  std::sort(stillOrder_.begin(), stillOrder_.end(),
            [&](uint32_t a, uint32_t b) { return std::less<>()(chosenMesh_[a], chosenMesh_[b]); });
  std::sort(occluderOrder_.begin(), occluderOrder_.end(), [&](uint32_t a, uint32_t b) {
    if (chosenMesh_[a] != chosenMesh_[b]) return std::less<>()(chosenMesh_[a], chosenMesh_[b]);
    return distance2(a) < distance2(b);
  });

  instanceData_.resize((order_.size() + stillOrder_.size() + occluderOrder_.size()) * kInstanceFloats);
  opaque_.clear();
  transparent_.clear();
  stillBatches_.clear();
  occluderBatches_.clear();
  auto write = [&](std::size_t k, const MeshDraw& m) {
    float* out = &instanceData_[k * kInstanceFloats];
    std::copy(&m.world[0][0], &m.world[0][0] + 16, out);
    out[16] = m.color.r;
    out[17] = m.color.g;
    out[18] = m.color.b;
    out[19] = m.color.a;
    std::copy(&m.uvTransform[0], &m.uvTransform[0] + 4, out + 20);
    out[24] = m.unlit ? 1.0f : 0.0f;
    out[25] = m.receiveShadows ? 1.0f : 0.0f;
    out[26] = out[27] = 0;
  };
  auto add = [&](std::vector<Batch>& batches, const MeshData* mesh, uint32_t texture, std::size_t k) {
    if (!naive_ && !batches.empty() && batches.back().mesh == mesh && batches.back().texture == texture) {
      batches.back().count++;
    } else {
      batches.push_back({mesh, texture, k, 1});
    }
  };
  std::size_t k = 0;
  for (uint32_t i : order_) {
    const MeshDraw& m = frame.meshes[i];
    write(k, m);
    add(m.transparent ? transparent_ : opaque_, chosenMesh_[i], m.texture, k++);
  }
  // The shadow pass needs no texture: one group per mesh.
  for (uint32_t i : stillOrder_) {
    write(k, frame.meshes[i]);
    add(stillBatches_, chosenMesh_[i], 0, k++);
  }
  for (uint32_t i : occluderOrder_) {
    write(k, frame.meshes[i]);
    add(occluderBatches_, chosenMesh_[i], 0, k++);
  }
  // A view that did not change sends nothing new to the GPU.
  if (naive_ || instanceData_ != uploadedInstances_) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    std::size_t bytes = instanceData_.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
      instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData_.data());
    if (!naive_) uploadedInstances_ = instanceData_;
  }

  if (plan) {
    if (plan->redrawStill) {
      DrawShadowCasters(stillMap_, true, stillBatches_, false, stats);
      CopyStillMap({0, 0, shadowMapSize_, shadowMapSize_});
    } else {
      for (const TexelRect& rect : plan->restore) CopyStillMap(rect);
    }
    if (!moverVertices_.empty()) DrawShadowCasters(shadowMap_, false, {}, true, stats);
  } else if (shadows) {
    DrawShadowCasters(shadowMap_, true, stillBatches_, false, stats);
  }

  // The screen is cleared once the sun's map is done: cleared before it, the software
  // rasteriser would hand the clear over as a batch of its own when the framebuffer changes.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame.width, frame.height);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawMeshes(frame, shadows, stats);
  DrawTexts(frame, stats);
  DrawTints(frame, stats);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawPositions(const std::vector<Batch>& batches, RenderStats& stats) {
  for (const Batch& b : batches) {
    GpuMesh& g = MeshFor(b.mesh);
    BindInstances(g, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    stats.drawCalls++;
  }
}

void GlRenderer::DrawShadowCasters(const ShadowMap& map, bool clear, const std::vector<Batch>& batches,
                                   bool movers, RenderStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
  glViewport(0, 0, shadowMapSize_, shadowMapSize_);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Drawing back faces into the map keeps lit faces from shadowing themselves.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(programs_->positions);
  SetMatrix(programs_->positions, "uViewProjection", sunBox_.viewProjection);
  // Casters are sorted by mesh, so one call covers a mesh whatever its textures.
  DrawPositions(batches, stats);
  if (movers) {
    glBindVertexArray(moverVao_);
    glBindBuffer(GL_ARRAY_BUFFER, moverBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(moverVertices_.size() * sizeof(float)), moverVertices_.data(),
                 GL_STREAM_DRAW);
    // Placed already: the model matrix the shader reads is the identity.
    for (GLuint a = 3; a <= 6; ++a) {
      Vec4 column(0);
      column[int(a - 3)] = 1;
      glVertexAttrib4fv(a, &column[0]);
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(moverVertices_.size() / 3));
    stats.drawCalls++;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::CopyStillMap(const TexelRect& rect) {
  // Same format, same place, no scaling: the driver copies the texels as they are.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillMap_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_.framebuffer);
  glBlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawSky(const RenderFrame& frame, RenderStats& stats) {
  // The screen's corners cut to where the view ray points upwards; the ray's height is affine
  // in screen position, so the cut falls between a corner above and one below.
  const Mat4 inverse = glm::inverse(frame.projection * frame.view);
  auto rayUp = [&](Vec2 p) {
    const Vec4 nearPoint = inverse * Vec4(p, -1, 1);
    const Vec4 farPoint = inverse * Vec4(p, 1, 1);
    return farPoint.y / farPoint.w - nearPoint.y / nearPoint.w;
  };
  const Vec2 screen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::array<Vec2, 5> corners;
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = screen[i], b = screen[(i + 1) % 4];
    const float ya = rayUp(a), yb = rayUp(b);
    if (ya > 0) corners[std::size_t(count++)] = a;
    if ((ya > 0) != (yb > 0)) corners[std::size_t(count++)] = a + (b - a) * (ya / (ya - yb));
  }
  if (count < 3) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(programs_->sky);
  SetMatrix(programs_->sky, "uInverseViewProjection", inverse);
  glUniform2fv(Uniform(programs_->sky, "uCorners"), count, &corners[0][0]);
  glUniform3f(Uniform(programs_->sky, "uTop"), frame.sky.r, frame.sky.g, frame.sky.b);
  glUniform3f(Uniform(programs_->sky, "uHorizon"), frame.horizon.r, frame.horizon.g, frame.horizon.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_FAN, 0, count);
  stats.drawCalls++;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(const RenderFrame& frame, bool shadows, RenderStats& stats) {
  // Clip space of the sun's box to shadow-map texture coordinates and depth.
  const Mat4 toShadowMap =
      glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f)) * sunBox_.viewProjection;
  const Vec3 toSun = frame.haveSun ? -glm::normalize(frame.sunDirection) : Vec3(0, 1, 0);
  const Color sun = frame.haveSun ? frame.sunColor : Color{0, 0, 0, 1};
  const float span = std::max(frame.fogEnd - frame.fogStart, 1e-3f);
  for (GLuint p : {programs_->plainMesh, programs_->mesh}) {
    glUseProgram(p);
    SetMatrix(p, "uViewProjection", frame.projection * frame.view);
    SetMatrix(p, "uWorldToShadowMap", toShadowMap);
    glUniform3f(Uniform(p, "uToSun"), toSun.x, toSun.y, toSun.z);
    glUniform3f(Uniform(p, "uSunColor"), sun.r, sun.g, sun.b);
    glUniform3f(Uniform(p, "uAmbient"), frame.ambient.r, frame.ambient.g, frame.ambient.b);
    glUniform1f(Uniform(p, "uShadowStrength"), std::clamp(frame.shadowStrength, 0.0f, 1.0f));
    glUniform1f(Uniform(p, "uShadowsOn"), shadows ? 1.0f : 0.0f);
    const Vec4& reach = sunBox_.reach;
    glUniform4f(Uniform(p, "uShadowReach"), reach.x, reach.y, reach.z, reach.w);
    glUniform3f(Uniform(p, "uCameraPosition"), frame.cameraPosition.x, frame.cameraPosition.y,
                frame.cameraPosition.z);
    glUniform3f(Uniform(p, "uFogColor"), frame.fogColor.r, frame.fogColor.g, frame.fogColor.b);
    glUniform3f(Uniform(p, "uFog"), frame.fogStart, 1.0f / span, frame.fog ? 1.0f : 0.0f);
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind outwards in our left-handed world; the mirrored view makes that clockwise.
  glFrontFace(GL_CW);
  GLuint current = programs_->mesh;
  auto draw = [&](const Batch& b) {
    GpuMesh& g = MeshFor(b.mesh);
    BindInstances(g, b.first);
    // Plain colours skip the lookup of the white texture.
    const GLuint program = b.texture ? programs_->mesh : programs_->plainMesh;
    if (program != current) glUseProgram(current = program);
    glBindTexture(GL_TEXTURE_2D, Texture(b.texture).name);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    stats.drawCalls++;
    stats.instances += int(b.count);
    stats.triangles += int64_t(g.indexCount / 3) * int64_t(b.count);
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // The big opaque shapes' depth first: then what they hide is never shaded, whatever order
  // the groups are drawn in.
  if (!occluderBatches_.empty()) {
    glUseProgram(programs_->positions);
    SetMatrix(programs_->positions, "uViewProjection", frame.projection * frame.view);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawPositions(occluderBatches_, stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(current);
  }
  for (const Batch& b : opaque_) draw(b);
  // The sky after the opaque things: only the pixels they left at the far plane pay for it.
  if (frame.skyGradient) {
    DrawSky(frame, stats);
    glUseProgram(current);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Batch& b : transparent_) draw(b);
  glDepthMask(GL_TRUE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawTexts(const RenderFrame& frame, RenderStats& stats) {
  if (frame.texts.empty() || !fontTexture_) return;
  std::vector<float> v;
  for (const TextDraw& t : frame.texts) {
    for (const GlyphQuad& g : t.glyphs) {
      Vec3 corners[4] = {Vec3(t.world * Vec4(g.min.x, g.min.y, 0, 1)), Vec3(t.world * Vec4(g.max.x, g.min.y, 0, 1)),
                         Vec3(t.world * Vec4(g.max.x, g.max.y, 0, 1)), Vec3(t.world * Vec4(g.min.x, g.max.y, 0, 1))};
      Vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
      for (int k : {0, 1, 2, 0, 2, 3}) {
        v.insert(v.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k].x, uvs[k].y, t.color.r, t.color.g,
                           t.color.b, t.color.a});
      }
    }
  }
  if (v.empty()) return;
  glUseProgram(programs_->text);
  SetMatrix(programs_->text, "uViewProjection", frame.projection * frame.view);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / kTextVertexFloats));
  stats.drawCalls++;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawTints(const RenderFrame& frame, RenderStats& stats) {
  if (frame.tints.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(programs_->tint);
  glBindVertexArray(emptyVao_);
  for (const Color& c : frame.tints) {
    glUniform4f(Uniform(programs_->tint, "uColor"), c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
  }
}

// ---- Read-back -----------------------------------------------------------------------------

void GlRenderer::Finish() const { glFinish(); }

Image GlRenderer::ReadPixels(int width, int height) const {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows start at the bottom.
  const std::size_t row = std::size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &image.rgba[std::size_t(y) * row];
    uint8_t* b = &image.rgba[std::size_t(height - 1 - y) * row];
    std::copy(a, a + row, tmp.begin());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  // The picture is opaque whatever the blending left in the alpha channel.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace ct
