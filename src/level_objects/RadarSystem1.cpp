/*
 * Lays out a square on the screen once, then redraws the radar in each GUI pass. OnStart scales
 * the sizes, settles the player and fixes the top-left corner, on which the drawing methods rely.
 * OnGui looks up the objects of each tag and passes them to DrawNav, which drops those out of
 * range, converts the rest to screen points and pins them to a circle inside the square. Draw
 * order matters, because later pictures cover earlier ones.
 */
#include "level_objects/RadarSystem1.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ImmediateGui.h"

namespace ct {

namespace {
// The screen width the designer's sizes are set for, in pixels.
constexpr float kReferenceWidth = 1280;
// The margin from the aligned position, reference pixels.
constexpr float kMargin = 10;
// A marker's side, as a share of the square's side.
constexpr float kMarkerShare = 0.07f;
// A marker beyond the rim is pulled in by this many pixels at a time.
constexpr float kPinStep = 1;
}  // namespace

void RadarSystem1::Describe(ComponentTypeBuilder<RadarSystem1>& t) {
  t.Name("RadarSystem1");
  t.Field("Size", &RadarSystem1::Size);
  t.Field("Distance", &RadarSystem1::Distance);
  t.Field("Alpha", &RadarSystem1::Alpha);
  t.Field("Navtexture", &RadarSystem1::Navtexture);
  t.Field("EnemyTag", &RadarSystem1::EnemyTag);
  t.Field("NavCompass", &RadarSystem1::NavCompass);
  t.Field("compassBase", &RadarSystem1::compassBase);
  t.Field("PositionOffset", &RadarSystem1::PositionOffset);
  t.Field("Scale", &RadarSystem1::Scale);
  t.Field("PositionAlignment", &RadarSystem1::PositionAlignment);
  t.Field("MapRotation", &RadarSystem1::MapRotation);
  t.Field("Player", &RadarSystem1::Player);
  t.Field("ColorMult", &RadarSystem1::ColorMult);
  t.Field("enemies", &RadarSystem1::enemies);
}

void RadarSystem1::OnStart() {
  const Vec2 screen = ScreenSize(GetEngine());
  const float k = screen.x / kReferenceWidth;
  initialSize = Size;
  initialOffset = {kMargin, kMargin};
  // On a screen 1920 pixels wide `k` is 1.5, so a Size of 400 becomes 600 and the margin 15. The
  // result overwrites `Size`, so this must run only once.
  Size = initialSize * k;
  enemies.clear();
  for (const std::string& tag : EnemyTag) {
    for (SceneObject* o : GetScene().FindAllWithTag(tag)) enemies.emplace_back(o);
  }
  PositionOffset = initialOffset * k;
  if (!Player) Player = Handle<SceneObject>(&Object());
  // ConvertToNavPosition divides by `Scale`, so it must be above 0.
  if (Scale <= 0) Scale = 1;

  const float w = screen.x, h = screen.y, s = Size;
  const float halfWidth = std::floor(w / 2);
  Vec2 base;
  switch (PositionAlignment) {
    case Alignment::None:
    case Alignment::LeftTop: base = {0, 0}; break;
    case Alignment::RightTop: base = {w - s, 0}; break;
    case Alignment::LeftBot: base = {0, h - s}; break;
    case Alignment::RightBot: base = {w - s, h - s}; break;
    case Alignment::MiddleTop: base = {halfWidth - s / 2, s}; break;
    case Alignment::MiddleBot: base = {halfWidth - s / 2, h - s}; break;
    // A number outside the enum puts the square at the screen's top-left corner, without the
    // margin.
    default: inposition = {0, 0}; return;
  }
  inposition = base + PositionOffset;
}

Vec2 RadarSystem1::Centre() const { return inposition + Vec2(Size / 2, Size / 2); }

Vec2 RadarSystem1::ConvertToNavPosition(Vec3 pos) const {
  const SceneObject* player = Player.Get();
  if (!player) return {0, 0};
  const Vec3 q = player->transform.Position();
  // Screen y grows downwards, so the z offset is subtracted to put north up. With Size 400, Scale
  // 2 and the corner at (10, 10), an object 100 m east and 50 m north of the player lands at (260,
  // 185), which is 50 pixels right of and 25 above the centre (210, 210).
  return {inposition.x + ((pos.x - q.x) + Size * Scale * 0.5f) / Scale,
          inposition.y + (Size * Scale * 0.5f - (pos.z - q.z)) / Scale};
}

void RadarSystem1::DrawNav(ImmediateGui& gui, const std::vector<SceneObject*>& enemylists,
                           const TextureRef& navtexture) const {
  const SceneObject* player = Player.Get();
  if (!player) return;
  const Vec3 q = player->transform.Position();
  const Vec2 c = Centre();
  const float rim = Size / 2, m = Size * kMarkerShare;
  for (const SceneObject* o : enemylists) {
    const Vec3 at = o->transform.Position();
    // Since one pixel stands for `Scale` metres, this limit comes to `Distance` pixels on the map:
    // 100 at Scale 2 means 200 m, or 100 pixels.
    if (glm::distance(q, at) > Distance * Scale) continue;
    Vec2 p = ConvertToNavPosition(at);
    Vec2 corner;
    // The whole marker has to fit: with Size 400 the rim is 200 and a marker 28 wide, so its
    // centre must be less than 186 pixels out.
    if (glm::distance(p, c) + m / 2 < rim) {
      const float h = (m / std::max(Scale, 1.0f)) * 0.5f;
      corner = p - Vec2(h, h);
    } else {
      // Stops at the centre too, so a rim of no size (or less) cannot hold the loop.
      while (glm::distance(p, c) > rim && p != c) p = MoveTowards(p, c, kPinStep);
      // Pinning limits the marker's centre, not its edge: with a rim of 200, one 205.5 pixels out
      // is stepped in to 199.5, while one at 190 stays put.
      corner = p - Vec2(m / 2, m / 2);
    }
    gui.DrawTexture({corner, {m, m}}, navtexture);
  }
}

void RadarSystem1::OnGui() {
  if (!Show) return;
  ImmediateGui* gui = ImmediateGui::For(*this);
  if (!gui) return;
  gui->SetColor({ColorMult.r, ColorMult.g, ColorMult.b, Alpha});
  const float yaw = GetTransform().EulerAngles().y;
  const Vec2 c = Centre();
  if (MapRotation) gui->RotateAroundPivot(-yaw, c);
  // The two lists can differ in length; the shorter one keeps both indices below in range.
  const std::size_t shown = std::min(EnemyTag.size(), Navtexture.size());
  for (std::size_t i = 0; i < shown; ++i) DrawNav(*gui, GetScene().FindAllWithTag(EnemyTag[i]), Navtexture[i]);
  if (!compassBase.Empty()) gui->DrawTexture({inposition, {Size, Size}}, compassBase);
  // Comes after the markers and background so that, without `MapRotation`, they stay north-up and
  // only the needle turns.
  gui->RotateAroundPivot(yaw, c);
  if (!NavCompass.Empty()) gui->DrawTexture({inposition, {Size, Size}}, NavCompass);
}

}  // namespace ct
