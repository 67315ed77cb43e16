/*
 * Lays out a scene's UI, turns pointer and keyboard input into operations on its controls and
 * paints it all into an ImGui draw list. layout() flattens the scene into nodes_ in drawing order;
 * hit testing reads that list backwards, painting reads it forwards. draw() then takes keyboard,
 * pointer and painting in turn and runs the queue in actions_ last. Handlers queue button presses
 * and value changes there, because painting still uses the component pointers in nodes_, while
 * focus, press, editing and open-list state changes at once.
 */
#include "app/client/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "app/client/Draw.h"
#include "app/client/Icons.h"
#include "app/client/MiniMapDraw.h"
#include "platform/runtime/GameObject.h"
#include "platform/text/PersianText.h"
#include "platform/ui/Theme.h"

namespace kb::client {

namespace {

const Color kAccent = ui::theme::accent;
const Color kTrack{0.02f, 0.03f, 0.06f, 0.55f};
const Color kField{0.05f, 0.06f, 0.10f, 0.88f};
// Nearly opaque, since the open list is painted over whatever controls lie beneath it.
const Color kListBg{0.11f, 0.13f, 0.20f, 0.98f};
const Color kTextLight = ui::theme::text;
const Color kMuted{0.62f, 0.66f, 0.76f, 1};
const Color kOn{0.22f, 0.78f, 0.42f, 1};
const Color kOff{0.26f, 0.29f, 0.37f, 1};

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte and cuts there, so one
// backspace removes a whole code point. For the bytes 61 D8 A8 it passes A8, stops at D8 and
// leaves 61. An empty string comes back unchanged.
std::string popLastCodePoint(std::string s) {
  if (s.empty()) return s;
  std::size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.erase(i);
  return s;
}

// Typed text without control characters (a pasted line break or tab would not show).
std::string printable(const std::string& s) {
  std::string out;
  // The casts matter where char is signed: the bytes of a multi-byte letter would be negative
  // there and fail the comparison with 0x20.
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x20 || (static_cast<unsigned char>(ch) & 0x80)) out += ch;
  return out;
}

// Keeps empty parts: n separators give n + 1 strings, and an empty input gives one empty string.
// That first element also makes out.back() valid from the start.
std::vector<std::string> splitOn(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

}  // namespace

// One character from the Hebrew and Arabic blocks or their presentation forms decides for the
// whole string. The presentation forms have to count, because wrapLine also asks this about lines
// that were shaped beforehand.
bool hasRightToLeft(const std::string& utf8) {
  for (char32_t c : text::toUtf32(utf8))
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return true;
  return false;
}

// The first match wins when an object carries several controls. interactable() must test in the
// same order, or it would judge a different component from the one returned here.
Component* UiRenderer::Node::control() const {
  if (button) return button;
  if (slider) return slider;
  if (toggle) return toggle;
  if (input) return input;
  if (dropdown) return dropdown;
  if (picker) return picker;
  return nullptr;
}

bool UiRenderer::Node::interactable() const {
  if (button) return button->interactable && button->enabled();
  if (slider) return slider->interactable && slider->enabled();
  if (toggle) return toggle->interactable && toggle->enabled();
  if (input) return input->interactable && input->enabled();
  if (dropdown) return dropdown->interactable && dropdown->enabled();
  if (picker) return picker->interactable && picker->enabled();
  return false;
}

// The reference points into the cache, so use or copy it before the next call, which may clear the
// map. Clearing comes before the lookup, so a call does not invalidate its own result.
const std::string& UiRenderer::shaped(const std::string& logical) {
  if (shapedCache_.size() > 4096) shapedCache_.clear();  // typed and counted texts change; keep the cache small
  auto it = shapedCache_.find(logical);
  if (it == shapedCache_.end()) it = shapedCache_.emplace(logical, text::display(logical)).first;
  return it->second;
}

// Widens each axis separately about its centre to at least 44 UI units. At scale 0.5 the minimum
// is 22 pixels, so a control spanning x 100 to 110 answers from 94 to 116. This is for hit
// testing; controls are painted at their own rectangle.
ui::ScreenRect UiRenderer::touchRect(const ui::ScreenRect& r) const {
  const float finger = 44 * scale_;
  ui::ScreenRect t = r;
  const Vec2 c = r.center(), s = r.size();
  if (s.x < finger) t.min.x = c.x - finger / 2, t.max.x = c.x + finger / 2;
  if (s.y < finger) t.min.y = c.y - finger / 2, t.max.y = c.y + finger / 2;
  return t;
}

// [SECTION] layout
UiRenderer::Node UiRenderer::nodeOf(const ui::Drawn& d) {
  Node n;
  GameObject& o = *d.object;
  n.object = &o;
  n.parent = d.parent;
  n.rect = d.rect;
  n.backdrop = d.backdrop;
  // A backdrop gets no component lookups: drawNode paints it as a plain cover, and hit testing
  // treats it as blocking by its flag.
  if (n.backdrop) return n;
  // Disabled components become null here, so the rest of the renderer can take a non-null pointer
  // as present and enabled.
  auto on = [](auto* c) { return c && c->enabled() ? c : nullptr; };
  n.image = on(o.GetComponent<ui::Image>());
  n.text = on(o.GetComponent<ui::Text>());
  n.button = on(o.GetComponent<ui::Button>());
  n.slider = on(o.GetComponent<ui::Slider>());
  n.toggle = on(o.GetComponent<ui::Toggle>());
  n.input = on(o.GetComponent<ui::InputField>());
  n.dropdown = on(o.GetComponent<ui::Dropdown>());
  n.picker = on(o.GetComponent<ui::ColorPicker>());
  n.minimap = on(o.GetComponent<ui::MiniMap>());
  n.compass = on(o.GetComponent<ui::Compass>());
  return n;
}

// Returns the index of a control's node, -2 for a surface that blocks but belongs to no control,
// or -1 when nothing is hit. It searches from the last node because later nodes are painted on
// top. Controls that are not interactable are returned too; callers check that themselves.
int UiRenderer::hitTest(Vec2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const Node& n = nodes_[static_cast<std::size_t>(i)];
    // Text alone does not block, so a press on a label falls through to what lies behind it.
    // Images with an alpha of 0.01 or less let the pointer through as well.
    const bool blocks = n.backdrop || n.control() || (n.image && n.image->raycastTarget && n.image->color.a > 0.01f);
    if (!blocks) continue;
    const ui::ScreenRect r = n.control() ? touchRect(n.rect) : n.rect;
    if (!r.contains(p)) continue;
    // The press goes to the control that holds what was hit (a button's label or icon).
    for (int j = i; j >= 0; j = nodes_[static_cast<std::size_t>(j)].parent)
      if (nodes_[static_cast<std::size_t>(j)].control()) return j;
    return -2;  // a panel: it takes the pointer but nothing happens
  }
  return -1;
}

void UiRenderer::layout(Scene& scene, Vec2 screen) {
  screen_ = screen;
  nodes_.clear();
  // One node is made for each entry, in the same order, because the parent field of a node is an
  // index into this list. Filtering or sorting here would break the parent walks in hitTest,
  // objectAt and drawNode.
  const std::vector<ui::Drawn> list = ui::drawList(scene, screen);
  scale_ = list.empty() ? ui::uiScale(screen) : list.front().scale;
  nodes_.reserve(list.size());
  for (const ui::Drawn& d : list) nodes_.push_back(nodeOf(d));
}

// Looks for one plain image that hides everything behind it: no sprite, not a button, practically
// opaque, completely filled, and reaching all four screen edges within half a pixel. It runs
// layout(), so it replaces the nodes of any earlier layout.
bool UiRenderer::coversScreen(Scene& scene, Vec2 screen) {
  layout(scene, screen);
  for (const Node& n : nodes_) {
    const ui::Image* img = n.image;
    if (!img || n.button || !img->sprite.empty() || img->color.a < 0.999f || img->fillAmount < 1.0f) continue;
    if (n.rect.min.x <= 0.5f && n.rect.min.y <= 0.5f && n.rect.max.x >= screen.x - 0.5f && n.rect.max.y >= screen.y - 0.5f)
      return true;
  }
  return false;
}

// [SECTION] the frame
UiOutcome UiRenderer::draw(Scene& scene, ImDrawList* dl, Vec2 screen, const UiInput& in) {
  UiOutcome out;
  dl_ = dl;
  scene_ = &scene;
  actions_.clear();
  layout(scene, screen);
  out.widgets = static_cast<int>(nodes_.size());

  // The open list lies over everything and takes the pointer first.
  const Node* openNode = nullptr;
  for (const Node& n : nodes_)
    if (n.dropdown && open_.is(n.dropdown)) openNode = &n;
  // The dropdown is no longer among the laid out nodes, for instance because it was disabled, so
  // its list is forgotten.
  if (!openNode) open_.set(nullptr);

  const int hit = hitTest(in.pointer);
  const int hoverControl = hit >= 0 ? hit : -1;
  // Code -2 counts as over the UI although it gives no hovered control. While a list is open the
  // UI claims the pointer wherever it is.
  out.pointerOverUi = hit != -1 || openNode != nullptr;

  // The keyboard goes first so that text typed in the same frame as a click elsewhere is queued
  // before the endEdit that the click causes.
  handleKeyboard(in, out);
  // A press while a list is open belongs to drawDropdownList. Movement and releases still come
  // through, so a drag in progress can finish.
  if (!openNode || !in.pressed) handlePointer(in, hoverControl);

  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) drawNode(nodes_[static_cast<std::size_t>(i)], i == hoverControl && !openNode, in);
  // openNode was found before the handlers ran, so a list opened in this frame first appears in
  // the next one. drawDropdownList looks the node up again, because the keyboard may have closed
  // the list meanwhile.
  if (openNode) drawDropdownList(in);

  out.editingText = editing_.get() != nullptr;
  // Runs after the last use of nodes_ in this frame, as an action may change the very components
  // that were just painted.
  for (auto& a : actions_) a();
  actions_.clear();
  return out;
}

// Uses the same blocking rules as hitTest but returns the object: the control that holds what was
// hit, else the blocking surface itself, or null. It reads the nodes of the latest layout. The
// back key relies on it to tell whether a button is covered.
GameObject* UiRenderer::objectAt(Vec2 p) const {
  for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
    const Node& n = nodes_[static_cast<std::size_t>(i)];
    const bool blocks = n.backdrop || n.control() || (n.image && n.image->raycastTarget && n.image->color.a > 0.01f);
    if (!blocks || !(n.control() ? touchRect(n.rect) : n.rect).contains(p)) continue;
    for (int j = i; j >= 0; j = nodes_[static_cast<std::size_t>(j)].parent)
      if (nodes_[static_cast<std::size_t>(j)].control()) return nodes_[static_cast<std::size_t>(j)].object;
    return n.object;
  }
  return nullptr;
}

// Lays the text out as the first attempt of drawParagraph does, at full size and without its
// shrinking, and reports whether that fits. The wrap threshold, line height and 5% height
// tolerance must stay equal to those in drawParagraph, or the answer stops matching what is
// painted.
UiRenderer::TextFit UiRenderer::measure(const ui::Text& t, const ui::ScreenRect& r) {
  TextFit fit;
  if (t.text.empty()) return fit;
  const float px = t.fontSize * scale_, room = std::max(1.0f, r.size().x), lineHeight = px * 1.2f;
  const bool wrap = r.size().y >= lineHeight * 1.9f;
  ImFont* font = fonts_.pick(px, t.bold);
  int lines = 0;
  for (const std::string& hard : splitOn(t.text, '\n')) {
    std::vector<std::string> shown = wrap ? wrapLine(hard, t.alreadyShaped, px, t.bold, room)
                                          : std::vector<std::string>{t.alreadyShaped ? hard : shaped(hard)};
    for (const std::string& l : shown) fit.widest = std::max(fit.widest, font->CalcTextSizeA(px, FLT_MAX, 0, l.c_str()).x);
    lines += static_cast<int>(shown.size());
  }
  // A single line passes the height test in a box of any height. With 20 pixel text a line takes
  // 24, so three lines need 72 and pass in a box about 68.6 high or more.
  fit.fits = fit.widest <= room + 0.5f && static_cast<float>(lines) * lineHeight <= std::max(r.size().y * 1.05f, lineHeight);
  return fit;
}

// Lays out the whole scene, so positions match a full frame, but paints just the nodes at or below
// root. No input is handled. The nodes are cleared after the loop because drawNode looks up
// parents in them.
void UiRenderer::drawOnly(Scene& scene, const GameObject& root, ImDrawList* dl, Vec2 screen) {
  dl_ = dl;
  layout(scene, screen);
  const UiInput none;
  for (const Node& n : nodes_) {
    const GameObject* o = n.object;
    while (o && o != &root) o = o->parent();
    if (o) drawNode(n, false, none);
  }
  nodes_.clear();
}

void UiRenderer::endEditing() {
  // The field is released at once and its endEdit is queued, which places it behind any setText
  // queued earlier in the frame.
  if (auto* f = dynamic_cast<ui::InputField*>(editing_.get())) {
    editing_.set(nullptr);
    actions_.push_back([f] { f->endEdit(); });
  }
  editing_.set(nullptr);
}

// A press picks the target, holding drags it, and a release over the same control clicks it.
// hoverIndex must belong to the current layout, or be negative for no control.
void UiRenderer::handlePointer(const UiInput& in, int hoverIndex) {
  const Node* hover = hoverIndex >= 0 ? &nodes_[static_cast<std::size_t>(hoverIndex)] : nullptr;
  if (in.pressed) {
    keyboardFocus_ = false;
    pressed_.set(nullptr);
    pickerDrag_ = 0;
    // A control that is not interactable counts as no target: the press still ends editing but
    // leaves the focus where it was.
    Component* target = hover && hover->interactable() ? hover->control() : nullptr;
    if (!editing_.is(target)) endEditing();
    if (target) {
      pressed_.set(target);
      focus_.set(target);
      if (hover->input) editing_.set(hover->input);
      if (hover->slider) dragSlider(*hover->slider, hover->rect, in.pointer);
      if (hover->picker) dragPicker(*hover->picker, hover->rect, in.pointer, true);
    }
  }
  // Read after the press branch, so a press already counts as held in its own frame.
  Component* held = pressed_.get();
  if (in.down && held) {
    // Finds the held control by component rather than by index, since the nodes are rebuilt each
    // frame. The hover is not asked, so a slider or picker keeps following a pointer that has left
    // its rectangle.
    for (const Node& n : nodes_) {
      if (n.slider && n.slider == held) dragSlider(*n.slider, n.rect, in.pointer);
      if (n.picker && n.picker == held) dragPicker(*n.picker, n.rect, in.pointer, false);
    }
  }
  if (in.released && held) {
    // A click: released over the control it started on.
    if (hover && hover->control() == held && hover->interactable()) {
      // The lambdas copy the component pointer and not the Node, which lives in a vector that the
      // next layout refills.
      if (hover->button) actions_.push_back([b = hover->button] { b->press(); });
      if (hover->toggle) actions_.push_back([t = hover->toggle] { t->setIsOn(!t->isOn()); });
      if (hover->dropdown) open_.set(open_.is(hover->dropdown) ? nullptr : hover->dropdown);
    }
    pressed_.set(nullptr);
    pickerDrag_ = 0;
  }
}

// The first matching mode takes the keys: a field being edited, then an open list on Escape, then
// the back button on Escape, then Tab, then the focused control. escapeUsed tells the caller
// whether Escape was consumed here.
void UiRenderer::handleKeyboard(const UiInput& in, UiOutcome& out) {
  if (auto* f = dynamic_cast<ui::InputField*>(editing_.get())) {
    // Edits a copy and queues one setText if it differs. Backspaces are applied before the typed
    // and pasted text, whatever their order within the frame.
    std::string t = f->text();
    for (int i = 0; i < in.backspaces; ++i) t = popLastCodePoint(t);
    t += printable(in.text) + printable(in.paste);
    if (t != f->text()) actions_.push_back([f, t] { f->setText(t); });
    if (in.enter || in.escape || in.tab) endEditing();
    if (in.escape) out.escapeUsed = true;
    // While a field is edited no other control sees the keys, so Space or an arrow does not also
    // operate the focused control. Tab just leaves the field; a further Tab moves the focus.
    return;
  }
  if (in.escape && open_.get()) {
    open_.set(nullptr);
    out.escapeUsed = true;
    return;
  }
  if (in.escape) {
    // The back key: the back or close button on top, one a touch could reach (on the modal
    // when one shows), as if it were tapped.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
      const Node& n = nodes_[static_cast<std::size_t>(i)];
      // objectAt at the button's centre rejects a button that something else covers, such as one
      // under a modal's backdrop.
      if (!n.button || !n.interactable() || !ui::isBackButton(*n.object) || objectAt(n.rect.center()) != n.object) continue;
      actions_.push_back([b = n.button] { b->press(); });
      out.escapeUsed = true;
      return;
    }
  }
  if (in.tab || in.shiftTab) {
    std::vector<const Node*> order;
    for (const Node& n : nodes_)
      if (n.control() && n.interactable()) order.push_back(&n);
    if (!order.empty()) {
      int at = -1;
      for (int i = 0; i < static_cast<int>(order.size()); ++i)
        if (focus_.is(order[static_cast<std::size_t>(i)]->control())) at = i;
      const int count = static_cast<int>(order.size());
      // Adding count - 1 steps back without a negative remainder: of four controls, Shift+Tab at 0
      // gives (0 + 3) % 4 = 3, and Tab at 3 gives 0. With nothing focused, Tab starts at the first
      // control and Shift+Tab at the last.
      const int next = at < 0 ? (in.shiftTab ? count - 1 : 0) : (at + (in.shiftTab ? count - 1 : 1)) % count;
      focus_.set(order[static_cast<std::size_t>(next)]->control());
      keyboardFocus_ = true;
    }
    return;
  }
  // A press clears this flag, so after using the pointer the keys do nothing to the focused
  // control until Tab is used again.
  if (!keyboardFocus_) return;
  const Node* f = nullptr;
  for (const Node& n : nodes_)
    if (n.control() && focus_.is(n.control()) && n.interactable()) f = &n;
  if (!f) return;
  const bool use = in.enter || in.space;
  if (f->button && use) actions_.push_back([b = f->button] { b->press(); });
  if (f->toggle && use) actions_.push_back([t = f->toggle] { t->setIsOn(!t->isOn()); });
  // The editing branch above was already passed, so the Space that opens the field is not typed
  // into it.
  if (f->input && use) editing_.set(f->input);
  if (f->dropdown) {
    if (use) open_.set(open_.is(f->dropdown) ? nullptr : f->dropdown);
    const int step = in.arrowX != 0 ? in.arrowX : in.arrowY;
    if (step != 0) actions_.push_back([d = f->dropdown, step] { d->setValue(d->value() + step); });
  }
  if (f->slider && in.arrowX != 0) {
    ui::Slider* s = f->slider;
    // A slider without whole numbers moves a twentieth of its range per key: 5 for a range of 0 to
    // 100.
    const float step = s->wholeNumbers ? 1.0f : (s->maxValue() - s->minValue()) / 20.0f;
    actions_.push_back([s, step, dir = in.arrowX] { s->setValue(s->value() + step * static_cast<float>(dir)); });
  }
  if (f->picker && (in.arrowX != 0 || in.arrowY != 0)) {
    ui::ColorPicker* p = f->picker;
    ui::Hsv h = p->hsv();
    h.h += 0.02f * static_cast<float>(in.arrowX);
    h.v = std::clamp(h.v - 0.05f * static_cast<float>(in.arrowY), 0.0f, 1.0f);
    actions_.push_back([p, h] { p->setHsv(h); });
  }
}

// Maps the pointer over the control's own width: x = 150 on a slider from 100 to 300 is a quarter
// of the way, so a 0 to 10 range gives 2.5. Presses in the widened touch area beyond the ends
// clamp to the minimum or maximum. The width of at least 1 prevents a division by zero.
void UiRenderer::dragSlider(ui::Slider& s, const ui::ScreenRect& r, Vec2 p) {
  const float w = std::max(1.0f, r.size().x);
  const float t = std::clamp((p.x - r.min.x) / w, 0.0f, 1.0f);
  const float v = s.minValue() + t * (s.maxValue() - s.minValue());
  actions_.push_back([sl = &s, v] { sl->setValue(v); });
}

namespace {
struct PickerGeometry {
  Vec2 centre;
  float outer, inner, half;  // ring radii and half the square's side
};
// Shared by dragging and painting so that both agree on the shape. A 200 by 200 box gives radii of
// 100 and 80 and a half side of 52.8; the square's corners then lie about 74.7 from the centre,
// inside the ring.
PickerGeometry pickerGeometry(const ui::ScreenRect& r) {
  PickerGeometry g;
  g.centre = r.center();
  g.outer = std::min(r.size().x, r.size().y) * 0.5f;
  g.inner = g.outer * 0.80f;
  g.half = g.inner * 0.66f;
  return g;
}
}  // namespace

void UiRenderer::dragPicker(ui::ColorPicker& p, const ui::ScreenRect& r, Vec2 pointer, bool start) {
  const PickerGeometry g = pickerGeometry(r);
  const Vec2 d = pointer - g.centre;
  if (start) {
    const float dist = glm::length(d);
    // The part under the first press is kept in pickerDrag_ (1 ring, 2 square, 0 neither) for the
    // whole drag, so crossing from one to the other does not switch. Both zones are slightly
    // widened, and the ring wins where they overlap.
    if (dist >= g.inner * 0.92f && dist <= g.outer * 1.08f) pickerDrag_ = 1;
    else if (std::abs(d.x) <= g.half * 1.05f && std::abs(d.y) <= g.half * 1.05f) pickerDrag_ = 2;
    else pickerDrag_ = 0;
  }
  ui::Hsv h = p.hsv();
  if (pickerDrag_ == 1) {
    // atan2 gives -0.5 to 0.5 of a turn, and negative values move up by one. With y pointing down,
    // a pointer straight above the centre gives -0.25 and so hue 0.75, the same direction in which
    // drawColorPicker lays out the ring.
    float a = std::atan2(d.y, d.x) / (2 * 3.14159265f);
    h.h = a < 0 ? a + 1 : a;
  } else if (pickerDrag_ == 2) {
    // Saturation grows to the right and value grows upwards; a pointer outside the square clamps
    // to its edge.
    h.s = std::clamp((d.x + g.half) / (2 * g.half), 0.0f, 1.0f);
    h.v = std::clamp(1 - (d.y + g.half) / (2 * g.half), 0.0f, 1.0f);
  } else {
    return;
  }
  actions_.push_back([pk = &p, h] { pk->setHsv(h); });
}

// [SECTION] drawing
float UiRenderer::drawLabel(const std::string& text, const ui::ScreenRect& r, float px, const Color& c, ui::TextAlign align,
                            bool bold, bool shadow) {
  if (text.empty() || px < 1) return 0;
  ImFont* font = fonts_.pick(px, bold);
  ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, text.c_str());
  const float room = std::max(1.0f, r.size().x);
  if (size.x > room) {  // shrink a long label to its box instead of spilling out of it
    // Shrinking stops at 55% of the size. At 40 pixels, text 300 wide in a room of 200 is painted
    // at about 26.7; text 600 wide stops at 22 and still spills over.
    px = std::max(px * 0.55f, px * room / size.x);
    size = font->CalcTextSizeA(px, FLT_MAX, 0, text.c_str());
  }
  float x = r.min.x;
  if (align == ui::TextAlign::Center) x = r.center().x - size.x / 2;
  if (align == ui::TextAlign::Right) x = r.max.x - size.x;
  const float y = r.center().y - size.y / 2;
  if (shadow && c.a > 0.2f)
    dl_->AddText(font, px, ImVec2(x, y + std::max(1.0f, px * 0.06f)), rgba(Color(0, 0, 0, 0.45f * c.a)), text.c_str());
  dl_->AddText(font, px, ImVec2(x, y), rgba(c), text.c_str());
  return size.x;
}


// Fills lines greedily, word by word, and returns them ready to paint. A single word wider than
// the room gets a line of its own, which drawLabel then shrinks. Repeated spaces vanish when a
// line is broken, but stay when the whole line fits.
std::vector<std::string> UiRenderer::wrapLine(const std::string& line, bool alreadyShaped, float px, bool bold, float room) {
  ImFont* font = fonts_.pick(px, bold);
  auto width = [&](const std::string& s) { return font->CalcTextSizeA(px, FLT_MAX, 0, s.c_str()).x; };
  const std::string whole = alreadyShaped ? line : shaped(line);
  if (width(whole) <= room) return {whole};
  std::vector<std::string> words = splitOn(line, ' ');
  // A stored shaped Persian line is in drawing order: its first words are at the right end.
  const bool fromRight = alreadyShaped && hasRightToLeft(line);
  if (fromRight) std::reverse(words.begin(), words.end());
  // For a shaped line the next word goes in front. A stored "C B A" is read as A, B, C; with room
  // for two words it gives "B A" and then "C".
  auto join = [&](const std::string& a, const std::string& b) { return fromRight ? b + " " + a : a + " " + b; };
  // The joined logical words are shaped together each time, because shaping words apart and then
  // joining them would leave right-to-left words in the wrong order.
  auto show = [&](const std::string& s) { return alreadyShaped ? s : shaped(s); };
  std::vector<std::string> lines;
  std::string current;
  for (const std::string& w : words) {
    if (w.empty()) continue;
    const std::string candidate = current.empty() ? w : join(current, w);
    if (!current.empty() && width(show(candidate)) > room) {
      lines.push_back(show(current));
      current = w;
    } else {
      current = candidate;
    }
  }
  if (!current.empty()) lines.push_back(show(current));
  return lines;
}

void UiRenderer::drawParagraph(const ui::Text& t, const ui::ScreenRect& r) {
  if (t.text.empty()) return;
  const float room = std::max(1.0f, r.size().x);
  float px = t.fontSize * scale_;
  const float smallest = px * 0.55f;
  std::vector<std::string> lines;
  // Each attempt wraps again at 88% of the last size, down to 55%: 40, 35.2, 31, 27.3, 24 and 22
  // pixels. The sixth is at the floor and ends the loop, so lines always match the final px.
  for (int attempt = 0; attempt < 6; ++attempt) {
    lines.clear();
    const float lineHeight = px * 1.2f;
    const bool wrap = r.size().y >= lineHeight * 1.9f;  // a box one line high shrinks its label instead
    for (const std::string& hard : splitOn(t.text, '\n')) {
      if (!wrap) {
        lines.push_back(t.alreadyShaped ? hard : shaped(hard));
        continue;
      }
      for (std::string& l : wrapLine(hard, t.alreadyShaped, px, t.bold, room)) lines.push_back(std::move(l));
    }
    if (!wrap || static_cast<float>(lines.size()) * lineHeight <= r.size().y * 1.05f || px <= smallest) break;
    px = std::max(smallest, px * 0.88f);
  }
  if (lines.size() == 1) {
    drawLabel(lines.front(), r, px, t.color, t.align, t.bold);
    return;
  }
  // The block of lines is centred vertically in the box, and each line gets a strip of its own for
  // drawLabel to align it in.
  const float lineHeight = px * 1.2f;
  float y = r.center().y - lineHeight * static_cast<float>(lines.size()) / 2;
  for (const std::string& l : lines) {
    drawLabel(l, {{r.min.x, y}, {r.max.x, y + lineHeight}}, px, t.color, t.align, t.bold);
    y += lineHeight;
  }
}

void UiRenderer::drawFocusRing(const ui::ScreenRect& r, float radius) {
  const float g = 4 * scale_;
  // The radius grows by the same gap as the rectangle, which keeps the ring parallel to rounded
  // corners.
  dl_->AddRect(iv(r.min - Vec2(g)), iv(r.max + Vec2(g)), rgba(Color(1, 1, 1, 0.9f)), radius + g, 0, 3 * scale_);
}

void UiRenderer::drawImage(const ui::Image& img, const ui::ScreenRect& r) {
  if (!img.sprite.empty()) {
    if (drawIcon(dl_, img.sprite, r, img.color)) return;
    // An unknown sprite: a neutral tile with a soft inner mark, so the layout still reads.
    panel(dl_, r, std::min(img.cornerRadius * scale_, r.size().y * 0.3f), mix(img.color, Color(0.5f, 0.54f, 0.62f, 1), 0.6f), scale_);
    return;
  }
  // Fill applies to plain panels; an image with a sprite has returned above and is painted whole.
  const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  const float radius = img.cornerRadius * scale_;
  if (fill >= 1) {
    panel(dl_, r, radius, img.color, scale_);
    return;
  }
  // A partial fill clips the full panel instead of painting a smaller one, so the rounded corners
  // keep their shape. It grows from the left or from the bottom: at 0.25 a panel 200 wide shows
  // its left 50 pixels.
  ui::ScreenRect clip = r;
  if (img.horizontalFill) clip.max.x = r.min.x + r.size().x * fill;
  else clip.min.y = r.max.y - r.size().y * fill;
  dl_->PushClipRect(iv(clip.min), iv(clip.max), true);
  panel(dl_, r, radius, img.color, scale_);
  dl_->PopClipRect();
}

void UiRenderer::drawButton(const Node& n, bool hovered) {
  const ui::Button& b = *n.button;
  const Color c = n.image ? n.image->color : kAccent;
  const float radius = (n.image ? n.image->cornerRadius : 16) * scale_;
  TileState state = TileState::Normal;
  // The pressed look needs the pointer over the button, like the click itself, so sliding off
  // shows that a release there will do nothing.
  if (!b.interactable) state = TileState::Disabled;
  else if (pressed_.is(&b) && hovered) state = TileState::Pressed;
  else if (hovered) state = TileState::Hover;
  // A fully transparent image makes a button without a tile; its icon and label are still painted.
  if (c.a > 0.01f) raisedTile(dl_, n.rect, radius, c, state, scale_);
  if (n.image && !n.image->sprite.empty()) {
    // The same 3.5 units by which drawNode lowers the label of a pressed button; change both
    // together.
    const float sink = state == TileState::Pressed ? 3.5f * scale_ : 0.0f;
    ui::ScreenRect icon{n.rect.min + Vec2(0, sink), n.rect.max + Vec2(0, sink)};
    drawIcon(dl_, n.image->sprite, icon, Color(1, 1, 1, 1));
  }
  if (keyboardFocus_ && focus_.is(&b)) drawFocusRing(n.rect, radius);
}

void UiRenderer::drawSlider(const ui::Slider& s, const ui::ScreenRect& r, bool hovered) {
  const float h = std::max(6 * scale_, std::min(r.size().y, 28 * scale_));
  const ui::ScreenRect track{{r.min.x, r.center().y - h / 2}, {r.max.x, r.center().y + h / 2}};
  const float range = s.maxValue() - s.minValue();
  // Equal minimum and maximum would divide by zero, so such a slider shows as empty.
  const float t = range != 0 ? std::clamp((s.value() - s.minValue()) / range, 0.0f, 1.0f) : 0.0f;
  const float radius = h / 2;
  dl_->AddRectFilled(iv(track.min), iv(track.max), rgba(kTrack), radius);
  dl_->AddRect(iv(track.min), iv(track.max), rgba(Color(1, 1, 1, 0.10f)), radius, 0, std::max(1.0f, scale_));
  const float fillX = track.min.x + track.size().x * t;
  if (fillX - track.min.x > 1) {
    const float inset = std::max(1.0f, 2 * scale_);
    // The right end stays at least one inset beyond the left one, so a tiny fill does not turn
    // inside out. With an inset of 2 and a fill of 3, it runs from 2 to 4.
    const Vec2 a = track.min + Vec2(inset), b{std::max(fillX - inset, track.min.x + 2 * inset), track.max.y - inset};
    fillRoundedGradient(dl_, a, b, radius - inset, shade(kAccent, 0.30f), shade(kAccent, -0.15f));
    dl_->AddLine(iv(a + Vec2(radius, h * 0.22f)), iv(Vec2(b.x - radius, a.y + h * 0.22f)), rgba(Color(1, 1, 1, 0.35f)),
                 std::max(1.0f, h * 0.12f));
  }
  if (s.interactable) {
    const float kr = std::max(h * 0.85f, 14 * scale_) * (hovered || pressed_.is(&s) ? 1.08f : 1.0f);
    const Vec2 kc{fillX, track.center().y};
    dl_->AddCircleFilled(iv(kc + Vec2(0, 3 * scale_)), kr, rgba(Color(0, 0, 0, 0.30f)), 32);
    dl_->AddCircleFilled(iv(kc), kr, rgba(Color(0.97f, 0.97f, 1.0f, 1)), 32);
    dl_->AddCircleFilled(iv(kc), kr * 0.42f, rgba(kAccent), 24);
    if (keyboardFocus_ && focus_.is(&s)) dl_->AddCircle(iv(kc), kr + 4 * scale_, rgba(Color(1, 1, 1, 0.9f)), 32, 3 * scale_);
  }
}

void UiRenderer::drawToggle(const ui::Toggle& t, const ui::ScreenRect& r, bool hovered) {
  const float h = std::min(r.size().y, 44 * scale_), w = h * 1.85f;
  // Persian screens read from the right: the switch sits at the left end of a wide row, its label right of it.
  const float x = r.size().x > w * 1.3f ? r.min.x : r.center().x - w / 2;
  const ui::ScreenRect sw{{x, r.center().y - h / 2}, {x + w, r.center().y + h / 2}};
  Color track = t.isOn() ? kOn : kOff;
  if (!t.interactable) track = withAlpha(track, 0.5f);
  if (hovered) track = shade(track, 0.08f);
  fillRoundedGradient(dl_, sw.min, sw.max, h / 2, shade(track, -0.15f), shade(track, 0.05f));
  const float kr = h * 0.40f;
  const Vec2 kc{t.isOn() ? sw.max.x - h / 2 : sw.min.x + h / 2, sw.center().y};
  dl_->AddCircleFilled(iv(kc + Vec2(0, 2 * scale_)), kr, rgba(Color(0, 0, 0, 0.3f)), 32);
  dl_->AddCircleFilled(iv(kc), kr, rgba(Color(1, 1, 1, 1)), 32);
  if (keyboardFocus_ && focus_.is(&t)) drawFocusRing(sw, h / 2);
}

void UiRenderer::drawInputField(const Node& n, const UiInput& in) {
  const ui::InputField& f = *n.input;
  const ui::ScreenRect& r = n.rect;
  const float radius = n.image ? n.image->cornerRadius * scale_ : 14 * scale_;
  if (!n.image) {
    dl_->AddRectFilled(iv(r.min), iv(r.max), rgba(kField), radius);
    dl_->AddRect(iv(r.min), iv(r.max), rgba(Color(1, 1, 1, 0.12f)), radius, 0, std::max(1.0f, scale_));
  }
  const bool editing = editing_.is(&f);
  if (editing) dl_->AddRect(iv(r.min), iv(r.max), rgba(kAccent), radius, 0, 2.5f * scale_);
  else if (keyboardFocus_ && focus_.is(&f)) drawFocusRing(r, radius);
  const float pad = 16 * scale_;
  const ui::ScreenRect inner{r.min + Vec2(pad, 0), r.max - Vec2(pad, 0)};
  const float px = std::min(r.size().y * 0.52f, 40 * scale_);
  const bool empty = f.text().empty();
  const std::string& logical = empty ? f.placeholder : f.text();
  // An empty field takes its direction from the placeholder, and one without a placeholder counts
  // as right to left.
  const bool rtl = empty ? (f.placeholder.empty() || hasRightToLeft(f.placeholder)) : hasRightToLeft(f.text());
  const ui::TextAlign align = rtl ? ui::TextAlign::Right : ui::TextAlign::Left;
  dl_->PushClipRect(iv(r.min), iv(r.max), true);
  const float width = drawLabel(shaped(logical), inner, px, empty ? kMuted : kTextLight, align, false, false);
  if (editing && std::fmod(in.time, 1.0) < 0.6) {
    // The caret stands where the next typed letter goes: the left end of a Persian line.
    float cx = rtl ? inner.max.x - (empty ? 0 : width) - 3 * scale_ : inner.min.x + width + 3 * scale_;
    // In an empty field the measured width is that of the placeholder, so the caret goes to the
    // edge where the first letter will appear.
    if (empty) cx = rtl ? inner.max.x : inner.min.x;
    dl_->AddLine(ImVec2(cx, r.center().y - px * 0.55f), ImVec2(cx, r.center().y + px * 0.55f), rgba(kAccent), 2.5f * scale_);
  }
  dl_->PopClipRect();
}

std::vector<ui::ScreenRect> UiRenderer::dropdownItems(const Node& n, Vec2 screen) const {
  std::vector<ui::ScreenRect> items;
  const float h = n.rect.size().y;
  const std::size_t count = n.dropdown->options.size();
  // The list opens upwards if it would run off the bottom and fits above. On a screen 720 high,
  // five 40 pixel entries under a box from 600 to 640 would end at 840, so they run from 400 to
  // 600. Entry 0 is the top one either way, and drawDropdownList relies on that order for its
  // outline.
  const bool up = n.rect.max.y + h * static_cast<float>(count) > screen.y && n.rect.min.y - h * static_cast<float>(count) >= 0;
  for (std::size_t i = 0; i < count; ++i) {
    const float y = up ? n.rect.min.y - h * static_cast<float>(count - i) : n.rect.max.y + h * static_cast<float>(i);
    items.push_back({{n.rect.min.x, y}, {n.rect.max.x, y + h}});
  }
  return items;
}

void UiRenderer::drawDropdown(const Node& n, bool hovered) {
  const ui::Dropdown& d = *n.dropdown;
  const ui::ScreenRect& r = n.rect;
  const float radius = n.image ? n.image->cornerRadius * scale_ : 14 * scale_;
  if (!n.image) {
    fillRoundedGradient(dl_, r.min, r.max, radius, shade(kField, hovered ? 0.12f : 0.06f), kField);
    dl_->AddRect(iv(r.min), iv(r.max), rgba(Color(1, 1, 1, 0.14f)), radius, 0, std::max(1.0f, scale_));
  }
  const float pad = 16 * scale_, h = r.size().y;
  // The left part, as wide as the box is high, is kept free for the chevron.
  const ui::ScreenRect inner{{r.min.x + h, r.min.y}, {r.max.x - pad, r.max.y}};
  if (!d.options.empty()) {
    // The value is clamped because it indexes options directly and may not match the length of the
    // list.
    const std::string& label = d.options[static_cast<std::size_t>(std::clamp(d.value(), 0, static_cast<int>(d.options.size()) - 1))];
    drawLabel(shaped(label), inner, std::min(h * 0.5f, 36 * scale_), kTextLight,
              hasRightToLeft(label) ? ui::TextAlign::Right : ui::TextAlign::Left, false, false);
  }
  // the chevron at the left end
  const Vec2 c{r.min.x + h * 0.5f, r.center().y};
  const float a = h * 0.14f;
  const bool open = open_.is(&d);
  // With y pointing down, 1 puts the tip at the bottom for a closed list and -1 turns it up for an
  // open one.
  const float dir = open ? -1.0f : 1.0f;
  const ImVec2 pts[] = {iv(c + Vec2(-a, -a * 0.5f * dir)), iv(c + Vec2(0, a * 0.5f * dir)), iv(c + Vec2(a, -a * 0.5f * dir))};
  dl_->AddPolyline(pts, 3, rgba(kAccent), 0, 3 * scale_);
  if (keyboardFocus_ && focus_.is(&d)) drawFocusRing(r, radius);
}

void UiRenderer::drawDropdownList(const UiInput& in) {
  const Node* n = nullptr;
  for (const Node& k : nodes_)
    if (k.dropdown && open_.is(k.dropdown)) n = &k;
  if (!n) return;
  ui::Dropdown* d = n->dropdown;
  const auto items = dropdownItems(*n, screen_);
  if (items.empty()) {
    open_.set(nullptr);
    return;
  }
  const ui::ScreenRect all{items.front().min, items.back().max};
  const float radius = 14 * scale_;
  softShadow(dl_, all.min + Vec2(0, 4 * scale_), all.max + Vec2(0, 4 * scale_), radius, 10 * scale_, 0.35f);
  dl_->AddRectFilled(iv(all.min), iv(all.max), rgba(kListBg), radius);
  int hovered = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ui::ScreenRect& it = items[i];
    if (it.contains(in.pointer)) hovered = static_cast<int>(i);
    const bool selected = static_cast<int>(i) == d->value();
    if (hovered == static_cast<int>(i)) dl_->AddRectFilled(iv(it.min), iv(it.max), rgba(Color(1, 1, 1, 0.08f)), radius);
    const float pad = 16 * scale_;
    const std::string& label = d->options[i];
    drawLabel(shaped(label), {it.min + Vec2(pad, 0), it.max - Vec2(pad, 0)}, std::min(it.size().y * 0.5f, 36 * scale_),
              selected ? kAccent : kTextLight, hasRightToLeft(label) ? ui::TextAlign::Right : ui::TextAlign::Left, selected, false);
    if (i + 1 < items.size())
      dl_->AddLine(iv(Vec2(it.min.x + pad, it.max.y)), iv(Vec2(it.max.x - pad, it.max.y)), rgba(Color(1, 1, 1, 0.06f)), 1);
  }
  if (in.pressed) {
    // A press on an entry picks it; anywhere else closes the list.
    if (hovered >= 0) actions_.push_back([d, hovered] { d->setValue(hovered); });
    // handlePointer did not see this press, so pressing the dropdown's own box closes the list and
    // the release does not open it again.
    open_.set(nullptr);
  }
}

void UiRenderer::drawColorPicker(const ui::ColorPicker& p, const ui::ScreenRect& r) {
  const PickerGeometry g = pickerGeometry(r);
  const int segments = 96;
  const float twoPi = 2 * 3.14159265f;
  dl_->AddCircleFilled(iv(g.centre + Vec2(0, 4 * scale_)), g.outer + 2 * scale_, rgba(Color(0, 0, 0, 0.3f)), 64);
  for (int i = 0; i < segments; ++i) {
    const float a0 = twoPi * static_cast<float>(i) / segments, a1 = twoPi * static_cast<float>(i + 1) / segments;
    const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    const ImU32 c0 = rgba(ui::hsvToRgb({static_cast<float>(i) / segments, 1, 1}));
    const ImU32 c1 = rgba(ui::hsvToRgb({static_cast<float>(i + 1) / segments, 1, 1}));
    // Points at a white texel of the font texture, so the vertex colours come out unchanged.
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    dl_->PrimReserve(6, 4);
    // Read after PrimReserve, which can begin a new vertex range and reset the index, and before
    // the writes, which advance it. The reserved 6 indices and 4 vertices must match what is
    // written below.
    const ImDrawIdx base = static_cast<ImDrawIdx>(dl_->_VtxCurrentIdx);
    dl_->PrimWriteVtx(iv(g.centre + d0 * g.inner), uv, c0);
    dl_->PrimWriteVtx(iv(g.centre + d0 * g.outer), uv, c0);
    dl_->PrimWriteVtx(iv(g.centre + d1 * g.outer), uv, c1);
    dl_->PrimWriteVtx(iv(g.centre + d1 * g.inner), uv, c1);
    for (int k : {0, 1, 2, 0, 2, 3}) dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
  }
  const ui::Hsv hsv = p.hsv();
  const Vec2 a = g.centre - Vec2(g.half), b = g.centre + Vec2(g.half);
  const ImU32 hue = rgba(ui::hsvToRgb({hsv.h, 1, 1}));
  // Two gradients make the square: white to the pure hue from left to right for saturation, then
  // transparent to black from top to bottom for value. Corner colours run clockwise from the top
  // left.
  dl_->AddRectFilledMultiColor(iv(a), iv(b), IM_COL32_WHITE, hue, hue, IM_COL32_WHITE);
  dl_->AddRectFilledMultiColor(iv(a), iv(b), IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 0), IM_COL32_BLACK, IM_COL32_BLACK);
  dl_->AddRect(iv(a), iv(b), rgba(Color(0, 0, 0, 0.4f)), 0, 0, std::max(1.0f, scale_));
  // markers: where the hue sits on the ring and the colour in the square
  const float ang = hsv.h * twoPi;
  const Vec2 hm = g.centre + Vec2(std::cos(ang), std::sin(ang)) * ((g.inner + g.outer) * 0.5f);
  const float mr = (g.outer - g.inner) * 0.62f;
  dl_->AddCircleFilled(iv(hm), mr, hue, 24);
  dl_->AddCircle(iv(hm), mr, IM_COL32_WHITE, 24, 3 * scale_);
  // The inverse of the mapping in dragPicker: saturation 0.25 and value 0.75 in a square of side
  // 100 lie 25 from the left and 25 from the top.
  const Vec2 sm{a.x + hsv.s * (b.x - a.x), a.y + (1 - hsv.v) * (b.y - a.y)};
  dl_->AddCircleFilled(iv(sm), mr * 0.8f, rgba(withAlpha(p.color(), 1)), 24);
  dl_->AddCircle(iv(sm), mr * 0.8f, IM_COL32_WHITE, 24, 3 * scale_);
  if (keyboardFocus_ && focus_.is(&p)) dl_->AddCircle(iv(g.centre), g.outer + 5 * scale_, rgba(Color(1, 1, 1, 0.9f)), 64, 3 * scale_);
}

void UiRenderer::drawNode(const Node& n, bool hovered, const UiInput& in) {
  if (n.backdrop) {
    dl_->AddRectFilled(iv(n.rect.min), iv(n.rect.max), rgba(ui::theme::cover));
    return;
  }
  // drawButton uses the image as its tile and icon, so painting the image here too would cover it
  // twice.
  if (n.button) drawButton(n, hovered);
  else if (n.image) drawImage(*n.image, n.rect);
  if (n.slider) drawSlider(*n.slider, n.rect, hovered);
  if (n.toggle) drawToggle(*n.toggle, n.rect, hovered);
  if (n.input) drawInputField(n, in);
  if (n.dropdown) drawDropdown(n, hovered);
  if (n.picker) drawColorPicker(*n.picker, n.rect);
  if (n.minimap && scene_) drawMiniMap(dl_, *scene_, *n.minimap, n.rect, scale_);
  if (n.compass) drawCompass(dl_, *n.compass, n.rect, scale_);
  if (n.text) {
    // A label on a pressed button sinks with it.
    ui::ScreenRect r = n.rect;
    if (n.parent >= 0) {
      const Node& p = nodes_[static_cast<std::size_t>(n.parent)];
      // Tests the widened touch area, as the hover does, so the label does not stay up while the
      // button sinks.
      if (p.button && pressed_.is(p.button) && touchRect(p.rect).contains(in.pointer))
        r = {r.min + Vec2(0, 3.5f * scale_), r.max + Vec2(0, 3.5f * scale_)};
    }
    drawParagraph(*n.text, r);
  }
}

}  // namespace kb::client
