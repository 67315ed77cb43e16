/*
 * Owns a scene's objects and takes their components through waking, disabling and removal. A new
 * component is numbered and listed, then woken at once if its object is active, or held back until
 * the outermost build ends. Destroying only marks: lookups skip a marked object from then on,
 * while its memory stays until removeDestroyed has called onDestroy and cleared the lists. Those
 * lists hold bare pointers into the objects, so a component must leave them before it is freed.
 */
#include "platform/runtime/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/runtime/Engine.h"

namespace kb {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() { destroyAll(); }

GameObject& Scene::create(std::string name, GameObject* parent) {
  // Each object is held by its own unique_ptr, so the returned reference stays valid when objects_
  // grows.
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  if (parent) o.setParent(parent);
  return o;
}

void Scene::destroy(GameObject& o) {
  if (o.destroyed_) return;
  // Children go before the object's own components, so a whole subtree is disabled and marked from
  // the leaves up.
  for (auto* ch : o.children_) destroy(*ch);
  for (auto& c : o.components_) destroy(*c);
  o.destroyed_ = true;
  hasDestroyed_ = true;
}

void Scene::destroy(Component& c) {
  if (c.destroyed_) return;
  if (c.enabledNotified_) {
    // Cleared before the callback, so an onDisable that destroys its own component does not get
    // called a second time.
    c.enabledNotified_ = false;
    setLive(c, false);
    c.onDisable();
  }
  c.destroyed_ = true;
  engine_.scheduler().forget(c);
  hasDestroyed_ = true;
}

GameObject* Scene::find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') {
    std::string_view p = nameOrPath.substr(1);
    auto slash = p.find('/');
    std::string_view root = p.substr(0, slash);
    for (auto& o : objects_)
      if (!o->destroyed_ && !o->parent_ && o->name == root) {
        GameObject* r = o.get();
        // For "/A/B/C" the root is "A" and "B/C" is looked up below it. If that fails or is
        // inactive, the loop goes on to the next root named "A".
        if (slash != std::string_view::npos) r = r->find(p.substr(slash + 1));
        if (r && r->activeInHierarchy()) return r;
      }
    return nullptr;
  }
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

Component* Scene::findComponentByTypeName(std::string_view typeName, bool includeInactive) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
      if (auto* c = o->componentByTypeName(typeName)) return c;
  return nullptr;
}

std::vector<GameObject*> Scene::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->parent_) out.push_back(o.get());
  return out;
}

int Scene::newTypeSlot() {
  // The counter is shared by all scenes, so a scene's typeLists_ can have null entries for slots
  // it has not built; loops over it test for that.
  static std::atomic<int> next{0};
  return next++;
}

const std::vector<Component*>& Scene::makeList(std::size_t slot, bool (*matches)(const Component&)) const {
  if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
  auto list = std::make_unique<TypeList>();
  list->matches = matches;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (!c->destroyed_ && matches(*c)) list->items.push_back(c.get());
  typeLists_[slot] = std::move(list);
  // The list lives in its own allocation, so this reference survives a later resize of typeLists_,
  // and componentAdded and removeDestroyed keep its contents current.
  return typeLists_[slot]->items;
}

namespace {
// Keeps `items` in the order of their objects' creation (object ids rise with it), a component
// after those of its object that came before it.
void insertByObject(std::vector<Component*>& items, Component& c) {
  const uint64_t id = c.gameObject().id();
  if (items.empty() || items.back()->gameObject().id() <= id) {
    items.push_back(&c);
    return;
  }
  // With object ids 3, 5, 5, 9, a new component of object 5 goes after both fives and before 9.
  auto at = std::upper_bound(items.begin(), items.end(), id,
                             [](uint64_t key, const Component* e) { return key < e->gameObject().id(); });
  items.insert(at, &c);
}
}  // namespace

void Scene::setLive(Component& c, bool live) {
  for (int p = 0; p < kPhases; ++p) {
    // Bit p of phases_ selects live_[p]. Each list is sorted by order_, which is unique within the
    // scene, so the search finds the component itself or its place, and repeating a call changes
    // nothing.
    if (!(c.phases_ & (1 << p))) continue;
    auto& list = live_[p];
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    auto at = std::lower_bound(list.begin(), list.end(), &c, byOrder);
    const bool there = at != list.end() && *at == &c;
    if (live && !there) list.insert(at, &c);
    if (!live && there) list.erase(at);
  }
}

void Scene::componentAdded(Component& c) {
  // Must be set before setLive can see the component, since order_ decides its place in the live
  // lists.
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  for (auto& list : typeLists_)
    if (list && list->matches(c)) insertByObject(list->items, c);
  if (building_ > 0) {
    // Waiting lets awake see the finished object tree instead of a half-built one.
    pendingWake_.push_back(&c);
  } else if (c.gameObject().activeInHierarchy()) {
    wake(c);
  }
}

void Scene::wake(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  // Set before awake, so a nested wake of the same component returns early and awake runs at most
  // once.
  c.awoken_ = true;
  c.awake();
  engine_.componentWoken(c);
}

void Scene::endBuild() {
  // Builds nest: with building_ at 2, the first call only lowers it to 1 and the second does the
  // waking.
  if (building_ == 0 || --building_ > 0) return;
  // Waking can create more objects (templates instantiated in awake); those wake at once.
  std::vector<Component*> toWake;
  // The swap leaves pendingWake_ free to take new entries while awake calls run over the local
  // list.
  toWake.swap(pendingWake_);
  for (Component* c : toWake)
    if (!c->destroyed_ && c->gameObject().activeInHierarchy()) wake(*c);
}

void Scene::removeDestroyed() {
  if (!hasDestroyed_) return;
  hasDestroyed_ = false;
  // onDestroy of every removed component first, then the objects go; an onDestroy may create
  // or destroy objects, so the list is taken before any call.
  std::vector<Component*> dying;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->destroyed_ && c->token_->alive) dying.push_back(c.get());
  for (Component* c : dying) {
    c->token_->alive = false;
    if (c->awoken_) c->onDestroy();
  }
  // the lists of pointers go first, while the components still exist
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
                    components_.end());
  pendingWake_.erase(std::remove_if(pendingWake_.begin(), pendingWake_.end(), [](Component* c) { return c->destroyed_; }),
                     pendingWake_.end());
  for (auto& list : typeLists_)
    if (list)
      list->items.erase(std::remove_if(list->items.begin(), list->items.end(), [](Component* c) { return c->destroyed_; }),
                        list->items.end());
  engine_.dropPendingStarts();
  for (auto& o : objects_) {
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
  }
  // Unlinking must come before objects_ is erased, or a surviving parent would keep a dangling
  // child pointer. A destroyed parent is skipped because it goes in the same erase.
  for (auto& o : objects_)
    if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
    }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }), objects_.end());
}

void Scene::destroyAll() {
  for (auto& o : objects_) {
    for (auto& c : o->components_) {
      // A dead token means onDestroy was already handled. A component destroyed but not yet
      // removed still passes, and gets its onDestroy below without a second onDisable.
      if (!c->token_->alive) continue;
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        setLive(*c, false);
        c->onDisable();
      }
      c->destroyed_ = true;
    }
    o->destroyed_ = true;
  }
  std::vector<Component*> dying;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->token_->alive) dying.push_back(c.get());
  // By now every listed component is marked destroyed, so a Ref read inside an onDestroy gives
  // nullptr for its siblings too.
  for (Component* c : dying) {
    c->token_->alive = false;
    if (c->awoken_) c->onDestroy();
  }
  components_.clear();
  pendingWake_.clear();
  typeLists_.clear();
  for (auto& list : live_) list.clear();
  objects_.clear();
}

}  // namespace kb
