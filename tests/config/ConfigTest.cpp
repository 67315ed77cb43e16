#include "platform/config/Config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using kb::Config;
using kb::defaultConfigToml;
using kb::loadConfig;
using kb::parseConfig;

const std::filesystem::path kSample = KB_CONFIG_SAMPLE;

TEST(Config, EmptyFileAndSampleGiveTheDefaults) {
  const auto empty = parseConfig("", "game.toml");
  ASSERT_TRUE(empty.ok) << empty.error;
  EXPECT_EQ(empty.config, Config{});

  const auto sample = loadConfig(kSample);
  ASSERT_TRUE(sample.ok) << sample.error;
  EXPECT_EQ(sample.config, Config{});

  // The sample in the source tree is the generated text: regenerate it when a key changes.
  std::ifstream in(kSample, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), defaultConfigToml());
}

TEST(Config, EveryKeyReachesItsField) {
  const auto r = parseConfig(R"(
[web]
base_url = "https://play.khiaban.example/v2/"
ca_file = "/tmp/test-ca/ca.pem"
[ads]
app_id = "11111111-1111-4111-8111-111111111111"
interstitial_app_id = "22222222-2222-4222-8222-222222222222"
interstitial_placement = "33333333-3333-4333-8333-333333333333"
interstitial_scene_placement = "44444444-4444-4444-8444-444444444444"
rewarded_placement = "55555555-5555-4555-8555-555555555555"
native_placement = "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"
[media]
photo_name = "خیابان عکس"
music_folder = "/home/player/Music"
[client]
window_width = 1920
window_height = 1080
fullscreen = true
vsync = false
volume = 0.25
)", "game.toml");
  ASSERT_TRUE(r.ok) << r.error;
  Config expected;
  expected.webBaseUrl = "https://play.khiaban.example/v2/";
  expected.webCaFile = "/tmp/test-ca/ca.pem";
  expected.adAppId = "11111111-1111-4111-8111-111111111111";
  expected.adInterstitialAppId = "22222222-2222-4222-8222-222222222222";
  expected.adInterstitialPlacement = "33333333-3333-4333-8333-333333333333";
  expected.adInterstitialScenePlacement = "44444444-4444-4444-8444-444444444444";
  expected.adRewardedPlacement = "55555555-5555-4555-8555-555555555555";
  expected.adNativePlacement = "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE";
  expected.photoName = "خیابان عکس";
  expected.musicFolder = "/home/player/Music";
  expected.windowWidth = 1920;
  expected.windowHeight = 1080;
  expected.fullscreen = true;
  expected.vsync = false;
  expected.masterVolume = 0.25f;
  EXPECT_EQ(r.config, expected);
}

TEST(Config, PartialFileKeepsTheOtherDefaults) {
  const auto r = parseConfig("[client]\nvolume = 0\nwindow_width = 320\n\n[media]\n", "game.toml");
  ASSERT_TRUE(r.ok) << r.error;
  Config expected;
  expected.masterVolume = 0.0f;
  expected.windowWidth = 320;
  EXPECT_EQ(r.config, expected);

  // Dotted keys are the same keys; an integer volume is a number like any other.
  const auto dotted = parseConfig("client.volume = 1\nclient.window_height = 4320\n", "game.toml");
  ASSERT_TRUE(dotted.ok) << dotted.error;
  EXPECT_EQ(dotted.config.masterVolume, 1.0f);
  EXPECT_EQ(dotted.config.windowHeight, 4320);
}

struct BadFile {
  const char* toml;
  const char* error;
};

TEST(Config, RefusesWithOneMessageNamingFileKeyAndExpectation) {
  const BadFile cases[] = {
      // wrong type and out of range
      {"[client]\nwindow_width = \"wide\"",
       "game.toml: client.window_width: expected an integer from 320 to 7680, got \"wide\""},
      {"[client]\nwindow_width = 319",
       "game.toml: client.window_width: expected an integer from 320 to 7680, got 319"},
      {"[client]\nwindow_width = 1280.0",
       "game.toml: client.window_width: expected an integer from 320 to 7680, got 1280.0"},
      {"[client]\nwindow_height = 4321",
       "game.toml: client.window_height: expected an integer from 240 to 4320, got 4321"},
      {"[client]\nwindow_height = 99999999999",
       "game.toml: client.window_height: expected an integer from 240 to 4320, got 99999999999"},
      {"[client]\nvolume = 1.5", "game.toml: client.volume: expected a number from 0 to 1, got 1.5"},
      {"[client]\nvolume = -0.1", "game.toml: client.volume: expected a number from 0 to 1, got -0.1"},
      {"[client]\nvolume = nan", "game.toml: client.volume: expected a number from 0 to 1, got nan"},
      {"[client]\nfullscreen = 1", "game.toml: client.fullscreen: expected true or false, got 1"},
      {"[client]\nvsync = \"yes\"", "game.toml: client.vsync: expected true or false, got \"yes\""},
      {"web = 5", "game.toml: web: expected a table, got 5"},
      {"[[client]]\nvsync = true", "game.toml: client: expected a table, got an array"},
      // values the game cannot use
      {"[web]\nbase_url = \"http://khiaban.example/api/\"",
       "game.toml: web.base_url: expected an https:// address (http:// only for localhost or "
       "127.0.0.1), got \"http://khiaban.example/api/\""},
      {"[web]\nca_file = \"certs/ca.pem\"",
       "game.toml: web.ca_file: expected an absolute path of a PEM file, or \"\" for the system's "
       "certificate authorities, got \"certs/ca.pem\""},
      {"[web]\nca_file = \"/etc/ssl/\"",
       "game.toml: web.ca_file: expected an absolute path of a PEM file, or \"\" for the system's "
       "certificate authorities, got \"/etc/ssl/\""},
      {"[ads]\nrewarded_placement = \"rewarded-1\"",
       "game.toml: ads.rewarded_placement: expected a UUID like "
       "\"00000000-0000-4000-8000-000000000001\", got \"rewarded-1\""},
      {"[media]\nphoto_name = \"../../DCIM\"",
       "game.toml: media.photo_name: expected a name of 1 to 64 characters without / \\ : * ? \" < "
       "> |, control characters, a leading dot or outer spaces, got \"../../DCIM\""},
      {"[media]\nmusic_folder = \"Music\"",
       "game.toml: media.music_folder: expected an absolute folder path, got \"Music\""},
      // unknown names: the nearest known one, else the list
      {"[clinet]\nvsync = true", "game.toml: clinet: unknown table (did you mean \"client\"?)"},
      {"[client]\nwindow_widht = 800",
       "game.toml: client.window_widht: unknown key (did you mean \"client.window_width\"?)"},
      {"[client]\nVolume = 1", "game.toml: client.Volume: unknown key (did you mean \"client.volume\"?)"},
      {"[media]\nvolume = 1", "game.toml: media.volume: unknown key (did you mean \"client.volume\"?)"},
      {"volume = 1", "game.toml: volume: unknown key (did you mean \"client.volume\"?)"},
      {"[client]\ncolour = 1",
       "game.toml: client.colour: unknown key; expected one of window_width, window_height, "
       "fullscreen, vsync, volume"},
      {"[sound]\n", "game.toml: sound: unknown table; expected one of the tables web, ads, media, client"},
      {"[client.extra]\n",
       "game.toml: client.extra: unknown table; expected one of window_width, window_height, "
       "fullscreen, vsync, volume"},
      // several problems: the first one in the file is reported, not the first in key order
      {"[client]\nvsync = 3\nfullscreen = 2", "game.toml: client.vsync: expected true or false, got 3"},
  };
  for (const BadFile& c : cases) {
    const auto r = parseConfig(c.toml, "game.toml");
    EXPECT_FALSE(r.ok) << c.toml;
    EXPECT_EQ(r.error, c.error) << c.toml;
    EXPECT_EQ(r.config, Config{}) << c.toml;
  }
}

TEST(Config, SyntaxErrorsNameTheLine) {
  const BadFile cases[] = {
      {"[client]\nwindow_width = \n", "game.toml: line 2, column "},
      {"[client]\nvsync = true\nvsync = false\n", "game.toml: line 3, column "},
      {"[web\n", "game.toml: line 1, column "},
      {"[client]\nvsync = t\n", "game.toml: line 2, column "},  // the parser quotes the newline it saw
  };
  for (const BadFile& c : cases) {
    const auto r = parseConfig(c.toml, "game.toml");
    EXPECT_FALSE(r.ok) << c.toml;
    EXPECT_THAT(r.error, testing::StartsWith(c.error)) << c.toml;
    EXPECT_THAT(r.error, testing::HasSubstr("TOML syntax error: ")) << c.toml;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;  // one log line
  }
}

TEST(Config, ServerAddressIsHttpsOrALocalTestServer) {
  const char* accepted[] = {
      "https://khiaban.example/api/", "HTTPS://Khiaban.example", "https://khiaban.example:8443/x",
      "http://localhost:8080/api/",   "http://127.0.0.1/",       "http://[::1]:9000/",
  };
  const char* refused[] = {
      "http://khiaban.example/",      "http://localhost.khiaban.example/",
      "http://localhost@evil.example/", "https://user:secret@khiaban.example/",
      "ftp://khiaban.example/",       "khiaban.example/api/",
      "https://",                     "https://:443/",
      "https://khiaban .example/",    "http://localhost:99999/",
  };
  for (const char* url : accepted) {
    const auto r = parseConfig(std::string("[web]\nbase_url = \"") + url + "\"", "game.toml");
    EXPECT_TRUE(r.ok) << url << ": " << r.error;
    EXPECT_EQ(r.config.webBaseUrl, url);
  }
  for (const char* url : refused) {
    EXPECT_FALSE(parseConfig(std::string("[web]\nbase_url = \"") + url + "\"", "game.toml").ok) << url;
  }
}

TEST(Config, LoadNamesTheFileItCannotRead) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "kb_config_test";
  std::filesystem::create_directories(dir);

  const auto missing = loadConfig(dir / "none.toml");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, (dir / "none.toml").string() + ": no such file");

  EXPECT_FALSE(loadConfig(dir).ok);

  const auto file = dir / "game.toml";
  std::ofstream(file) << "[client]\nvolume = 2\n";
  const auto bad = loadConfig(file);
  EXPECT_EQ(bad.error, file.string() + ": client.volume: expected a number from 0 to 1, got 2");
  std::filesystem::remove_all(dir);
}

}  // namespace
