#pragma once
// What the engine knows of a component class: its name, how to make one, its required
// companions, which hooks it overrides, its field table and its operations callable by name.
// A class declares all of it once, in a static `Describe`:
//
//   static void Describe(ComponentTypeBuilder<PlayerMove>& t) {
//     t.Name("PlayerMove");
//     t.Requires<CharacterMotor>();
//     t.Field("accel", &PlayerMove::accel);
//     t.Operation("ChangeSpeed", &PlayerMove::ChangeSpeed);
//   }

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Downcast.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldRange.h"

namespace ct {

/// The hooks a type overrides. The engine dispatches the first five in lists (a type is listed
/// only for those it overrides) and sends reports only to types that handle them.
enum class Hook : uint32_t {
  PhysicsStep = 1,
  Frame = 2,
  LateFrame = 4,
  Gui = 8,
  DebugDraw = 16,
  /// Any of the trigger enter, stay and exit reports.
  TriggerReports = 32,
  /// Any of the contact enter, stay and exit reports.
  CollisionReports = 64,
};

/// One entry of a field table.
struct FieldInfo {
  std::string name;
  std::string_view typeName;
  /// Sets the field from scene data; leaves it untouched on error.
  std::function<Result<void>(Component&, const Json&, const FieldReadContext&)> read;
  std::function<Json(const Component&, const FieldWriteContext&)> write;
};

/// A public operation reachable by name: timed calls, and UI buttons (optionally with an int).
struct OperationInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component&, int)> call;
};

class ComponentType {
 public:
  const std::string& Name() const { return name_; }
  std::unique_ptr<Component> Create() const { return create_(); }
  /// Types added before this one when missing from the object, in the order declared.
  std::vector<const ComponentType*> RequiredTypes() const;
  bool Uses(Hook hook) const { return (hooks_ & uint32_t(hook)) != 0; }
  /// Whether `component` is of this type or derived from it.
  bool IsInstance(const Component& component) const { return isInstance_(component); }

  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<OperationInfo>& Operations() const { return operations_; }
  const OperationInfo* FindOperation(std::string_view name) const;

 private:
  template <class T>
  friend class ComponentTypeBuilder;
  template <class T>
  friend const ComponentType& ComponentTypeOf();
  std::string name_;
  std::function<std::unique_ptr<Component>()> create_;
  std::function<bool(const Component&)> isInstance_;
  std::vector<const ComponentType& (*)()> required_;
  uint32_t hooks_ = 0;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

template <class T>
const ComponentType& ComponentTypeOf();

/// Collects a class's declaration; see the example at the top of this file.
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  void Name(std::string name) { type_.name_ = std::move(name); }

  template <class Companion>
  void Requires() {
    type_.required_.push_back(&ComponentTypeOf<Companion>);
  }

  /// A field set from scene data by `name`; its type needs a FieldCodec.
  template <class M>
  void Field(std::string name, M T::*member) {
    type_.fields_.push_back(FieldInfo{
        std::move(name), FieldCodec<M>::kTypeName,
        [member](Component& c, const Json& j, const FieldReadContext& ctx) {
          return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
        },
        [member](const Component& c, const FieldWriteContext& ctx) {
          return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
        }});
  }
  /// A number field (float, int, Vec2, Vec3) whose values must lie in `range`: a value
  /// outside is an error naming the value and the range, and leaves the field as it was.
  template <class M>
  void Field(std::string name, M T::*member, FieldRange range) {
    type_.fields_.push_back(FieldInfo{
        std::move(name), FieldCodec<M>::kTypeName,
        [member, range](Component& c, const Json& j, const FieldReadContext& ctx) {
          M value{};
          if (auto r = FieldCodec<M>::Read(j, value, ctx); !r) return r;
          if (auto r = range.Check(value); !r) return r;
          static_cast<T&>(c).*member = value;
          return Success();
        },
        [member](const Component& c, const FieldWriteContext& ctx) {
          return FieldCodec<M>::Write(static_cast<const T&>(c).*member, ctx);
        }});
  }

  /// An operation callable by name with no argument.
  void Operation(std::string name, void (T::*op)()) {
    type_.operations_.push_back(
        {std::move(name), false, [op](Component& c, int) { (static_cast<T&>(c).*op)(); }});
  }
  /// An operation callable by name with an int argument (UI buttons).
  void Operation(std::string name, void (T::*op)(int)) {
    type_.operations_.push_back(
        {std::move(name), true, [op](Component& c, int arg) { (static_cast<T&>(c).*op)(arg); }});
  }

 private:
  ComponentType& type_;
};

namespace detail {
// A hook is used when T (or a base between T and Component) declares its own override:
// then &T::Hook names a member of that class rather than of Component.
template <class T>
uint32_t HooksOf() {
  uint32_t h = 0;
  if (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) h |= uint32_t(Hook::PhysicsStep);
  if (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) h |= uint32_t(Hook::Frame);
  if (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) h |= uint32_t(Hook::LateFrame);
  if (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) h |= uint32_t(Hook::Gui);
  if (!std::is_same_v<decltype(&T::OnDebugDraw), void (Component::*)(DebugDraw&)>) h |= uint32_t(Hook::DebugDraw);
  using TriggerReport = void (Component::*)(Collider&);
  if (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerReport> ||
      !std::is_same_v<decltype(&T::OnTriggerStay), TriggerReport> ||
      !std::is_same_v<decltype(&T::OnTriggerExit), TriggerReport>) {
    h |= uint32_t(Hook::TriggerReports);
  }
  using CollisionReport = void (Component::*)(const Collision&);
  if (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionReport> ||
      !std::is_same_v<decltype(&T::OnCollisionStay), CollisionReport> ||
      !std::is_same_v<decltype(&T::OnCollisionExit), CollisionReport>) {
    h |= uint32_t(Hook::CollisionReports);
  }
  return h;
}
}  // namespace detail

/// The type of component class T, built once from T::Describe.
template <class T>
const ComponentType& ComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "ComponentTypeOf needs a Component class");
  static const ComponentType type = [] {
    ComponentType t;
    ComponentTypeBuilder<T> builder(t);
    T::Describe(builder);
    t.create_ = [] { return std::unique_ptr<Component>(new T()); };
    t.isInstance_ = [](const Component& c) { return Downcast<const T>(&c) != nullptr; };
    t.hooks_ = detail::HooksOf<T>();
    return t;
  }();
  return type;
}

/// Component types by name, for scene files and the inspector. Main thread only.
class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  template <class T>
  void Register() {
    Add(ComponentTypeOf<T>());
  }
  void Add(const ComponentType& type);
  /// The type named `name`, or null.
  const ComponentType* Find(std::string_view name) const;
  /// Every registered name, in order.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, const ComponentType*, std::less<>> byName_;
};

}  // namespace ct
