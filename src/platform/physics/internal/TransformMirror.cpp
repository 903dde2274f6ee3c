#include "platform/physics/internal/TransformMirror.h"

#include <algorithm>
#include <cstring>

#include "platform/physics/internal/ColliderShapes.h"

namespace engine::physics {
namespace {

// A node that moves twice within this many steps becomes a frame of its own, so that
// turning it (a tower) leaves the shapes below it untouched; a frame quiet for the longer
// spell goes back to being a plain node.
constexpr int64_t kPromoteWindow = 16;
constexpr int64_t kDemoteAfter = 7200;
// Static colliders whose own objects are looked at each step besides those near a body.
constexpr size_t kRollingChecks = 8;

}  // namespace

void TransformMirror::InsertStatic(Collider* c) {
  auto& r = c->reg_;
  r.state = kStatic;
  r.slot = int(statics_.size());
  statics_.push_back(c);
  r.node = EnsureNode(c->gameObject());
  nodes_[size_t(r.node)].colliders.push_back(c);
  r.frame = -1;
  QueueUpdate(c);
}

void TransformMirror::RemoveStatic(Collider* c) {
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

void TransformMirror::Reserve(size_t incoming) {
  // A new tower arrives all at once: room for its nodes is made in one go (each a node of
  // its own, and some parents).
  const size_t need = nodes_.size() + incoming + incoming / 4;
  if (need > nodes_.capacity()) nodes_.reserve(std::max(need, nodes_.capacity() * 2));
  nodeOf_.Reserve(need);
}

bool TransformMirror::BeginSync(int64_t step) {
  step_ = step;
  ++syncStamp_;
  if (deadNodes_ > 64 && size_t(deadNodes_) * 2 > nodes_.size()) Compact();
  return CheckWatched();
}

void TransformMirror::RollingChecks() {
  size_t budget = fullCheck_ ? statics_.size() : std::min(statics_.size(), kRollingChecks);
  fullCheck_ = false;
  for (size_t k = 0; k < budget && !statics_.empty(); ++k) {
    if (rolling_ >= statics_.size()) rolling_ = 0;
    RefreshCollider(statics_[rolling_++]);
  }
}

// A static collider's own object (alive while the collider is registered: its parent,
// checked in the watched pass, is then alive too) and its shape fields. Any change lands
// in touched_ or updates_.
void TransformMirror::RefreshCollider(Collider* c) {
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

void TransformMirror::FinishSync() {
  ApplyChanges();
  ProcessUpdates();
  UpdateFrames();
}

bool TransformMirror::NoneSurviveUnload() const {
  // A layer's segments share their parent: its chain is walked once for them all.
  const GameObject* lastParent = nullptr;
  for (Collider* c : statics_) {
    const GameObject* o = c->gameObject();
    if (!o) return false;
    if (o->parent() && o->parent() == lastParent) continue;
    lastParent = o->parent();
    while (o->parent()) o = o->parent();
    if (o->dontDestroyOnLoad()) return false;
  }
  return true;
}

bool TransformMirror::ShouldWatch(const Node& n) const { return n.alive && (n.isFrame || !n.children.empty()); }

void TransformMirror::UpdateWatch(int i) {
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

void TransformMirror::Touch(int i) {
  Node& n = nodes_[size_t(i)];
  if (n.touched) return;
  n.touched = true;
  touched_.push_back(i);
}

int TransformMirror::EnsureNode(GameObject* o) {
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
void TransformMirror::Release(int i) {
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

int TransformMirror::NewFrame(int node) {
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
void TransformMirror::FreeFrame(int f) {
  Frame& fr = frames_[size_t(f)];
  fr.alive = false;
  fr.node = -1;
  if (fr.count == 0) freeFrames_.push_back(f);
}

void TransformMirror::Unfile(Collider* c) {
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

void TransformMirror::QueueUpdate(Collider* c) {
  if (c->reg_.queued) return;
  c->reg_.queued = true;
  updates_.push_back(c);
}

// The local transform as last seen; a change marks the node for recomputing.
void TransformMirror::ReadTransform(int i) {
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
  if (!n.isFrame && step_ - n.lastChange <= kPromoteWindow) promotions_.push_back(i);
  n.lastChange = step_;
}

// The watched nodes report their own changes: only a move is read as it comes; a node
// relinked or lost anywhere has every watched node proven again.
bool TransformMirror::CheckWatched() {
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
bool TransformMirror::ValidateWatched() {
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
bool TransformMirror::RelinkDetached() {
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
bool TransformMirror::Gone(const Node& n) { return n.life.expired() || n.obj->buried(); }

// Whether every child node of a (proven) node still hangs from its object: usually one
// comparison with the children as last seen.
bool TransformMirror::KidsStillThere(int p) {
  Node& n = nodes_[size_t(p)];
  return n.kidsChecked == syncStamp_ ? n.kidsOk : CheckKids(n);
}

bool TransformMirror::CheckKids(Node& n) {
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

// A collider's object moved to another parent: file its colliders afresh.
void TransformMirror::Relink(int leaf) {
  auto cols = nodes_[size_t(leaf)].colliders;
  for (Collider* c : cols) RemoveStatic(c);
  for (Collider* c : cols) InsertStatic(c);
}

// Drops the object tree the statics were filed under (nodes, their watch, queued work); the
// caller decides what becomes of the frames.
void TransformMirror::ForgetNodes() {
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

// In place, so the list keeps its room for the next tower.
void TransformMirror::Compact() {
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

void TransformMirror::ApplyChanges() {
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
    if (step_ - n.lastChange <= kDemoteAfter) continue;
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
void TransformMirror::RecomputeTouched() {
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

void TransformMirror::Recompute(int i) {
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

void TransformMirror::ProcessUpdates() {
  for (Collider* c : updates_) {
    auto& r = c->reg_;
    r.queued = false;
    if (r.state != kStatic) continue;
    const Node& n = nodes_[size_t(r.node)];
    int f = n.isFrame ? n.ownFrame : n.container;
    ReadParams(c, c->cachedParams_);
    // A tower's segments share their fields: their local shape is made once.
    if (!haveLast_ || c->shape() != lastShape_ || std::memcmp(c->cachedParams_, lastParams_, sizeof lastParams_) != 0) {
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

void TransformMirror::UpdateFrames() {
  ++frameStamp_;
  frames_[0].worldBounds = frames_[0].content;
  for (size_t f = 1; f < frames_.size(); ++f)
    if (frames_[f].alive && frames_[f].node >= 0) FrameWorld(int(f));
}

const Pose& TransformMirror::FrameWorld(int f) {
  Frame& fr = frames_[size_t(f)];
  if (f == 0 || fr.stamp == frameStamp_) return fr.world;
  const Node& n = nodes_[size_t(fr.node)];
  Pose parent = FrameWorld(n.container);
  fr.world = Compose(parent, n.rel);
  fr.worldBounds = TransformAabb(fr.content, fr.world);
  fr.stamp = frameStamp_;
  return fr.world;
}

// Checks the colliders about to be used; true if any cached shape changed.
bool TransformMirror::RefreshAll(const std::vector<Collider*>& list) {
  for (Collider* c : list) RefreshCollider(c);
  if (touched_.empty() && updates_.empty()) return false;
  RecomputeTouched();
  ProcessUpdates();
  return true;
}

}  // namespace engine::physics
