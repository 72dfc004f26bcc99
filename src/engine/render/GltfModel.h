#pragma once
// Reading models from glTF 2.0 files (.gltf with its buffers, or .glb): the triangles of every
// mesh in the default scene, placed by their nodes, merged into one mesh.
//
// glTF is right-handed with the model facing +z; our world is left-handed with +z forward and
// +x right. A model is mirrored in x on the way in, so its front still faces +z and its right
// side lands on +x; triangles are turned over to stay outward, and v runs up as ours does.

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/render/MeshData.h"

namespace ct {

/// Reads `file` as one mesh. Positions, normals (made flat when missing), first texture
/// coordinates and indices are read; materials, skins and animations are not. Fails with a
/// message naming the file and what is wrong.
Result<MeshData> LoadGltfMesh(const std::filesystem::path& file);

}  // namespace ct
