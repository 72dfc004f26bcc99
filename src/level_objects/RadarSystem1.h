#pragma once
// The radar overlay: a square map drawn with the immediate GUI at a corner of the screen or the
// middle of its upper or lower edge, centred on the player, with a marker for every object of
// the chosen tags within range, a background picture and a compass needle.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureRef.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class ImmediateGui;

/// Draws one radar in every GUI pass while `Show` is on. Sizes are set for a screen 1280 pixels
/// wide and scaled once, before the first frame, by the screen width ÷ 1280. World x runs to
/// the right on the map and world z (north) up, unless `MapRotation` turns the map with the
/// heading of the radar's own object. Markers are drawn first, the background over them, the
/// needle last.
class RadarSystem1 final : public Component {
 public:
  /// The field table: "Size", "Distance", "Alpha", "Navtexture", "EnemyTag", "NavCompass",
  /// "compassBase", "PositionOffset", "Scale", "PositionAlignment", "MapRotation", "Player",
  /// "ColorMult", "enemies".
  static void Describe(ComponentTypeBuilder<RadarSystem1>& t);

  /// Where on the screen the square sits (scene data writes the number).
  enum class Alignment {
    /// The top-left corner, as LeftTop.
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    /// Centred across, one square's height below the top edge.
    MiddleTop = 5,
    /// Centred across, at the lower edge.
    MiddleBot = 6,
  };

  /// Side of the square in pixels: set for a 1280-pixel-wide screen, scaled before the first
  /// frame.
  float Size = 400;
  /// Range: objects farther than `Distance` × `Scale` world metres from the player (in 3D)
  /// are left off.
  float Distance = 100;
  /// Opacity of everything the radar draws, 0..1.
  float Alpha = 0.5f;
  /// Marker picture of each entry of `EnemyTag`, at the same index. The radar shows the tags
  /// that have a picture: a tag without one is left off.
  std::vector<TextureRef> Navtexture;
  /// The tags whose objects are shown.
  std::vector<std::string> EnemyTag;
  /// The needle, stretched over the whole square; none: no needle.
  TextureRef NavCompass;
  /// The background, stretched over the whole square over the markers; none: no background.
  TextureRef compassBase;
  /// Margin from the aligned position in pixels, right and down; set before the first frame to
  /// 10 pixels of a 1280-pixel-wide screen each way, whatever scene data says.
  Vec2 PositionOffset{0, 0};
  /// World metres per radar pixel; 0 or less reads as 1 from the first frame on.
  float Scale = 1;
  /// Where on the screen the square sits.
  Alignment PositionAlignment = Alignment::None;
  /// Whether the markers and the background turn with the heading of the radar's own object,
  /// so that the way it faces is up; otherwise the map stays north-up and the needle turns.
  bool MapRotation = false;
  /// The object at the centre of the map; none: the radar's own object (set before the first
  /// frame).
  Handle<SceneObject> Player;
  /// Whether any radar draws. Nothing in the game switches it off.
  static inline bool Show = true;
  /// Tint of everything the radar draws; its alpha is not used (`Alpha` is).
  Color ColorMult{1, 1, 1, 1};
  /// The objects bearing the tags of `EnemyTag` before the first frame, in tag order. The
  /// drawing looks the objects up afresh each pass and does not read it.
  std::vector<Handle<SceneObject>> enemies;

  /// Scales the sizes to the screen, gathers `enemies`, settles the player and lays the square
  /// out.
  void OnStart() override;
  /// Draws the markers, the background and the needle, when `Show` is on.
  void OnGui() override;

 private:
  /// The screen point (pixels) where the world position `pos` (world axes) shows on the map;
  /// (0, 0) without a player.
  Vec2 ConvertToNavPosition(Vec3 pos) const;
  /// Draws `navtexture` at each object of `enemylists` within range, pinned to the rim when it
  /// would cross it.
  void DrawNav(ImmediateGui& gui, const std::vector<SceneObject*>& enemylists, const TextureRef& navtexture) const;
  /// Centre of the square on screen, pixels.
  Vec2 Centre() const;

  /// Top-left corner of the square on screen, pixels.
  Vec2 inposition{0, 0};
  /// The designer's `Size`, for a 1280-pixel-wide screen.
  float initialSize = 0;
  /// The margin for a 1280-pixel-wide screen.
  Vec2 initialOffset{0, 0};
  /// Kept for level designers' tools; the radar itself never uses it.
  std::vector<float> list;
};

}  // namespace ct
