#pragma once
// The retained UI elements: panels, text labels, images with a fill amount, buttons. Each lives
// on a scene object below a Canvas and is placed by that object's UiRect.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextureRef.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/ui/UiRect.h"

namespace ct {

/// A filled rectangle: a colour, optionally a picture tinted by it.
class UiPanel final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<UiPanel>& t);

  Color color{1, 1, 1, 1};
  /// Stretched over the rectangle; empty: plain colour.
  TextureRef texture;
  /// Whether it catches clicks (so buttons under it are not clicked).
  bool raycastTarget = true;
  /// A dialog: while it is shown (the topmost one, when several are), the keyboard (arrows and
  /// Tab move, Enter presses) and the gamepad (d-pad moves, South presses) move a focus among
  /// the buttons inside it, and those keys and buttons do not reach the game.
  bool modal = false;
};

/// A text label.
class UiText final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<UiText>& t);

  /// The text; '\n' starts a new line, and lines longer than the rectangle wrap at spaces.
  std::string text;
  /// Height of a line in reference pixels.
  float fontSize = 32;
  Color color{1, 1, 1, 1};
  /// Where in the rectangle the text block sits.
  TextAnchor alignment = TextAnchor::MiddleCenter;
  /// Whether it catches clicks (off: a button's label lets the click through to the button).
  bool raycastTarget = false;
};

/// How an image is cut by its fill amount.
enum class FillMethod {
  /// Whole picture, whatever the fill amount.
  None = 0,
  /// From the left edge to the right.
  Horizontal = 1,
  /// From the bottom edge up.
  Vertical = 2,
};

/// A picture, which can be shown in part (a loading bar, a health bar).
class UiImage final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<UiImage>& t);

  TextureRef texture;
  /// Tints the picture (or is the colour, without one).
  Color color{1, 1, 1, 1};
  FillMethod fillMethod = FillMethod::None;
  bool raycastTarget = true;

  /// How much is shown, 0..1.
  float FillAmount() const;
  /// Sets how much is shown, clamped to 0..1.
  void SetFillAmount(float amount01);

  void OnCreate() override;

 private:
  float fillAmount_ = 1;
};

/// A button: a click on its rectangle (down and up both on it) calls an operation of a
/// component on the target object, named in scene data, with `argument` when the operation
/// takes an int. While pressed, the panel or image on its own object is drawn darker.
class UiButton final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<UiButton>& t);

  /// The object whose component is called; none: the button's own object.
  Handle<SceneObject> target;
  /// The component's type name ("MainMenu").
  std::string component;
  /// The operation's name ("Loadlevel").
  std::string operation;
  /// Passed to an operation that takes an int.
  int argument = 0;
  /// Off: drawn, but clicks do nothing.
  bool interactable = true;

  /// Calls the operation now, as a click does. A missing target, component or operation is an
  /// error line and calls nothing.
  void Click();
  /// Whether a pointer is pressing it now.
  bool IsPressed() const { return pressed_; }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace ct
