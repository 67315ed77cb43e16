/*
 * Flattens the canvases of a scene into one back-to-front list of placed objects. collect walks a
 * tree depth first and records the active objects with their sort keys; drawList then drops what
 * must stay unseen, sorts by key and puts backdrops under small dialogs. Parents are indices into
 * the walk until the last loop rewrites them for the finished list, so topModal and within work on
 * what drawList returned.
 */
#include "platform/ui/Layers.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

namespace kb::ui {

namespace {

struct Walk {
  std::vector<Drawn> items;
  // Parallel to items and compared field by field, so the layer outranks everything else: a panel
  // object {2, 0, 0, 5} is drawn before a dialog {3, 1, 0, 2}. The last number differs for each
  // item, which leaves no ties.
  std::vector<std::tuple<int, int, int, int>> keys;  // layer, modals it lies in, canvas, place in the tree
  int canvas = 0;
};

void collect(Walk& w, GameObject& o, const ScreenRect& parentRect, int parent, Layer inherited, int modals, float scale) {
  // An inactive object ends the walk here, so its active children are left out too.
  if (!o.activeSelf()) return;
  Drawn d;
  d.object = &o;
  d.parent = parent;
  d.scale = scale;
  const auto* rt = o.GetComponent<RectTransform>();
  d.rect = (rt && !o.GetComponent<Canvas>()) ? place(*rt, parentRect, scale) : parentRect;
  d.layerRoot = rt && rt->layer != Layer::Inherit;
  d.layer = d.layerRoot ? rt->layer : inherited;
  if (d.layerRoot && d.layer == Layer::Modal) ++modals;  // a dialog opened from a dialog stands above all of it
  const int index = static_cast<int>(w.items.size());
  w.items.push_back(d);
  // a canvas itself goes first: every layer of it lies over it
  w.keys.emplace_back(parent < 0 ? static_cast<int>(Layer::World) : static_cast<int>(d.layer), modals, w.canvas, index);

  std::vector<GameObject*> kids(o.children().begin(), o.children().end());
  std::stable_sort(kids.begin(), kids.end(), [](GameObject* a, GameObject* b) {
    const auto* ra = a->GetComponent<RectTransform>();
    const auto* rb = b->GetComponent<RectTransform>();
    return (ra ? ra->order : 0) < (rb ? rb->order : 0);
  });
  for (GameObject* k : kids) collect(w, *k, d.rect, index, d.layer, modals, scale);
}

}  // namespace

std::vector<Drawn> drawList(Scene& scene, Vec2 screenPixels) {
  std::vector<Canvas*> canvases;
  // A canvas inside another is skipped, since the walk from the outer one reaches it; starting
  // there as well would list its objects twice.
  for (Canvas* c : scene.findObjectsOfType<Canvas>())
    if (c->enabled() && !(c->gameObject().parent() && c->gameObject().parent()->GetComponentInParent<Canvas>()))
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  Walk w;
  for (Canvas* c : canvases) {
    collect(w, c->gameObject(), {{0, 0}, screenPixels}, -1, Layer::Panel, 0, uiScale(screenPixels, c->referenceSize));
    ++w.canvas;
  }

  // a full panel leaves the HUD out
  const bool fullPanel = std::any_of(w.items.begin(), w.items.end(),
                                     [](const Drawn& d) { return d.layerRoot && d.layer == Layer::Panel; });
  // One dialog at a time: the one on top (and the dialogs it was opened from); the others wait
  // under it unseen, so two dimmings never stack and no dialog peeks out from under another.
  const auto count = static_cast<int>(w.items.size());
  auto isModalRoot = [&](int i) {
    const Drawn& d = w.items[static_cast<std::size_t>(i)];
    return d.layerRoot && d.layer == Layer::Modal;
  };
  int top = -1;
  for (int i = 0; i < count; ++i)
    if (isModalRoot(i) && (top < 0 || w.keys[static_cast<std::size_t>(top)] < w.keys[static_cast<std::size_t>(i)])) top = i;
  std::vector<bool> waiting(w.items.size(), false);
  // One pass is enough for a waiting dialog to take its whole subtree along, because the walk puts
  // a parent before its children.
  for (int i = 0; i < count; ++i) {
    const int parent = w.items[static_cast<std::size_t>(i)].parent;
    if (parent >= 0 && waiting[static_cast<std::size_t>(parent)]) waiting[static_cast<std::size_t>(i)] = true;
    if (!isModalRoot(i) || i == top) continue;
    // With dialog A, B opened inside it and a separate C, the modal counts are 1, 2 and 1: B is on
    // top, A is its ancestor and stays, C waits.
    bool opensTop = false;  // an ancestor of the dialog on top
    for (int j = top; j >= 0; j = w.items[static_cast<std::size_t>(j)].parent)
      if (j == i) opensTop = true;
    if (!opensTop) waiting[static_cast<std::size_t>(i)] = true;
  }
  std::vector<int> order;
  for (int i = 0; i < count; ++i)
    if (!waiting[static_cast<std::size_t>(i)] && !(fullPanel && w.items[static_cast<std::size_t>(i)].layer == Layer::Hud))
      order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return w.keys[static_cast<std::size_t>(a)] < w.keys[static_cast<std::size_t>(b)]; });

  // Walk index to place in order, -1 for what was left out. A notice kept under a dropped HUD
  // object thus ends up with parent -1.
  std::vector<int> at(w.items.size(), -1);
  for (int i = 0; i < static_cast<int>(order.size()); ++i) at[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
  std::vector<Drawn> out;
  out.reserve(order.size());
  const ScreenRect screen{{0, 0}, screenPixels};
  auto coversScreen = [&](const ScreenRect& r) {
    return r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= screen.max.x - 0.5f && r.max.y >= screen.max.y - 0.5f;
  };
  // Filled before the output loop, since a child in a lower layer sorts ahead of its parent. A
  // dialog's own backdrop counts: panel, dialog, button give shifts 0, 1, 1, so the button's
  // parent moves from 1 to 2. The test must match the one in the output loop, or parents point at
  // the wrong items.
  std::vector<int> shift(order.size(), 0);  // backdrops put in before each item so far
  int added = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Drawn& d = w.items[static_cast<std::size_t>(order[k])];
    if (d.layerRoot && d.layer == Layer::Modal && !coversScreen(d.rect)) ++added;
    shift[k] = added;
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    Drawn d = w.items[static_cast<std::size_t>(order[k])];
    const int parent = d.parent >= 0 ? at[static_cast<std::size_t>(d.parent)] : -1;
    d.parent = parent >= 0 ? parent + shift[static_cast<std::size_t>(parent)] : -1;
    if (d.layerRoot && d.layer == Layer::Modal && !coversScreen(d.rect)) {
      Drawn cover = d;
      cover.rect = screen;
      cover.backdrop = true;
      // Cleared so that topModal finds the dialog and not its backdrop.
      cover.layerRoot = false;
      out.push_back(cover);
    }
    out.push_back(d);
  }
  return out;
}

int topModal(const std::vector<Drawn>& list) {
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    const Drawn& d = list[static_cast<std::size_t>(i)];
    if (d.layerRoot && d.layer == Layer::Modal) return i;
  }
  return -1;
}

bool within(const std::vector<Drawn>& list, int i, int root) {
  for (int j = i; j >= 0; j = list[static_cast<std::size_t>(j)].parent)
    if (j == root) return true;
  return false;
}

bool isBackButton(const GameObject& o) {
  if (!o.GetComponent<Button>()) return false;
  const std::string& name = o.name;
  if (name.find("Exit") != std::string::npos) return false;  // leaving the game is no way back
  // "BackButton", "Btn_Back", "CloseBtn", "Btn_Cancel"; not "ViewBack" (the car seen from behind)
  for (const char* word : {"Back", "Close", "Return", "Cancel"}) {
    const std::string w(word);
    if (name.rfind(w, 0) == 0 || name.find("_" + w) != std::string::npos) return true;
  }
  // The length test comes first because size() - 3 would wrap round on a shorter name and compare
  // would throw.
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "_Ok") == 0) return true;  // a notice's OK closes it
  auto backIcon = [](const GameObject& g) {
    const auto* img = g.GetComponent<Image>();
    return img && (img->sprite == "back" || img->sprite == "close");
  };
  if (backIcon(o)) return true;
  for (const GameObject* k : o.children())
    if (backIcon(*k)) return true;
  return false;
}

}  // namespace kb::ui
