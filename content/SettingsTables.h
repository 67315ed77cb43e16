#pragma once
// The tables behind the settings panel (content/settings.json, embedded at build time like the
// car table): the graphics quality levels and the driving-behaviour presets, each by the index
// the player's choice is stored under.
//
// Bad data never stops the game: a problem is logged once as a warning naming the file and the
// key path ("settings.json: driveTypes[1].abs: expected true or false"), and the value keeps its
// default; a file without a usable list gets the built-in three levels or presets.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::content {

struct QualityInfo {
  std::string name;
  int shadowMapSize = 2048;     // texels per side; 0: no shadows
  float drawDistance = 0.0f;    // m; 0: as far as the camera sees
  int maxParticles = -1;        // drawn per particle system; -1: all
  bool softShadows = true;      // nine shadow samples a pixel; false: one
};

struct DriveTypeInfo {
  std::string name;
  // assists: set on or off; nullopt leaves the car's own
  std::optional<bool> abs, esp, tcs, steeringHelper;
  // tyre values, as multipliers of the car's own
  float tyreGrip = 1.0f, rearGrip = 1.0f, handbrakeGrip = 1.0f;
};

struct SettingsTables {
  std::vector<QualityInfo> quality;
  std::vector<DriveTypeInfo> driveTypes;
  std::vector<std::string> warnings;
};

SettingsTables loadSettingsTables(std::string_view jsonText, std::string_view fileName = "settings.json");
const SettingsTables& builtinSettingsTables();  // content/settings.json, parsed on first use
std::string_view builtinSettingsText();

}  // namespace kb::content
