// Field tables of the small drawing components, and what the camera computes.

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenTint.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tags.h"

namespace ct {

void ScreenTint::Describe(ComponentTypeBuilder<ScreenTint>& t) {
  t.Name("ScreenTint");
  t.Field<Material>("material", &ScreenTint::material);
}

void WorldText::Describe(ComponentTypeBuilder<WorldText>& t) {
  t.Name("WorldText");
  t.Field("text", &WorldText::text);
  t.Field("characterSize", &WorldText::characterSize);
  t.Field("anchor", &WorldText::anchor);
  t.Field("alignment", &WorldText::alignment);
  t.Field<Material>("material", &WorldText::material);
}

void Camera::Describe(ComponentTypeBuilder<Camera>& t) {
  t.Name("Camera");
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClip", &Camera::nearClip);
  t.Field("farClip", &Camera::farClip);
  t.Field("backgroundColor", &Camera::backgroundColor);
}

void Light::Describe(ComponentTypeBuilder<Light>& t) {
  t.Name("Light");
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("shadowDistance", &Light::shadowDistance);
}

void Environment::Describe(ComponentTypeBuilder<Environment>& t) {
  t.Name("Environment");
  t.Field("ambientColor", &Environment::ambientColor);
  t.Field("fog", &Environment::fog);
  t.Field("fogColor", &Environment::fogColor);
  t.Field("fogStart", &Environment::fogStart);
  t.Field("fogEnd", &Environment::fogEnd);
  t.Field("skyGradient", &Environment::skyGradient);
  t.Field("horizonColor", &Environment::horizonColor);
}

Camera* Camera::Main(const Scene& scene) {
  // Asked several times a frame: the search stops at the first camera that counts.
  Camera* found = nullptr;
  // Returning false moves on, so a tagged object that is inactive or has no enabled Camera does
  // not end the search; a later tagged one can still supply it.
  scene.FindFirst([&](SceneObject& o) {
    if (!o.ActiveInScene() || o.tag != kMainCameraTag) return false;
    Camera* c = o.GetComponent<Camera>();
    if (c && c->IsActiveAndEnabled()) found = c;
    return found != nullptr;
  });
  return found;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Our camera looks along +z; GL's view space looks along −z, so z is mirrored.
  Mat4 world = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  // The world matrix holds position and rotation but no scale of its own. The mirror stands on the
  // left so that it acts last: a point 5 units ahead has z = 5 after the inverse and z = −5 in
  // view space.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // A near plane at 0 would give every point the same depth, and far equal to near would divide by
  // zero. With nearClip 0.3 and farClip 0 the planes become 0.3 and 0.3003.
  float nearPlane = std::max(nearClip, 1e-4f);
  float farPlane = std::max(farClip, nearPlane * 1.001f);
  // The projection divides by the aspect and by the tangent of half the angle, so neither may
  // reach zero, and 180 degrees has no finite tangent.
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f),
                          nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  Vec4 view = ViewMatrix() * Vec4(world, 1);
  Vec4 clip = ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * view;
  float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  Vec2 ndc{clip.x / w, clip.y / w};
  // Normalised coordinates run from −1 to 1 with y up, while the screen's y runs down. On a 1280
  // by 720 screen (0, 0) lands on (640, 360), and y = 1 lands on row 0.
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, -view.z};
}

}  // namespace ct
