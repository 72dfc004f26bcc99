/*
 * Turns a glTF file into one flat triangle list in the engine's axes. Open parses the JSON and
 * loads the buffers into a Document; LoadGltfMesh then picks the root nodes, AddNode walks down
 * from them multiplying matrices, and AddPrimitive appends placed, mirrored triangles to the
 * shared MeshData. Vertex and index data are read through Document::View, which checks the range
 * against the loaded buffer. Errors travel back as Result, while JSON exceptions thrown during the
 * walk are caught in LoadGltfMesh. A failed load returns no partial mesh.
 */
#include "engine/render/GltfModel.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/core/AssetPath.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"

namespace ct {

namespace {

using Json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

constexpr int kFloat = 5126, kUnsignedByte = 5121, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kTriangles = 4;

Result<Bytes> ReadFile(const std::filesystem::path& file) {
  Result<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return Error{fmt::format("{}: cannot open the file", file.string())};
  return Bytes(bytes->begin(), bytes->end());
}

// Gathers six bits per character and emits a byte whenever eight are waiting. For "TWFu", T is 19
// and W is 22, so bits is 1238 with 12 waiting; shifting right by 4 gives 77, the letter M, and 4
// bits stay for the next byte. Decoding stops at the first '=', and fewer than eight leftover bits
// are dropped. Line breaks and spaces count as errors.
Result<Bytes> DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  Bytes out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    int v = value(c);
    if (v < 0) return Error{"a data URI holds a character that is not base64"};
    bits = (bits << 6) | uint32_t(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // Bits already emitted stay in the upper part of the word; the cast to eight bits removes
      // them.
      out.push_back(uint8_t(bits >> count));
    }
  }
  return out;
}

/// A glTF document with its buffers loaded.
struct Document {
  Json json;
  // In the order of the JSON's buffers array, because buffer views refer to them by position.
  std::vector<Bytes> buffers;
  std::string name;

  Error Fail(std::string_view why) const { return Error{fmt::format("{}: {}", name, why)}; }

  /// The elements of accessor `index` as floats, `width` per element (VEC3 → 3).
  Result<std::vector<float>> Floats(int index, int width) const {
    const Json& a = json["accessors"].at(std::size_t(index));
    if (a.value("componentType", 0) != kFloat) return Fail(fmt::format("accessor {} is not made of floats", index));
    auto bytes = View(a, width * 4);
    if (!bytes) return bytes.GetError();
    const auto& [data, stride, count] = *bytes;
    std::vector<float> out(count * std::size_t(width));
    // Packs the elements tightly whatever the stride: with a stride of 32 and a width of 3, 12
    // bytes are taken from every 32.
    for (std::size_t i = 0; i < count; ++i) std::memcpy(&out[i * width], data + i * stride, std::size_t(width) * 4);
    return out;
  }

  /// The elements of a scalar index accessor.
  Result<std::vector<uint32_t>> Indices(int index) const {
    const Json& a = json["accessors"].at(std::size_t(index));
    int type = a.value("componentType", 0);
    // Zero marks any other component type, signed and float ones included, and is refused below.
    int size = type == kUnsignedByte ? 1 : type == kUnsignedShort ? 2 : type == kUnsignedInt ? 4 : 0;
    if (!size) return Fail(fmt::format("accessor {} is not made of unsigned integers", index));
    auto bytes = View(a, size);
    if (!bytes) return bytes.GetError();
    const auto& [data, stride, count] = *bytes;
    std::vector<uint32_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
      const uint8_t* p = data + i * stride;
      // Assembled byte by byte from little-endian data, so neither alignment nor the host's byte
      // order matters: 0x2C, 0x01 gives 300.
      out[i] = size == 1 ? p[0] : size == 2 ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    }
    return out;
  }

  // A view into one of the Document's buffers, not a copy: it is valid while that Document lives
  // and its buffers are left unchanged.
  struct Span {
    const uint8_t* data;
    std::size_t stride, count;
  };
  // Resolves accessor to buffer view to buffer and adds both byte offsets. Without a byteStride
  // the elements are taken as tightly packed, so the stride is the element's own size. Missing
  // keys inside `at` lookups throw and are caught in LoadGltfMesh.
  Result<Span> View(const Json& accessor, int elementBytes) const {
    if (!accessor.contains("bufferView")) return Fail("an accessor without a buffer view (sparse data) is not read");
    const Json& view = json["bufferViews"].at(accessor["bufferView"].get<std::size_t>());
    std::size_t buffer = view.value("buffer", 0u);
    if (buffer >= buffers.size()) return Fail("a buffer view names a missing buffer");
    std::size_t offset = view.value("byteOffset", 0u) + accessor.value("byteOffset", 0u);
    std::size_t stride = view.value("byteStride", std::size_t(elementBytes));
    std::size_t count = accessor.value("count", 0u);
    // The last element needs its own bytes but not a full stride: two 12-byte elements at stride
    // 32 need 32 + 12 = 44 bytes after the offset. The count is tested first because count - 1
    // would wrap around at zero.
    if (count && offset + (count - 1) * stride + std::size_t(elementBytes) > buffers[buffer].size()) {
      return Fail("an accessor reaches past the end of its buffer");
    }
    return Span{buffers[buffer].data() + offset, stride, count};
  }
};

// Tells the two forms apart by the leading "glTF" bytes, not by the file's extension; anything
// else is parsed as JSON text.
Result<Document> Open(const std::filesystem::path& file) {
  auto bytes = ReadFile(file);
  if (!bytes) return bytes.GetError();
  Document doc;
  doc.name = file.string();
  Bytes binaryChunk;
  if (bytes->size() >= 12 && std::memcmp(bytes->data(), "glTF", 4) == 0) {
    // .glb: a header, a JSON chunk, then an optional binary chunk.
    std::size_t at = 12;
    std::string text;
    while (at + 8 <= bytes->size()) {
      uint32_t length = 0, type = 0;
      std::memcpy(&length, bytes->data() + at, 4);
      std::memcpy(&type, bytes->data() + at + 4, 4);
      // Checked before the body is touched, since the length comes from the file. Chunks of other
      // types are stepped over.
      if (at + 8 + length > bytes->size()) return doc.Fail("a chunk runs past the end of the file");
      const uint8_t* body = bytes->data() + at + 8;
      if (type == 0x4E4F534A) text.assign(reinterpret_cast<const char*>(body), length);
      if (type == 0x004E4942) binaryChunk.assign(body, body + length);
      at += 8 + length;
    }
    Result<Json> parsed = ParseJson(text, {});
    if (!parsed) return doc.Fail(parsed.Message());
    doc.json = std::move(parsed.Value());
  } else {
    Result<Json> parsed = ParseJson(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), {});
    if (!parsed) return doc.Fail(parsed.Message());
    doc.json = std::move(parsed.Value());
  }
  if (!doc.json.is_object()) return doc.Fail("not a glTF file (its JSON is not an object)");
  for (const Json& b : doc.json.value("buffers", Json::array())) {
    if (!b.contains("uri")) {
      // The buffer without a uri is the .glb's binary chunk. In a plain .gltf that chunk is empty,
      // so View refuses any accessor with elements in it.
      doc.buffers.push_back(binaryChunk);
      continue;
    }
    std::string uri = b["uri"].get<std::string>();
    if (uri.starts_with("data:")) {
      std::size_t comma = uri.find(',');
      if (comma == std::string::npos) return doc.Fail("a data URI without data");
      auto data = DecodeBase64(std::string_view(uri).substr(comma + 1));
      if (!data) return doc.Fail(data.Message());
      doc.buffers.push_back(std::move(data.Value()));
    } else {
      // Tested before the path is joined to the model's folder, so a refused path is never opened.
      if (uri.empty() || !CheckAssetPath(uri)) {
        return doc.Fail(fmt::format("buffer \"{}\" lies outside the model's folder", uri));
      }
      auto data = ReadFile(file.parent_path() / uri);
      if (!data) return data.GetError();
      doc.buffers.push_back(std::move(data.Value()));
    }
  }
  return doc;
}

// The node's placement relative to its parent. A matrix takes precedence over the separate
// translation, rotation and scale, whose defaults together give the identity.
Mat4 NodeMatrix(const Json& node) {
  if (node.contains("matrix")) {
    Mat4 m(1);
    // The file lists the matrix column by column, and glm indexes the column first: element 12
    // goes to m[3][0], the x translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = node["matrix"][std::size_t(i)].get<float>();
    return m;
  }
  Vec3 t{0, 0, 0}, s{1, 1, 1};
  Quat r = IdentityRotation();
  if (node.contains("translation")) t = {node["translation"][0], node["translation"][1], node["translation"][2]};
  if (node.contains("scale")) s = {node["scale"][0], node["scale"][1], node["scale"][2]};
  if (node.contains("rotation")) {
    const Json& q = node["rotation"];
    // The file stores x, y, z, w, but this constructor takes w first: [0, 0, 0, 1] becomes Quat(1,
    // 0, 0, 0), no rotation.
    r = Quat(q[3].get<float>(), q[0].get<float>(), q[1].get<float>(), q[2].get<float>());
  }
  // Read from right to left: scale, then rotate, then translate, so the translation is neither
  // scaled nor turned.
  return glm::translate(Mat4(1), t) * glm::mat4_cast(r) * glm::scale(Mat4(1), s);
}

// Appends one primitive to `out`. Given normals lead to shared, indexed vertices; otherwise every
// triangle gets its own three corners, since a flat normal can't be shared between faces.
Result<void> AddPrimitive(const Document& doc, const Json& primitive, const Mat4& world, MeshData& out) {
  if (primitive.value("mode", kTriangles) != kTriangles) return Success();  // lines and points draw nothing here
  const Json& attributes = primitive.value("attributes", Json::object());
  if (!attributes.contains("POSITION")) return doc.Fail("a mesh primitive has no POSITION");
  auto positions = doc.Floats(attributes["POSITION"].get<int>(), 3);
  if (!positions) return positions.GetError();
  std::size_t count = positions->size() / 3;
  std::vector<float> normals, uvs;
  if (attributes.contains("NORMAL")) {
    auto n = doc.Floats(attributes["NORMAL"].get<int>(), 3);
    if (!n) return n.GetError();
    normals = std::move(n.Value());
  }
  if (attributes.contains("TEXCOORD_0")) {
    auto t = doc.Floats(attributes["TEXCOORD_0"].get<int>(), 2);
    if (!t) return t.GetError();
    uvs = std::move(t.Value());
  }
  std::vector<uint32_t> indices;
  if (primitive.contains("indices")) {
    auto i = doc.Indices(primitive["indices"].get<int>());
    if (!i) return i.GetError();
    indices = std::move(i.Value());
  } else {
    // Without indices the vertices are taken in order, three per triangle, so the code below
    // handles one case.
    for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
  }
  // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, (1, 1,
  // 0) becomes (0.5, 1, 0) before normalizing.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
  // Taken before any vertex is added. The primitive's indices start at 0, so with 24 vertices
  // already merged its index 5 becomes 29.
  const uint32_t base = uint32_t(out.vertices.size());
  // A normal count that doesn't match the positions is treated like missing normals.
  const bool flat = normals.size() != count * 3;
  // The mirror in x: their (x, y, z) is our (−x, y, z).
  auto mirror = [](Vec3 v) { return Vec3(-v.x, v.y, v.z); };
  if (!flat) {
    for (std::size_t v = 0; v < count; ++v) {
      Vec3 p = Vec3(world * Vec4((*positions)[v * 3], (*positions)[v * 3 + 1], (*positions)[v * 3 + 2], 1));
      Vec3 n = glm::normalize(normalMatrix * Vec3(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]));
      // v is flipped, 0.25 becoming 0.75; texture coordinates that are missing or don't match in
      // number become (0, 0).
      Vec2 uv = uvs.size() == count * 2 ? Vec2(uvs[v * 2], 1 - uvs[v * 2 + 1]) : Vec2(0, 0);
      out.vertices.push_back({mirror(p), mirror(n), uv});
    }
  }
  // One or two indices left over at the end are ignored.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= count || b >= count || c >= count) return doc.Fail("an index points past the vertices");
    if (flat) {
      // Flat normals: three corners of their own per triangle.
      Vec3 p[3];
      Vec2 uv[3];
      for (int k = 0; k < 3; ++k) {
        uint32_t i = indices[t + std::size_t(k)];
        p[k] = mirror(Vec3(world * Vec4((*positions)[i * 3], (*positions)[i * 3 + 1], (*positions)[i * 3 + 2], 1)));
        uv[k] = uvs.size() == count * 2 ? Vec2(uvs[i * 2], 1 - uvs[i * 2 + 1]) : Vec2(0, 0);
      }
      // Mirrored, the corners run the other way round: a, c, b.
      Vec3 n = glm::cross(p[2] - p[0], p[1] - p[0]);
      // The length is twice the triangle's area; a sliver with practically none has no direction
      // to normalize, so it is dropped.
      if (glm::length(n) < 1e-12f) continue;
      n = glm::normalize(n);
      uint32_t first = uint32_t(out.vertices.size());
      for (int k : {0, 2, 1}) out.vertices.push_back({p[k], n, uv[k]});
      out.indices.insert(out.indices.end(), {first, first + 1, first + 2});
    } else {
      out.indices.insert(out.indices.end(), {base + a, base + c, base + b});
    }
  }
  return Success();
}

// Adds the node's mesh and then its children, depth first, handing down the accumulated matrix.
// Roots start at depth 0 and depth 64 is still accepted; the limit turns a cycle of children into
// an error instead of endless recursion.
Result<void> AddNode(const Document& doc, std::size_t index, const Mat4& parent, MeshData& out, int depth) {
  if (depth > 64) return doc.Fail("the node tree is too deep (a loop?)");
  const Json& nodes = doc.json["nodes"];
  if (index >= nodes.size()) return doc.Fail(fmt::format("node {} does not exist", index));
  const Json& node = nodes[index];
  Mat4 world = parent * NodeMatrix(node);
  if (node.contains("mesh")) {
    const Json& mesh = doc.json["meshes"].at(node["mesh"].get<std::size_t>());
    for (const Json& primitive : mesh.value("primitives", Json::array())) {
      if (auto r = AddPrimitive(doc, primitive, world, out); !r) return r;
    }
  }
  for (const Json& child : node.value("children", Json::array())) {
    if (auto r = AddNode(doc, child.get<std::size_t>(), world, out, depth + 1); !r) return r;
  }
  return Success();
}

}  // namespace

Result<MeshData> LoadGltfMesh(const std::filesystem::path& file) {
  auto doc = Open(file);
  if (!doc) return doc.GetError();
  MeshData mesh;
  try {
    const Json& json = doc->json;
    std::vector<std::size_t> roots;
    if (json.contains("scenes") && !json["scenes"].empty()) {
      // The file's chosen scene, or the first when it names none; an index out of range makes `at`
      // throw.
      std::size_t scene = json.value("scene", 0u);
      for (const Json& n : json["scenes"].at(scene).value("nodes", Json::array())) roots.push_back(n.get<std::size_t>());
    } else {
      for (std::size_t n = 0; n < json.value("nodes", Json::array()).size(); ++n) roots.push_back(n);
    }
    for (std::size_t root : roots) {
      if (auto r = AddNode(*doc, root, Mat4(1), mesh, 0); !r) return r.GetError();
    }
  } catch (const Json::exception& e) {
    // A field of the wrong kind or an index out of range in the file's JSON.
    return doc->Fail(fmt::format("malformed glTF ({})", e.what()));
  }
  // Also reached when the primitives were all skipped or all their triangles dropped, so an empty
  // mesh is never returned as a success.
  if (mesh.indices.empty()) return doc->Fail("no triangles in the default scene");
  mesh.ComputeBounds();
  return mesh;
}

}  // namespace ct
