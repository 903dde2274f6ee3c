#include "ui/BoxQueue.h"

#include <algorithm>

#include "ball/BallController.h"
#include "profile/RunState.h"

namespace {
bool shown(const engine::ObjectRef& r) { return r && r->activeInHierarchy(); }
}  // namespace

void BoxQueue::Ask(Kind kind, std::function<void()> open) {
  if (BoxQueue* q = Instance()) {
    q->add(kind, std::move(open));
  } else if (open) {
    open();
  }
}

void BoxQueue::add(Kind kind, std::function<void()> open) {
  // After the kinds before it and those of its own kind that asked first.
  auto at = std::find_if(waiting_.begin(), waiting_.end(), [kind](const Entry& e) { return e.kind > kind; });
  waiting_.insert(at, {kind, std::move(open)});
  // While the scene starts, every start asks first; the queue's own start then opens the first.
  if (began_) openNext();
}

bool BoxQueue::Waiting(Kind kind) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [kind](const Entry& e) { return e.kind == kind; });
}

std::vector<BoxQueue::Kind> BoxQueue::WaitingKinds() const {
  std::vector<Kind> kinds;
  for (const Entry& e : waiting_) kinds.push_back(e.kind);
  return kinds;
}

std::vector<std::string> BoxQueue::BoxesUp() const {
  std::vector<std::string> up;
  for (const engine::ObjectRef& b : boxes)
    if (shown(b)) up.push_back(b->name);
  if (const engine::GameObject* in = boxesIn.get())
    for (const engine::GameObject* box : in->children())
      if (box->activeInHierarchy()) up.push_back(box->name);
  return up;
}

const char* BoxQueue::NameOf(Kind kind) {
  switch (kind) {
    case Kind::StorageNotice:
      return "storageNotice";
    case Kind::SevenDay:
      return "sevenDay";
    case Kind::HellBox:
      return "hellBox";
    case Kind::LoginOffer:
      return "loginOffer";
    case Kind::LimitedOffer:
      return "limitedOffer";
    case Kind::SkinChance:
      return "skinChance";
  }
  return "";
}

bool BoxQueue::Covered() const {
  if (RunState::Current().playState != PlayState::Waiting) return true;
  if (mainScreen && !mainScreen->activeInHierarchy()) return true;
  return !BoxesUp().empty();
}

void BoxQueue::openNext() {
  // A box may find it has nothing to show any more; the next then takes its turn.
  while (!waiting_.empty() && !Covered()) {
    Entry e = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    if (e.open) e.open();
  }
}

void BoxQueue::Start() {
  began_ = true;
  openNext();
}

void BoxQueue::Update() {
  if (!waiting_.empty()) openNext();
}
