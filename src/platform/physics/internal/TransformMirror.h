// Static (and kinematic) colliders keep their shape cached in the space of a frame, filed in
// that frame's height grid; the mirror keeps those caches in step with the scene graph.
//
// The scene graph gives no word of changes, so the mirror keeps its own copy of the objects
// the colliders hang from (nodes, each with its local transform as last seen) and looks at
// them: every step those with children and the frames (few: layers, the tower), and the
// colliders' own objects when they come near a body or their turn in a rolling check comes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/PointerMap.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/internal/Geometry.h"
#include "platform/physics/internal/Grid.h"
#include "platform/physics/internal/Registration.h"

namespace engine::physics {

class TransformMirror {
 public:
  TransformMirror() { frames_.emplace_back(); }

  // The static colliders, in the order they were filed.
  const std::vector<Collider*>& statics() const { return statics_; }

  // Files a collider that has no moving body as static, or takes it out.
  void InsertStatic(Collider* c);
  void RemoveStatic(Collider* c);
  // Room for this many colliders about to be filed.
  void Reserve(size_t incoming);

  // A sync in three parts, so that the registry can file what joined in between: the first
  // reads the watched nodes and says false when the whole mirror must be built again (see
  // ReleaseAll); the middle ones read some colliders' own objects; the last makes every
  // change current.
  bool BeginSync(int64_t step);
  void RollingChecks();
  void RefreshCollider(Collider* c);
  void FinishSync();
  // Has the next sync read every static collider.
  void RequestFullCheck() { fullCheck_ = true; }

  // Whether every static collider goes with a scene unload: none hangs from a survivor.
  bool NoneSurviveUnload() const;
  // Lets every static collider go at once, each handed to `each` in filing order with its
  // place here cleared. The world's frame keeps its grid's room when asked to.
  template <class F>
  void ReleaseAll(bool keepRoom, F&& each) {
    for (Collider* c : statics_) {
      auto& r = c->reg_;
      r.queued = false;
      r.slot = r.node = r.frame = -1;
      each(c);
    }
    statics_.clear();
    ForgetNodes();
    if (keepRoom) {
      frames_.resize(1);
      frames_[0].ClearContents();
    } else {
      frames_.clear();
      frames_.emplace_back();
    }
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

  // Solid static colliders along the ray o + d*t (d unit), cell by cell in the ray's order,
  // each handed to test with its world shape; test lowers best as it finds hits, and cells
  // beyond best are not visited.
  template <class F>
  void CastRay(Vec3 origin, Vec3 d, const float& best, F&& test) {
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
  }

 private:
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

  // Object → node index: a tall tower files and drops a thousand objects at a time.
  using NodeMap = PointerMap<GameObject, int, 64>;

  static int& SlotOf(Collider* c) { return c->reg_.slot; }

  bool ShouldWatch(const Node& n) const;
  void UpdateWatch(int i);
  void Touch(int i);
  int EnsureNode(GameObject* o);
  void Release(int i);
  int NewFrame(int node);
  void FreeFrame(int f);
  void Unfile(Collider* c);
  void QueueUpdate(Collider* c);
  void ReadTransform(int i);
  bool CheckWatched();
  bool ValidateWatched();
  bool RelinkDetached();
  static bool Gone(const Node& n);
  bool KidsStillThere(int p);
  bool CheckKids(Node& n);
  void Relink(int leaf);
  void ForgetNodes();
  void Compact();
  void ApplyChanges();
  void RecomputeTouched();
  void Recompute(int i);
  void ProcessUpdates();
  void UpdateFrames();
  const Pose& FrameWorld(int f);
  bool RefreshAll(const std::vector<Collider*>& list);

  // Objects on the chain are known alive here: checked this step.
  bool PendingChain(int i) const {
    for (; i >= 0; i = nodes_[size_t(i)].parent)
      if (nodes_[size_t(i)].obj->pendingDestroy()) return true;
    return false;
  }

  bool Usable(const Collider* c) const {
    return c->reg_.state == kStatic && !PendingChain(c->reg_.node) && c->isActiveAndEnabled();
  }

  Shape WorldShapeOf(const Collider* c) const {
    int f = c->reg_.frame;
    return f == 0 ? c->reg_.local : TransformShape(c->reg_.local, frames_[size_t(f)].world);
  }

  std::vector<Collider*> statics_;
  std::vector<Collider*> updates_;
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
  bool haveLast_ = false;  // the fields last made into lastLocal_
  ColliderShape lastShape_ = ColliderShape::Sphere;
  float lastParams_[7] = {};
  Shape lastLocal_;
  int64_t step_ = 0;  // the step under way, or the last one
  int deadNodes_ = 0;
  uint32_t syncStamp_ = 0, recomputeStamp_ = 0, frameStamp_ = 0, queryStamp_ = 0;
};

}  // namespace engine::physics
