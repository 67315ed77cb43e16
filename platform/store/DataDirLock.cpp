/*
 * Lets one process at a time use a data folder, by holding an exclusive flock on a file inside it
 * for as long as the object lives.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/store/KeyValueStore.h"

namespace kb::store {

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

bool DataDirLock::lock(const std::filesystem::path& dataDir, std::string* message) {
  // An object that already holds a lock succeeds at once, without looking at the path it is given.
  if (fd_ >= 0) return true;
  std::error_code ec;
  // The error is not checked here: without the folder, the open below fails and reports it.
  std::filesystem::create_directories(dataDir, ec);
  std::filesystem::path file = dataDir / "khiaban.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (message) *message = "cannot lock the data folder " + dataDir.string() + ": " + std::strerror(errno);
    return false;
  }
  // flock belongs to this open file: a killed game releases it with its descriptors
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close() may overwrite errno before the message is built.
    int err = errno;
    ::close(fd);
    if (message)
      *message = err == EWOULDBLOCK ? "another Khiaban is already running with data folder " + dataDir.string()
                                    : "cannot lock the data folder " + dataDir.string() + ": " + std::strerror(err);
    return false;
  }
  fd_ = fd;
  return true;
}

std::unique_ptr<DataDirLock> DataDirLock::acquire(const std::filesystem::path& dataDir, std::string* message) {
  auto l = std::make_unique<DataDirLock>();
  if (!l->lock(dataDir, message)) return nullptr;
  return l;
}

}  // namespace kb::store
