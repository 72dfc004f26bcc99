/*
 * Lists the fields that scene data can set and finds the box around the mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshData.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct {

void MeshRenderer::Describe(ComponentTypeBuilder<MeshRenderer>& t) {
  t.Name("MeshRenderer");
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field<Material>("material", &MeshRenderer::material);
  t.Field("castShadows", &MeshRenderer::castShadows);
  t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

Bounds MeshRenderer::MeshBounds() const {
  // Shapes made in code are tried first and need no render system. Any other name goes to
  // FindMesh, which may load a model file during this call.
  const MeshData* data = FindBuiltinMesh(mesh);
  if (!data) {
    if (RenderSystem* render = RenderSystem::Of(GetEngine())) data = render->FindMesh(mesh, ContextPath());
  }
  return data ? data->bounds : Bounds{};
}

Bounds MeshRenderer::WorldBounds() const {
  return MeshBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace ct
