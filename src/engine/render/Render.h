#pragma once
// Drawing: cameras, the sun and the scene's light and air, mesh renderers with their materials,
// 3D text, the screen tint, and the render system.

#include "engine/core/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenTint.h"
#include "engine/render/TextureRef.h"
#include "engine/render/WorldText.h"

namespace ct {

class ComponentRegistry;

/// Makes the drawing components known to scene files by name: "Camera", "Light",
/// "Environment", "MeshRenderer", "WorldText", "ScreenTint".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace ct
