/*
 * Turns catalogue JSON text into a Catalogue of shop slots, each with its mounts, optional mount
 * places and priced entries, and answers lookups on the result. Loading is all or nothing: the
 * first broken rule throws a CatalogueError naming the file and the key path, so no half-filled
 * catalogue is ever returned. The loader walks the slots in file order and passes each entry and
 * places object to a helper, with a shared Reader doing the field checks. Lookups return pointers
 * into the catalogue's own slot list, so they hold only while that list is unchanged.
 */
#include "content/Catalogue.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace kb::content {

std::string_view builtinCatalogueText();  // generated from catalogue.json

namespace {

using json = nlohmann::json;

struct Reader {
  std::string_view file;
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw CatalogueError(std::string(file) + ": " + (path.empty() ? "" : path + ": ") + what);
  }
  // The result refers into the parsed document, so it must not outlive it.
  const json& member(const json& o, const std::string& path, const char* key) const {
    auto it = o.find(key);
    if (it == o.end()) fail(path, std::string("missing \"") + key + "\"");
    return *it;
  }
  // Optional covers only a missing key, which gives "". A key that is present with an empty text
  // still fails, so an empty field after loading always means the key was left out.
  std::string text(const json& o, const std::string& path, const char* key, bool required = true) const {
    auto it = o.find(key);
    if (it == o.end()) {
      if (required) fail(path, std::string("missing \"") + key + "\"");
      return {};
    }
    if (!it->is_string() || it->get<std::string>().empty()) fail(path + "." + key, "expected a text that is not empty");
    return it->get<std::string>();
  }
  bool flag(const json& o, const std::string& path, const char* key) const {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_boolean()) fail(path + "." + key, "expected true or false");
    return it->get<bool>();
  }
};

CatalogueEntry entry(const Reader& r, const json& e, const std::string& path) {
  if (!e.is_object()) r.fail(path, "expected an object with a name and a price");
  CatalogueEntry out;
  out.name = r.text(e, path, "name");
  const json& price = r.member(e, path, "price");
  // The type test comes first because get would throw its own error on a text. A price written as
  // 5.0 is refused too, being a floating-point value, and the upper limit keeps the later
  // conversion to int in range.
  if (!price.is_number_integer() || price.get<long long>() < 0 || price.get<long long>() > 10'000'000)
    r.fail(path + ".price", "expected a whole number from 0 to 10000000");
  out.price = price.get<int>();
  // Without a currency key the entry is priced in coins, the same as writing "coins".
  if (auto it = e.find("currency"); it != e.end()) {
    if (*it == "gems") out.payWithGem = true;
    else if (*it != "coins") r.fail(path + ".currency", "expected \"coins\" or \"gems\"");
  }
  out.hasEx = r.flag(e, path, "hasEx");
  return out;
}

// Needs slot.mounts filled beforehand, since each key is checked against it. A mount may go
// without a place, but a place may not name an unknown mount.
void places(const Reader& r, const json& list, const std::string& path, CatalogueSlot& slot) {
  if (!list.is_object()) r.fail(path, "expected an object: marker name to its place");
  for (const auto& [name, p] : list.items()) {
    const std::string at = path + "." + name;
    if (std::find(slot.mounts.begin(), slot.mounts.end(), name) == slot.mounts.end()) r.fail(at, "not one of the slot's mounts");
    if (!p.is_object()) r.fail(at, "expected an object with \"near\" and \"offset\"");
    MountPlace place;
    place.near = r.text(p, at, "near");
    const json& o = r.member(p, at, "offset");
    if (!o.is_array() || o.size() != 3) r.fail(at + ".offset", "expected three numbers (metres)");
    for (std::size_t k = 0; k < 3; ++k) {
      if (!o[k].is_number() || !std::isfinite(o[k].get<double>()) || std::abs(o[k].get<double>()) > 10.0)
        r.fail(at + ".offset", "expected three numbers from -10 to 10 (metres)");
      place.offset[k] = o[k].get<float>();
    }
    slot.places[name] = place;
  }
}

}  // namespace

const CatalogueSlot* Catalogue::find(std::string_view slot) const {
  for (const CatalogueSlot& s : slots)
    if (s.slot == slot) return &s;
  return nullptr;
}

const CatalogueSlot* Catalogue::byPanel(std::string_view panel) const {
  for (const CatalogueSlot& s : slots)
    if (s.panel == panel) return &s;
  return nullptr;
}

namespace {
// Two passes keep the list order within each group: slots A, B (flag), C, D (flag) come out as B,
// D, A, C.
std::vector<const CatalogueSlot*> flaggedFirst(const std::vector<CatalogueSlot>& slots, bool buttonsOnly) {
  std::vector<const CatalogueSlot*> out;
  for (bool flagged : {true, false})
    for (const CatalogueSlot& s : slots)
      if (s.flag.empty() != flagged && (!buttonsOnly || !s.button.empty())) out.push_back(&s);
  return out;
}
}  // namespace

std::vector<const CatalogueSlot*> Catalogue::buttonSlots() const { return flaggedFirst(slots, true); }
std::vector<const CatalogueSlot*> Catalogue::panelSlots() const { return flaggedFirst(slots, false); }

Catalogue loadCatalogue(std::string_view jsonText, std::string_view fileName) {
  const Reader r{fileName};
  json doc;
  try {
    doc = json::parse(jsonText.begin(), jsonText.end());
  } catch (const json::parse_error& e) {
    r.fail("", std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) r.fail("", "expected an object with \"slots\" at the top");
  const json& list = r.member(doc, "", "slots");
  if (!list.is_array()) r.fail("slots", "expected a list of slots");
  Catalogue c;
  // Shared across the whole loop, so a repeat is caught however far apart the two slots are;
  // byPanel and find rely on this for a single match.
  std::set<std::string> seenSlots, seenPanels, seenButtons;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = "slots[" + std::to_string(i) + "]";
    const json& s = list[i];
    if (!s.is_object()) r.fail(path, "expected an object");
    CatalogueSlot slot;
    slot.slot = r.text(s, path, "slot");
    if (!seenSlots.insert(slot.slot).second) r.fail(path + ".slot", "\"" + slot.slot + "\" is listed twice");
    slot.flag = r.text(s, path, "flag", false);
    slot.panel = r.text(s, path, "panel");
    if (!seenPanels.insert(slot.panel).second) r.fail(path + ".panel", "\"" + slot.panel + "\" is listed twice");
    slot.button = r.text(s, path, "button", false);
    // Slots without a button skip the check, otherwise the second of them would count as a
    // duplicate of "".
    if (!slot.button.empty() && !seenButtons.insert(slot.button).second) r.fail(path + ".button", "\"" + slot.button + "\" is listed twice");
    slot.title = r.text(s, path, "title");
    slot.shape = r.text(s, path, "shape", false);
    slot.multi = r.flag(s, path, "multi");
    const json& mounts = r.member(s, path, "mounts");
    if (!mounts.is_array() || mounts.empty()) r.fail(path + ".mounts", "expected a list of mount marker names");
    for (std::size_t m = 0; m < mounts.size(); ++m) {
      if (!mounts[m].is_string() || mounts[m].get<std::string>().empty())
        r.fail(path + ".mounts[" + std::to_string(m) + "]", "expected a marker name");
      slot.mounts.push_back(mounts[m].get<std::string>());
    }
    // Runs only after the mounts loop above, which places checks against.
    if (auto it = s.find("places"); it != s.end()) places(r, *it, path + ".places", slot);
    const json& entries = r.member(s, path, "entries");
    if (!entries.is_array() || entries.empty()) r.fail(path + ".entries", "expected a list of entries, the stock part first");
    for (std::size_t e = 0; e < entries.size(); ++e)
      slot.entries.push_back(entry(r, entries[e], path + ".entries[" + std::to_string(e) + "]"));
    // Entry 0 is the stock part, so list order matters in the data. The check for an empty list
    // above makes front() valid here.
    if (slot.entries.front().price != 0) r.fail(path + ".entries[0].price", "the stock part is free: expected 0");
    c.slots.push_back(std::move(slot));
  }
  return c;
}

const Catalogue& builtinCatalogue() {
  // Parsed once, on the first call. If loading throws, the static stays uninitialised, the error
  // reaches the caller and the next call parses again.
  static const Catalogue c = loadCatalogue(builtinCatalogueText());
  return c;
}

}  // namespace kb::content
