/*
 * Turns the settings JSON into quality levels and drive types. The two lists are handled
 * independently: each is read entry by entry, or replaced whole by its built-in list when it can't
 * be used. Problems go through one reader that writes straight into the warnings of the table
 * being filled, so they travel with the result. Entries are never skipped, which keeps every index
 * equal to its position in the file.
 */
#include "content/SettingsTables.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/TableReader.h"

namespace kb::content {
namespace {

using json = nlohmann::json;

struct Reader : TableReader {
  // An absent key and a wrong type both give nullopt, but only the wrong type warns, because
  // leaving an assist out is a normal way to keep the car's own.
  std::optional<bool> flag(const json& o, const std::string& path, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return std::nullopt;
    if (!it->is_boolean()) {
      warn(path + "." + key, "expected true or false; the car keeps its own");
      return std::nullopt;
    }
    return it->get<bool>();
  }
  // A nameless entry takes its key path as its name, such as "driveTypes[1]", so it stays in the
  // list and can still be told apart.
  std::string name(const json& o, const std::string& path) {
    auto it = o.find("name");
    if (it != o.end() && it->is_string()) return it->get<std::string>();
    warn(path + ".name", "expected a text");
    return path;
  }
};

std::vector<QualityInfo> defaultQuality() {
  // The values are positional and follow the field order of QualityInfo, so reordering its fields
  // means reordering these too.
  return {{"low", 0, 120.0f, 24, false}, {"medium", 1024, 190.0f, 60, false}, {"high", 2048, 0.0f, -1, true}};
}

std::vector<DriveTypeInfo> defaultDriveTypes() {
  // Assists not assigned here stay nullopt: comfort leaves esp and tcs to the car, while sport and
  // drift force both off.
  DriveTypeInfo comfort, sport, drift;
  comfort.name = "comfort";
  comfort.abs = comfort.steeringHelper = true;
  sport.name = "sport";
  sport.abs = sport.steeringHelper = true;
  sport.esp = sport.tcs = false;
  sport.tyreGrip = 1.06f;
  drift.name = "drift";
  drift.abs = true;
  drift.esp = drift.tcs = drift.steeringHelper = false;
  drift.rearGrip = 0.82f;
  drift.handbrakeGrip = 0.8f;
  return {comfort, sport, drift};
}

}  // namespace

SettingsTables loadSettingsTables(std::string_view jsonText, std::string_view fileName) {
  SettingsTables t;
  Reader r{{std::string(fileName), t.warnings}};
  const json doc = r.parse(jsonText);
  auto list = [&](const char* key) -> const json* {
    // With no object to search, both lists fall back to the built-in ones.
    if (!doc.is_object()) return nullptr;
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array() || it->empty()) {
      r.warn(key, "expected a list that is not empty; the built-in one is used");
      return nullptr;
    }
    return &*it;
  };
  if (const json* q = list("qualityLevels")) {
    for (std::size_t i = 0; i < q->size(); ++i) {
      const std::string path = "qualityLevels[" + std::to_string(i) + "]";
      const json& e = (*q)[i];
      QualityInfo info;
      info.name = r.name(e, path);
      // The reader returns a float, so the cast drops any fraction: 1024.5 reads as 1024.
      info.shadowMapSize = static_cast<int>(r.number(e, path, "shadowMapSize", 2048, 0, 8192));
      info.drawDistance = r.number(e, path, "drawDistance", 0, 0, 100000);
      info.maxParticles = static_cast<int>(r.number(e, path, "maxParticles", -1, -1, 100000));
      // Read as a number, unlike the drive type assists: 0 turns it off and anything above, 0.5
      // included, turns it on.
      info.softShadows = r.number(e, path, "softShadows", 1, 0, 1) != 0;
      t.quality.push_back(std::move(info));
    }
  } else {
    t.quality = defaultQuality();
  }
  if (const json* d = list("driveTypes")) {
    for (std::size_t i = 0; i < d->size(); ++i) {
      const std::string path = "driveTypes[" + std::to_string(i) + "]";
      const json& e = (*d)[i];
      DriveTypeInfo info;
      info.name = r.name(e, path);
      info.abs = r.flag(e, path, "abs");
      info.esp = r.flag(e, path, "esp");
      info.tcs = r.flag(e, path, "tcs");
      info.steeringHelper = r.flag(e, path, "steeringHelper");
      info.tyreGrip = r.number(e, path, "tyreGrip", 1, 0.3f, 2);
      info.rearGrip = r.number(e, path, "rearGrip", 1, 0.3f, 2);
      info.handbrakeGrip = r.number(e, path, "handbrakeGrip", 1, 0.3f, 2);
      t.driveTypes.push_back(std::move(info));
    }
  } else {
    t.driveTypes = defaultDriveTypes();
  }
  return t;
}

const SettingsTables& builtinSettingsTables() {
  static const SettingsTables t = loadSettingsTables(builtinSettingsText());
  return t;
}

}  // namespace kb::content
