// Finding the engine's systems by type: the first one of the type in the order added, or none,
// and an answer given before a system was added never outlives that addition.

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"

namespace ct::test {
namespace {

class Sound : public EngineSystem {};
class LoudSound final : public Sound {};
class Drawing final : public EngineSystem {};

TEST(Systems, FirstOfTheTypeAskedForInTheOrderAdded) {
  Engine engine;
  // Each step adds a system (or none) and then asks for every type, twice, as a frame would.
  enum class Add { Nothing, Loud, Plain, Drawing };
  struct Case {
    const char* name;
    Add add;
    int sound, loud, drawing;  // which system each look-up finds: its place in `added`, or -1
  };
  const Case cases[] = {
      {"no systems yet", Add::Nothing, -1, -1, -1},
      {"a derived system answers for its base", Add::Loud, 0, 0, -1},
      {"a later system of the base type does not come first", Add::Plain, 0, 0, -1},
      {"a type asked for before it was added is found once added", Add::Drawing, 0, 0, 2},
  };
  std::vector<EngineSystem*> added;
  auto expected = [&](int place) { return place < 0 ? nullptr : added[std::size_t(place)]; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    switch (c.add) {
      case Add::Nothing: break;
      case Add::Loud: added.push_back(&engine.AddSystem(std::make_unique<LoudSound>())); break;
      case Add::Plain: added.push_back(&engine.AddSystem(std::make_unique<Sound>())); break;
      case Add::Drawing: added.push_back(&engine.AddSystem(std::make_unique<Drawing>())); break;
    }
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(engine.GetSystem<Sound>(), expected(c.sound));
      EXPECT_EQ(engine.GetSystem<LoudSound>(), expected(c.loud));
      EXPECT_EQ(engine.GetSystem<Drawing>(), expected(c.drawing));
    }
  }
}

}  // namespace
}  // namespace ct::test
