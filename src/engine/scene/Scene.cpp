#include "engine/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

#include "engine/scene/Engine.h"

namespace ct {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Components learn of their end while the whole scene still stands.
  ForEachObject([](SceneObject& o) {
    for (const auto& c : o.Components()) {
      if (c->created_) c->OnRemove();
    }
  });
  physicsStepList_.clear();
  frameList_.clear();
  lateFrameList_.clear();
  guiList_.clear();
  debugDrawList_.clear();
  pendingStart_.clear();
  roots_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  assert((!parent || &parent->GetScene() == this) && "CreateObject: parent is in another scene");
  auto made = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *made;
  o.parent_ = parent;
  o.RefreshActiveInScene(parent ? parent->ActiveInScene() : true);
  (parent ? parent->children_ : roots_).push_back(std::move(made));
  return o;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  return FindFirst([&](SceneObject& o) { return o.ActiveInScene() && o.tag == tag; });
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<SceneObject*> out;
  ForEachObject([&](SceneObject& o) {
    if ((includeInactive || o.ActiveInScene()) && o.tag == tag) out.push_back(&o);
  });
  return out;
}

SceneObject* Scene::FindObject(std::string_view name, bool includeInactive) const {
  return FindFirst(
      [&](SceneObject& o) { return o.name == name && (includeInactive || o.ActiveInScene()); });
}

SceneObject* Scene::FindByPath(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Transform* t = root->transform.Find(path.substr(slash + 1))) return &t->Object();
  }
  return nullptr;
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    delayed_.push_back({Handle<SceneObject>(&object), {},
                        engine_.GetTime().GameTime() + delaySeconds});
    return;
  }
  object.MarkDestroyed();
  anyDestroyed_ = true;
}

void Scene::Destroy(Component& component, float delaySeconds) {
  if (delaySeconds > 0) {
    delayed_.push_back({{}, Handle<Component>(&component),
                        engine_.GetTime().GameTime() + delaySeconds});
    return;
  }
  component.destroyed_ = true;
  ++activityVersion_;
  anyDestroyed_ = true;
}

Scene::CreationRun::~CreationRun() {
  if (--scene_.creationDepth_ == 0) scene_.engine_.FinishCreation();
}

void Scene::MakeLive() {
  CreationRun run(*this);
  live_ = true;
  // Snapshot the roots: objects made by creation callbacks are created as they are made.
  std::vector<Handle<SceneObject>> roots;
  for (const auto& r : roots_) roots.emplace_back(r.get());
  for (auto& h : roots) {
    if (SceneObject* o = h.Get()) o->RunCreation();
  }
}

std::vector<Component*>& Scene::ListFor(Hook hook) {
  switch (hook) {
    case Hook::PhysicsStep: return physicsStepList_;
    case Hook::Frame: return frameList_;
    case Hook::LateFrame: return lateFrameList_;
    case Hook::Gui: return guiList_;
    case Hook::DebugDraw: return debugDrawList_;
    // Reports go to the objects that touch, not through a list.
    case Hook::TriggerReports:
    case Hook::CollisionReports: break;
  }
  return frameList_;
}

void Scene::OnComponentAdded(Component& c) {
  ++componentsVersion_;
  if (live_ && c.Object().ActiveInScene()) RunCreation(c);
}

void Scene::RunCreation(Component& c) {
  c.created_ = true;
  for (Hook h : {Hook::PhysicsStep, Hook::Frame, Hook::LateFrame, Hook::Gui, Hook::DebugDraw}) {
    if (c.Type().Uses(h)) ListFor(h).push_back(&c);
  }
  pendingStart_.push_back(&c);
  ++startsQueued_;
  c.OnCreate();
}

void Scene::RunPendingStarts() {
  // Components that wait for their object or themselves to be switched on are asked every
  // frame; until something is queued, switched or activated, none of them can be ready.
  const StartConditions before = StartConditionsNow();
  if (startsSettled_ == before) return;
  // Starts may create components that are ready at once: they start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->started_ || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    c->OnStart();
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
  // A start may switch on or activate a component queued before it, which then starts in the
  // next frame's pass: only a pass that changed nothing settles the queue.
  if (StartConditionsNow() == before) {
    startsSettled_ = before;
  } else {
    startsSettled_.reset();
  }
}

void Scene::DueDelayedDestroys(double gameTime) {
  for (std::size_t i = 0; i < delayed_.size();) {
    DelayedDestroy& d = delayed_[i];
    if (d.dueTime > gameTime) {
      ++i;
      continue;
    }
    if (SceneObject* o = d.object.Get()) {
      o->MarkDestroyed();
      anyDestroyed_ = true;
    } else if (Component* c = d.component.Get()) {
      c->destroyed_ = true;
      ++activityVersion_;
      anyDestroyed_ = true;
    }
    delayed_[i] = delayed_.back();
    delayed_.pop_back();
  }
}

void Scene::RemoveDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  ++componentsVersion_;

  // Everything that goes, found before anything is freed.
  std::vector<Component*> leaving;
  ForEachObject([&](SceneObject& o) {
    for (const auto& c : o.Components()) {
      if (c->IsDestroyed()) leaving.push_back(c.get());
    }
  });
  auto gone = [&](Component* c) { return c->IsDestroyed(); };
  for (auto* list : {&physicsStepList_, &frameList_, &lateFrameList_, &guiList_, &debugDrawList_, &pendingStart_}) {
    std::erase_if(*list, gone);
  }
  for (Component* c : leaving) {
    if (c->created_) c->OnRemove();
  }

  // Free the components marked on their own, then the objects (with their subtrees).
  ForEachObject([](SceneObject& o) {
    if (o.IsDestroyed()) return;
    std::erase_if(o.components_, [](const auto& c) { return c->destroyed_; });
  });
  std::vector<SceneObject*> objects;
  ForEachObject([&](SceneObject& o) { objects.push_back(&o); });
  auto freeMarked = [](std::vector<std::unique_ptr<SceneObject>>& v) {
    std::erase_if(v, [](const auto& o) { return o->IsDestroyed(); });
  };
  // Children of marked objects are marked too, so erasing at the highest marked level frees
  // each subtree once; walk from the leaves up so no pointer in `objects` is used after free.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    SceneObject* o = *it;
    if (!o->IsDestroyed()) freeMarked(o->children_);
  }
  freeMarked(roots_);
}

bool Scene::TakeCopyAllowance(std::size_t objects, std::string_view what) {
  const int64_t frame = engine_.GetTime().FrameCount();
  if (frame != copyFrame_) {
    copyFrame_ = frame;
    copiedThisFrame_ = 0;
    copyRefusedThisFrame_ = false;
  }
  if (!copyRefusedThisFrame_ && objects <= kMostCopiedObjectsPerFrame - copiedThisFrame_) {
    copiedThisFrame_ += objects;
    return true;
  }
  if (!copyRefusedThisFrame_) {
    copyRefusedThisFrame_ = true;
    Log::Error(fmt::format("Not copying {} ({} objects) or anything else this frame: copies "
                           "already made {} of the {} objects a frame may add to scene \"{}\"",
                           what, objects, copiedThisFrame_, kMostCopiedObjectsPerFrame, name_));
  }
  return false;
}

}  // namespace ct
