/*
 * Finds pairs of drawn box and plane faces that share a plane, face the same way and overlap, and
 * words each find as a line of text. The meshes are first turned into world-space parallelograms,
 * each with its normal and bounds. Each two faces of different owners then pass through tests
 * ordered from cheap to dear: facing, bounds, distance between planes, and last the overlap area.
 * For the area both faces are projected onto the first one's plane, and one is clipped against the
 * other.
 */
#include "engine/render/CoplanarFaces.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct {

namespace {

// Normals closer than about half a degree count as facing the same way.
constexpr float kSameFacing = 0.99996f;

// A flat four-cornered face in world space (a box side or a plane, moved by its transform:
// always a parallelogram).
struct Face {
  // Index into the owners list of FindCoplanarFaces.
  std::size_t owner = 0;
  Vec3 centre{0};
  // Full edge vectors, not half ones: the corners lie at centre ± edgeU / 2 ± edgeV / 2.
  Vec3 edgeU{0};
  Vec3 edgeV{0};
  Vec3 normal{0};
  // Corners of the axis-aligned bounds, used to reject distant pairs before any clipping.
  Vec3 lowest{0};
  Vec3 highest{0};
};

void AddFace(std::vector<Face>& faces, std::size_t owner, const Mat4& toWorld, Vec3 centre,
             Vec3 edgeU, Vec3 edgeV, Vec3 outward) {
  Face f;
  f.owner = owner;
  f.centre = Vec3(toWorld * Vec4(centre, 1));
  f.edgeU = Vec3(toWorld * Vec4(edgeU, 0));
  f.edgeV = Vec3(toWorld * Vec4(edgeV, 0));
  // Taking the normal from the moved edges keeps it perpendicular to the face under uneven scale,
  // which moving the original normal would not.
  Vec3 n = glm::cross(f.edgeU, f.edgeV);
  const float length = glm::length(n);
  // A face scaled down to a line or a point has no normal and no area to share, so it is left out.
  if (length < 1e-9f) return;
  n /= length;
  // A mirroring scale turns the corners' order around; the outward side stays outward.
  if (glm::dot(n, Vec3(toWorld * Vec4(outward, 0))) < 0) n = -n;
  f.normal = n;
  f.lowest = f.highest = f.centre;
  for (float su : {-0.5f, 0.5f}) {
    for (float sv : {-0.5f, 0.5f}) {
      Vec3 corner = f.centre + su * f.edgeU + sv * f.edgeV;
      f.lowest = glm::min(f.lowest, corner);
      f.highest = glm::max(f.highest, corner);
    }
  }
  faces.push_back(f);
}

void AddMeshFaces(std::vector<Face>& faces, std::size_t owner, const Mat4& toWorld,
                  const std::string& mesh) {
  if (mesh == "box") {
    for (int axis = 0; axis < 3; ++axis) {
      Vec3 u(0), v(0), n(0);
      // The box is a unit cube around the origin. For axis 0 the edges run along y and z, and the
      // two faces sit at x = −0.5 and x = 0.5.
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      for (float side : {-1.0f, 1.0f}) {
        n[axis] = side;
        AddFace(faces, owner, toWorld, 0.5f * n, u, v, n);
      }
    }
  } else if (mesh == "plane") {
    // The plane is 10 by 10 units and has an upper face only. The cross product of these edges
    // points down, so AddFace turns it round by the outward direction.
    AddFace(faces, owner, toWorld, Vec3(0), Vec3(10, 0, 0), Vec3(0, 0, 10), kWorldUp);
  }
}

using Polygon = std::vector<Vec2>;

// Corners of a face in the plane coordinates (origin, axes), counter-clockwise.
Polygon Corners(const Face& f, Vec3 origin, Vec3 axisX, Vec3 axisY) {
  Polygon p;
  for (auto [su, sv] : std::array<std::pair<float, float>, 4>{
           {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}) {
    Vec3 d = f.centre + su * f.edgeU + sv * f.edgeV - origin;
    p.emplace_back(glm::dot(d, axisX), glm::dot(d, axisY));
  }
  float twiceArea = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  // Intersect keeps what lies left of each clip edge, so the order must be counter-clockwise. An
  // unmoved plane needs the reversal: seen along its upward normal, its edges x and z run
  // clockwise.
  if (twiceArea < 0) std::reverse(p.begin(), p.end());
  return p;
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The part of `subject` inside the convex counter-clockwise `clip` (clipped edge by edge).
Polygon Intersect(Polygon subject, const Polygon& clip) {
  for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const Vec2 a = clip[i], edge = clip[(i + 1) % clip.size()] - a;
    Polygon kept;
    for (std::size_t j = 0; j < subject.size(); ++j) {
      const Vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
      // Positive means left of the clip edge, that is inside; a point exactly on the edge counts
      // as inside.
      const float sp = Cross(edge, p - a), sq = Cross(edge, q - a);
      if (sp >= 0) kept.push_back(p);
      // The side p–q crosses the clip edge where the signed distance is zero. With sp = 3 and sq =
      // −1 that is 3/4 of the way from p to q. The signs differ here, so the divisor is not zero.
      if ((sp >= 0) != (sq >= 0)) kept.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    subject = std::move(kept);
  }
  return subject;
}

// Shoelace sum; an empty polygon, a point or a line gives 0. The centroid is left as the caller
// set it when the area is next to nothing.
float Area(const Polygon& p, Vec2* centroid) {
  float twiceArea = 0;
  Vec2 sum(0);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    const float c = Cross(a, b);
    twiceArea += c;
    sum += (a + b) * c;
  }
  // For a unit square with one corner at the origin, sum is (3, 3) and twiceArea is 2, which gives
  // (0.5, 0.5).
  if (centroid && std::abs(twiceArea) > 1e-12f) *centroid = sum / (3 * twiceArea);
  return 0.5f * std::abs(twiceArea);
}

}  // namespace

std::vector<CoplanarFaces> FindCoplanarFaces(const Scene& scene) {
  std::vector<const SceneObject*> owners;
  std::vector<Face> faces;
  scene.ForEachObject([&](const SceneObject& object) {
    for (const MeshRenderer* renderer : object.GetComponents<MeshRenderer>()) {
      const std::size_t before = faces.size();
      AddMeshFaces(faces, owners.size(), object.transform.LocalToWorldMatrix(), renderer->mesh);
      // The faces already carry the index this entry gets, so it is added only when there are
      // faces, and before the next renderer is looked at.
      if (faces.size() != before) owners.push_back(&object);
    }
  });

  std::vector<CoplanarFaces> found;
  std::vector<std::pair<std::size_t, std::size_t>> reported;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const Face& a = faces[i];
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      const Face& b = faces[j];
      // Opposite faces are no match: the underside of a box resting on the ground has a dot
      // product of −1 with the ground's top.
      if (a.owner == b.owner || glm::dot(a.normal, b.normal) < kSameFacing) continue;
      if (glm::any(glm::greaterThan(a.lowest, b.highest + kCoplanarDistance)) ||
          glm::any(glm::greaterThan(b.lowest, a.highest + kCoplanarDistance))) {
        continue;
      }
      // The gap is measured along a's normal: tops 0.005 apart go on to the area test, tops 0.02
      // apart do not.
      if (std::abs(glm::dot(a.normal, b.centre - a.centre)) >= kCoplanarDistance) continue;
      const std::pair<std::size_t, std::size_t> pair{a.owner, b.owner};
      // Faces are stored in owner order and j runs after i, so a pair cannot turn up the other way
      // round.
      if (std::find(reported.begin(), reported.end(), pair) != reported.end()) continue;

      // AddFace dropped faces without area, so edgeU has a length to normalise.
      const Vec3 axisX = glm::normalize(a.edgeU);
      const Vec3 axisY = glm::cross(a.normal, axisX);
      Vec2 centroid(0);
      const float area = Area(Intersect(Corners(b, a.centre, axisX, axisY),
                                        Corners(a, a.centre, axisX, axisY)),
                              &centroid);
      // The pair is not yet marked as reported here, so other faces of the same two owners can
      // still be found.
      if (area < kCoplanarMinOverlapArea) continue;
      reported.push_back(pair);
      found.push_back({.first = owners[a.owner]->Path(),
                       .second = owners[b.owner]->Path(),
                       .normal = a.normal,
                       .point = a.centre + centroid.x * axisX + centroid.y * axisY,
                       .area = area});
    }
  }
  return found;
}

std::string DescribeCoplanarFaces(const CoplanarFaces& f) {
  // Without this a value such as −0.001 would print as "-0.00".
  auto rounded = [](float v) { return std::abs(v) < 0.005f ? 0.0f : v; };
  return fmt::format(
      "{} and {}: faces lie on top of each other (facing ({:.2f}, {:.2f}, {:.2f}), {:.2f} m² "
      "around ({:.2f}, {:.2f}, {:.2f})); move one at least {:.0f} cm off the other's plane",
      f.first, f.second, rounded(f.normal.x), rounded(f.normal.y), rounded(f.normal.z), f.area,
      rounded(f.point.x), rounded(f.point.y), rounded(f.point.z), kCoplanarDistance * 100);
}

}  // namespace ct
