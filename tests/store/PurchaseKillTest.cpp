// The game killed while the player buys: the real headless game runs a script that buys tuning
// (levels and kits) or stickers as fast as it can press, or redeems gift codes from the scripted
// web server, and is killed at a random moment. Each
// item owned afterwards must have been paid for and each payment must have its item (the coins
// are derived from the items owned and the starting balance), both stores open clean, and every
// purchase the game had printed more than 250 ms before the kill must be there.
//   KB_GAME             the game binary (set by CTest)
//   KB_PURCHASE_KILLS   the number of rounds (30 unless given); a round whose game ends before its kill is not a kill
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "StoreTest.h"

namespace kb::store::testing {
namespace {

using Clock = std::chrono::steady_clock;
const fs::path kScripts = KB_PURCHASE_SCRIPTS;
const fs::path kWebAnswers = KB_WEB_ANSWERS;  // the gift-code list of the scenarios' web server
constexpr int32_t kStart = 60000;  // the balance prepare.kbs leaves

struct GameRun {
  std::vector<std::pair<Clock::time_point, std::string>> lines;  // stdout lines and when they were read
  bool killed = false;
  Clock::time_point killedAt{};
};

// When to kill a run: a while after it printed a given purchase (or never).
struct KillPlan {
  std::size_t afterLine = SIZE_MAX;
  std::chrono::milliseconds delay{};
};

// Runs the game on a script.
GameRun runGame(const fs::path& dataDir, const fs::path& script, KillPlan plan = {}) {
  GameRun run;
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    close(out[0]);
    const char* game = std::getenv("KB_GAME");
    execl(game, game, "--headless", "--data-dir", dataDir.c_str(), "--script", script.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  std::string partial;
  for (;;) {
    int wait = -1;
    if (run.lines.size() > plan.afterLine) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(run.lines[plan.afterLine].first + plan.delay -
                                                                        Clock::now()).count();
      if (left <= 0) {
        run.killedAt = Clock::now();
        kill(pid, SIGKILL);
        run.killed = true;
        break;
      }
      wait = static_cast<int>(left);
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, wait) <= 0) continue;
    char buf[4096];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;  // the game ended by itself
    partial.append(buf, static_cast<std::size_t>(n));
    for (std::size_t nl; (nl = partial.find('\n')) != std::string::npos; partial.erase(0, nl + 1))
      run.lines.emplace_back(Clock::now(), partial.substr(0, nl));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  if (!run.killed) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << script << ": status " << status;
  }
  return run;
}

int32_t number(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }

int count(const std::string& text, std::string_view part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class PurchaseKill : public StoreTest {};

TEST_F(PurchaseKill, EveryItemOwnedWasPaidForAndEveryPaymentHasItsItem) {
  ASSERT_NE(std::getenv("KB_GAME"), nullptr) << "KB_GAME names the game binary";
  const int rounds = std::getenv("KB_PURCHASE_KILLS") ? std::atoi(std::getenv("KB_PURCHASE_KILLS")) : 30;
  // the player, once: then copied for every round
  const fs::path prepared = dir / "prepared";
  GameRun prep = runGame(prepared, kScripts / "prepare.kbs");
  ASSERT_EQ(prep.lines.size(), 4u);
  const int32_t level = number(prep.lines[0].second), nos = number(prep.lines[1].second),
                turbo = number(prep.lines[2].second), smoke = number(prep.lines[3].second);
  ASSERT_GT(level, 0);
  const int32_t sticker = 150;  // content/stickers.json

  // gift codes: a gem code and a coin code of the scripted server's list, each printing the balance it raised
  const fs::path gifts = dir / "gifts.kbs";
  {
    std::string code = "web-answers \"" + kWebAnswers.string() + "\"\nscene 1\nrun 1\nwait-web\n"
                       "press /Canvas/Header/AvatarFrame\npress /Canvas/ProfilePanel/Btn_GiftCode\n";
    for (const char* c : {"NOROOZ1405", "YALDA"})
      code += std::string("type /Canvas/GiftCodePage/GiftCode/gcInput \"") + c +
              "\"\npress /Canvas/GiftCodePage/GiftCode/Btn_Redeem\nwait-web\nframes 1\nprint secure:int:" +
              (c[0] == 'N' ? "RZG" : "RZC") + "\npress /Canvas/GiftCodePage/GiftCode/DetailsPnl/Btn_Ok\nrun 10\n";
    writeFile(gifts, code + "run 900\nquit\n");  // alive past any planned kill, however fast the frames run
  }
  const int32_t startGems = openStores(prepared).secure->getInt("RZG");

  struct Kind {
    fs::path script;
    std::size_t lines;  // purchases a whole run prints
  };
  const std::vector<Kind> kinds = {{kScripts / "tuning.kbs", 22}, {kScripts / "stickers.kbs", 16}, {gifts, 2}};
  for (const Kind& k : kinds) {
    fs::path d = dir / "whole";
    fs::remove_all(d);
    fs::copy(prepared, d, fs::copy_options::recursive);
    ASSERT_EQ(runGame(d, k.script).lines.size(), k.lines) << k.script;
  }

  std::mt19937 rng(20270104);
  int disagreements = 0, misses = 0, unclean = 0, bought = 0, killed = 0;
  int checked = 0;  // kills with a purchase printed more than 250 ms before
  for (int round = 0; round < rounds && !HasFailure(); ++round) {
    const Kind& k = kinds[static_cast<std::size_t>(round) % kinds.size()];
    SCOPED_TRACE(k.script.filename().string() + " round " + std::to_string(round));
    fs::path d = dir / "round";
    fs::remove_all(d);
    fs::copy(prepared, d, fs::copy_options::recursive);
    // the kill falls up to 700 ms after one of the purchases (a few games end first)
    std::uniform_int_distribution<std::size_t> line(0, k.lines - 1);
    std::uniform_int_distribution<int> delay(0, 700);
    GameRun run = runGame(d, k.script, {line(rng), std::chrono::milliseconds(delay(rng))});
    killed += run.killed;

    bool clean = true;
    for (const char* f : {"prefs.db", "secure.db"}) {
      RawDb raw(d / f);
      auto verdict = raw.rows("PRAGMA quick_check");
      clean = clean && !verdict.empty() && verdict[0][0] == "ok";
    }
    log::clear();
    Stores s = openStores(d);
    clean = clean && filesWith(d, ".corrupt-").empty() && filesWith(d, ".stray-").empty() && log::lines().empty();
    unclean += !clean;

    const int32_t coins = s.secure->getInt("RZC"), gems = s.secure->getInt("RZG");
    int32_t expectedCoins = kStart, expectedGems = startGems;
    const std::string kind = k.script.stem().string();
    if (kind == "tuning") {
      expectedCoins -= level * (s.secure->getInt("EngineNasim") + s.secure->getInt("BrakeNasim") + s.secure->getInt("SpeedNasim"));
      expectedCoins -= nos * s.prefs->getInt("Car1(Clone)NOS") + turbo * s.prefs->getInt("Car1(Clone)Turbo") +
                       smoke * s.secure->getInt("SmokeNasim");
    } else if (kind == "stickers") {
      expectedCoins -= sticker * count(s.prefs->getString("StickersNasim"), "\"_stickerNum\"");
    } else {
      expectedGems += 10 * s.secure->getInt("NOROOZ1405");  // the list's rewards
      expectedCoins += 500 * s.secure->getInt("YALDA");
    }
    const bool agree = coins == expectedCoins && gems == expectedGems;
    disagreements += !agree;
    EXPECT_EQ(coins, expectedCoins) << "the coins do not match the items owned";
    EXPECT_EQ(gems, expectedGems) << "the gems do not match the codes redeemed";
    bought += coins != kStart || gems != startGems;

    // a balance printed more than 250 ms before the kill is stored: the purchases only take
    // coins, the codes only add (gems first, then coins)
    bool old = false;
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
      const auto& [when, text] = run.lines[i];
      if (!run.killed || when > run.killedAt - std::chrono::milliseconds(250)) continue;
      old = true;
      const int32_t printed = number(text);
      const bool lost = kind != "gifts" ? coins > printed : i == 0 ? gems < printed : coins < printed;
      if (lost) {
        const double age = std::chrono::duration<double, std::milli>(run.killedAt - when).count();
        ++misses;
        ADD_FAILURE() << "a purchase printed " << age << " ms before the kill was lost (balance " << text << ")";
        break;
      }
    }
    checked += old;
  }
  std::printf("purchases: rounds %d, kills %d, a purchase older than 250 ms at the kill %d, something bought %d, "
              "disagreements %d, durability misses %d, unclean opens %d\n",
              rounds, killed, checked, bought, disagreements, misses, unclean);
  EXPECT_EQ(unclean, 0);
  EXPECT_GT(killed, rounds / 2);
  EXPECT_GT(checked, rounds / 4);
}

}  // namespace
}  // namespace kb::store::testing
