// A game killed at any moment: both stores open intact, no commit is half there, and every
// value set more than 250 ms before the kill is kept. The child plays "frames" 2 ms apart; the
// parent kills it at random moments and checks what survived.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "StoreTest.h"

namespace kb::store::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxFrames = 1 << 14;
constexpr int kSpread = 20;  // keys k0..k19: frame v writes k(v % 20), so one commit spans many rows
constexpr int kRounds = 110;

struct Shared {
  std::atomic<int> frames;             // frames completed by the child
  std::atomic<int64_t> setAt[kMaxFrames];  // steady-clock ns when frame f had set all its values
};

int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

std::string textOf(int32_t v) { return "value " + std::to_string(v) + std::string(1500, '.'); }

// One frame: the counter, its mirrored copies and one of the spread keys, in one store.
void frame(KeyValueStore& s, int32_t v) {
  s.setInt("n", v);
  s.setString("s", textOf(v));
  s.setInt("k" + std::to_string(v % kSpread), v);
  s.setInt("mirror", v);
}

[[noreturn]] void child(const fs::path& dir, Shared* shared) {
  DataDirLock lock;
  if (!lock.lock(dir, nullptr)) _exit(3);
  auto plain = openPrefs(dir);
  auto secure = openSecurePrefs(dir);
  int32_t basePlain = plain->getInt("n"), baseSecure = secure->getInt("n");
  for (int f = 0; f < kMaxFrames; ++f) {
    frame(*plain, basePlain + f + 1);
    frame(*secure, baseSecure + f + 1);
    plain->endFrame();
    secure->endFrame();
    shared->setAt[f] = nowNs();
    shared->frames = f + 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  _exit(0);
}

// The store holds one whole frame's commit: everything agrees with its counter n.
void expectWholeFrames(const KeyValueStore& s, int32_t base, int32_t required, int32_t lastSet, const char* name) {
  SCOPED_TRACE(name);
  int32_t n = s.getInt("n");
  EXPECT_GE(n, required) << "a value set over 250 ms before the kill was lost";
  EXPECT_LE(n, lastSet);
  EXPECT_GE(n, base);
  EXPECT_EQ(s.getInt("mirror"), n);
  if (n > 0) {
    EXPECT_EQ(s.getString("s"), textOf(n));
  }
  for (int j = 0; j < kSpread; ++j) {
    int32_t expected = n - ((n - j) % kSpread + kSpread) % kSpread;  // the last v <= n with v % kSpread == j
    EXPECT_EQ(s.getInt("k" + std::to_string(j)), expected > 0 ? expected : 0) << "k" << j;
  }
}

class Kill : public StoreTest {};

TEST_F(Kill, EveryValueSetMoreThan250MsBeforeAKillSurvivesAndNoCommitIsPartial) {
  void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* shared = new (mem) Shared();
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> delayMs(5, 600);
  int checked = 0;  // rounds where some value was older than 250 ms at the kill
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int32_t basePlain, baseSecure;
    {
      auto plain = openPrefs(dir);
      auto secure = openSecurePrefs(dir);
      basePlain = plain->getInt("n");
      baseSecure = secure->getInt("n");
    }
    shared->frames = 0;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) child(dir, shared);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    int64_t killedAt = nowNs();
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;

    int frames = shared->frames;
    int required = 0;  // frames set more than 250 ms before the kill
    while (required < frames && shared->setAt[required] <= killedAt - 250'000'000) ++required;
    checked += required > 0;

    for (const char* f : {"prefs.db", "secure.db"}) {
      RawDb raw(dir / f);
      auto verdict = raw.rows("PRAGMA quick_check");
      ASSERT_FALSE(verdict.empty());
      EXPECT_EQ(verdict[0][0], "ok") << f;
    }
    std::string message;
    auto lock = DataDirLock::acquire(dir, &message);
    EXPECT_TRUE(lock) << "a killed game must release the folder: " << message;
    auto plain = openPrefs(dir);
    auto secure = openSecurePrefs(dir);
    expectWholeFrames(*plain, basePlain, basePlain + required, basePlain + frames, "Prefs");
    expectWholeFrames(*secure, baseSecure, baseSecure + required, baseSecure + frames, "SecurePrefs");
  }
  EXPECT_TRUE(filesWith(dir, ".corrupt-").empty());
  EXPECT_TRUE(filesWith(dir, ".stray-").empty());
  EXPECT_EQ(countLines("failed their integrity check"), 0);
  EXPECT_GT(checked, kRounds / 2);
  munmap(mem, sizeof(Shared));
}

}  // namespace
}  // namespace kb::store::testing
