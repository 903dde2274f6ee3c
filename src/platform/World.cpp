/*
 * Runs the life of scene objects: building or copying them, waking their components, calling the
 * frame hooks, resuming coroutines and taking objects apart. A world holds its objects by slot and
 * keeps a second, shorter list of the components that have frame hooks. RunStarts must come before
 * the update passes, which skip components not yet started. Destroy only queues; FlushDestroyed
 * runs the hooks, moves the remains to a graveyard and frees them in small portions. Hooks can
 * call back into the world at many points, so loops go by index or over moved-out lists, and flags
 * are set before the hook they guard.
 */
#include "platform/World.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace engine {

// ---------------------------------------------------------------- World

namespace {
// Orders the delayed destroys as a heap with the earliest due on top.
constexpr auto laterDue = [](const auto& a, const auto& b) { return a.at > b.at; };
}  // namespace

World::~World() {
  // Sequences whose owners went with a Clear wait for a pass that no longer comes.
  for (Running& r : coroutines_)
    if (r.handle) r.handle.destroy();
}

GameObject* World::createRaw(const std::string& name, GameObject* parent) {
  auto o = std::make_shared<GameObject>(GameObject::Key{});
  o->self_ = o;
  o->world_ = this;
  o->id_ = nextId_++;
  o->name = name;
  // slot_ mirrors the index in objects_, so destroyNow reaches the entry without a search.
  // Whatever moves entries must rewrite it, as bury does.
  o->slot_ = objects_.size();
  GameObject* raw = o.get();
  objects_.push_back(std::move(o));
  if (batchDepth_ > 0 && live_) batchAwake_.push_back(raw);
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    parent->note(kWatchRelinked);
    // Takes over the parent's shown state only; cloneTree works it out again once the copy's own
    // flag is known.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return raw;
}

GameObject* World::Create(const std::string& name, GameObject* parent) { return createRaw(name, parent); }

// Copies depth first, so a parent is made before its children and its components register ahead of
// theirs. No hook runs here: the caller or EndBatch wakes the finished tree.
GameObject* World::cloneTree(const GameObject* src, GameObject* parent) {
  GameObject* o = createRaw(src->name, parent);
  o->tag = src->tag;
  o->localPosition_ = src->localPosition_;
  o->localRotation_ = src->localRotation_;
  o->localScale_ = src->localScale_;
  o->activeSelf_ = src->activeSelf_;
  // createRaw has just copied the parent's state, which is wrong for a copy whose own flag is off.
  o->activeInHierarchy_ = src->activeSelf_ && (!parent || parent->activeInHierarchy_);
  o->components_.reserve(src->components_.size());
  o->children_.reserve(src->children_.size());
  for (auto& c : src->components_) {
    if (c->destroyed()) continue;
    std::shared_ptr<Component> copy = c->CloneShared();
    copy->owner_ = o;
    copy->self_ = copy;
    Component* raw = copy.get();
    o->components_.push_back(std::move(copy));
    registerComponent(o, raw);
  }
  for (auto* ch : src->children_) cloneTree(ch, o);
  return o;
}

GameObject* World::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is null");
    return nullptr;
  }
  GameObject* o = cloneTree(original, parent);
  o->name = original->name + "(Clone)";
  // With a batch open, createRaw has already queued the copy and its descendants, so waking is
  // left to EndBatch.
  if (batchDepth_ == 0 && o->activeInHierarchy_) awaken(o);
  return o;
}

GameObject* World::Instantiate(const GameObject* original, Vec3 position, Quat rotation, GameObject* parent) {
  // The other overload logs the null and returns it; going there first means no batch is opened
  // and o is not used as null below.
  if (!original) return Instantiate(original, parent);
  // Place the copy before it wakes, so its Awake already sees where it is.
  BeginBatch();
  GameObject* o = Instantiate(original, parent);
  o->SetPosition(position);
  o->SetRotation(rotation);
  EndBatch();
  return o;
}

// Only live components with frame hooks take a place in frameList_. frameSlot_ mirrors that place,
// and registration order is the order in which the frame passes call them.
void World::registerComponent(GameObject* o, Component* c) {
  if (!live_ || !c->hasFrameHooks()) return;
  c->frameSlot_ = frameList_.size();
  frameList_.push_back(c);
}

// Wakes this object's components before its children. Each component gets Awake and then, if it is
// still enabled, OnEnable before the next one is touched.
void World::awaken(GameObject* o) {
  if (!o || o->pendingDestroy_ || !o->activeInHierarchy_) return;
  // Index loop: an Awake may add components or children.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->destroyed_ || c->awoken_) continue;
    // Set before the call, so an Awake that hides and shows its own object does not get a second
    // Awake through refreshActive.
    c->awoken_ = true;
    c->Awake();
    // This Awake hid the object. The components and children not reached yet are woken by
    // refreshActive when it is shown again.
    if (!o->activeInHierarchy_) return;
    if (c->enabled_ && !c->destroyed_) notifyEnable(c);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) awaken(o->children_[i]);
}

// enableNotified_ makes OnEnable and OnDisable alternate however many paths ask for them. It
// changes before the hook runs, so a nested call finds the work done.
void World::notifyEnable(Component* c) {
  if (c->enableNotified_) return;
  c->enableNotified_ = true;
  c->OnEnable();
}

void World::notifyDisable(Component* c) {
  if (!c->enableNotified_) return;
  c->enableNotified_ = false;
  c->OnDisable();
}

void World::TakeWatchChanges(std::vector<WatchReport>& out, bool& lost) {
  out.clear();
  for (GameObject* o : watchList_) {
    out.push_back({o, o->watchBits_});
    // Zero bits mean "not on the list", so this reset is what lets note list the object again.
    o->watchBits_ = 0;
  }
  watchList_.clear();
  lost = watchLost_;
  watchLost_ = false;
}

// Non-zero bits mean the object is on watchList_, so an object with nothing to report skips the
// linear search.
void World::dropWatched(GameObject* o) {
  if (o->watchBits_ == 0) return;
  watchList_.erase(std::remove(watchList_.begin(), watchList_.end(), o), watchList_.end());
  o->watchBits_ = 0;
}

void World::BeginBatch() { ++batchDepth_; }

void World::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  // Taken out of the member first: an Awake may open a batch of its own and append to batchAwake_
  // while this loop runs. Only the outermost EndBatch gets here.
  auto list = std::move(batchAwake_);
  batchAwake_.clear();
  // Everything made during the batch wakes in creation order (a copy or a child wakes with
  // the first of its ancestors to be made in the batch). One destroyed meanwhile is still in
  // the graveyard (nothing is freed while a batch is open) and stays asleep.
  for (GameObject* o : list) awaken(o);
}

void World::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->pendingDestroy_) return;
  if (delaySeconds > 0.0f) {
    // Held weakly, so the entry lapses if the object is freed before its time. At time 10 with a
    // delay of 2.5 it falls due at 12.5.
    delayed_.push_back({obj->weak(), Time::time + delaySeconds, delayedSeq_++});
    std::push_heap(delayed_.begin(), delayed_.end(), laterDue);
    return;
  }
  // Makes repeated requests do nothing and keeps a sleeping object asleep. Components already
  // started still get their hooks until bury runs, since the frame passes don't test this flag.
  obj->pendingDestroy_ = true;
  pendingObjects_.push_back(obj->weak());
}

// No pending flag is kept here: a component queued twice still gets one OnDestroy, because
// destroyComponentNow returns early once destroyed_ is set.
void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  pendingComponents_.push_back(c->weak());
}

void World::DestroyImmediate(GameObject* obj) {
  if (obj) destroyNow(obj);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  if (obj->parent_) obj->SetParent(nullptr, true);  // only whole roots survive
  // Set after the detach and read on roots only. SetParent clears it as soon as the object goes
  // under another parent.
  obj->survivesLoad_ = true;
}

// The order is OnDisable, OnDestroy, then destroyed_. A component that never woke gets no
// OnDestroy, and one on a hidden object had its OnDisable when the object was hidden.
void World::destroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  GameObject* o = c->owner_;
  if (o && o->activeInHierarchy_) notifyDisable(c);
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  StopCoroutines(c);
  // A component that never registered has no entry of its own, so the slot counts only if it
  // really points back at this component.
  if (live_ && c->frameSlot_ < frameList_.size() && frameList_[c->frameSlot_] == c) {
    // Leaves a hole instead of erasing, because a frame pass may be walking the list by index
    // right now. bury closes it.
    frameList_[c->frameSlot_] = nullptr;
    ++frameHoles_;
  }
}

// Takes a whole subtree apart at once. Every nested call unlinks its object from the parent, which
// is what shrinks children_ and ends the loop below.
void World::destroyNow(GameObject* o) {
  if (!o || o->world_ != this) return;
  // The world's own handle keeps it alive until it moves to the graveyard below.
  if (o->slot_ >= objects_.size() || objects_[o->slot_].get() != o) return;  // already gone
  o->pendingDestroy_ = true;
  // Children first, each with its own hooks.
  while (!o->children_.empty()) destroyNow(o->children_.back());
  for (auto& c : o->components_) destroyComponentNow(c.get());
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    if (!sib.empty() && sib.back() == o)
      sib.pop_back();  // children go last first
    else
      sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
    o->parent_->note(kWatchRelinked);
    o->parent_ = nullptr;
  }
  // watchList_ holds raw pointers, so the object must leave it before it can be freed. watchLost_
  // tells the next TakeWatchChanges that one went away.
  if (o->watched_) {
    dropWatched(o);
    o->watched_ = false;
    watchLost_ = true;
  }
  // Freed at the end of the frame: a component may be destroying its own object from inside a
  // hook. A hook may also have destroyed it meanwhile, which has moved it there already.
  if (objects_[o->slot_].get() == o) {
    // The move leaves a null in objects_, so the other objects keep their slots and the lookups
    // have to skip nulls.
    graveyard_.push_back(std::move(objects_[o->slot_]));
    ++objectHoles_;
  }
}

void World::FlushDestroyed(std::chrono::steady_clock::time_point frameStart) {
  // bury must come first, as releaseGraveyard frees only the objects that bury has marked.
  bury();
  releaseGraveyard(false, frameStart);
}

void World::bury() {
  if (!delayed_.empty() && Time::time >= delayed_.front().at) {
    due_.clear();
    while (!delayed_.empty() && Time::time >= delayed_.front().at) {
      std::pop_heap(delayed_.begin(), delayed_.end(), laterDue);
      due_.push_back(std::move(delayed_.back()));
      delayed_.pop_back();
    }
    // The heap yields due times, but objects due in the same frame go in the order they were asked
    // for. If A is asked first with delay 2 and B next with delay 1, and a slow frame passes both,
    // B pops first and the sort puts A back in front.
    std::sort(due_.begin(), due_.end(), [](const Delayed& a, const Delayed& b) { return a.seq < b.seq; });
    for (auto& d : due_)
      if (auto o = d.obj.lock()) Destroy(o.get());
    due_.clear();
  }
  // Destruction may queue more (an OnDestroy destroying others): loop until quiet.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // Moved out first, because the hooks run by destroyNow may push onto pendingObjects_. Those
    // wait for the next round of the loop.
    auto objs = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& w : objs)
      if (auto o = w.lock()) destroyNow(o.get());
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& w : comps)
      if (auto c = w.lock()) {
        destroyComponentNow(c.get());
        if (GameObject* o = c->owner_) {
          auto& list = o->components_;
          // Drops the owner's reference; c keeps the component alive until it is moved to the
          // graveyard.
          list.erase(std::remove(list.begin(), list.end(), c), list.end());
        }
        graveyardComponents_.push_back(std::move(c));
      }
  }
  // StopCoroutines only marks entries dead. Their frames go here, before releaseGraveyard can free
  // the components that owned them.
  cleanCoroutines();
  // The frame passes walk frameList_ every frame: its holes close at once (it is short). The
  // object list is long and only searched: its holes wait until they are a quarter of it, so
  // a tall tower's every small effect does not pay for a walk over the whole world.
  if (frameHoles_ > 0) {
    // Closes the holes in order and renumbers: [A, null, B] becomes [A, B] and B's slot goes from
    // 2 to 1.
    size_t n = 0;
    for (size_t i = 0; i < frameList_.size(); ++i)
      if (Component* c = frameList_[i]) {
        c->frameSlot_ = n;
        frameList_[n++] = c;
      }
    frameList_.resize(n);
    frameHoles_ = 0;
  }
  // With 1000 slots, 249 holes give 996 and the list is left alone; 250 holes give 1000 and it is
  // packed.
  if (objectHoles_ > 0 && objectHoles_ * 4 >= objects_.size()) {
    size_t n = 0;
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i]) {
        // The slot is written before the move, which may empty objects_[i]. Until the first hole n
        // equals i, and a shared_ptr move-assigned to itself keeps its value.
        objects_[i]->slot_ = n;
        objects_[n++] = std::move(objects_[i]);
      }
    objects_.resize(n);
    objectHoles_ = 0;
  }
  // An object sent to the graveyard after this point, for instance by DestroyImmediate in the next
  // frame, is not freed until another bury has passed over it.
  for (; buried_ < graveyard_.size(); ++buried_) graveyard_[buried_]->buried_ = true;
}

void World::releaseGraveyard(bool all, std::chrono::steady_clock::time_point frameStart) {
  // Freeing is all this costs; nothing can reach a buried object, so when it happens is unseen.
  if (freedComponents_ == graveyardComponents_.size() && freed_ == buried_) return;
  if (batchDepth_ > 0 && !all) return;  // the batch's list still points at what it made
  constexpr auto kBudget = std::chrono::microseconds(60);
  // A frame this long already (a level built, a new tower filed) frees nothing; the frames of
  // play after it are short.
  constexpr auto kBusyFrame = std::chrono::microseconds(250);
  constexpr int kMostPutOff = 4;
  const auto start = std::chrono::steady_clock::now();
  // A zero frameStart means none was given, so nothing is put off. After four busy frames in a row
  // the fifth frees anyway, so the graveyard can't wait forever.
  if (!all && frameStart.time_since_epoch().count() != 0 && start - frameStart >= kBusyFrame &&
      freesPutOff_ < kMostPutOff) {
    ++freesPutOff_;
    return;
  }
  freesPutOff_ = 0;
  size_t n = 0;
  // Reads the clock only on every 16th check, so 15 entries go before the first reading. The count
  // runs on into the second loop, which may free up to 15 more after the budget ended the first.
  auto spent = [&] { return !all && (++n & 15) == 0 && std::chrono::steady_clock::now() - start >= kBudget; };
  while (freedComponents_ < graveyardComponents_.size() && !spent()) graveyardComponents_[freedComponents_++].reset();
  while (freed_ < buried_ && !spent()) graveyard_[freed_++].reset();
  if (freedComponents_ == graveyardComponents_.size()) {
    graveyardComponents_.clear();
    freedComponents_ = 0;
  }
  if (freed_ == graveyard_.size()) {
    graveyard_.clear();
    freed_ = buried_ = 0;
  } else if (freed_ > 4096 && freed_ * 2 > graveyard_.size()) {
    // Entries below freed_ are null by now; cutting them off stops the vector growing when
    // destroys keep coming. With 10000 entries, all buried and 5001 freed, buried_ becomes 4999
    // and freed_ 0. buried_ must be lowered before freed_ is reset.
    graveyard_.erase(graveyard_.begin(), graveyard_.begin() + std::ptrdiff_t(freed_));
    buried_ -= freed_;
    freed_ = 0;
  }
}

// A linear scan past the holes. bury packs the list without reordering it, so the first match is
// the earliest made.
GameObject* World::Find(const std::string& name, bool includeInactive) const {
  for (auto& o : objects_)
    if (o && (includeInactive || o->activeInHierarchy_) && o->name == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::Objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  // Leaves out objects already queued for destruction, which Find still returns.
  for (auto& o : objects_)
    if (o && !o->pendingDestroy_) out.push_back(o.get());
  return out;
}

size_t World::ObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o && !o->pendingDestroy_) ++n;
  return n;
}

// ------------------------------------------------------------ frame passes

void World::RunStarts() {
  // The length is fixed up front: a component registered by a Start lands past n and waits for the
  // next call.
  const size_t n = frameList_.size();
  const bool covered = Application::isCovered();
  for (size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (!c || c->started_ || !c->awoken_ || c->destroyed_ || !c->enabled_) continue;
    if (!c->owner_->activeInHierarchy_ || (covered && !c->runsWhileCovered())) continue;
    // Once per component. One that is disabled or hidden now is looked at again on later passes.
    c->started_ = true;
    c->Start();
  }
}

// Every started, enabled component of a shown object in the order they were made; while the
// game is covered, only those that run while covered.
template <class Hook>
void World::runFrameHook(Hook hook) {
  const size_t n = frameList_.size();
  const bool covered = Application::isCovered();
  for (size_t i = 0; i < n; ++i) {
    // Read afresh each time, since an earlier hook in this pass may have destroyed the component
    // and left a null.
    Component* c = frameList_[i];
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_ &&
        (!covered || c->runsWhileCovered()))
      hook(c);
  }
}

void World::RunUpdates() {
  runFrameHook([](Component* c) { c->Update(); });
}

void World::RunLateUpdates() {
  runFrameHook([](Component* c) { c->LateUpdate(); });
}

// Every awake component with frame hooks, by index: a hook may add components.
template <class Hook>
void World::broadcast(Hook hook) {
  // Unlike runFrameHook, this also reaches disabled components and hidden objects, and goes on
  // while covered. The size is reread, so a component that a hook adds and wakes is told too.
  for (size_t i = 0; i < frameList_.size(); ++i)
    if (Component* c = frameList_[i]; c && c->awoken_ && !c->destroyed_) hook(c);
}

void World::BroadcastPause(bool paused) {
  broadcast([paused](Component* c) { c->OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
  broadcast([](Component* c) { c->OnApplicationQuit(); });
}

void World::UnloadScene() {
  // Physics hears of the unload while the objects are still whole.
  if (PhysicsModule* physics = live_ ? Engine::Running().physics() : nullptr) physics->SceneUnloading(*this);
  // Gathered first because destroyNow changes objects_ and its hooks may add to it. The raw
  // pointers hold, as destroyed objects stay in the graveyard, and destroyNow returns for a root
  // that a hook already destroyed.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->parent_ && !o->survivesLoad_) roots.push_back(o.get());
  for (auto* r : roots) destroyNow(r);
  pendingObjects_.clear();
  delayed_.clear();
  bury();  // the frees wait for the frame's end, where they take their share of time
}

void World::Clear() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (o && !o->parent_) roots.push_back(o.get());
  for (auto* r : roots) destroyNow(r);
  pendingObjects_.clear();
  pendingComponents_.clear();
  delayed_.clear();
  // Needed before the release even with the queues empty: only objects that bury has marked are
  // freed.
  bury();
  releaseGraveyard(true);
  batchDepth_ = 0;
  // Its pointers would refer to freed objects by now. With the depth at zero, an EndBatch still to
  // come returns without doing anything.
  batchAwake_.clear();
}

// ------------------------------------------------------------ coroutines

void World::AddCoroutine(Component* owner, Coroutine::Handle h) {
  if (!h) return;
  // A nested sequence takes its owner from here, so stopping the component stops both.
  h.promise().owner = owner;
  if (owner) owner->ranCoroutine_ = true;
  coroutines_.push_back({owner ? owner->weak() : std::weak_ptr<Component>{}, owner, h, false});
  // Runs the sequence up to its first wait before returning to the caller.
  resumeAt(coroutines_.size() - 1);
}

// Marks only, since a sequence may stop its own owner while it is running; cleanCoroutines frees
// the frames later.
void World::StopCoroutines(Component* owner) {
  if (owner && !owner->ranCoroutine_) return;  // a tower's thousands of segments never run one
  for (auto& r : coroutines_)
    if (r.ownerRaw == owner) r.dead = true;
}

// A hidden owner counts as gone, so its sequences end and do not resume when it is shown again. A
// merely disabled component keeps them.
bool World::ownerGone(const Running& r) const {
  if (!r.ownerRaw) return false;
  auto owner = r.owner.lock();
  return !owner || owner->destroyed_ || !owner->owner_ || !owner->owner_->activeInHierarchy_;
}

void World::resumeAt(size_t index) {
  Coroutine::Handle h = coroutines_[index].handle;
  // Calls nest when a sequence awaits another, so the previous value is put back afterwards.
  // cleanCoroutines uses executing_ to avoid destroying the frame being run.
  Coroutine::Handle outer = executing_;
  executing_ = h;
  h.resume();  // may append to coroutines_ (a nested sequence), so re-index afterwards
  executing_ = outer;
  auto& p = h.promise();
  if (p.error) {
    // Rethrown only to learn its type and log it. The exception ends this one sequence and the
    // rest of the pass goes on.
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Coroutine stopped by an exception: ") + e.what());
    } catch (...) {
      Log::Error("Coroutine stopped by an unknown exception");
    }
    p.error = nullptr;
    coroutines_[index].dead = true;
  }
  if (h.done()) coroutines_[index].dead = true;
}

void World::RunCoroutines() {
  // Sequences added during the pass have already run to their first wait, so they are first
  // checked on the next pass.
  const size_t n = coroutines_.size();
  const bool covered = Application::isCovered();
  for (size_t i = 0; i < n; ++i) {
    // This reference is good only until resumeAt, which may grow coroutines_; nothing below that
    // call uses it.
    Running& r = coroutines_[i];
    if (r.dead) continue;
    if (ownerGone(r)) {
      r.dead = true;
      continue;
    }
    if (covered && !r.ownerRaw->runsWhileCovered()) continue;
    auto& p = r.handle.promise();
    bool due = false;
    switch (p.wait) {
      case Coroutine::WaitKind::None:
        due = true;
        break;
      case Coroutine::WaitKind::Frame:
        due = Time::frameCount >= p.resumeFrame;
        break;
      case Coroutine::WaitKind::GameTime:
        // The small slack ends a wait on this frame when rounding has put its due time a hair
        // above the clock.
        due = Time::time >= p.resumeAt - 1e-9;
        break;
      case Coroutine::WaitKind::RealTime:
        due = Time::realtimeSinceStartup() >= p.resumeAt - 1e-9;
        break;
      case Coroutine::WaitKind::Child:
        // The flag is set when the child's frame is cleaned up, so a child that ends during this
        // loop lets its parent go on in a later pass. A child that was stopped sets it too, so the
        // parent does not wait forever.
        due = !p.childDone || *p.childDone;
        break;
    }
    if (due) resumeAt(i);
  }
  cleanCoroutines();
}

// Called after each coroutine pass and by bury. A dead sequence that is still executing is passed
// over and keeps its handle, so it stays listed for a later call.
void World::cleanCoroutines() {
  for (auto& r : coroutines_)
    if (r.dead && r.handle && r.handle != executing_) {
      *r.handle.promise().done = true;
      // The done flag is reached through the promise, which lives in this frame, so it has to be
      // set before the destroy.
      r.handle.destroy();
      r.handle = {};
    }
  std::erase_if(coroutines_, [](const Running& r) { return !r.handle; });
}

// ---------------------------------------------------------------- Coroutine

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::GameTime;
  // Only notes the condition; suspending hands control back to World::resumeAt, and RunCoroutines
  // tests it. At time 3 a wait of 0.5 is due at 3.5.
  resumeAt = Time::time + w.seconds;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::RealTime;
  resumeAt = Time::realtimeSinceStartup() + w.seconds;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::Frame;
  // The +1 matters for a sequence started before this frame's coroutine pass: without it, it would
  // go on in the same frame.
  resumeFrame = Time::frameCount + 1;
  return {};
}

std::suspend_always Coroutine::promise_type::await_transform(Coroutine child) {
  Handle h = child.release();
  // An empty child has nothing to finish, so the wait is for one frame.
  if (!h) {
    wait = WaitKind::Frame;
    resumeFrame = Time::frameCount + 1;
    return {};
  }
  wait = WaitKind::Child;
  // Fetched before the handle is given away, as AddCoroutine runs the child at once and the world
  // then decides when its frame is destroyed.
  childDone = h.promise().done;
  World::Current().AddCoroutine(owner, h);
  return {};
}

// ---------------------------------------------------------------- Component

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The new flag is stored either way. A component that is asleep or hidden gets its OnEnable from
  // awaken or refreshActive, which read the flag then.
  if (!owner_ || destroyed_ || !awoken_ || !owner_->activeInHierarchy_) return;
  if (on)
    owner_->world_->notifyEnable(this);
  else
    owner_->world_->notifyDisable(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy_; }

void Component::StartCoroutine(Coroutine routine) {
  Coroutine::Handle h = routine.release();
  if (!h) return;
  if (!owner_ || !owner_->activeInHierarchy_ || destroyed_) {
    Log::Warning("Coroutine couldn't be started because the object is inactive");
    // release has taken the frame from the routine object, so a refused sequence must be destroyed
    // here or it would leak.
    h.destroy();
    return;
  }
  owner_->world_->AddCoroutine(this, h);
}

void Component::StopAllCoroutines() {
  if (owner_) owner_->world_->StopCoroutines(this);
}

// ---------------------------------------------------------------- GameObject

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  return World::Current().Create(name, parent);
}

GameObject::~GameObject() = default;

void GameObject::attach(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->self_ = c;
  components_.push_back(std::move(c));
  // Registered even while asleep, so the frame order is the order of attaching. The passes skip it
  // until it has woken and started.
  world_->registerComponent(this, raw);
  if (!world_->live_) return;
  if (world_->batchDepth_ > 0) return;  // woken by EndBatch
  if (!activeInHierarchy_ || pendingDestroy_) return;
  raw->awoken_ = true;
  raw->Awake();
  // Checked again because Awake may have disabled or destroyed the component or hidden the object.
  if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed_) world_->notifyEnable(raw);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  refreshActive(!parent_ || parent_->activeInHierarchy_);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // A child's state depends only on this result and its own flag, so an unchanged result spares
  // the whole subtree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // While a batch is open only the flags change; EndBatch wakes what was made in it according to
  // the flags it finds.
  const bool lifecycle = world_->live_ && world_->batchDepth_ == 0;
  if (lifecycle) {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (now) {
        if (!c->awoken_) {
          c->awoken_ = true;
          c->Awake();
        }
        if (c->enabled_ && activeInHierarchy_) world_->notifyEnable(c);
      } else {
        world_->notifyDisable(c);
        // Hiding ends the component's sequences for good; showing the object again does not bring
        // them back.
        world_->StopCoroutines(c);
      }
    }
  }
  // Passes the member and not now, because a hook above may have switched this object again.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this object means the link would close a loop and the
  // upward walks would never end.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: an object cannot become its own descendant");
      return;
    }
  // Read before relinking, since all three are worked out through the current parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->note(kWatchRelinked);
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->note(kWatchRelinked);
    // Survival belongs to roots; from here on the new root's flag decides.
    survivesLoad_ = false;
  }
  note(kWatchRelinked);
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // Local scale is world scale over the parent's, axis by axis: 6 under a parent of 2 gives 3. A
    // parent scale near zero can't be divided out, so the world value is kept.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Comes last, so hooks fired by the change already see the new parent and pose.
  refreshActive(!parent_ || parent_->activeInHierarchy_);
}

// Goes down one level per path part, taking the first child of that name not queued for
// destruction. For "a/b" it finds "a" among the direct children, then "b" under it; a missing part
// gives null.
GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto* ch : cur->children_)
      if (ch->name == part && !ch->pendingDestroy_) {
        next = ch;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the index is the final position: moving A to 2 in [A, B, C, D]
  // gives [B, C, A, D], and 9 puts it last.
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, this);
  parent_->note(kWatchRelinked);
}

// Scales, rotates, then shifts into the parent's space, and repeats up to the root.
Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, in reverse order. With position 1, scale 2 and no
// rotation, local 3 maps to 7 and back through (7 - 1) / 2. An axis scaled to nearly zero gives 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

Quat GameObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void GameObject::SetRotation(Quat world) {
  SetLocalRotation(parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world);
}

// A plain product per axis that ignores rotations between the levels.
Vec3 GameObject::lossyScale() const { return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_; }

// Multiplying on the right turns about the object's own axes; normalizing keeps rounding from
// building up over many small turns.
void GameObject::Rotate(Vec3 e) { SetLocalRotation((localRotation_ * Quat::Euler(e)).Normalized()); }

void GameObject::SetWatched(bool on) {
  if (watched_ == on) return;
  // Must run while the bits are still set. Changes not yet taken are dropped, without setting
  // watchLost_.
  if (!on) world_->dropWatched(this);
  watched_ = on;
}

void GameObject::note(uint8_t what) {
  if (!watched_) return;
  // The first change since the last report lists the object; later ones only add bits, so it is
  // never listed twice.
  if (watchBits_ == 0) world_->watchList_.push_back(this);
  watchBits_ |= what;
}

bool GameObject::dontDestroyOnLoad() const {
  // Only the root's flag counts, the same one UnloadScene tests.
  const GameObject* r = this;
  while (r->parent_) r = r->parent_;
  return r->survivesLoad_;
}

}  // namespace engine
