/*
 * Builds the built-in shapes and hands them out by name. Each maker feeds a MeshBuilder, which
 * orders every triangle to match its normals, so makers may list corners in either direction;
 * Finish computes the bounds and moves the mesh out, which ends the builder's use. Round shapes
 * sweep a profile around the y axis, while flat faces get vertices of their own so that edges stay
 * sharp. The whole table is made on the first lookup, and callers get pointers into it.
 */
#include "engine/render/MeshData.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace ct {

namespace {

constexpr float kPi = 3.14159265358979f;

/// Adds vertices and triangles, winding each triangle to agree with its normals.
class MeshBuilder {
 public:
  // `n` may have any length but zero, since it is normalized here. The returned index is what
  // Triangle and Quad take.
  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh_.vertices.push_back({p, glm::normalize(n), uv});
    return uint32_t(mesh_.vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.vertices;
    Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // Degenerate triangles (at a pole) are dropped: they draw nothing.
    if (glm::length(face) < 1e-9f) return;
    // Swapping two corners reverses the winding. For corners (0, 0, 0), (1, 0, 0), (0, 1, 0) the
    // cross product is (0, 0, 1); with three normals of (0, 0, −1) the dot product is −3, so b and
    // c change places.
    if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // Splits along the a–c diagonal, so the corners must go around the quad. Where two neighbouring
  // corners coincide, the other triangle still remains.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  /// A flat quad with one normal; corners in order around it.
  void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // The calls to Vertex may run in any order. That only changes how the vertices are numbered,
    // as each call returns the index of its own corner.
    Quad(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {1, 1}), Vertex(d, n, {0, 1}));
  }
  /// A flat triangle whose normal is turned to the side `outside` points to.
  void FlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, Vec3 outside) {
    Vec3 n = glm::cross(b - a, c - a);
    // Only the sign counts, so `outside` can be any rough outward direction that is not in the
    // triangle's plane.
    if (glm::dot(n, outside) < 0) n = -n;
    Triangle(Vertex(a, n, ua), Vertex(b, n, ub), Vertex(c, n, uc));
  }
  MeshData Finish() {
    mesh_.ComputeBounds();
    return std::move(mesh_);
  }

 private:
  MeshData mesh_;
};

/// A ring of vertices at height y around the y axis, with its own normals.
void LatheRings(MeshBuilder& b, const std::vector<Vec3>& profile, const std::vector<Vec3>& normals,
                const std::vector<float>& vs, int segments) {
  // profile[i] = (radius, y, unused); normals[i] = (radial part, y part, unused).
  std::vector<std::vector<uint32_t>> rings;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    std::vector<uint32_t> ring;
    // One vertex more than there are segments: the last lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the closing quad.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      // Angle 0 points along +z and a quarter turn along +x: with 16 segments, s = 4 gives (1, 0,
      // 0).
      Vec3 dir{std::sin(a), 0, std::cos(a)};
      Vec3 p = dir * profile[i].x + Vec3(0, profile[i].y, 0);
      Vec3 n = dir * normals[i].x + Vec3(0, normals[i].y, 0);
      ring.push_back(b.Vertex(p, n, {float(s) / float(segments), vs[i]}));
    }
    rings.push_back(std::move(ring));
  }
  // Written as i + 1 < size because size − 1 would wrap around for an empty profile.
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      b.Quad(rings[i][s], rings[i][s + 1], rings[i + 1][s + 1], rings[i + 1][s]);
    }
  }
}

// A disc drawn as a fan around a centre vertex. It needs rim vertices of its own, as their normals
// point along y, not outwards like the side's.
void Cap(MeshBuilder& b, float y, float radius, bool up, int segments) {
  Vec3 n{0, up ? 1.0f : -1.0f, 0};
  uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::vector<uint32_t> rim;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    rim.push_back(b.Vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                           {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
  }
  for (int s = 0; s < segments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
}

}  // namespace

void MeshData::ComputeBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh away from the origin does not get a box
  // stretched to it.
  Vec3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

MeshData MakeBoxMesh() {
  MeshBuilder b;
  const float h = 0.5f;
  // Each face: its normal, and two axes across it.
  const std::array<std::array<Vec3, 3>, 6> faces = {{
      {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 1, 0}},
      {Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
      {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}},
      {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
      {Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
      {Vec3{0, 0, -1}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}},
  }};
  for (const auto& [n, u, v] : faces) {
    Vec3 c = n * h;
    // The corners go around the face from its −u, −v corner. For the +x face, c is (0.5, 0, 0) and
    // the first corner is (0.5, −0.5, 0.5).
    b.FlatQuad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
  }
  return b.Finish();
}

MeshData MakeSphereMesh(int segments, int rings) {
  MeshBuilder b;
  std::vector<Vec3> profile, normals;
  std::vector<float> vs;
  for (int r = 0; r <= rings; ++r) {
    // Runs from 0 at the top pole to π at the bottom, so `rings` must be above zero. The unit
    // normal has the direction of the position, which is the same vector at half length.
    float polar = kPi * float(r) / float(rings);
    float y = std::cos(polar), radial = std::sin(polar);
    profile.push_back({0.5f * radial, 0.5f * y, 0});
    normals.push_back({radial, y, 0});
    vs.push_back(1.0f - float(r) / float(rings));
  }
  LatheRings(b, profile, normals, vs, segments);
  return b.Finish();
}

MeshData MakeCapsuleMesh(int segments, int capRings) {
  MeshBuilder b;
  const float radius = 0.5f, half = 0.5f;  // half the straight part: 2 = 2·0.5 + 2·radius
  std::vector<Vec3> profile, normals;
  std::vector<float> vs;
  for (int r = 0; r <= capRings; ++r) {
    float polar = 0.5f * kPi * float(r) / float(capRings);
    profile.push_back({radius * std::sin(polar), half + radius * std::cos(polar), 0});
    normals.push_back({std::sin(polar), std::cos(polar), 0});
  }
  // Both halves have a ring at polar = π/2, one at y 0.5 and one at y −0.5. They are not
  // duplicates: the quads between them form the straight side.
  for (int r = 0; r <= capRings; ++r) {
    float polar = 0.5f * kPi + 0.5f * kPi * float(r) / float(capRings);
    profile.push_back({radius * std::sin(polar), -half + radius * std::cos(polar), 0});
    normals.push_back({std::sin(polar), std::cos(polar), 0});
  }
  // v follows the height, not the ring number, so the long straight part gets its share of the
  // texture: y 0.5 gives (0.5 + 1)·0.5 = 0.75.
  for (const Vec3& p : profile) vs.push_back((p.y + 1.0f) * 0.5f);
  LatheRings(b, profile, normals, vs, segments);
  return b.Finish();
}

MeshData MakeCylinderMesh(int segments) {
  MeshBuilder b;
  LatheRings(b, {{0.5f, 1, 0}, {0.5f, -1, 0}}, {{1, 0, 0}, {1, 0, 0}}, {1, 0}, segments);
  Cap(b, 1, 0.5f, true, segments);
  Cap(b, -1, 0.5f, false, segments);
  return b.Finish();
}

MeshData MakeGemMesh(int facets) {
  MeshBuilder b;
  const float girdleY = 0.15f, girdleR = 0.4f, tableY = 0.5f, tableR = 0.22f, tipY = -0.5f;
  auto at = [&](float radius, float y, int i) {
    float a = 2 * kPi * float(i) / float(facets);
    return Vec3{std::sin(a) * radius, y, std::cos(a) * radius};
  };
  for (int i = 0; i < facets; ++i) {
    Vec3 g0 = at(girdleR, girdleY, i), g1 = at(girdleR, girdleY, i + 1);
    Vec3 t0 = at(tableR, tableY, i), t1 = at(tableR, tableY, i + 1);
    // Crown facet from the girdle up to the table, pavilion facet down to the tip.
    Vec3 crownN = glm::cross(g1 - g0, t0 - g0);
    // g0 is measured from the gem's centre, so it serves as the outward direction.
    if (glm::dot(crownN, g0) < 0) crownN = -crownN;
    // The girdle and table edges are parallel, so all four corners lie in one plane and can share
    // a normal.
    b.Quad(b.Vertex(g0, crownN, {0, 0}), b.Vertex(g1, crownN, {1, 0}), b.Vertex(t1, crownN, {1, 1}),
           b.Vertex(t0, crownN, {0, 1}));
    b.FlatTriangle(g0, g1, {0, tipY, 0}, {0, 1}, {1, 1}, {0.5f, 0},
                   (g0 + g1 + Vec3{0, tipY, 0}) / 3.0f);
    // The flat table on top.
    b.FlatTriangle({0, tableY, 0}, t0, t1, {0.5f, 0.5f}, {0, 1}, {1, 1}, kWorldUp);
  }
  return b.Finish();
}

MeshData MakeRampMesh() {
  MeshBuilder b;
  const float h = 0.5f;
  Vec3 frontL{-h, -h, -h}, frontR{h, -h, -h};
  Vec3 backBotL{-h, -h, h}, backBotR{h, -h, h}, backTopL{-h, h, h}, backTopR{h, h, h};
  b.FlatQuad(frontL, frontR, backBotR, backBotL, {0, -1, 0});
  b.FlatQuad(backBotR, backBotL, backTopL, backTopR, {0, 0, 1});
  // The slope rises along (0, 1, 1); (0, 1, −1) is perpendicular to that and points up and to the
  // front.
  b.FlatQuad(frontR, frontL, backTopL, backTopR, glm::normalize(Vec3{0, 1, -1}));
  b.FlatTriangle(frontL, backBotL, backTopL, {0, 0}, {1, 0}, {1, 1}, -kWorldRight);
  b.FlatTriangle(frontR, backTopR, backBotR, {1, 0}, {0, 1}, {0, 0}, kWorldRight);
  return b.Finish();
}

MeshData MakeQuadMesh() {
  MeshBuilder b;
  const float h = 0.5f;
  b.FlatQuad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
  return b.Finish();
}

MeshData MakePlaneMesh() {
  MeshBuilder b;
  const float h = 5.0f;
  b.FlatQuad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
  return b.Finish();
}

// The static table is initialized once, even if several threads make the first call together.
// Names must match exactly, including case.
const MeshData* FindBuiltinMesh(std::string_view name) {
  // std::map never moves its entries, so the low-detail links stay valid.
  static const std::map<std::string, MeshData, std::less<>> meshes = [] {
    std::map<std::string, MeshData, std::less<>> m;
    m["box"] = MakeBoxMesh();
    m["sphere"] = MakeSphereMesh();
    m["capsule"] = MakeCapsuleMesh();
    m["cylinder"] = MakeCylinderMesh();
    m["gem"] = MakeGemMesh();
    m["ramp"] = MakeRampMesh();
    m["quad"] = MakeQuadMesh();
    m["plane"] = MakePlaneMesh();
    m["sphere (low detail)"] = MakeSphereMesh(8, 6);
    m["capsule (low detail)"] = MakeCapsuleMesh(8, 3);
    m["cylinder (low detail)"] = MakeCylinderMesh(8);
    // Linked only after the low-detail meshes exist. Those are ordinary entries too, so they can
    // be found by their full names.
    for (const char* shape : {"sphere", "capsule", "cylinder"}) {
      m[shape].lowDetail = &m[std::string(shape) + " (low detail)"];
    }
    // Moving a map also leaves its entries in place, so the links survive the return.
    return m;
  }();
  auto it = meshes.find(name);
  return it == meshes.end() ? nullptr : &it->second;
}

}  // namespace ct
