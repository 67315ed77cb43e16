/*
 * Builds the list of configuration keys, pairing each name with a closure that checks and stores a
 * TOML value and another that writes the field back as TOML text. The checks at the top are plain
 * functions on text; the factories below them bind such a check, a range or a type test to one
 * Config member, and keyList collects the results. A read closure tests the type, then the value,
 * and assigns last, so a refused value leaves the Config as it was.
 */
#include "platform/config/ConfigKeys.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kb::config {

namespace {

// [SECTION] Value checks

bool hasControlCharacter(std::string_view s) {
  for (unsigned char c : s) {
    // The unsigned type matters: bytes of UTF-8 text from 0x80 up could be negative as plain char
    // and would then count as below 0x20.
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i];
    if (a != prefix[i]) return false;
  }
  return true;
}

// The game talks to its server over HTTPS only; plain http:// is for a test server on this
// machine. The address carries no user name or password: secrets do not belong in this file.
bool isServerAddress(std::string_view url) {
  // A space is 0x20, just above the control range, so it needs its own search.
  if (url.empty() || hasControlCharacter(url) || url.find(' ') != std::string_view::npos) return false;
  bool plain = false;
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (startsWithNoCase(url, "http://")) {
    rest = url.substr(7);
    plain = true;
  } else {
    return false;
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  std::string_view port;
  // Brackets come first because an IPv6 address holds colons itself: "[::1]:8080" splits into host
  // "[::1]" and port ":8080", where a plain colon search would cut after "[". The empty check
  // above is what allows front() here.
  if (host.front() == '[') {  // IPv6 literal
    const auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!port.empty() && port.front() != ':') return false;
  } else if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon);
    host = host.substr(0, colon);
  }
  if (host.empty()) return false;
  // The port still carries its colon here. No colon at all leaves it empty and is accepted, while
  // "host:" arrives as ":" and is refused once the colon is gone.
  if (!port.empty()) {
    port.remove_prefix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so the end must be compared too:
    // "80a" and "1:2" both parse a number but stop early. A number too large for unsigned is
    // reported through ec.
    if (port.empty() || ec != std::errc{} || end != port.data() + port.size() || value == 0 ||
        value > 65535)
      return false;
  }
  if (!plain) return true;
  // Host names ignore case, and the whole name is compared, so "LOCALHOST" passes and
  // "localhost.example" does not.
  std::string lower(host);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "localhost" || lower == "127.0.0.1" || lower == "[::1]";
}

bool isUuid(std::string_view s) {
  // 32 hexadecimal digits and 4 hyphens, in groups of 8-4-4-4-12, which puts the hyphens at 8, 13,
  // 18 and 23. Version and variant digits are not examined.
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

std::size_t codePoints(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once at
  // its first byte: 0xC3 0xA9 is one character.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// The photo name becomes a gallery album and the start of every photo's file name: it must
// stay one plain name, never a path that leads elsewhere.
bool isPhotoName(std::string_view s) {
  const std::size_t n = codePoints(s);
  // The count is tested first, so front() and back() are never called on empty text. The limit is
  // in characters, so a name may take more than 64 bytes.
  if (n < 1 || n > 64 || s.front() == '.' || s.front() == ' ' || s.back() == ' ' ||
      hasControlCharacter(s))
    return false;
  return s.find_first_of("/\\:*?\"<>|") == std::string_view::npos;
}

// Empty keeps the system's certificate authorities; a file is named by its absolute path so the
// game trusts the same file wherever it is started from.
bool isOptionalAbsoluteFile(std::string_view s) {
  // The last-character test refuses a folder written with a trailing slash. Only the text is
  // judged; whether the file exists is not looked at.
  return s.empty() || (s.size() > 1 && s.front() == '/' && s.back() != '/' && !hasControlCharacter(s));
}

// Unlike the file check, this refuses empty text and accepts a trailing slash; "/" alone is too
// short.
bool isAbsoluteFolder(std::string_view s) {
  return s.size() > 1 && s.front() == '/' && !hasControlCharacter(s);
}

// [SECTION] Readers and writers

std::string quoted(const std::string& s) {
  // Escapes just the quote and the backslash. It relies on the string checks above having refused
  // control characters, which a TOML basic string may not hold raw.
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string formatFloat(double v) {
  char buf[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same double: 0.5
  // becomes "0.5", but 1.0 becomes "1" and needs the suffix below.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc{} ? end : buf);
  // TOML needs a fraction or exponent to read the value back as a float.
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// The check is a template argument, so the closure captures the member pointer alone. KeyDef keeps
// views of the four texts, so they must outlive it, as string literals do.
template <bool (*Valid)(std::string_view)>
KeyDef stringKey(std::string_view table, std::string_view key, std::string_view comment,
                  std::string_view expected, std::string Config::*member) {
  return {table, key, comment, expected,
          [member](const toml::node& node, Config& config) {
            // as_string gives null for any other type, so a number is refused rather than
            // converted to text.
            const auto* value = node.as_string();
            if (value == nullptr || !Valid(value->get())) return false;
            config.*member = value->get();
            return true;
          },
          [member](const Config& config) { return quoted(config.*member); }};
}

KeyDef intKey(std::string_view table, std::string_view key, std::string_view comment,
               std::string_view expected, int Config::*member, int lo, int hi) {
  return {table, key, comment, expected,
          [member, lo, hi](const toml::node& node, Config& config) {
            const auto* value = node.as_integer();
            // The range is tested on the 64-bit value, before the cast: 4294967616 would otherwise
            // narrow to 320 and pass as a window width. Both limits are included.
            if (value == nullptr || value->get() < lo || value->get() > hi) return false;
            config.*member = static_cast<int>(value->get());
            return true;
          },
          [member](const Config& config) { return std::to_string(config.*member); }};
}

KeyDef boolKey(std::string_view table, std::string_view key, std::string_view comment,
                bool Config::*member) {
  return {table, key, comment, "true or false",
          [member](const toml::node& node, Config& config) {
            const auto* value = node.as_boolean();
            if (value == nullptr) return false;
            config.*member = value->get();
            return true;
          },
          [member](const Config& config) { return std::string(config.*member ? "true" : "false"); }};
}

// Volume may be written 1 or 1.0 alike; NaN fails the range test as well.
KeyDef unitFloatKey(std::string_view table, std::string_view key, std::string_view comment,
                     float Config::*member) {
  return {table, key, comment, "a number from 0 to 1",
          [member](const toml::node& node, Config& config) {
            std::optional<double> v;
            if (const auto* f = node.as_floating_point()) v = f->get();
            if (const auto* i = node.as_integer()) v = static_cast<double>(i->get());
            // Written as "not inside" on purpose: both comparisons are false for NaN, so it is
            // refused, while testing for below 0 or above 1 would let it through. An empty v means
            // the node was no number.
            if (!v || !(*v >= 0.0 && *v <= 1.0)) return false;
            config.*member = static_cast<float>(*v);
            return true;
          },
          [member](const Config& config) { return formatFloat(config.*member); }};
}

constexpr std::string_view kUuid = "a UUID like \"00000000-0000-4000-8000-000000000001\"";

const TableDef kTables[] = {
    {"web", "The game's web server: gift codes, server messages, social links.\n"
            "HTTPS only; http:// is accepted for localhost and 127.0.0.1 (test servers)."},
    {"ads", "The advertising service: its identifiers, each a UUID, and how often interstitials may show."},
    {"media", "Photo mode and the car radio."},
    {"client", "The desktop window and sound."},
};

// Built on the first call, then shared. A new setting needs a Config field and an entry here,
// under a table named in kTables. The limits in the comment and expected texts are typed
// separately from the numbers passed to intKey, so change them together.
const std::vector<KeyDef>& keyList() {
  static const std::vector<KeyDef> list = {
      stringKey<isServerAddress>("web", "base_url", "base address the request paths are added to",
                                 "an https:// address (http:// only for localhost or 127.0.0.1)",
                                 &Config::webBaseUrl),
      stringKey<isOptionalAbsoluteFile>(
          "web", "ca_file",
          "certificate authorities (PEM) trusted instead of the system's, for a test server; empty: the system's",
          "an absolute path of a PEM file, or \"\" for the system's certificate authorities",
          &Config::webCaFile),
      stringKey<isUuid>("ads", "app_id", "application id, configured when the game starts", kUuid,
                        &Config::adAppId),
      stringKey<isUuid>("ads", "interstitial_app_id", "application id of the interstitial adverts",
                        kUuid, &Config::adInterstitialAppId),
      stringKey<isUuid>("ads", "interstitial_placement", "interstitial placement", kUuid,
                        &Config::adInterstitialPlacement),
      stringKey<isUuid>("ads", "interstitial_scene_placement",
                        "interstitial placement shown on a scene change", kUuid,
                        &Config::adInterstitialScenePlacement),
      stringKey<isUuid>("ads", "rewarded_placement", "rewarded placement", kUuid,
                        &Config::adRewardedPlacement),
      stringKey<isUuid>("ads", "native_placement", "native placement", kUuid,
                        &Config::adNativePlacement),
      intKey("ads", "first_interstitial_after",
             "seconds of a new install's first run without interstitials, 0 to 3600",
             "an integer from 0 to 3600", &Config::adQuietSeconds, 0, 3600),
      intKey("ads", "interstitial_every", "fewest seconds between two interstitials, 0 to 3600",
             "an integer from 0 to 3600", &Config::adInterstitialGapSeconds, 0, 3600),
      stringKey<isPhotoName>("media", "photo_name",
                             "gallery album and photo file-name prefix (1 to 64 characters)",
                             "a name of 1 to 64 characters without / \\ : * ? \" < > |, control "
                             "characters, a leading dot or outer spaces",
                             &Config::photoName),
      stringKey<isAbsoluteFolder>("media", "music_folder",
                                  "default folder of the car radio's MP3 files",
                                  "an absolute folder path", &Config::musicFolder),
      intKey("client", "window_width", "window width in pixels, 320 to 7680",
             "an integer from 320 to 7680", &Config::windowWidth, 320, 7680),
      intKey("client", "window_height", "window height in pixels, 240 to 4320",
             "an integer from 240 to 4320", &Config::windowHeight, 240, 4320),
      boolKey("client", "fullscreen", "start in full screen", &Config::fullscreen),
      boolKey("client", "vsync", "wait for the display's refresh", &Config::vsync),
      unitFloatKey("client", "volume", "master volume, 0 to 1", &Config::masterVolume),
  };
  return list;
}

}  // namespace

// Both spans view static storage, so callers may keep them while the program runs.
std::span<const TableDef> tables() { return kTables; }
std::span<const KeyDef> keys() { return keyList(); }

}  // namespace kb::config
