/*
 * Walks the game's screens by replaying taps from a known start and judging each screen as it
 * first appears. run() calls prepareStore() once to fill a template folder, and fresh() then
 * starts a new game on a copy of it, so nothing bought or changed along one path reaches the next.
 * look() boils a screen down to a key, and the map of keys seen tells run() which screens are new
 * and get checked and, within the explored scene, queued. Touches go through frame(), which steps
 * the engine and then hands the input to the drawer. Findings gather in report_ by way of fail().
 */
#include "tests/client/ScreenExplorer.h"

#include <algorithm>
#include <deque>
#include <random>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>
#include <imgui.h>

#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "core/TCoin.h"
#include "platform/store/Prefs.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/HouseAds.h"
#include "platform/text/PersianText.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Layers.h"

namespace kb::testing {

namespace {

// One component that is both enabled and interactable is enough; a greyed-out button is no control
// and may lie under others.
bool isControl(const GameObject& o) {
  auto on = [](const auto* c) { return c && c->enabled() && c->interactable; };
  return on(o.GetComponent<ui::Button>()) || on(o.GetComponent<ui::Toggle>()) || on(o.GetComponent<ui::Slider>()) ||
         on(o.GetComponent<ui::InputField>()) || on(o.GetComponent<ui::Dropdown>()) || on(o.GetComponent<ui::ColorPicker>());
}

bool overlap(const ui::ScreenRect& a, const ui::ScreenRect& b) {
  // The width or height of the shared area turns negative when the boxes lie apart. Up to 2 px is
  // let pass: 0..100 against 98..200 shares 2 and is no overlap, against 97..200 it shares 3.
  const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
  const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
  return w > 2 && h > 2;
}

// Arabic letters in their base forms: a text stored as shaped must hold presentation forms.
bool holdsBaseArabic(const std::string& utf8) {
  for (char32_t c : text::toUtf32(utf8))
    if (c >= 0x0620 && c <= 0x064A) return true;
  return false;
}

// Climbs the parents from each side in turn. The climb starts at the object itself, so an object
// is related to itself.
bool related(const GameObject& a, const GameObject& b) {
  for (const GameObject* p = &a; p; p = p->parent())
    if (p == &b) return true;
  for (const GameObject* p = &b; p; p = p->parent())
    if (p == &a) return true;
  return false;
}

}  // namespace

ExploreOptions walk(int scene, int32_t coins, int32_t gems, int depth, int maxStates, std::vector<std::string> start) {
  ExploreOptions o;
  o.scene = scene;
  o.coins = coins;
  o.gems = gems;
  o.depth = depth;
  o.maxStates = maxStates;
  o.start = std::move(start);
  return o;
}

void expectCleanWalk(const char* name, const ExploreOptions& o) {
  ScreenExplorer explorer(o);
  const ExploreReport r = explorer.run();
  std::cout << name << ": " << r.summary() << "\n";
  // The first screen counts as one, so this catches a walk whose taps led nowhere, which could
  // otherwise pass with no failures.
  EXPECT_GT(r.states, 1) << name;
  EXPECT_TRUE(r.failures.empty()) << name << ": " << r.summary();
}

std::string ExploreReport::summary() const {
  std::ostringstream s;
  s << states << " screens, " << taps << " taps, " << failures.size() << " failures";
  for (const std::string& f : failures) s << "\n  " << f;
  return s.str();
}

ScreenExplorer::ScreenExplorer(ExploreOptions o) : opt_(o) {
  std::random_device rd;
  // Random numbers in the name keep explorers that run at the same time out of each other's
  // folders.
  root_ = std::filesystem::temp_directory_path() / ("kb-explore-" + std::to_string(rd()) + std::to_string(rd()));
  template_ = root_ / "template";
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Stops ImGui from writing its settings file into the working directory.
  io.IniFilename = nullptr;
  io.DisplaySize = {opt_.screen.x, opt_.screen.y};
  fonts_.load();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // Asking for the pixels builds the font atlas, which has to follow the loading of the fonts. The
  // texture id is a mere placeholder, since nothing is sent to a GPU.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
  ui_ = std::make_unique<client::UiRenderer>(fonts_);
}

ScreenExplorer::~ScreenExplorer() {
  // The game goes first, as its data folder lies under root_; the removal takes an error code so
  // that the destructor does not throw.
  game_.reset();
  ImGui::DestroyContext();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::string ScreenExplorer::describe(const Path& p) {
  if (p.empty()) return "(first screen)";
  std::string s;
  for (const std::string& t : p) s += (s.empty() ? "" : " > ") + t;
  return s;
}

void ScreenExplorer::fail(const Path& where, const std::string& what) {
  // Keyed by the fault's text without the path, so a fault met again along another path adds no
  // second line.
  if (!reported_.insert(what).second) return;
  report_.failures.push_back(what + "   [after " + describe(where) + "]");
}

void ScreenExplorer::frame(const client::UiInput& in) {
  game_->engine().frame();
  // A fixed step keeps ImGui's clock independent of how fast the test runs.
  ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  if (Scene* s = game_->engine().activeScene()) ui_->draw(*s, ImGui::GetBackgroundDrawList(), opt_.screen, in);
  // EndFrame closes the frame without building draw data, which nobody here would show.
  ImGui::EndFrame();
}

void ScreenExplorer::settle(int frames) {
  for (int i = 0; i < frames; ++i) {
    // a full-screen advertisement is sent away with the back key, as a player would
    if (services::houseAdsInstalled(game_->engine()) && services::houseAds(game_->engine()).showing())
      services::houseAds(game_->engine()).closeEarly();
    frame();
  }
}

void ScreenExplorer::prepareStore() {
  GameOptions o;
  o.dataDir = template_;
  std::string error;
  game_ = Game::start(o, &error);
  Engine& e = game_->engine();
  e.loadSceneNow(1);
  settle(30);
  // a returning player: the welcome and the update notice are behind them
  Scene& s = *e.activeScene();
  // The name goes in before the confirm button is pressed; a panel that is not there is passed
  // over.
  if (GameObject* field = s.find("/Canvas/Welcome/UsernameB")) field->GetComponent<ui::InputField>()->setText("Explorer");
  if (GameObject* confirm = s.find("/Canvas/Welcome/Btn_Confirm")) confirm->GetComponent<ui::Button>()->press();
  if (GameObject* close = s.find("/Canvas/SystemMessage/_updatePnl/Btn_Close")) close->GetComponent<ui::Button>()->press();
  settle(30);
  // and a second car of their own, bought earlier and driven last
  SecurePrefs::SetInt(content::builtinCars().atRoster(1)->carName, 1);
  SecurePrefs::SetInt(keys::SelectedCar, 1);
  if (TCoin* wallet = e.activeScene()->findObjectOfType<TCoin>(true)) {
    wallet->setMoney(opt_.coins);
    wallet->setGem(opt_.gems);
  }
  settle(2);
  // The game is ended before fresh() copies the folder, so the copy is not taken from a store
  // still in use.
  game_.reset();
}

void ScreenExplorer::fresh() {
  // The old game must be gone before its folder is removed and the next one starts.
  game_.reset();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  static int serial = 0;
  dir_ = root_ / ("run" + std::to_string(++serial));
  std::filesystem::copy(template_, dir_, std::filesystem::copy_options::recursive, ec);
  GameOptions o;
  o.dataDir = dir_;
  std::string error;
  game_ = Game::start(o, &error);
  game_->engine().loadSceneNow(opt_.scene);
  // At 60 frames a second 200 frames make about 3.3 s, just past the restoring of the parts.
  settle(opt_.scene == 1 ? 200 : 90);  // the garage's car restores its parts within 3 s
  for (const std::string& t : opt_.start) tap(t);
}

bool ScreenExplorer::tap(const std::string& path) {
  Scene* s = game_->engine().activeScene();
  GameObject* o = s ? s->find(path) : nullptr;
  // No frame runs on this path, so the screen is as it was before the call.
  if (!o || !o->activeInHierarchy()) return false;
  const ui::ScreenRect r = ui::rectOf(*o, opt_.screen);
  client::UiInput in;
  in.pointer = r.center();
  // Press and release take a frame each at the same point. True means that the touch was
  // delivered, not that the screen changed.
  in.down = in.pressed = true;
  frame(in);
  in.down = in.pressed = false;
  in.released = true;
  frame(in);
  // Replayed taps count too, so the tally exceeds the number of different buttons tried.
  ++report_.taps;
  settle();
  return true;
}

void ScreenExplorer::backKey() {
  client::UiInput in;
  in.escape = true;
  frame(in);
  settle();
}

bool ScreenExplorer::replay(const Path& taps) {
  // There is no undo, so a screen is reached again only from a new game. On false the game is left
  // partway along the path.
  fresh();
  for (const std::string& t : taps)
    if (!tap(t)) return false;
  return true;
}

ScreenExplorer::Screen ScreenExplorer::look(const Path& where, bool check) {
  Screen out;
  Scene* scene = game_->engine().activeScene();
  if (!scene) return out;
  // The key leaves out texts and values: a changed balance alone makes no new screen. With one
  // control it reads like "1|/Canvas/MainMenu/Btn_CarCustom".
  out.key = std::to_string(scene->buildIndex());
  const std::vector<ui::Drawn> list = ui::drawList(*scene, opt_.screen);
  const int modal = ui::topModal(list);
  // what a touch can reach: the modal on top and the notices over it, or everything
  auto reachable = [&](int i) { return modal < 0 || ui::within(list, i, modal) || list[static_cast<std::size_t>(i)].layer >= ui::Layer::Notice; };
  std::vector<int> controls;
  for (int i = 0; i < static_cast<int>(list.size()); ++i)
    if (isControl(*list[static_cast<std::size_t>(i)].object) && reachable(i)) controls.push_back(i);
  for (int i : controls) {
    GameObject& o = *list[static_cast<std::size_t>(i)].object;
    out.key += "|" + o.path();
    // Sliders, input fields, dropdowns and colour pickers mark the screen in the key but are not
    // tapped.
    if (o.GetComponent<ui::Button>() || o.GetComponent<ui::Toggle>()) out.buttons.push_back(o.path());
  }
  // and the panels shown: a screen that leaves a stale panel up is another screen
  for (const ui::Drawn& d : list)
    if (const auto* img = d.object->GetComponent<ui::Image>(); img && img->raycastTarget && !isControl(*d.object) && d.parent >= 0 &&
                                                              list[static_cast<std::size_t>(d.parent)].parent < 0)
    {
      // Only objects one level below a root of the draw list get here. They are not filtered by
      // reach, so a panel hidden behind a modal still counts.
      out.key += "|" + d.object->path();
      out.panels.insert(d.object->path());
    }
  // Another scene still gets its key and buttons, but is not judged here.
  if (!check || scene->buildIndex() != opt_.scene) return out;

  for (std::size_t a = 0; a < controls.size(); ++a) {
    const ui::Drawn& da = list[static_cast<std::size_t>(controls[a])];
    GameObject* hit = ui_->objectAt(da.rect.center());
    if (hit != da.object)
      fail(where, da.object->path() + " cannot be tapped: " + (hit ? hit->path() : std::string("nothing")) + " lies over its centre");
    // Starting past a takes each pair once; a control nested in another is let off, as it lies
    // within its parent by design.
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      const ui::Drawn& db = list[static_cast<std::size_t>(controls[b])];
      if (!related(*da.object, *db.object) && overlap(da.rect, db.rect))
        fail(where, da.object->path() + " and " + db.object->path() + " overlap");
    }
  }
  if (modal >= 0)
    for (int i = modal + 1; i < static_cast<int>(list.size()); ++i)
      if (!ui::within(list, i, modal) && list[static_cast<std::size_t>(i)].layer < ui::Layer::Notice)
        fail(where, list[static_cast<std::size_t>(i)].object->path() + " is drawn above the modal " +
                        list[static_cast<std::size_t>(modal)].object->path());
  // two texts over each other cannot be read (stale panels left on screen show so)
  std::vector<const ui::Drawn*> texts;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const ui::Drawn& d = list[static_cast<std::size_t>(i)];
    const auto* t = d.object->GetComponent<ui::Text>();
    if (t && t->enabled() && !t->text.empty() && reachable(i)) texts.push_back(&d);
  }
  // Texts under the same parent are let off, as are a text and its own ancestor.
  for (std::size_t a = 0; a < texts.size(); ++a)
    for (std::size_t b = a + 1; b < texts.size(); ++b)
      if (!related(*texts[a]->object, *texts[b]->object) && texts[a]->object->parent() != texts[b]->object->parent() &&
          overlap(texts[a]->rect, texts[b]->rect))
        fail(where, texts[a]->object->path() + " and " + texts[b]->object->path() + " are drawn over each other");
  // Unlike the overlap checks, this covers the whole list, including texts behind a modal.
  for (const ui::Drawn& d : list) {
    const auto* t = d.object->GetComponent<ui::Text>();
    if (!t || !t->enabled() || t->text.empty()) continue;
    if (t->alreadyShaped && holdsBaseArabic(t->text)) fail(where, d.object->path() + " shows unshaped Persian: " + t->text);
    const client::UiRenderer::TextFit fit = ui_->measure(*t, d.rect);
    if (!fit.fits) {
      std::ostringstream s;
      s << d.object->path() << " «" << t->text << "» does not fit its box (" << fit.widest << " px in "
        << d.rect.size().x << " x " << d.rect.size().y << ")";
      fail(where, s.str());
    }
  }
  return out;
}

// The back key took away what the tap opened (a purchase may have changed the screen under it).
bool ScreenExplorer::closesWhatOpened(const Screen& before, const Screen& opened, const Screen& back) {
  if (back.key == opened.key) return false;
  // Only panels that the tap added matter. With A before and A, B opened, going back to A, C
  // passes, while any screen still showing B does not.
  for (const std::string& p : opened.panels)
    if (!before.panels.count(p) && back.panels.count(p)) return false;
  return true;
}

ExploreReport ScreenExplorer::run() {
  prepareStore();
  fresh();
  std::map<std::string, Path> seen;
  std::deque<Path> queue;
  const Screen first = look({}, true);
  if (std::getenv("KB_EXPLORE_VERBOSE")) std::cout << "first screen: " << first.key << "\n";
  seen[first.key] = {};
  queue.push_back({});
  int expanded = 0;
  // maxStates bounds the screens expanded, not those found.
  while (!queue.empty() && expanded < opt_.maxStates) {
    const Path here = queue.front();
    queue.pop_front();
    // With a depth of 2, the first screen and those one tap away are expanded; screens two taps
    // away are checked when found but not tapped further.
    if (static_cast<int>(here.size()) >= opt_.depth) continue;
    if (!replay(here)) continue;
    ++expanded;
    const Screen s = look(here, false);
    // Tells whether the game still stands on this screen. It saves a replay, which costs a whole
    // new game, whenever the tap changed nothing or the back key returned here.
    bool atHere = true;
    for (const std::string& b : s.buttons) {
      if (!atHere && !replay(here)) break;
      atHere = true;
      Path next = here;
      next.push_back(b);
      if (!tap(b)) continue;
      Screen t = look(next, false);
      // An unchanged key counts as still being here, so the next button follows without a replay.
      if (t.key == s.key) continue;
      atHere = false;
      const bool isNew = !seen.count(t.key);
      const bool sameScene = game_->engine().activeScene() && game_->engine().activeScene()->buildIndex() == opt_.scene;
      if (isNew) {
        seen[t.key] = next;
        // A second look, since the first had to give the key before it was known whether the
        // checks were due.
        look(next, true);
        if (sameScene) queue.push_back(next);
      }
      if (!sameScene) continue;  // another scene is explored from its own first screen
      // the garage's main menu and the city's driving controls are home: no way back is needed there
      const bool home = t.key.find("/Canvas/MainMenu/") != std::string::npos || t.key.find("/Canvas/DrivingControls/") != std::string::npos;
      // Pressed on home screens as well, where it may still save a replay; only the failure is
      // withheld there.
      backKey();
      const Screen back = look(next, false);
      if (back.key == s.key) {
        atHere = true;
      } else if (!seen.count(back.key) && !closesWhatOpened(s, t, back)) {
        // A screen already known is not reported again. Whatever the outcome, atHere stays false
        // and the next button starts with a replay.
        if (isNew && !home) {
          fail(next, "no way back: the back key leads nowhere seen before");
          if (std::getenv("KB_EXPLORE_VERBOSE")) std::cout << "  screen: " << t.key << "\n  after back: " << back.key << "\n";
        }
      }
    }
  }
  // Includes the first screen and any screens reached in other scenes.
  report_.states = static_cast<int>(seen.size());
  return report_;
}

}  // namespace kb::testing
