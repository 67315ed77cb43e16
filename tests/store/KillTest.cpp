// A game killed at any moment: both stores open intact, no frame is half there (in one store or
// across the two: a frame's sets in Prefs and in SecurePrefs land together), and every value set
// more than 250 ms before the kill is kept, on a quiet machine and on one loaded far beyond its
// processors. The child plays "frames" 2 ms apart; the parent kills it at random moments and
// checks what survived.
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "StoreTest.h"

namespace kb::store::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMaxFrames = 1 << 14;
constexpr int kSpread = 20;  // keys k0..k19: frame v writes k(v % 20), so one commit spans many rows

struct Shared {
  std::atomic<int> frames;                 // frames completed by the child
  std::atomic<int64_t> setAt[kMaxFrames];  // steady-clock ns when frame f had set all its values
};

int64_t nowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

std::string textOf(int32_t v) { return "value " + std::to_string(v) + std::string(1500, '.'); }

// One frame's share of one store: the counter, its mirrored copies and one of the spread keys.
void frame(KeyValueStore& s, int32_t v) {
  s.setInt("n", v);
  s.setString("s", textOf(v));
  s.setInt("k" + std::to_string(v % kSpread), v);
  s.setInt("mirror", v);
}

[[noreturn]] void child(const fs::path& dir, Shared* shared) {
  DataDirLock lock;
  if (!lock.lock(dir, nullptr)) _exit(3);
  Stores stores = openStores(dir);
  int32_t base = stores.prefs->getInt("n");
  for (int f = 0; f < kMaxFrames; ++f) {
    frame(*stores.prefs, base + f + 1);
    frame(*stores.secure, base + f + 1);
    stores.prefs->endFrame();
    stores.secure->endFrame();
    shared->setAt[f] = nowNs();
    shared->frames = f + 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  _exit(0);
}

// The store holds whole frames only: everything agrees with its counter n. Returns n.
int32_t wholeFrame(const KeyValueStore& s, const char* name) {
  SCOPED_TRACE(name);
  int32_t n = s.getInt("n");
  EXPECT_EQ(s.getInt("mirror"), n);
  if (n > 0) {
    EXPECT_EQ(s.getString("s"), textOf(n));
  }
  for (int j = 0; j < kSpread; ++j) {
    int32_t expected = n - ((n - j) % kSpread + kSpread) % kSpread;  // the last v <= n with v % kSpread == j
    EXPECT_EQ(s.getInt("k" + std::to_string(j)), expected > 0 ? expected : 0) << "k" << j;
  }
  return n;
}

// 2 x processors busy processes for as long as the object lives (or the test process).
class Load {
 public:
  Load() {
    unsigned n = 2 * std::max(1u, std::thread::hardware_concurrency());
    const pid_t parent = getpid();
    for (unsigned i = 0; i < n; ++i) {
      pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test, however it ends
        if (getppid() != parent) _exit(0);
        volatile uint64_t x = 0;
        for (;;) x = x + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~Load() {
    for (pid_t p : pids_) kill(p, SIGKILL);
    for (pid_t p : pids_) waitpid(p, nullptr, 0);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

 private:
  std::vector<pid_t> pids_;
};

class Kill : public StoreTest {
 protected:
  // Kills at 5 ms to maxDelayMs after the start of the child (a loaded machine starts it slower).
  void killRounds(int rounds, int maxDelayMs, const char* label) {
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* shared = new (mem) Shared();
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> delayMs(5, maxDelayMs);
    int64_t worstLostNs = 0;  // the age at the kill of the oldest frame lost
    int checked = 0;  // rounds where some value was older than 250 ms at the kill
    int misses = 0, disagreements = 0, unclean = 0;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      int32_t base = openPrefs(dir)->getInt("n");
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

      bool clean = true;
      for (const char* f : {"prefs.db", "secure.db"}) {
        RawDb raw(dir / f);
        auto verdict = raw.rows("PRAGMA quick_check");
        clean = clean && !verdict.empty() && verdict[0][0] == "ok";
      }
      unclean += !clean;
      std::string message;
      auto lock = DataDirLock::acquire(dir, &message);
      EXPECT_TRUE(lock) << "a killed game must release the folder: " << message;
      Stores stores = openStores(dir);
      int32_t plain = wholeFrame(*stores.prefs, "Prefs");
      int32_t secure = wholeFrame(*stores.secure, "SecurePrefs");
      disagreements += plain != secure;
      if (plain - base < frames) worstLostNs = std::max(worstLostNs, killedAt - shared->setAt[plain - base]);
      EXPECT_EQ(plain, secure) << "a frame reached one store without the other";
      EXPECT_LE(plain, base + frames);
      EXPECT_GE(plain, base);
      if (plain < base + required) {
        ++misses;
        ADD_FAILURE() << base + required - plain << " frames set over 250 ms before the kill were lost";
      }
    }
    std::printf("%s: kills %d, checked %d, durability misses %d, disagreements %d, unclean opens %d, oldest lost set %.0f ms\n",
                label, rounds, checked, misses, disagreements, unclean, double(worstLostNs) / 1e6);
    EXPECT_EQ(unclean, 0);
    EXPECT_TRUE(filesWith(dir, ".corrupt-").empty());
    EXPECT_TRUE(filesWith(dir, ".stray-").empty());
    EXPECT_EQ(countLines("failed their integrity check"), 0);
    EXPECT_GT(checked, rounds / 2);
    munmap(mem, sizeof(Shared));
  }
};

TEST_F(Kill, Alone) { killRounds(110, 600, "alone"); }

TEST_F(Kill, UnderLoad) {
  Load load;
  killRounds(70, 900, "under load");
}

}  // namespace
}  // namespace kb::store::testing
