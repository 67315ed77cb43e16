/*
 * Turns the sticker list's JSON text into a catalogue, and the catalogue into templates that build
 * a sticker object on demand. An entry with no usable name, or with a repeated one, is skipped and
 * noted in the catalogue's warnings, so the rest of the shop still loads. The built-in list is
 * parsed once and logs its warnings then. A template's builder runs later than its registration,
 * so it carries its own copy of the entry and gets its material from the shared resources.
 */
#include "customization/stickers/StickerCatalogue.h"

#include <nlohmann/json.hpp>

#include "customization/stickers/Move.h"
#include "customization/stickers/OrderManager.h"
#include "customization/stickers/StickerArt.h"
#include "platform/graphics/Decal.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Widgets.h"

namespace kb::stickers {
namespace {

using nlohmann::json;

Vec3 colour(const json& j, const Vec3& fallback, const std::string& path, std::vector<std::string>& warnings) {
  // Two or four numbers, or a string, give the fallback and a warning. The loader passes the
  // field's current value as fallback, so the sticker stays in the list with its default colour.
  if (j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number())
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  warnings.push_back(path + ": expected three numbers 0..1");
  return fallback;
}

// The list button of a sticker: its Persian name, tapped to edit; the cross removes it.
GameObject& listButton(Scene& s, GameObject& root, OrderManager& order, const StickerInfo& info) {
  GameObject& b = s.create("StickerButton", &root);
  auto* rt = b.AddComponent<ui::RectTransform>();
  rt->size = {120, 56};
  auto* img = b.AddComponent<ui::Image>();
  img->color = {0.13f, 0.16f, 0.24f, 0.95f};
  img->cornerRadius = 12;
  // The handler is named by a string, so the compiler does not notice if it is renamed in
  // OrderManager.
  b.AddComponent<ui::Button>()->onClick.bind(order, "EditSticker");
  GameObject& label = s.create("Text", &b);
  auto* lrt = label.AddComponent<ui::RectTransform>();
  lrt->anchorMin = {0, 0};
  lrt->anchorMax = {1, 1};
  // The anchors span the whole button, so this size is a difference: 120 - 30 = 90 wide, shifted
  // 12 to the left to leave room for the cross.
  lrt->size = {-30, 0};
  lrt->position = {-12, 0};
  auto* t = label.AddComponent<ui::Text>();
  t->text = info.title;
  t->fontSize = 20;
  t->color = {info.color.r, info.color.g, info.color.b, 1};
  // The test is the plain sum of the channels: {0.2, 0.1, 0.1} gives 0.4 and switches to
  // near-white, while pure blue gives 1.0 and keeps its own colour.
  if (info.color.r + info.color.g + info.color.b < 0.5f) t->color = {0.96f, 0.97f, 1.0f, 1.0f};  // dark stickers: a light label
  GameObject& x = s.create("Remove", &b);
  auto* xrt = x.AddComponent<ui::RectTransform>();
  xrt->anchorMin = xrt->anchorMax = {1, 0.5f};
  xrt->position = {-16, 0};
  xrt->size = {26, 26};
  auto* ximg = x.AddComponent<ui::Image>();
  ximg->color = {0.90f, 0.25f, 0.25f, 1.0f};
  ximg->cornerRadius = 13;
  x.AddComponent<ui::Button>()->onClick.bind(order, "RemoveSticker");
  GameObject& xl = s.create("Text", &x);
  auto* xlrt = xl.AddComponent<ui::RectTransform>();
  xlrt->anchorMin = {0, 0};
  xlrt->anchorMax = {1, 1};
  xlrt->size = {0, 0};
  auto* xt = xl.AddComponent<ui::Text>();
  xt->text = "x";
  xt->fontSize = 18;
  b.SetActive(false);
  return b;
}

}  // namespace

const StickerInfo* StickerCatalogue::find(std::string_view name) const {
  // The pointer leads into the vector, so it holds only until stickers is changed. The loader,
  // which is still appending, uses it for nothing but a null test.
  for (const StickerInfo& s : stickers)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> StickerCatalogue::names() const {
  std::vector<std::string> out;
  for (const StickerInfo& s : stickers) out.push_back(s.name);
  return out;
}

StickerCatalogue loadStickerCatalogue(std::string_view jsonText, std::string_view fileName) {
  StickerCatalogue c;
  const std::string file(fileName);
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  const json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    c.warnings.push_back(file + ": not a JSON object");
    return c;
  }
  // Zero is a valid price. A missing, negative or fractional one such as 150.5 keeps the default
  // of 150.
  if (auto p = doc.find("price"); p != doc.end() && p->is_number_integer() && p->get<int>() >= 0) c.price = p->get<int>();
  else c.warnings.push_back(file + ": price: expected a whole number of coins");
  auto list = doc.find("stickers");
  if (list == doc.end() || !list->is_array()) {
    c.warnings.push_back(file + ": stickers: expected a list");
    return c;
  }
  for (size_t k = 0; k < list->size(); ++k) {
    const json& e = (*list)[k];
    const std::string path = file + ": stickers[" + std::to_string(k) + "]";
    // The order matters: operator[] on a const object needs the key to exist, so contains must be
    // asked first.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
      c.warnings.push_back(path + ".name: expected a resource name");
      continue;
    }
    StickerInfo s;
    s.name = e["name"].get<std::string>();
    // The first entry of a name wins.
    if (c.find(s.name)) {
      c.warnings.push_back(path + ".name: \"" + s.name + "\" is listed twice");
      continue;
    }
    s.title = e.value("title", s.name);
    s.category = e.value("category", 0);
    s.art = e.value("art", std::string("star"));
    s.text = e.value("text", std::string());
    // An absent colour is fine and stays silent; a warning comes only for one that is present but
    // malformed.
    if (e.contains("color")) s.color = colour(e["color"], s.color, path + ".color", c.warnings);
    if (e.contains("outline")) s.outline = colour(e["outline"], s.outline, path + ".outline", c.warnings);
    c.stickers.push_back(std::move(s));
  }
  return c;
}

const StickerCatalogue& builtinStickers() {
  // A function-local static is initialised once, even with several threads, and the returned
  // reference stays valid while the program runs.
  static const StickerCatalogue c = [] {
    StickerCatalogue loaded = loadStickerCatalogue(content::builtinStickersText());
    for (const std::string& w : loaded.warnings) log::line("warning: " + w);
    return loaded;
  }();
  return c;
}

void ensureStickerTemplates(Resources& res, const StickerCatalogue& catalogue) {
  for (const StickerInfo& info : catalogue.stickers) {
    // A template that is already registered is kept, so calling this again is harmless.
    if (res.hasTemplate(info.name)) continue;
    // info is captured by value because the catalogue may be gone when a sticker is spawned.
    res.registerTemplate(info.name, [info](Scene& s, GameObject* parent) -> GameObject& {
      Resources& r = s.engine().resources();
      // The key holds the sticker's name, so spawns of the same sticker share a material instead
      // of drawing the picture each time.
      auto material = r.getOrMake<render::Material>("StickerMaterial/" + info.name, [&] { return stickerMaterial(info, drawSticker(info)); });
      GameObject& root = s.create(info.name, parent);
      auto* order = root.AddComponent<OrderManager>();
      order->_stickerName = info.name;
      GameObject& decal = s.create("Decal", &root);
      decal.transform.localScale = Vec3(0.5f);
      auto* projector = decal.AddComponent<DecalProjector>();
      projector->material = material;
      // No layer bit is set yet; the mask has to be given kLayerBody or kLayerGlass before the
      // decal has a surface to land on.
      projector->layerMask = 0;
      auto* move = root.AddComponent<Move>();
      move->_decal = projector;
      move->setEnabled(false);
      order->_stickerBtn = &listButton(s, root, *order, info);
      return root;
    });
  }
}

}  // namespace kb::stickers
