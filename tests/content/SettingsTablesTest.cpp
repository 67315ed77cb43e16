// The settings tables: the built-in file is clean and has the levels the panel offers; bad
// entries warn with their key path and keep the defaults; a file without lists gets the built-in
// ones.
#include <gtest/gtest.h>

#include "content/SettingsTables.h"

namespace kb::content {
namespace {

TEST(SettingsTables, TheBuiltInFileIsCleanAndItsLevelsDiffer) {
  const SettingsTables& t = builtinSettingsTables();
  EXPECT_TRUE(t.warnings.empty()) << t.warnings.front();
  ASSERT_GE(t.quality.size(), 3u);
  // each level spends more than the one below it
  for (std::size_t i = 1; i < t.quality.size(); ++i) EXPECT_GT(t.quality[i].shadowMapSize, t.quality[i - 1].shadowMapSize) << i;
  ASSERT_EQ(t.driveTypes.size(), 3u);
  EXPECT_EQ(t.driveTypes[0].abs, true);
  EXPECT_FALSE(t.driveTypes[0].esp.has_value()) << "the default preset keeps the car's own stability control";
  EXPECT_LT(t.driveTypes[2].rearGrip, 1.0f) << "the drift preset loosens the tail";
}

TEST(SettingsTables, BadValuesWarnWithTheirPathAndKeepTheDefaults) {
  const SettingsTables t = loadSettingsTables(R"({
    "qualityLevels": [{"name": "low", "shadowMapSize": "big", "drawDistance": -5}],
    "driveTypes": [{"name": "odd", "abs": 1, "rearGrip": 9}]
  })");
  ASSERT_EQ(t.quality.size(), 1u);
  EXPECT_EQ(t.quality[0].shadowMapSize, 2048);
  EXPECT_FLOAT_EQ(t.quality[0].drawDistance, 0);
  ASSERT_EQ(t.driveTypes.size(), 1u);
  EXPECT_FALSE(t.driveTypes[0].abs.has_value()) << "a non-boolean leaves the car's own";
  EXPECT_FLOAT_EQ(t.driveTypes[0].rearGrip, 1);
  ASSERT_EQ(t.warnings.size(), 4u);
  EXPECT_NE(t.warnings[0].find("settings.json: qualityLevels[0].shadowMapSize"), std::string::npos) << t.warnings[0];
  EXPECT_NE(t.warnings[3].find("driveTypes[0].rearGrip"), std::string::npos) << t.warnings[3];
}

TEST(SettingsTables, AFileWithoutListsGetsTheBuiltInOnes) {
  for (const char* text : {"{}", "not json", R"({"qualityLevels": [], "driveTypes": 3})"}) {
    const SettingsTables t = loadSettingsTables(text);
    EXPECT_EQ(t.quality.size(), 3u) << text;
    EXPECT_EQ(t.driveTypes.size(), 3u) << text;
    EXPECT_FALSE(t.warnings.empty()) << text;
  }
}

}  // namespace
}  // namespace kb::content
