/*
 * Turns catalogue JSON text into a Catalogue and checks it on the way. loadCatalogue walks the
 * slots in file order and hands each part to entry; both read members through a Reader, which puts
 * the file name and key path in front of a message. A value that fails a check raises
 * CatalogueError at once, so a half-filled catalogue is not returned. builtinCatalogue runs the
 * same loader over the embedded text and keeps the result.
 */
#include "customization/CatalogueData.h"

#include <set>

#include <nlohmann/json.hpp>

namespace kb::content {
std::string_view builtinCatalogueText();  // generated from content/catalogue.json
}

namespace kb::customization {
namespace {

using json = nlohmann::json;

// Holds a view of the file name, not a copy, so the text behind it must outlive the Reader.
struct Reader {
  std::string_view file;
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw CatalogueError(std::string(file) + ": " + (path.empty() ? "" : path + ": ") + what);
  }
  // The reference points into the parsed document and is valid only while that document lives.
  const json& member(const json& o, const std::string& path, const char* key) const {
    auto it = o.find(key);
    if (it == o.end()) fail(path, std::string("missing \"") + key + "\"");
    return *it;
  }
  // Optional covers absence only: a missing "flag" gives an empty text, but "flag": "" still
  // fails.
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
  // The range is checked as long long before narrowing to int: 4294967296 is refused here instead
  // of wrapping to 0. A price written 250.0 is a floating-point number to the parser and fails
  // too.
  if (!price.is_number_integer() || price.get<long long>() < 0 || price.get<long long>() > 10'000'000)
    r.fail(path + ".price", "expected a whole number from 0 to 10000000");
  out.price = price.get<int>();
  // No currency means coins. A value that is not a text equals neither word and fails.
  if (auto it = e.find("currency"); it != e.end()) {
    if (*it == "gems") out.payWithGem = true;
    else if (*it != "coins") r.fail(path + ".currency", "expected \"coins\" or \"gems\"");
  }
  out.hasEx = r.flag(e, path, "hasEx");
  return out;
}

}  // namespace

const CatalogueSlot* Catalogue::find(std::string_view slot) const {
  // The result points into slots, so it goes stale if the vector changes or the catalogue is
  // destroyed.
  for (const CatalogueSlot& s : slots)
    if (s.slot == slot) return &s;
  return nullptr;
}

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
  std::set<std::string> seenSlots, seenPanels;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = "slots[" + std::to_string(i) + "]";
    const json& s = list[i];
    if (!s.is_object()) r.fail(path, "expected an object");
    CatalogueSlot slot;
    slot.slot = r.text(s, path, "slot");
    // find returns the first match, so a second slot of the same name could not be reached.
    if (!seenSlots.insert(slot.slot).second) r.fail(path + ".slot", "\"" + slot.slot + "\" is listed twice");
    slot.flag = r.text(s, path, "flag", false);
    slot.panel = r.text(s, path, "panel");
    if (!seenPanels.insert(slot.panel).second) r.fail(path + ".panel", "\"" + slot.panel + "\" is listed twice");
    slot.title = r.text(s, path, "title");
    slot.multi = r.flag(s, path, "multi");
    const json& mounts = r.member(s, path, "mounts");
    if (!mounts.is_array() || mounts.empty()) r.fail(path + ".mounts", "expected a list of mount marker names");
    for (std::size_t m = 0; m < mounts.size(); ++m) {
      if (!mounts[m].is_string() || mounts[m].get<std::string>().empty())
        r.fail(path + ".mounts[" + std::to_string(m) + "]", "expected a marker name");
      slot.mounts.push_back(mounts[m].get<std::string>());
    }
    const json& entries = r.member(s, path, "entries");
    if (!entries.is_array() || entries.empty()) r.fail(path + ".entries", "expected a list of entries, the stock part first");
    for (std::size_t e = 0; e < entries.size(); ++e)
      slot.entries.push_back(entry(r, entries[e], path + ".entries[" + std::to_string(e) + "]"));
    // front() relies on the check for an empty list above. Index 0 is also what the slots fit when
    // nothing usable is stored, so it must cost nothing.
    if (slot.entries.front().price != 0) r.fail(path + ".entries[0].price", "the stock part is free: expected 0");
    c.slots.push_back(std::move(slot));
  }
  return c;
}

const Catalogue& builtinCatalogue() {
  // Built on the first call. If loading throws, the static stays unset and the next call tries
  // again.
  static const Catalogue c = loadCatalogue(content::builtinCatalogueText());
  return c;
}

}  // namespace kb::customization
