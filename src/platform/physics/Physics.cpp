#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PointerMap.h"
#include "platform/World.h"
#include "platform/physics/internal/ContactDispatch.h"
#include "platform/physics/internal/Grid.h"

namespace engine {
namespace physics {
namespace {

enum State : uint8_t { kNone = 0, kPending, kStatic, kDynamic };

constexpr int kMaxSubsteps = 32;
// A node that moves twice within this many steps becomes a frame of its own, so that
// turning it (a tower) leaves the shapes below it untouched; a frame quiet for the longer
// spell goes back to being a plain node.
constexpr int64_t kPromoteWindow = 16;
constexpr int64_t kDemoteAfter = 7200;
// Static colliders whose own objects are looked at each step besides those near a body.
constexpr size_t kRollingChecks = 8;

template <class T, class SlotOf>
void SwapErase(std::vector<T*>& list, T* item, SlotOf slotOf) {
  int& slot = slotOf(item);
  if (slot < 0 || size_t(slot) >= list.size() || list[size_t(slot)] != item) return;
  T* last = list.back();
  list[size_t(slot)] = last;
  slotOf(last) = slot;
  list.pop_back();
  slot = -1;
}

Vec3 Freeze(Vec3 v, RigidbodyConstraints c) {
  if (HasFlag(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
  if (HasFlag(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
  return v;
}

bool ChainPending(const GameObject* o) {
  for (; o; o = o->parent())
    if (o->pendingDestroy()) return true;
  return false;
}

// Object → node index: a tall tower files and drops a thousand objects at a time.
using NodeMap = PointerMap<GameObject, int, 64>;

// A scene object on the way from a static collider to the root, with its local transform
// as last seen and its placement in the frame that holds it. What each step reads comes
// first, in one cache line.
struct alignas(64) Node {
  GameObject* obj = nullptr;
  int parent = -1;
  uint32_t validated = 0;  // sync stamp of the last look at its object
  uint32_t version = 0;    // its object's transform version as last seen
  Vec3 lp{};
  Quat lr{};
  Vec3 ls{1, 1, 1};
  uint32_t kidsChecked = 0;  // sync stamp of the last look at its object's children
  bool kidsOk = false;
  bool kidsKnown = false;  // kids below holds what was last seen
  bool alive = true;
  bool isFrame = false;
  bool touched = false;
  bool needsInit = true;
  bool rehome = false;
  int container = 0;   // frame holding this node's placement
  int ownFrame = -1;   // when the node is a frame itself
  int watchSlot = -1;  // in the list looked at every step
  uint32_t recomputed = 0;
  int64_t lastChange = -1000000;
  Pose rel;  // relative to the container frame
  std::weak_ptr<GameObject> life;
  std::vector<int> children;
  std::vector<Collider*> colliders;
  std::vector<GameObject*> kids;  // its object's children as last seen
  bool empty() const { return children.empty() && colliders.empty(); }
};

// A space whose contents move together: the world, or a node that keeps moving.
struct Frame {
  int node = -1;
  bool alive = true;
  int count = 0;
  Pose world;
  Aabb content{};  // frame space, grows only while populated
  Aabb worldBounds{};
  uint32_t stamp = 0;
  Grid grid;

  // Holds nothing; the grid keeps its room.
  void ClearContents() {
    grid.Clear();
    count = 0;
    content = {};
    worldBounds = {};
  }
};

struct Candidate {
  Collider* c;
  Shape shape;
  Aabb box;
  Rigidbody* body;
  float bounce;
  bool trigger;
};

struct Mover {
  Collider* c;
  Shape shape;  // at the step's start
  float bounce;
  bool trigger;
};

void ReadParams(const Collider* c, float out[7]) {
  switch (c->shape()) {
    case ColliderShape::Sphere: {
      auto* s = static_cast<const SphereCollider*>(c);
      const float v[7] = {s->center.x, s->center.y, s->center.z, s->radius, 0, 0, 0};
      std::memcpy(out, v, sizeof v);
      break;
    }
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      const float v[7] = {b->center.x, b->center.y, b->center.z, b->size.x, b->size.y, b->size.z, 0};
      std::memcpy(out, v, sizeof v);
      break;
    }
    case ColliderShape::Sector: {
      auto* s = static_cast<const SectorCollider*>(c);
      const float v[7] = {s->innerRadius, s->outerRadius, s->startAngle, s->sweepAngle, s->bottom, s->height, 0};
      std::memcpy(out, v, sizeof v);
      break;
    }
  }
}

// The collider's shape in its own object's space.
Shape LocalShape(const Collider* c) {
  Shape local;
  switch (c->shape()) {
    case ColliderShape::Sphere: {
      auto* s = static_cast<const SphereCollider*>(c);
      local = Shape::Sphere(s->center, s->radius);
      break;
    }
    case ColliderShape::Box: {
      auto* b = static_cast<const BoxCollider*>(c);
      local = Shape::Box(b->center, Quat{}, b->size * 0.5f);
      break;
    }
    case ColliderShape::Sector: {
      auto* s = static_cast<const SectorCollider*>(c);
      local = Shape::Sector({}, Quat{}, s->innerRadius, s->outerRadius, s->startAngle * kDeg2Rad,
                            s->sweepAngle * kDeg2Rad, s->bottom, s->bottom + s->height);
      break;
    }
  }
  return local;
}

Shape MakeShape(const Collider* c, const Pose& pose) { return TransformShape(LocalShape(c), pose); }

Pose WorldPose(const GameObject* o) { return {o->position(), o->rotation(), o->lossyScale()}; }

}  // namespace

// The registry of colliders and bodies, their cached shapes, and the step itself.
class Scene {
 public:
  // Never destroyed: objects may still leave the world while statics are torn down.
  static Scene& Get() {
    static Scene* s = new Scene;
    return *s;
  }

  Scene() {
    frames_.emplace_back();
    World::SetUnloadListener([](World& w) {
      if (&w == &World::Current()) Get().Unloading();
    });
  }

  static Shape FreshShape(const Collider* c) { return MakeShape(c, WorldPose(c->gameObject())); }

  // The nearest registered body on the collider's object or above. Bodies are few (a ball) and
  // a tower's colliders many: the chain is matched against the bodies' objects, and only an
  // object that holds one has its components looked at.
  Rigidbody* FindBody(const Collider* c) const { return bodies_.empty() ? nullptr : FindBodyFrom(c->gameObject()); }

  bool HoldsBody(const GameObject* o) const {
    for (const Rigidbody* b : bodies_)
      if (b->gameObject() == o) return true;
    return false;
  }

  Rigidbody* FindBodyFrom(const GameObject* o) const {
    for (; o; o = o->parent()) {
      if (!HoldsBody(o)) continue;
      for (auto& comp : o->components())
        if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->reg_.slot >= 0) return rb;
    }
    return nullptr;
  }

  Rigidbody* AttachedBody(const Collider* c) const {
    if (c->reg_.state == kStatic || c->reg_.state == kDynamic) return c->reg_.body;
    return FindBody(c);
  }

  size_t colliderCount() const { return colliderCount_; }
  size_t bodyCount() const { return bodies_.size(); }

  // ------------------------------------------------------------ registration

  void AddCollider(Collider* c) {
    auto& r = c->reg_;
    if (r.state != kNone) return;
    r.id = ++nextId_;
    r.state = kPending;
    r.slot = int(pending_.size());
    pending_.push_back(c);
    ++colliderCount_;
  }

  void RemoveCollider(Collider* c) {
    auto& r = c->reg_;
    if (r.state == kNone) return;
    if (r.state == kPending)
      SwapErase(pending_, c, SlotOf);
    else if (r.state == kStatic)
      RemoveStatic(c);
    DetachFromBody(c);
    contacts_.Forget(r.id);
    r.state = kNone;
    r.id = 0;
    --colliderCount_;
  }

  // A scene unload: when every static collider goes with it (none hangs from a survivor),
  // its tables are emptied at once instead of a collider at a time, and the colliders' own
  // removals then find nothing to do. Moving and pending colliders go their usual way.
  void Unloading() {
    if (statics_.empty() || inStep_) return;
    // A layer's segments share their parent: its chain is walked once for them all.
    const GameObject* lastParent = nullptr;
    for (Collider* c : statics_) {
      const GameObject* o = c->gameObject();
      if (!o) return;
      if (o->parent() && o->parent() == lastParent) continue;
      lastParent = o->parent();
      while (o->parent()) o = o->parent();
      if (o->dontDestroyOnLoad()) return;
    }
    droppedIds_.clear();
    for (Collider* c : statics_) {
      auto& r = c->reg_;
      DetachFromBody(c);
      droppedIds_.push_back(r.id);
      r.state = kNone;
      r.queued = false;
      r.slot = r.node = r.frame = -1;
      r.id = 0;
      --colliderCount_;
    }
    statics_.clear();
    contacts_.Forget(droppedIds_);
    ForgetNodes();
    frames_.resize(1);  // the world's frame, its grid keeping its room
    frames_[0].ClearContents();
  }

  void AddBody(Rigidbody* b) {
    auto& r = b->reg_;
    if (r.slot >= 0) return;
    r.slot = int(bodies_.size());
    r.kinematic = b->isKinematic;
    bodies_.push_back(b);
    // Colliders below it now move with it.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true)) Requeue(c);
  }

  void RemoveBody(Rigidbody* b) {
    auto& r = b->reg_;
    if (r.slot < 0) return;
    SwapErase(bodies_, b, [](Rigidbody* x) -> int& { return x->reg_.slot; });
    auto owned = r.colliders;
    for (Collider* c : owned) Requeue(c);
    r.colliders.clear();
  }

  // ------------------------------------------------------------ the step

  void Step(float dt) {
    if (!(dt > 0) || inStep_) return;
    inStep_ = true;
    ++stepIndex_;
    contacts_.BeginStep(stepIndex_);
    for (size_t i = 0; i < bodies_.size(); ++i) {
      Rigidbody* b = bodies_[i];
      if (b->isKinematic != b->reg_.kinematic) {
        b->reg_.kinematic = b->isKinematic;
        auto owned = b->reg_.colliders;
        for (Collider* c : owned) Requeue(c);
      }
      if (b->hasMoveTarget_) {
        b->hasMoveTarget_ = false;
        b->gameObject()->SetPosition(b->moveTarget_);
      }
    }
    Sync();
    for (size_t i = 0; i < bodies_.size(); ++i) StepBody(bodies_[i], dt);
    CollideBodies();
    contacts_.EndStep();
    inStep_ = false;
    if (contacts_.HasReports()) {
      inStep_ = true;  // a handler's Step waits for the next one
      contacts_.Dispatch();
      inStep_ = false;
    }
  }

  void SyncAll() {
    fullCheck_ = true;
    if (!inStep_) Sync();
  }

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
    float len = direction.Length();
    if (len < 1e-12f || !(maxDistance >= 0)) return false;
    Vec3 d = direction / len;
    if (!inStep_) Sync();
    float best = maxDistance;
    Collider* bestC = nullptr;
    Vec3 bestN{};
    auto test = [&](Collider* c, const Shape& s) {
      float t;
      Vec3 n;
      if (RayShape(s, origin, d, best, t, n) && (!bestC || t < best)) {
        best = t;
        bestC = c;
        bestN = n;
      }
    };
    ++queryStamp_;
    for (size_t fi = 0; fi < frames_.size(); ++fi) {
      Frame& fr = frames_[fi];
      if (!fr.alive || fr.count == 0 || !RayOverlapsAabb(fr.worldBounds, origin, d, 0, best)) continue;
      Vec3 lo = fi == 0 ? origin : InverseTransformPoint(fr.world, origin);
      Vec3 ld = fi == 0 ? d : InverseTransformPoint(fr.world, origin + d) - lo;
      fr.grid.VisitRay(
          lo, ld, [&] { return best; },
          [&](const std::vector<Collider*>& cell) {
            cellScratch_.clear();
            for (Collider* c : cell) {
              auto& r = c->reg_;
              if (r.stamp == queryStamp_) continue;
              r.stamp = queryStamp_;
              if (!c->isTrigger && RayOverlapsAabb(r.bounds, lo, ld, 0, best)) cellScratch_.push_back(c);
            }
            if (cellScratch_.empty()) return;
            // Checking may refile colliders, so it runs on the copy.
            auto list = std::move(cellScratch_);
            RefreshAll(list);
            for (Collider* c : list)
              if (Usable(c)) test(c, WorldShapeOf(c));
            cellScratch_ = std::move(list);
          });
    }
    for (Rigidbody* b : bodies_) {
      if (!b->isActiveAndEnabled()) continue;
      for (Collider* c : b->reg_.colliders)
        if (c->reg_.state == kDynamic && !c->isTrigger && c->isActiveAndEnabled() && !ChainPending(c->gameObject()))
          test(c, FreshShape(c));
    }
    if (!bestC) return false;
    hit.collider = bestC;
    hit.distance = best;
    hit.point = origin + d * best;
    hit.normal = bestN;
    return true;
  }

 private:
  static int& SlotOf(Collider* c) { return c->reg_.slot; }

  void DetachFromBody(Collider* c) {
    auto& r = c->reg_;
    if (!r.body) return;
    SwapErase(r.body->reg_.colliders, c, [](Collider* x) -> int& { return x->reg_.bodySlot; });
    r.body = nullptr;
  }

  // Back to the pending list: its body or its kind of motion may have changed.
  void Requeue(Collider* c) {
    auto& r = c->reg_;
    if (r.state == kNone || r.state == kPending) return;
    if (r.state == kStatic) RemoveStatic(c);
    DetachFromBody(c);
    r.state = kPending;
    r.slot = int(pending_.size());
    pending_.push_back(c);
  }

  // ------------------------------------------------------------ static colliders and nodes
  //
  // Static (and kinematic) colliders keep their shape cached in the space of a frame, filed in
  // that frame's height grid. The scene graph gives no word of changes, so nodes are looked
  // at: every step those with children and the frames (few: layers, the tower), and the
  // colliders' own objects when they come near a body or their turn in a rolling check comes.

  bool ShouldWatch(const Node& n) const { return n.alive && (n.isFrame || !n.children.empty()); }

  void UpdateWatch(int i) {
    Node& n = nodes_[size_t(i)];
    bool want = ShouldWatch(n);
    if (want && n.watchSlot < 0) {
      n.watchSlot = int(watch_.size());
      watch_.push_back(i);
      watchUnsorted_ = true;
      if (auto o = n.life.lock(); o && !o->buried()) o->SetWatched(true);
    } else if (!want && n.watchSlot >= 0) {
      int last = watch_.back();
      watch_[size_t(n.watchSlot)] = last;
      nodes_[size_t(last)].watchSlot = n.watchSlot;
      watch_.pop_back();
      n.watchSlot = -1;
      watchUnsorted_ = true;
      if (auto o = n.life.lock(); o && !o->buried()) o->SetWatched(false);
    }
  }

  void Touch(int i) {
    Node& n = nodes_[size_t(i)];
    if (n.touched) return;
    n.touched = true;
    touched_.push_back(i);
  }

  int EnsureNode(GameObject* o) {
    // A layer's segments share their parent: the last one asked for answers without a search.
    if (o == lastNodeObj_) return lastNode_;
    if (int known = nodeOf_.Find(o, -1); known >= 0) {
      lastNodeObj_ = o;
      lastNode_ = known;
      return known;
    }
    int parent = o->parent() ? EnsureNode(o->parent()) : -1;
    int index = int(nodes_.size());
    Node& n = nodes_.emplace_back();
    n.obj = o;
    n.life = o->weak();
    n.parent = parent;
    n.lp = o->localPosition();
    n.lr = o->localRotation();
    n.ls = o->localScale();
    n.version = o->transformVersion();
    n.validated = syncStamp_;
    nodeOf_.Set(o, index);
    if (parent >= 0) {
      // A layer's segments come one after another: room for all of them at the first.
      auto& siblings = nodes_[size_t(parent)].children;
      if (siblings.empty()) siblings.reserve(size_t(o->parent()->childCount()));
      siblings.push_back(index);
      nodes_[size_t(parent)].kidsKnown = false;
      UpdateWatch(parent);
    }
    Touch(index);
    return index;
  }

  // Drops a node that nothing hangs from any more, and so on up.
  void Release(int i) {
    while (i >= 0) {
      Node& n = nodes_[size_t(i)];
      if (!n.empty()) {
        UpdateWatch(i);
        return;
      }
      n.alive = false;
      UpdateWatch(i);
      nodeOf_.EraseIf(n.obj, i);
      if (lastNodeObj_ == n.obj) lastNodeObj_ = nullptr;
      n.obj = nullptr;
      n.life.reset();
      ++deadNodes_;
      if (n.ownFrame >= 0) {
        FreeFrame(n.ownFrame);
        n.ownFrame = -1;
      }
      int p = n.parent;
      if (p >= 0) {
        auto& ch = nodes_[size_t(p)].children;
        ch.erase(std::remove(ch.begin(), ch.end(), i), ch.end());
      }
      i = p;
    }
  }

  int NewFrame(int node) {
    int f;
    if (!freeFrames_.empty()) {
      f = freeFrames_.back();
      freeFrames_.pop_back();
      frames_[size_t(f)] = Frame{};
    } else {
      f = int(frames_.size());
      frames_.emplace_back();
    }
    frames_[size_t(f)].node = node;
    return f;
  }

  // A frame goes once it is no one's and holds nothing.
  void FreeFrame(int f) {
    Frame& fr = frames_[size_t(f)];
    fr.alive = false;
    fr.node = -1;
    if (fr.count == 0) freeFrames_.push_back(f);
  }

  void InsertStatic(Collider* c) {
    auto& r = c->reg_;
    r.state = kStatic;
    r.slot = int(statics_.size());
    statics_.push_back(c);
    r.node = EnsureNode(c->gameObject());
    nodes_[size_t(r.node)].colliders.push_back(c);
    r.frame = -1;
    QueueUpdate(c);
  }

  void RemoveStatic(Collider* c) {
    auto& r = c->reg_;
    Unfile(c);
    auto& list = nodes_[size_t(r.node)].colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    Release(r.node);
    r.node = -1;
    if (r.queued) {
      updates_.erase(std::remove(updates_.begin(), updates_.end(), c), updates_.end());
      r.queued = false;
    }
    SwapErase(statics_, c, SlotOf);
  }

  void Unfile(Collider* c) {
    auto& r = c->reg_;
    if (r.frame < 0) return;
    Frame& f = frames_[size_t(r.frame)];
    f.grid.Remove(c, r.cellLo, r.cellHi);
    if (--f.count == 0) {
      f.content = {};
      if (!f.alive) freeFrames_.push_back(r.frame);
    }
    r.frame = -1;
  }

  void QueueUpdate(Collider* c) {
    if (c->reg_.queued) return;
    c->reg_.queued = true;
    updates_.push_back(c);
  }

  // Everything that moved since the last look, and whatever joined or left, made current.
  void Sync() {
    ++syncStamp_;
    if (deadNodes_ > 64 && size_t(deadNodes_) * 2 > nodes_.size()) Compact();
    if (!CheckWatched()) Rebuild();
    ProcessPending();
    RollingChecks();
    // What a kinematic body carries is meant to move: its objects are read every time.
    for (Rigidbody* b : bodies_)
      if (b->isKinematic)
        for (Collider* c : b->reg_.colliders) RefreshCollider(c);
    ApplyChanges();
    ProcessUpdates();
    UpdateFrames();
  }

  // The local transform as last seen; a change marks the node for recomputing.
  void ReadTransform(int i) {
    Node& n = nodes_[size_t(i)];
    n.validated = syncStamp_;
    const GameObject* o = n.obj;
    if (o->transformVersion() == n.version) return;
    n.version = o->transformVersion();
    // Set again to the same value (a tower held still) is no move: any change of bits is.
    if (std::memcmp(&o->localPosition(), &n.lp, sizeof(Vec3)) == 0 &&
        std::memcmp(&o->localRotation(), &n.lr, sizeof(Quat)) == 0 &&
        std::memcmp(&o->localScale(), &n.ls, sizeof(Vec3)) == 0)
      return;
    n.lp = o->localPosition();
    n.lr = o->localRotation();
    n.ls = o->localScale();
    Touch(i);
    if (!n.isFrame && stepIndex_ - n.lastChange <= kPromoteWindow) promotions_.push_back(i);
    n.lastChange = stepIndex_;
  }

  // The watched nodes report their own changes: only a move is read as it comes; a node
  // relinked or lost anywhere has every watched node proven again.
  bool CheckWatched() {
    bool lost = false;
    World::Current().TakeWatchChanges(reports_, lost);
    bool all = lost || fullCheck_ || watchUnsorted_;
    for (const auto& r : reports_)
      if (r.what & kWatchRelinked) all = true;
    if (all) return ValidateWatched();
    for (const auto& r : reports_)
      if (int i = nodeOf_.Find(r.object, -1); i >= 0 && nodes_[size_t(i)].watchSlot >= 0) ReadTransform(i);
    return true;
  }

  // The nodes with children (and the frames), parents first. A root proves itself alive by
  // its weak handle, any other node by still standing among its (proven) parent's children:
  // so a branch moved away, its old parent since destroyed, is caught before anything freed
  // is read. Childless nodes hold colliders, which keep their objects alive.
  bool ValidateWatched() {
    if (watchUnsorted_) {
      std::sort(watch_.begin(), watch_.end());
      for (size_t k = 0; k < watch_.size(); ++k) nodes_[size_t(watch_[k])].watchSlot = int(k);
      watchUnsorted_ = false;
    }
    detached_.clear();
    for (int i : watch_) {
      Node& n = nodes_[size_t(i)];
      if (n.parent < 0) {
        if (Gone(n) || n.obj->parent() != nullptr) return false;
      } else if (!KidsStillThere(n.parent) && Gone(n)) {
        return false;
      }
      ReadTransform(i);
    }
    return RelinkDetached();
  }

  // Branches found under another parent (a breaking layer's pieces): only their colliders are
  // filed afresh. A live node's object is alive (its colliders or branches below keep it so:
  // destroying an object takes its colliders first); a gone one has the whole scene rebuilt.
  bool RelinkDetached() {
    if (detached_.empty()) return true;
    std::vector<Collider*> cols;
    std::vector<int> stack(detached_.begin(), detached_.end());
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const Node& n = nodes_[size_t(i)];
      if (!n.alive) continue;
      if (Gone(n)) return false;
      cols.insert(cols.end(), n.colliders.begin(), n.colliders.end());
      stack.insert(stack.end(), n.children.begin(), n.children.end());
    }
    detached_.clear();
    std::vector<Collider*> moved;
    for (Collider* c : cols)
      if (c->reg_.state == kStatic && c->reg_.node >= 0) {  // a branch may be listed twice
        RemoveStatic(c);
        moved.push_back(c);
      }
    for (Collider* c : moved) InsertStatic(c);
    return true;
  }

  // Destroyed, whether or not its memory has been freed yet.
  static bool Gone(const Node& n) { return n.life.expired() || n.obj->buried(); }

  // Whether every child node of a (proven) node still hangs from its object: usually one
  // comparison with the children as last seen.
  bool KidsStillThere(int p) {
    Node& n = nodes_[size_t(p)];
    return n.kidsChecked == syncStamp_ ? n.kidsOk : CheckKids(n);
  }

  bool CheckKids(Node& n) {
    n.kidsChecked = syncStamp_;
    const auto& now = n.obj->children();
    if (n.kidsKnown && now.size() == n.kids.size() && std::equal(now.begin(), now.end(), n.kids.begin()))
      return n.kidsOk = true;
    n.kids.assign(now.begin(), now.end());
    n.kidsKnown = true;
    std::vector<GameObject*> sorted(now.begin(), now.end());
    std::sort(sorted.begin(), sorted.end());
    n.kidsOk = true;
    for (int c : n.children)
      if (!std::binary_search(sorted.begin(), sorted.end(), nodes_[size_t(c)].obj)) {
        n.kidsOk = false;
        detached_.push_back(c);
      }
    return n.kidsOk;
  }

  // A static collider's own object (alive while the collider is registered: its parent,
  // checked in the watched pass, is then alive too) and its shape fields. Any change lands
  // in touched_ or updates_.
  void RefreshCollider(Collider* c) {
    auto& r = c->reg_;
    if (r.state != kStatic) return;
    Node& n = nodes_[size_t(r.node)];
    if (n.validated != syncStamp_) {
      GameObject* expected = n.parent >= 0 ? nodes_[size_t(n.parent)].obj : nullptr;
      if (n.obj->parent() != expected) {
        Relink(r.node);
        return;
      }
      ReadTransform(r.node);
    }
    float now[7];
    ReadParams(c, now);
    if (std::memcmp(now, c->cachedParams_, sizeof now) != 0) QueueUpdate(c);
  }

  // A collider's object moved to another parent: file its colliders afresh.
  void Relink(int leaf) {
    auto cols = nodes_[size_t(leaf)].colliders;
    for (Collider* c : cols) RemoveStatic(c);
    for (Collider* c : cols) InsertStatic(c);
  }

  void RollingChecks() {
    size_t budget = fullCheck_ ? statics_.size() : std::min(statics_.size(), kRollingChecks);
    fullCheck_ = false;
    for (size_t k = 0; k < budget && !statics_.empty(); ++k) {
      if (rolling_ >= statics_.size()) rolling_ = 0;
      RefreshCollider(statics_[rolling_++]);
    }
  }

  // Drops the object tree the statics were filed under (nodes, their watch, queued work); the
  // caller decides what becomes of the frames.
  void ForgetNodes() {
    updates_.clear();
    promotions_.clear();
    touched_.clear();
    for (int i : watch_)
      if (auto o = nodes_[size_t(i)].life.lock(); o && !o->buried()) o->SetWatched(false);
    watch_.clear();
    nodes_.clear();
    nodeOf_.Clear();
    lastNodeObj_ = nullptr;
    deadNodes_ = 0;
    freeFrames_.clear();
  }

  void Rebuild() {
    for (Collider* c : statics_) {
      auto& r = c->reg_;
      r.node = -1;
      r.frame = -1;
      r.queued = false;
      DetachFromBody(c);
      r.state = kPending;
      r.slot = int(pending_.size());
      pending_.push_back(c);
    }
    statics_.clear();
    ForgetNodes();
    frames_.clear();
    frames_.emplace_back();
    // Moving colliders may have changed hands as well.
    for (Rigidbody* b : bodies_) {
      auto owned = b->reg_.colliders;
      for (Collider* c : owned) Requeue(c);
    }
  }

  // In place, so the list keeps its room for the next tower.
  void Compact() {
    lastNodeObj_ = nullptr;
    std::vector<int> remap(nodes_.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < nodes_.size(); ++i)
      if (nodes_[i].alive) {
        remap[i] = int(kept);
        if (kept != i) nodes_[kept] = std::move(nodes_[i]);
        ++kept;
      }
    nodes_.resize(kept);
    watch_.clear();
    watchUnsorted_ = true;
    for (size_t i = 0; i < kept; ++i) {
      Node& n = nodes_[i];
      if (n.parent >= 0) n.parent = remap[size_t(n.parent)];
      for (int& ch : n.children) ch = remap[size_t(ch)];
      for (Collider* c : n.colliders) c->reg_.node = int(i);
      if (n.ownFrame >= 0) frames_[size_t(n.ownFrame)].node = int(i);
      nodeOf_.Set(n.obj, int(i));
      n.watchSlot = -1;
    }
    auto remapList = [&](std::vector<int>& list) {
      size_t n = 0;
      for (int i : list)
        if (remap[size_t(i)] >= 0) list[n++] = remap[size_t(i)];
      list.resize(n);
    };
    remapList(promotions_);
    remapList(touched_);
    for (size_t i = 0; i < nodes_.size(); ++i) UpdateWatch(int(i));
    deadNodes_ = 0;
  }

  void ProcessPending() {
    if (pending_.empty()) return;
    // A new tower arrives all at once: room for its nodes is made in one go (each a node of
    // its own, and some parents).
    const size_t need = nodes_.size() + pending_.size() + pending_.size() / 4;
    if (need > nodes_.capacity()) nodes_.reserve(std::max(need, nodes_.capacity() * 2));
    nodeOf_.Reserve(need);
    auto list = std::move(pending_);
    pending_.clear();
    // A layer's segments share a parent: its chain is searched once for them all.
    const GameObject* lastParent = nullptr;
    Rigidbody* lastParentBody = nullptr;
    bool haveParent = false;
    for (Collider* c : list) {
      auto& r = c->reg_;
      r.slot = -1;
      Rigidbody* b = nullptr;
      if (const GameObject* o = c->gameObject(); bodies_.empty() || !o) {
      } else if (HoldsBody(o)) {
        b = FindBodyFrom(o);
      } else {
        if (!haveParent || o->parent() != lastParent) {
          lastParent = o->parent();
          lastParentBody = FindBodyFrom(lastParent);
          haveParent = true;
        }
        b = lastParentBody;
      }
      if (b) {
        r.body = b;
        r.bodySlot = int(b->reg_.colliders.size());
        b->reg_.colliders.push_back(c);
      }
      if (b && !b->isKinematic)
        r.state = kDynamic;
      else
        InsertStatic(c);
    }
  }

  void ApplyChanges() {
    for (int i : promotions_) {
      Node& n = nodes_[size_t(i)];
      if (!n.alive || n.isFrame) continue;
      int f = NewFrame(i);
      Node& m = nodes_[size_t(i)];
      m.isFrame = true;
      m.ownFrame = f;
      m.rehome = true;
      Touch(i);
      UpdateWatch(i);
    }
    promotions_.clear();
    for (size_t f = 1; f < frames_.size(); ++f) {
      Frame& fr = frames_[f];
      if (!fr.alive || fr.node < 0) continue;
      int i = fr.node;
      Node& n = nodes_[size_t(i)];
      if (stepIndex_ - n.lastChange <= kDemoteAfter) continue;
      FreeFrame(int(f));
      n.isFrame = false;
      n.ownFrame = -1;
      n.rehome = true;
      Touch(i);
      UpdateWatch(i);
    }
    RecomputeTouched();
  }

  // Parents before children (node order is creation order, parents first).
  void RecomputeTouched() {
    if (touched_.empty()) return;
    ++recomputeStamp_;
    // New nodes come in creation order, parents first: usually sorted already.
    if (!std::is_sorted(touched_.begin(), touched_.end())) std::sort(touched_.begin(), touched_.end());
    for (int i : touched_) {
      Node& n = nodes_[size_t(i)];
      n.touched = false;
      if (n.alive && n.recomputed != recomputeStamp_) Recompute(i);
    }
    touched_.clear();
  }

  void Recompute(int i) {
    Node& n = nodes_[size_t(i)];
    n.recomputed = recomputeStamp_;
    const Node* p = n.parent >= 0 ? &nodes_[size_t(n.parent)] : nullptr;
    Pose local{n.lp, n.lr, n.ls};
    n.rel = (!p || p->isFrame) ? local : Compose(p->rel, local);
    n.container = !p ? 0 : (p->isFrame ? p->ownFrame : p->container);
    // A frame's shapes and children sit in its own space: its moves leave them be.
    bool carry = !n.isFrame || n.rehome || n.needsInit;
    n.rehome = false;
    n.needsInit = false;
    if (!carry) return;
    for (Collider* c : n.colliders) QueueUpdate(c);
    for (size_t k = 0; k < nodes_[size_t(i)].children.size(); ++k) Recompute(nodes_[size_t(i)].children[k]);
  }

  void ProcessUpdates() {
    for (Collider* c : updates_) {
      auto& r = c->reg_;
      r.queued = false;
      if (r.state != kStatic) continue;
      const Node& n = nodes_[size_t(r.node)];
      int f = n.isFrame ? n.ownFrame : n.container;
      ReadParams(c, c->cachedParams_);
      // A tower's segments share their fields: their local shape is made once.
      if (!haveLast_ || c->shape() != lastShape_ ||
          std::memcmp(c->cachedParams_, lastParams_, sizeof lastParams_) != 0) {
        haveLast_ = true;
        lastShape_ = c->shape();
        std::memcpy(lastParams_, c->cachedParams_, sizeof lastParams_);
        lastLocal_ = LocalShape(c);
      }
      Shape s = TransformShape(lastLocal_, n.isFrame ? Pose{} : n.rel);
      Aabb b = ShapeBounds(s);
      if (r.frame != f || !Grid::SameCells(r.cellLo, r.cellHi, b.min.y, b.max.y)) {
        Unfile(c);
        Frame& fr = frames_[size_t(f)];
        fr.grid.Insert(c, b.min.y, b.max.y, r.cellLo, r.cellHi);
        fr.content = fr.count++ == 0 ? b : fr.content.Union(b);
        r.frame = f;
      } else {
        Frame& fr = frames_[size_t(f)];
        fr.content = fr.content.Union(b);
      }
      Frame& fr = frames_[size_t(f)];
      if (f == 0)
        fr.worldBounds = fr.content;
      else if (fr.stamp == frameStamp_)
        fr.worldBounds = fr.worldBounds.Union(TransformAabb(b, fr.world));
      r.local = s;
      r.bounds = b;
    }
    updates_.clear();
  }

  void UpdateFrames() {
    ++frameStamp_;
    frames_[0].worldBounds = frames_[0].content;
    for (size_t f = 1; f < frames_.size(); ++f)
      if (frames_[f].alive && frames_[f].node >= 0) FrameWorld(int(f));
  }

  const Pose& FrameWorld(int f) {
    Frame& fr = frames_[size_t(f)];
    if (f == 0 || fr.stamp == frameStamp_) return fr.world;
    const Node& n = nodes_[size_t(fr.node)];
    Pose parent = FrameWorld(n.container);
    fr.world = Compose(parent, n.rel);
    fr.worldBounds = TransformAabb(fr.content, fr.world);
    fr.stamp = frameStamp_;
    return fr.world;
  }

  // Objects on the chain are known alive here: checked this step.
  bool PendingChain(int i) const {
    for (; i >= 0; i = nodes_[size_t(i)].parent)
      if (nodes_[size_t(i)].obj->pendingDestroy()) return true;
    return false;
  }

  // Checks the colliders about to be used; true if any cached shape changed.
  bool RefreshAll(const std::vector<Collider*>& list) {
    for (Collider* c : list) RefreshCollider(c);
    if (touched_.empty() && updates_.empty()) return false;
    RecomputeTouched();
    ProcessUpdates();
    return true;
  }

  bool Usable(const Collider* c) const {
    return c->reg_.state == kStatic && !PendingChain(c->reg_.node) && c->isActiveAndEnabled();
  }

  Shape WorldShapeOf(const Collider* c) const {
    int f = c->reg_.frame;
    return f == 0 ? c->reg_.local : TransformShape(c->reg_.local, frames_[size_t(f)].world);
  }

  // Static colliders meeting a world box; each is checked against its object first.
  template <class F>
  void Query(const Aabb& world, F&& f) {
    ++queryStamp_;
    found_.clear();
    for (size_t fi = 0; fi < frames_.size(); ++fi) {
      Frame& fr = frames_[fi];
      if (!fr.alive || fr.count == 0 || !fr.worldBounds.Overlaps(world)) continue;
      Aabb local = fi == 0 ? world : InverseTransformAabb(world, fr.world);
      fr.grid.Visit(local.min.y, local.max.y, [&](Collider* c) {
        auto& r = c->reg_;
        if (r.stamp == queryStamp_) return;
        r.stamp = queryStamp_;
        if (r.bounds.Overlaps(local)) found_.push_back(c);
      });
    }
    if (found_.empty()) return;
    bool moved = RefreshAll(found_);
    for (Collider* c : found_) {
      if (!Usable(c)) continue;
      if (moved) {
        int fi = c->reg_.frame;
        Aabb local = fi == 0 ? world : InverseTransformAabb(world, frames_[size_t(fi)].world);
        if (!c->reg_.bounds.Overlaps(local)) continue;
      }
      f(c, WorldShapeOf(c));
    }
  }

  // ------------------------------------------------------------ motion and contacts

  static float CombineBounce(float a, float b, float approach) {
    return approach < Physics::bounceThreshold ? 0.0f : std::max(a, b);
  }

  void StepBody(Rigidbody* b, float dt) {
    GameObject* o = b->gameObject();
    Vec3 force = b->force_, accel = b->acceleration_;
    b->force_ = {};
    b->acceleration_ = {};
    if (b->isKinematic || !b->isActiveAndEnabled() || ChainPending(o)) return;
    float mass = std::max(b->mass, 1e-6f);
    Vec3 v = b->velocity;
    if (b->useGravity) v += Physics::gravity * dt;
    v += (force / mass + accel) * dt;
    v *= std::max(0.0f, 1.0f - b->drag * dt);
    v = Freeze(v, b->constraints);
    float speed = v.Length();
    if (speed > Physics::kMaxSpeed) v *= Physics::kMaxSpeed / speed;

    movers_.clear();
    for (Collider* c : b->reg_.colliders)
      if (c->reg_.state == kDynamic && c->isActiveAndEnabled() &&
          (c->gameObject() == o || !ChainPending(c->gameObject())))
        movers_.push_back({c, FreshShape(c), c->bounciness(), c->isTrigger});
    Vec3 start = o->position();
    Vec3 move = v * dt;
    if (movers_.empty()) {
      if (!(move == Vec3{})) o->SetPosition(start + move);
      b->velocity = v;
      return;
    }

    Aabb sweep = ShapeBounds(movers_[0].shape);
    float feature = ShapeFeatureSize(movers_[0].shape);
    for (const Mover& m : movers_) {
      Aabb a = ShapeBounds(m.shape);
      sweep = sweep.Union(a).Union({a.min + move, a.max + move});
      feature = std::min(feature, ShapeFeatureSize(m.shape));
    }
    candidates_.clear();
    Query(sweep.Expanded(Physics::kContactOffset), [&](Collider* c, const Shape& s) {
      if (c->reg_.body == b) return;
      candidates_.push_back({c, s, ShapeBounds(s), c->reg_.body, c->bounciness(), c->isTrigger});
    });

    // Sub-steps no longer than half the smallest feature: a sphere's centre can't cross a
    // surface before the overlap is seen, however thin the solid.
    float chunk = std::max(0.5f * feature, 1e-3f);
    int n = std::clamp(int(std::ceil(move.Length() / chunk)), 1, kMaxSubsteps);
    float h = dt / float(n);
    Vec3 pos = start;
    for (int k = 0; k < n; ++k) {
      pos += v * h;
      if (candidates_.empty()) continue;
      for (int pass = 0; pass < 3; ++pass) {
        bool pushed = false;
        for (const Mover& m : movers_) {
          Shape s = Translated(m.shape, pos - start);
          Aabb sb = ShapeBounds(s).Expanded(Physics::kContactOffset);
          for (const Candidate& cand : candidates_) {
            if (!cand.box.Overlaps(sb)) continue;
            bool trigger = m.trigger || cand.trigger;
            Contact ct;
            if (!ShapeContact(s, cand.shape, trigger ? 0.0f : Physics::kContactOffset, ct)) continue;
            if (trigger && ct.depth <= 0) continue;
            Vec3 vOther = cand.body ? cand.body->velocity : Vec3{};
            Vec3 rel = v - vOther;
            contacts_.Touch(m.c, cand.c, b, cand.body, trigger, ct, rel);
            if (trigger) continue;
            if (ct.depth > 0) {
              Vec3 push = Freeze(ct.normal * ct.depth, b->constraints);
              pos += push;
              s = Translated(s, push);
              sb = ShapeBounds(s).Expanded(Physics::kContactOffset);
              pushed = true;
            }
            float vn = Vec3::Dot(rel, ct.normal);
            if (vn < 0) {
              float e = CombineBounce(m.bounce, cand.bounce, -vn);
              v = Freeze(v - ct.normal * ((1.0f + e) * vn), b->constraints);
            }
          }
        }
        if (!pushed) break;
      }
    }
    if (!(pos == start)) o->SetPosition(pos);
    b->velocity = v;
  }

  // Moving bodies against each other, after each has moved: shared by mass.
  void CollideBodies() {
    if (bodies_.size() < 2) return;
    struct Item {
      Collider* c;
      Rigidbody* b;
      Shape s;
      Aabb box;
    };
    std::vector<Item> items;
    for (Rigidbody* b : bodies_) {
      if (b->isKinematic || !b->isActiveAndEnabled() || ChainPending(b->gameObject())) continue;
      for (Collider* c : b->reg_.colliders)
        if (c->reg_.state == kDynamic && c->isActiveAndEnabled()) {
          Shape s = FreshShape(c);
          items.push_back({c, b, s, ShapeBounds(s).Expanded(Physics::kContactOffset)});
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j) {
        Item& A = items[i];
        Item& B = items[j];
        if (A.b == B.b || !A.box.Overlaps(B.box)) continue;
        bool trigger = A.c->isTrigger || B.c->isTrigger;
        Contact ct;
        if (!ShapeContact(A.s, B.s, trigger ? 0.0f : Physics::kContactOffset, ct)) continue;
        if (trigger && ct.depth <= 0) continue;
        Vec3 rel = A.b->velocity - B.b->velocity;
        contacts_.Touch(A.c, B.c, A.b, B.b, trigger, ct, rel);
        if (trigger) continue;
        float wa = 1.0f / std::max(A.b->mass, 1e-6f), wb = 1.0f / std::max(B.b->mass, 1e-6f);
        float w = wa + wb;
        if (ct.depth > 0) {
          Vec3 pa = Freeze(ct.normal * (ct.depth * wa / w), A.b->constraints);
          Vec3 pb = Freeze(ct.normal * (-ct.depth * wb / w), B.b->constraints);
          A.b->gameObject()->SetPosition(A.b->gameObject()->position() + pa);
          B.b->gameObject()->SetPosition(B.b->gameObject()->position() + pb);
          A.s = Translated(A.s, pa);
          B.s = Translated(B.s, pb);
        }
        float vn = Vec3::Dot(rel, ct.normal);
        if (vn < 0) {
          float e = CombineBounce(A.c->bounciness(), B.c->bounciness(), -vn);
          float j = -(1.0f + e) * vn / w;
          A.b->velocity = Freeze(A.b->velocity + ct.normal * (j * wa), A.b->constraints);
          B.b->velocity = Freeze(B.b->velocity - ct.normal * (j * wb), B.b->constraints);
        }
      }
  }

  std::vector<Collider*> pending_;
  std::vector<Collider*> statics_;
  std::vector<Collider*> updates_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Node> nodes_;
  NodeMap nodeOf_;
  GameObject* lastNodeObj_ = nullptr;  // the last object EnsureNode answered for, and its node
  int lastNode_ = -1;
  std::vector<int> watch_;
  bool watchUnsorted_ = false;
  std::vector<World::WatchReport> reports_;
  std::vector<int> touched_;
  std::vector<int> promotions_;
  std::vector<int> detached_;  // nodes found under another parent by the watched pass
  std::vector<Collider*> found_, cellScratch_;
  size_t rolling_ = 0;
  bool fullCheck_ = false;
  std::vector<Frame> frames_;  // [0] is the world
  std::vector<int> freeFrames_;
  std::vector<uint64_t> droppedIds_;
  ContactDispatch contacts_;
  std::vector<Candidate> candidates_;
  bool haveLast_ = false;  // the fields last made into lastLocal_
  ColliderShape lastShape_ = ColliderShape::Sphere;
  float lastParams_[7] = {};
  Shape lastLocal_;
  std::vector<Mover> movers_;
  size_t colliderCount_ = 0;
  uint64_t nextId_ = 0;
  int64_t stepIndex_ = 0;
  int deadNodes_ = 0;
  uint32_t syncStamp_ = 0, recomputeStamp_ = 0, frameStamp_ = 0, queryStamp_ = 0;
  bool inStep_ = false;
};

}  // namespace physics

using physics::Scene;

// ---------------------------------------------------------------- Rigidbody

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      acceleration_ += f;
      break;
    case ForceMode::Impulse:
      velocity += f / std::max(mass, 1e-6f);
      break;
    case ForceMode::VelocityChange:
      velocity += f;
      break;
  }
}

void Rigidbody::MovePosition(Vec3 p) {
  moveTarget_ = p;
  hasMoveTarget_ = true;
}

Vec3 Rigidbody::position() const { return gameObject()->position(); }
void Rigidbody::OnEnable() { Scene::Get().AddBody(this); }
void Rigidbody::OnDisable() { Scene::Get().RemoveBody(this); }
void Rigidbody::OnDestroy() { Scene::Get().RemoveBody(this); }

// ---------------------------------------------------------------- Collider

Rigidbody* Collider::attachedRigidbody() const { return Scene::Get().AttachedBody(this); }
void Collider::OnEnable() { Scene::Get().AddCollider(this); }
void Collider::OnDisable() { Scene::Get().RemoveCollider(this); }
void Collider::OnDestroy() { Scene::Get().RemoveCollider(this); }

Bounds Collider::bounds() const {
  physics::Aabb b = physics::ShapeBounds(Scene::FreshShape(this));
  return {b.min, b.max};
}

Vec3 Collider::ClosestPoint(Vec3 p) const { return physics::ClosestPoint(Scene::FreshShape(this), p); }

bool Collider::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const {
  float len = direction.Length();
  if (len < 1e-12f || !(maxDistance >= 0)) return false;
  Vec3 d = direction / len;
  float t;
  Vec3 n;
  if (!physics::RayShape(Scene::FreshShape(this), origin, d, maxDistance, t, n)) return false;
  hit.collider = const_cast<Collider*>(this);
  hit.distance = t;
  hit.point = origin + d * t;
  hit.normal = n;
  return true;
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---------------------------------------------------------------- SectorCollider

Vec3 SectorCollider::Direction(float degrees) {
  float a = degrees * kDeg2Rad;
  return {std::cos(a), 0.0f, std::sin(a)};
}

float SectorCollider::AngleOf(Vec3 p) { return Repeat(std::atan2(p.z, p.x) * kRad2Deg, 360.0f); }

bool SectorCollider::CoversAngle(float degrees) const {
  if (std::fabs(sweepAngle) >= 360.0f) return true;
  float start = sweepAngle < 0 ? startAngle + sweepAngle : startAngle;
  return Repeat(degrees - start, 360.0f) <= std::fabs(sweepAngle);
}

// ---------------------------------------------------------------- Physics

void Physics::Step(float dt) { Scene::Get().Step(dt); }
void Physics::Install() {
  Engine::SetPhysicsStep([](float dt) { Physics::Step(dt); });
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) {
  return Scene::Get().Raycast(origin, direction, maxDistance, hit);
}
void Physics::SyncTransforms() { Scene::Get().SyncAll(); }
size_t Physics::ColliderCount() { return Scene::Get().colliderCount(); }
size_t Physics::BodyCount() { return Scene::Get().bodyCount(); }

}  // namespace engine
