/*
 * Runs decodes on one worker thread and hands back only the newest request's result. request()
 * fills waiting_, run() takes the job and decodes it with the mutex released, and poll() or wait()
 * collects ready_. Tickets tie these together, and newest_ is 0 when no result is awaited.
 */
#include "platform/audio/TrackLoader.h"

namespace kb::audio {

TrackLoader::~TrackLoader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    waiting_.reset();
  }
  wake_.notify_all();
  // Joined outside the lock, since the worker must take the mutex again to finish its job and see
  // stop_.
  if (worker_.joinable()) worker_.join();
}

int TrackLoader::request(std::filesystem::path path, std::string name, Format format) {
  std::lock_guard lock(mutex_);
  const int ticket = ++lastTicket_;
  newest_ = ticket;
  waiting_ = Job{ticket, std::move(path), std::move(name), format};
  ready_.reset();
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  wake_.notify_all();
  return ticket;
}

void TrackLoader::cancel() {
  std::lock_guard lock(mutex_);
  newest_ = 0;
  waiting_.reset();
  ready_.reset();
}

std::optional<TrackLoader::Result> TrackLoader::poll() {
  std::lock_guard lock(mutex_);
  if (!ready_ || ready_->ticket != newest_) return std::nullopt;
  std::optional<Result> r = std::move(ready_);
  ready_.reset();
  newest_ = 0;
  return r;
}

bool TrackLoader::pending() const {
  std::lock_guard lock(mutex_);
  return newest_ != 0;
}

TrackLoader::Result TrackLoader::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return newest_ == 0 || (ready_ && ready_->ticket == newest_); });
  if (newest_ == 0) return Result{};
  Result r = std::move(*ready_);
  ready_.reset();
  newest_ = 0;
  return r;
}

void TrackLoader::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || waiting_.has_value(); });
    if (stop_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    lock.unlock();
    DecodeResult d = job.format == Format::Wav ? decodeWavFile(job.path, job.name) : decodeMp3File(job.path, job.name);
    lock.lock();
    // A request() or cancel() during the decode has changed newest_, so an outdated result is
    // dropped here.
    if (job.ticket == newest_) ready_ = Result{job.ticket, std::move(d)};
    done_.notify_all();
  }
}

}  // namespace kb::audio
