#pragma once
// The cast behind handles and component and system look-ups, which the frame runs thousands of
// times: most targets are of exactly the class asked for, and that is one comparison.

#include <type_traits>
#include <typeinfo>

namespace ct {

/// `from` as a T, or null when it is null or not a T. A target of exactly class T costs one
/// comparison of type identities; a target of another class costs the full cast, unless T is
/// final and so cannot be a base of it.
template <class T, class Base>
T* Downcast(Base* from) {
  static_assert(std::is_polymorphic_v<Base>, "Downcast needs a class with virtual functions");
  if (!from) return nullptr;
  if (typeid(*from) == typeid(T)) return static_cast<T*>(from);
  if constexpr (std::is_final_v<T>) {
    return nullptr;
  } else {
    return dynamic_cast<T*>(from);
  }
}

}  // namespace ct
