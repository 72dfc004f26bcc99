// Reading glTF models: placement by nodes, the turn from glTF's axes into ours, failures.

#include "engine/render/GltfModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

// Writes small glTF files to a temporary folder and checks what LoadGltfMesh, and MeshRenderer
// through it, make of them. SetUp lays down one binary buffer, and Write puts a JSON file beside
// it that describes that buffer, so a test varies only the nodes, the attributes and the index
// accessor. Accessors 0 to 3 are positions, normals, uvs and indices. The expected numbers follow
// from x being negated on loading while y and z stay.
constexpr float kTolerance = 1e-5f;

/// One triangle in glTF's xy plane, wound to face glTF's +z (the model's front), with uvs and
/// 16-bit indices; the buffer is a separate .bin file.
class GltfTest : public ::testing::Test {
 protected:
  // The four arrays go into the buffer back to back, and the offsets in Write must match them: 36
  // bytes of positions, 36 of normals, 24 of uvs and 6 of indices, 102 in all.
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("cubetown-gltf-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "models");
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const float uvs[6] = {0, 0, 1, 0, 0, 1};
    const uint16_t indices[3] = {0, 1, 2};
    std::ofstream bin(dir_ / "models/tri.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(positions), sizeof positions);
    bin.write(reinterpret_cast<const char*>(normals), sizeof normals);
    bin.write(reinterpret_cast<const char*>(uvs), sizeof uvs);
    bin.write(reinterpret_cast<const char*>(indices), sizeof indices);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  /// Writes models/<name> with the triangle's accessors; `node` and `attributes` vary.
  std::filesystem::path Write(const std::string& name, const std::string& node, const std::string& attributes,
                              const std::string& indices = "\"indices\": 3") {
    std::ofstream out(dir_ / "models" / name);
    // `node` is pasted into the array as it stands, so it may hold several nodes parted by commas.
    // The scene starts at node 0.
    out << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [)" << node << R"(],
      "meshes": [{"primitives": [{"attributes": {)" << attributes << "}, " << indices << R"(}]}],
      "buffers": [{"uri": "tri.bin", "byteLength": 102}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
                    {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
    // The stream closes as the function returns, so the file is complete before the caller opens
    // it.
    return dir_ / "models" / name;
  }

  std::filesystem::path dir_;
};

TEST_F(GltfTest, FrontStaysForwardAndRightGoesToPlusX) {
  struct Case {
    const char* name;
    std::string attributes;
  };
  const Case cases[] = {{"with normals", R"("POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2)"},
                        {"normals made flat", R"("POSITION": 0, "TEXCOORD_0": 2)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The triangle spans x 0 to 1; moved by 2 it spans 2 to 3, and negated -3 to -2.
    auto mesh = LoadGltfMesh(Write("tri.gltf", R"({"mesh": 0, "translation": [2, 0, 0]})", c.attributes));
    ASSERT_TRUE(mesh.Ok()) << mesh.Message();
    ASSERT_EQ(mesh->indices.size(), 3u);
    // Corners are read through the indices, as a triangle's winding is set by their order and not
    // by that of the vertices.
    const MeshVertex& a = mesh->vertices[mesh->indices[0]];
    const MeshVertex& b = mesh->vertices[mesh->indices[1]];
    const MeshVertex& d = mesh->vertices[mesh->indices[2]];
    // Our triangles wind outwards: the front (glTF +z) is still +z.
    Vec3 face = glm::normalize(glm::cross(b.position - a.position, d.position - a.position));
    // Negating x alone would turn the winding over and give -1 here, so the order of the corners
    // has to be swapped as well.
    EXPECT_NEAR(face.z, 1, kTolerance);
    EXPECT_NEAR(a.normal.z, 1, kTolerance);
    // Moved 2 along glTF's +x, which is the model's left: our −x.
    EXPECT_NEAR(mesh->bounds.Min().x, -3, kTolerance);
    EXPECT_NEAR(mesh->bounds.Max().x, -2, kTolerance);
    EXPECT_NEAR(mesh->bounds.Max().y, 1, kTolerance);
    // glTF's v runs down, ours up: the corner at v 0 reads v 1.
    for (const MeshVertex* v : {&a, &b, &d}) {
      // The upper corner has v 1 in the file and reads 1 - 1 = 0. Choosing by height keeps the
      // check independent of the order of the corners.
      float expectedV = v->position.y > 0.5f ? 0.0f : 1.0f;
      EXPECT_NEAR(v->uv.y, expectedV, kTolerance);
    }
  }
}

TEST_F(GltfTest, NodesNestTheirTransforms) {
  // The child moves the triangle from y 0..1 to 1..2, then the parent doubles that to 2..4.
  // Applied the other way round, the result would be 1..3.
  auto path = Write("nested.gltf", R"({"children": [1], "scale": [2, 2, 2]}, {"mesh": 0, "translation": [0, 1, 0]})",
                    R"("POSITION": 0)");
  // The scene lists node 0 only; node 1 comes in as its child.
  auto mesh = LoadGltfMesh(path);
  ASSERT_TRUE(mesh.Ok()) << mesh.Message();
  EXPECT_NEAR(mesh->bounds.Min().y, 2, kTolerance);
  EXPECT_NEAR(mesh->bounds.Max().y, 4, kTolerance);
  EXPECT_NEAR(mesh->bounds.Min().x, -2, kTolerance);
}

TEST_F(GltfTest, RefusesBrokenFiles) {
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::string message;
  };
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // loaded.
  std::ofstream(dir_ / "models/junk.gltf") << "not json";
  // The calls to Write run while the table is built, so their files exist before the loop starts.
  // The last row points the indices at accessor 0, which holds the float positions.
  const Case cases[] = {
      {"missing", dir_ / "models/none.gltf", (dir_ / "models/none.gltf").string() + ": cannot open the file"},
      {"not JSON", dir_ / "models/junk.gltf", (dir_ / "models/junk.gltf").string() + ": malformed JSON at line 1, column 2: syntax error while parsing value - invalid literal; last read: 'no'"},
      {"no positions", Write("nopos.gltf", R"({"mesh": 0})", R"("NORMAL": 1)"),
       (dir_ / "models/nopos.gltf").string() + ": a mesh primitive has no POSITION"},
      {"indices of the wrong kind", Write("badidx.gltf", R"({"mesh": 0})", R"("POSITION": 0)", "\"indices\": 0"),
       (dir_ / "models/badidx.gltf").string() + ": accessor 0 is not made of unsigned integers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = LoadGltfMesh(c.file);
    ASSERT_FALSE(mesh.Ok());
    EXPECT_EQ(mesh.Message(), c.message);
  }
}

TEST_F(GltfTest, MeshRendererNamesAModelAndReadsItsBounds) {
  Write("tri.gltf", R"({"mesh": 0})", R"("POSITION": 0)");
  Engine engine;
  // An asset root is all this test needs: the bounds are read without a window or a drawn frame.
  engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderSettings{.assetRoot = dir_}));
  MeshRenderer& r = engine.CurrentScene().CreateObject("Statue").AddComponent<MeshRenderer>();
  r.mesh = "models/tri.gltf";
  EXPECT_NEAR(r.MeshBounds().Min().x, -1, kTolerance);
  EXPECT_NEAR(r.MeshBounds().Size().y, 1, kTolerance);
  // Capture starts after the good model was read, so the count below covers the missing one alone.
  LogCapture log;
  r.mesh = "models/missing.glb";
  EXPECT_EQ(r.MeshBounds().Size(), Vec3(0, 0, 0));
  // Asking again must not log again; the line count below covers both calls.
  r.MeshBounds();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].text.starts_with("MeshRenderer: model \"models/missing.glb\" cannot be loaded: "));
  EXPECT_EQ(log.Lines()[0].context, "Statue");
}

}  // namespace
}  // namespace ct::test
