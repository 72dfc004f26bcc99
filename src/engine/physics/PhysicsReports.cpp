// Contact and trigger reports: which collider pairs touch after a step, how that changed since
// the step before, and delivery to the components. Also the surface combination per contact.
//
// Sections: pair table, surfaces, gathering, delivery.

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct {

// ---- Pair table -------------------------------------------------------------------------------

std::size_t PairTable::SlotOf(uint64_t key) const {
  // Fibonacci hashing spreads the serial pairs over the table.
  return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (index_.size() - 1);
}

// Inline, as are ColliderOf and ListenersOf: each look at the touching pairs calls them for
// every pair.
inline PairState* PairTable::Find(uint64_t key) {
  if (index_.empty()) return nullptr;
  for (std::size_t i = SlotOf(key);; i = (i + 1) & (index_.size() - 1)) {
    uint32_t at = index_[i];
    if (at == 0) return nullptr;
    if (dense_[at - 1].key == key) return &dense_[at - 1];
  }
}

void PairTable::Grow() {
  std::size_t size = std::max<std::size_t>(64, index_.size() * 2);
  index_.assign(size, 0);
  for (std::size_t d = 0; d < dense_.size(); ++d) {
    std::size_t i = SlotOf(dense_[d].key);
    while (index_[i] != 0) i = (i + 1) & (size - 1);
    index_[i] = uint32_t(d + 1);
  }
}

PairState& PairTable::Insert(uint64_t key) {
  if ((dense_.size() + 1) * 2 > index_.size()) Grow();
  dense_.push_back({});
  dense_.back().key = key;
  std::size_t i = SlotOf(key);
  while (index_[i] != 0) i = (i + 1) & (index_.size() - 1);
  index_[i] = uint32_t(dense_.size());
  return dense_.back();
}

void PairTable::RemoveAt(std::size_t d) {
  const std::size_t mask = index_.size() - 1;
  auto slotHolding = [&](std::size_t denseIndex) {
    std::size_t i = SlotOf(dense_[denseIndex].key);
    while (index_[i] != denseIndex + 1) i = (i + 1) & mask;
    return i;
  };
  // Empty the slot, then shift later members of its run back so every search still finds them.
  std::size_t hole = slotHolding(d);
  index_[hole] = 0;
  for (std::size_t j = (hole + 1) & mask; index_[j] != 0; j = (j + 1) & mask) {
    std::size_t home = SlotOf(dense_[index_[j] - 1].key);
    bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (stays) continue;
    index_[hole] = index_[j];
    index_[j] = 0;
    hole = j;
  }
  std::size_t last = dense_.size() - 1;
  if (d != last) {
    index_[slotHolding(last)] = uint32_t(d + 1);
    dense_[d] = dense_[last];
  }
  dense_.pop_back();
}

void PairTable::Clear() {
  dense_.clear();
  index_.clear();
}

// ---- Surfaces ---------------------------------------------------------------------------------

namespace {

// The collider behind one side of a new contact point: a compound child or a single shape
// carries its record in the shape; a mesh triangle only in the collision object.
const ColliderRecord* SurfaceOf(const btCollisionObjectWrapper* w) {
  if (void* p = w->getCollisionShape()->getUserPointer()) return static_cast<ColliderRecord*>(p);
  const btCollisionObject* o = w->getCollisionObject();
  if (o->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(o->getUserPointer());
  return nullptr;
}

}  // namespace

bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
  const ColliderRecord* a = SurfaceOf(w0);
  const ColliderRecord* b = SurfaceOf(w1);
  if (!a || !b) return false;
  point.m_combinedFriction =
      CombineMaterialValues(a->friction, a->frictionCombine, b->friction, b->frictionCombine);
  point.m_combinedRestitution =
      CombineMaterialValues(a->bounciness, a->bounceCombine, b->bounciness, b->bounceCombine);
  return true;
}

// ---- Gathering --------------------------------------------------------------------------------

inline ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object,
                                                      int childIndex) const {
  if (object->getUserIndex() == kColliderTag) {
    return static_cast<ColliderRecord*>(object->getUserPointer());
  }
  if (object->getUserIndex() != kBodyTag) return nullptr;
  const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
  if (!b->usesCompound) return b->solids.empty() ? nullptr : b->solids[0];
  if (childIndex < 0 || std::size_t(childIndex) >= b->solids.size()) return nullptr;
  return b->solids[std::size_t(childIndex)];
}

bool PhysicsWorld::Impl::HasListeners(const SceneObject& object, bool trigger) const {
  const Hook hook = trigger ? Hook::TriggerReports : Hook::CollisionReports;
  for (const auto& c : object.Components()) {
    if (c->Type().Uses(hook)) return true;
  }
  return false;
}

void PhysicsWorld::Impl::FindListeners(ColliderRecord& c) {
  const SceneObject& own = c.component->Object();
  const SceneObject* bodyObject =
      c.owner && &c.owner->component->Object() != &own ? &c.owner->component->Object() : nullptr;
  for (bool kind : {false, true}) {
    uint8_t bits = HasListeners(own, kind) ? 1 : 0;
    if (bodyObject && HasListeners(*bodyObject, kind)) bits |= 2;
    c.listeners[kind] = bits;
  }
  c.listenersVersion = c.scene->ComponentsVersion();
  c.listenersOwner = c.owner;
}

inline uint8_t PhysicsWorld::Impl::ListenersOf(ColliderRecord& c, bool trigger) {
  if (c.listenersVersion != c.scene->ComponentsVersion() || c.listenersOwner != c.owner) {
    FindListeners(c);
  }
  return c.listeners[trigger];
}

ReportEvent PhysicsWorld::Impl::ExitOf(const PairState& pair) {
  ReportEvent e{pair.a, pair.b, pair.trigger, ReportPhase::Exit, pair.relativeVelocity};
  if (ColliderRecord* a = colliders_.Get(pair.a)) e.listenersA = ListenersOf(*a, pair.trigger);
  if (ColliderRecord* b = colliders_.Get(pair.b)) e.listenersB = ListenersOf(*b, pair.trigger);
  return e;
}

void PhysicsWorld::Impl::GatherReports() {
  events_.clear();
  contacts_.clear();
  // The pairs the step's solver answered, found at the poses the step began with (a kinematic
  // mover's push among them), then the pairs that met during the step.
  GatherTouches();
  FindTouchesAfterStep();
  GatherTouches();

  // Pairs not seen in this step have parted.
  auto& pairs = pairs_.Pairs();
  for (std::size_t i = pairs.size(); i-- > 0;) {
    if (pairs[i].lastStep == stepIndex_) continue;
    events_.push_back(ExitOf(pairs[i]));
    pairs_.RemoveAt(i);
  }
}

void PhysicsWorld::Impl::GatherTouches() {
  ++passIndex_;
  extraManifolds_.clear();
  auto velocityOf = [](const ColliderRecord& c) {
    return c.placedOn ? c.placedOn->preSolveVelocity : Vec3(0);
  };

  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int count = m->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // Solids touch while their manifold holds points (the solver answers those); trigger
    // volumes only while they really overlap.
    int touching = trigger ? -1 : 0;
    if (trigger) {
      for (int k = 0; k < count && touching < 0; ++k) {
        if (m->getContactPoint(k).getDistance() <= 0) touching = k;
      }
    }
    // A trigger pair's manifold holds the points of the last look's test only (see
    // PhysicsDispatcher): a kept point would measure along the normal it was found with, which
    // says nothing once the volumes have moved on.
    if (touching < 0) continue;
    const btManifoldPoint& point = m->getContactPoint(touching);
    ColliderRecord* c0 = ColliderOf(o0, point.m_index0);
    ColliderRecord* c1 = ColliderOf(o1, point.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    bool swapped = c0->serial > c1->serial;
    ColliderRecord* a = swapped ? c1 : c0;
    ColliderRecord* b = swapped ? c0 : c1;
    uint64_t key = (uint64_t(a->serial) << 32) | b->serial;

    PairState* pair = pairs_.Find(key);
    ReportPhase phase = ReportPhase::Stay;
    if (!pair) {
      pair = &pairs_.Insert(key);
      pair->a = a->id;
      pair->b = b->id;
      phase = ReportPhase::Enter;
    } else if (pair->lastStep == stepIndex_) {
      // Seen by an earlier look in this step: its report stands. A second manifold of the same
      // pair in this look: its points join the first one's report.
      if (!trigger && pair->lastPass == passIndex_) extraManifolds_.push_back({pair->eventIndex, m});
      continue;
    }
    if (phase == ReportPhase::Enter) {
      pair->trigger = trigger;
      pair->relativeVelocity = trigger ? Vec3(0) : velocityOf(*b) - velocityOf(*a);
    }
    pair->lastStep = stepIndex_;
    pair->lastPass = passIndex_;
    pair->eventIndex = uint32_t(events_.size());
    ReportEvent e{a->id, b->id, trigger, phase, pair->relativeVelocity};
    e.listenersA = ListenersOf(*a, trigger);
    e.listenersB = ListenersOf(*b, trigger);
    if (!trigger && (e.listenersA | e.listenersB)) {
      // Bullet's normal points from body1 towards body0; a's report wants it towards a.
      e.contactBegin = uint32_t(contacts_.size());
      AppendContacts(*m, swapped);
      e.contactCount = uint32_t(contacts_.size()) - e.contactBegin;
    }
    events_.push_back(e);
  }

  for (const auto& [eventIndex, m] : extraManifolds_) {
    ReportEvent& e = events_[eventIndex];
    if (!(e.listenersA | e.listenersB)) continue;
    // Gather the event's points at the end of the list, then the extra manifold's.
    uint32_t begin = uint32_t(contacts_.size());
    for (uint32_t k = 0; k < e.contactCount; ++k) contacts_.push_back(contacts_[e.contactBegin + k]);
    // Flip when this manifold's body0 is not a's side.
    const ColliderRecord* a = colliders_.Get(e.a);
    AppendContacts(*m, ColliderOf(m->getBody0(), m->getContactPoint(0).m_index0) != a);
    e.contactBegin = begin;
    e.contactCount = uint32_t(contacts_.size()) - begin;
  }
}

void PhysicsWorld::Impl::AppendContacts(const btPersistentManifold& m, bool flip) {
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& p = m.getContactPoint(k);
    Vec3 normal = FromBt(p.m_normalWorldOnB);
    contacts_.push_back({(FromBt(p.m_positionWorldOnA) + FromBt(p.m_positionWorldOnB)) * 0.5f,
                         flip ? -normal : normal, p.getDistance()});
  }
}

// ---- Delivery ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::DeliverReports() { Deliver(events_); }

void PhysicsWorld::Impl::ReportDestroyedPairs() {
  // A collider is marked for removal, or made on an object that is, only with a change the
  // scene counts: with both counts as at the last search, no pair has a side that is going.
  // (A pair whose collider is freed leaves the table with it.)
  if (scene_) {
    const SceneVersions now{scene_, scene_->ActivityVersion(), scene_->ComponentsVersion()};
    if (now == goingSearched_) return;
    goingSearched_ = now;
  }
  std::vector<ReportEvent> exits;
  auto& pairs = pairs_.Pairs();
  for (std::size_t i = pairs.size(); i-- > 0;) {
    const ColliderRecord* a = colliders_.Get(pairs[i].a);
    const ColliderRecord* b = colliders_.Get(pairs[i].b);
    if (a && b && !a->component->IsDestroyed() && !b->component->IsDestroyed()) continue;
    exits.push_back(ExitOf(pairs[i]));
    pairs_.RemoveAt(i);
  }
  Deliver(exits);
}

void PhysicsWorld::Impl::Deliver(const std::vector<ReportEvent>& events) {
  // By index: a report may start a query, which never adds events, but stay safe anyway.
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!(events[i].listenersA | events[i].listenersB)) continue;
    const ReportEvent e = events[i];
    ColliderRecord* a = colliders_.Get(e.a);
    ColliderRecord* b = colliders_.Get(e.b);
    if (!a || !b) continue;
    if (e.listenersA) {
      DeliverSide(e, *a, *b, true, e.listenersA);
      // The first side's report may have removed the second (a scene load in a test).
      a = colliders_.Get(e.a);
      b = colliders_.Get(e.b);
      if (!a || !b) continue;
    }
    if (e.listenersB) DeliverSide(e, *b, *a, false, e.listenersB);
  }
}

void PhysicsWorld::Impl::DeliverSide(const ReportEvent& e, ColliderRecord& self,
                                     ColliderRecord& other, bool sideA, uint8_t listeners) {
  Collider& me = *self.component;
  // The side that is going gets no report of its going.
  if (e.phase == ReportPhase::Exit && me.IsDestroyed()) return;
  SceneObject& own = me.Object();
  RigidBody* body = self.owner ? self.owner->component : nullptr;
  SceneObject* bodyObject = body && &body->Object() != &own ? &body->Object() : nullptr;

  auto send = [&](SceneObject& receiver) {
    if (!receiver.ActiveInScene()) return;
    // The step a pair starts to touch reports enter, then stay like every step it touches.
    if (e.trigger) {
      Collider& o = *other.component;
      receiver.ForEachComponent([&](Component& c) {
        if (!c.Type().Uses(Hook::TriggerReports)) return;
        switch (e.phase) {
          case ReportPhase::Enter:
            c.OnTriggerEnter(o);
            c.OnTriggerStay(o);
            break;
          case ReportPhase::Stay: c.OnTriggerStay(o); break;
          case ReportPhase::Exit: c.OnTriggerExit(o); break;
        }
      });
      return;
    }
    Collision collision;
    collision.collider = other.component;
    collision.rigidBody = other.owner ? other.owner->component : nullptr;
    collision.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    if (e.contactCount > 0) {
      std::span<const ContactPoint> seen(contacts_.data() + e.contactBegin, e.contactCount);
      if (!sideA) {
        flipped_.assign(seen.begin(), seen.end());
        for (ContactPoint& p : flipped_) p.normal = -p.normal;
        seen = flipped_;
      }
      collision.contacts = seen;
    }
    receiver.ForEachComponent([&](Component& c) {
      if (!c.Type().Uses(Hook::CollisionReports)) return;
      switch (e.phase) {
        case ReportPhase::Enter:
          c.OnCollisionEnter(collision);
          c.OnCollisionStay(collision);
          break;
        case ReportPhase::Stay: c.OnCollisionStay(collision); break;
        case ReportPhase::Exit: c.OnCollisionExit(collision); break;
      }
    });
  };
  if (listeners & 1) send(own);
  if (bodyObject && (listeners & 2)) send(*bodyObject);
}

}  // namespace ct
