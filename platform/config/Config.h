#pragma once
// The game's configuration file (TOML): web server address, advertising identifiers, media names
// and the desktop client's window and sound. Every key is optional; a missing key keeps its
// default. Anything the game does not know or cannot use is refused with one message that names
// the file, the key and what was expected, so a typo never silently falls back to a default.
//
// Layout:
//   [web]    base_url ca_file
//   [ads]    app_id interstitial_app_id interstitial_placement interstitial_scene_placement
//            rewarded_placement native_placement first_interstitial_after interstitial_every
//   [media]  photo_name music_folder
//   [client] window_width window_height fullscreen vsync volume

#include <filesystem>
#include <string>
#include <string_view>

namespace kb {

struct Config {
  // [SECTION] web server
  std::string webBaseUrl = "https://khiaban.example/api/";  // HTTPS base address of the game's web server (gift codes, messages, social links); http:// only for localhost/127.0.0.1
  std::string webCaFile;  // PEM file of the certificate authorities the web client trusts instead of the system's (a test server); empty: the system's

  // [SECTION] advertising (each a UUID string)
  std::string adAppId = "00000000-0000-4000-8000-000000000001";                       // application id configured when the start scene starts
  std::string adInterstitialAppId = "00000000-0000-4000-8000-000000000002";           // application id of the interstitial component
  std::string adInterstitialPlacement = "00000000-0000-4000-8000-000000000003";       // interstitial placement
  std::string adInterstitialScenePlacement = "00000000-0000-4000-8000-000000000004";  // interstitial placement of the scene-change interstitial
  std::string adRewardedPlacement = "00000000-0000-4000-8000-000000000005";           // rewarded placement
  std::string adNativePlacement = "00000000-0000-4000-8000-000000000006";             // native placement
  int adQuietSeconds = 180;          // a new install sees no interstitial for this long (0..3600 s)
  int adInterstitialGapSeconds = 240;  // at least this long between two interstitials (0..3600 s)

  // [SECTION] media
  std::string photoName = "Khiaban";                   // gallery album and photo file-name prefix; 1..64 characters, safe in a file name
  std::string musicFolder = "/sdcard/Music/Telegram";  // default folder of the car radio's MP3 files; absolute path

  // [SECTION] desktop client
  int windowWidth = 1280;     // pixels, 320..7680
  int windowHeight = 720;     // pixels, 240..4320
  bool fullscreen = false;
  bool vsync = true;
  float masterVolume = 1.0f;  // 0..1

  bool operator==(const Config&) const = default;
};

struct ConfigResult {
  bool ok = false;
  Config config;      // the values read; all defaults when !ok
  std::string error;  // empty when ok; else "FILE: KEY: expected ..." (or "FILE: line N, column M: ..." for syntax errors)
};

// Reads and checks a configuration file; a missing or unreadable file is refused with a message.
ConfigResult loadConfig(const std::filesystem::path& file);
// Checks TOML text; fileNameForMessages starts every error message.
ConfigResult parseConfig(std::string_view tomlText, std::string_view fileNameForMessages);
// A commented TOML text holding every key with its default: the sample file and documentation.
std::string defaultConfigToml();

}  // namespace kb
