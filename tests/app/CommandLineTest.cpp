// The game's command line: what each option takes, what --help says, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"

using namespace kb;

namespace {

// Feeds lists of words to parseArgs and checks what comes back: a refusal text, the values the
// game starts with, or the request for help, whose text is then read line by line. Every test goes
// through parse, which puts a program name first, as argv[0]. That insertion comes before the
// pointers are taken, because growing the vector would invalidate them. The pointers lead into the
// local words, which die on return, so the result must own its strings.
ParsedArgs parse(std::vector<std::string> words) {
  words.insert(words.begin(), "khiaban");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return parseArgs(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ErrorsSayWhatTheOptionTakes) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  const Case cases[] = {
      {{"--screenshot", "1"}, "--screenshot takes SECONDS FILE"},
      {{"--screenshot", "soon", "a.png"}, "--screenshot takes SECONDS FILE"},
      {{"--script"}, "--script takes FILE, or - for standard input"},
      {{"--seed", "x"}, "--seed takes a whole number"},
      {{"--fps", "0"}, "--fps takes a number from 1 to 1000"},
      {{"--clock", "noon"}, "--clock takes a local time as YYYY-MM-DDTHH:MM:SS"},
      {{"--scene", "3"}, "--scene takes 0, 1 or 2"},
      {{"--seconds"}, "--seconds takes a number"},
      {{"--photo", "-1"}, "--photo takes a number"},
      {{"--headless", "--photo", "2"}, "--photo takes a picture of the window, and a headless run has none: leave out --headless and --script"},
      {{"--headless", "--fast"}, "unknown option '--fast'"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.words).error, c.error) << c.words[0];
}

TEST(CommandLine, ValuesLandWhereTheGameReadsThem) {
  const ParsedArgs a = parse({"--script", "-", "--seed", "7", "--fps", "30", "--scene", "2", "--data-dir", "/tmp/d"});
  ASSERT_EQ(a.error, "");
  EXPECT_EQ(a.script, "-");
  EXPECT_EQ(a.game.seed, 7u);
  EXPECT_EQ(a.game.fps, 30.0);
  EXPECT_EQ(a.startScene, 2);
  EXPECT_EQ(a.game.dataDir, "/tmp/d");
  EXPECT_FALSE(a.runSeconds) << "without --seconds the window runs until it is closed";
  EXPECT_EQ(parse({"--seconds", "2.5"}).runSeconds, 2.5);
  const ParsedArgs shot = parse({"--screenshot", "1.5", "a.png", "--stats"});
  ASSERT_EQ(shot.error, "");
  EXPECT_EQ(shot.screenshotSeconds, 1.5);
  EXPECT_EQ(shot.screenshotFile, "a.png");
  EXPECT_TRUE(shot.stats);
}

// A headless run has no window, so a screenshot would silently never be written.
TEST(CommandLine, AScreenshotNeedsTheWindow) {
  // One list leads with --headless and the other ends with --script, so the refusal may depend
  // neither on the order of the words nor on which option takes the window away.
  for (const auto& words : {std::vector<std::string>{"--headless", "--screenshot", "1", "a.png"},
                            std::vector<std::string>{"--screenshot", "1", "a.png", "--script", "-"}}) {
    const std::string error = parse(words).error;
    EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
    EXPECT_NE(error.find("no window"), std::string::npos) << error;
  }
}

TEST(CommandLine, HelpHasALineThatExplainsEachOption) {
  // Help comes back through the error field as the word "help", so a caller has to tell it from a
  // real refusal.
  EXPECT_EQ(parse({"--help"}).error, "help");
  EXPECT_EQ(parse({"-h"}).error, "help");
  std::istringstream help(usage());
  std::string line;
  std::vector<std::string> options;
  while (std::getline(help, line)) {
    if (line.rfind("  --", 0) != 0) continue;
    // "  --name FORM   what it does": the explanation follows a gap after the option's form
    const auto gap = line.find("  ", 2);
    // The search starts at 2 to pass over the indentation. In "  --scene N   text" the gap is at
    // 11, and the 9 characters from 2 give "--scene N".
    ASSERT_NE(gap, std::string::npos) << line;
    // With only spaces after the gap the search gives npos, which is not below the line's size, so
    // an option without an explanation fails.
    EXPECT_LT(line.find_first_not_of(' ', gap), line.size()) << "no explanation: " << line;
    options.push_back(line.substr(2, gap - 2));
  }
  for (const char* form : {"--headless", "--script FILE|-", "--screenshot SECONDS FILE", "--scene N", "--help"})
    EXPECT_NE(std::find(options.begin(), options.end(), form), options.end()) << form << " is not in the help";
}

}  // namespace
