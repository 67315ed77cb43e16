/*
 * Gives each store test an isolated folder and an emptied log, and the means to spoil files and
 * look at the result. A typical test opens a store in dir, closes it, changes its file through
 * writeFile or RawDb, opens it again, then checks filesWith and countLines. The log is shared by
 * the whole process, so a count covers everything since the last log::clear(), and tests clear it
 * between steps. RawDb reports its own errors as test failures and so belongs inside a running
 * test.
 */
#pragma once
// A fresh data folder per test, raw SQLite access to the store files (to damage them the way a
// crash or a player would), and log-line counting.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/KeepAside.h"
#include "platform/store/KeyValueStore.h"

namespace kb::store::testing {

namespace fs = std::filesystem;

inline fs::path freshDir() {
  std::random_device rd;
  fs::path d = fs::temp_directory_path() / ("kb-store-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  fs::create_directories(d);
  return d;
}

inline int countLines(std::string_view text) {
  int n = 0;
  for (const std::string& l : log::lines()) n += l.find(text) != std::string::npos;
  return n;
}

// The files of the folder whose names contain part (kept copies: ".corrupt-", ".bad-" ...).
inline std::vector<fs::path> filesWith(const fs::path& dir, std::string_view part) {
  // Only the last part of the path is compared, and folders are listed too, so a kept folder
  // counts.
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
  return out;
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A second connection to a store file, as another program would open it.
class RawDb {
 public:
  // Without SQLITE_OPEN_CREATE in flags a missing file is a test failure, not a new database.
  explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, flags, nullptr), SQLITE_OK) << file;
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void exec(const std::string& sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << sql << ": " << (err ? err : "");
    sqlite3_free(err);
  }
  // The blob columns of every row of a query.
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    // A statement that does not prepare looks the same to the caller as one without rows.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // The pointer is null for NULL and for an empty blob; both become an empty string. The
        // bytes are copied because the next step ends the pointer's life.
        const void* p = sqlite3_column_blob(st, i);
        row.emplace_back(p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(st, i)) : std::string());
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
  }
  void setBlob(const std::string& sql, const std::string& a, const std::string& b = {}) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    sqlite3_bind_blob(st, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    // SQL with one parameter has no second slot to bind b to.
    if (sqlite3_bind_parameter_count(st) > 1) sqlite3_bind_blob(st, 2, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(st);
  }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::setEcho(false);
    log::clear();
    dir = freshDir();
  }
  void TearDown() override {
    std::error_code ec;
    // Gives the owner access back in case a test took it away, since remove_all could not empty
    // the folder otherwise; ec keeps a folder that is already gone from throwing.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

}  // namespace kb::store::testing
