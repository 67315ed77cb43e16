/*
 * Passes decode jobs to a single worker thread and hands back the newest one's result. A request
 * fills waiting_, run() takes it and decodes with the mutex released, then stores the outcome in
 * ready_ for poll() or wait(). Tickets tie the two sides together: newest_ names the request still
 * wanted, and 0 means none is.
 */
#include "platform/audio/TrackLoader.h"

namespace kb::audio {

TrackLoader::~TrackLoader() {
  {
    // The flag is set under the lock so the worker cannot miss it between testing its condition
    // and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
    waiting_.reset();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

int TrackLoader::request(std::filesystem::path path, std::string name, Format format) {
  std::vector<Candidate> one;
  one.push_back(Candidate{std::move(path), std::move(name)});
  return requestFirst(std::move(one), format);
}

int TrackLoader::requestFirst(std::vector<Candidate> candidates, Format format) {
  std::lock_guard lock(mutex_);
  const int ticket = ++lastTicket_;
  newest_ = ticket;
  waiting_ = Job{ticket, std::move(candidates), format};
  // A finished result nobody polled belongs to an older ticket now, so it goes too.
  ready_.reset();
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  wake_.notify_all();
  return ticket;
}

void TrackLoader::cancel() {
  std::lock_guard lock(mutex_);
  // Tickets start at 1, so no running job can match 0 and its result is dropped.
  newest_ = 0;
  waiting_.reset();
  ready_.reset();
}

std::optional<TrackLoader::Result> TrackLoader::poll() {
  std::lock_guard lock(mutex_);
  if (!ready_ || ready_->ticket != newest_) return std::nullopt;
  std::optional<Result> r = std::move(ready_);
  // Moving from an optional leaves it holding a moved-from value; the reset empties it.
  ready_.reset();
  newest_ = 0;
  return r;
}

bool TrackLoader::pending() const {
  std::lock_guard lock(mutex_);
  return newest_ != 0;
}

bool TrackLoader::answered() const { return newest_ == 0 || (ready_ && ready_->ticket == newest_); }

TrackLoader::Result TrackLoader::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return answered(); });
  if (newest_ == 0) return Result{};
  Result r = std::move(*ready_);
  ready_.reset();
  newest_ = 0;
  return r;
}

void TrackLoader::waitReady() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return answered(); });
}

bool TrackLoader::superseded(int ticket) {
  std::lock_guard lock(mutex_);
  return stop_ || ticket != newest_;
}

void TrackLoader::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || waiting_.has_value(); });
    if (stop_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    // Requests and polls must not block for the length of a decode.
    lock.unlock();
    Result r{job.ticket, {}, 0, {}};
    // If two of three candidates fail, chosen ends at 2 and firstError keeps the first one's
    // reason; if all fail, chosen is 3.
    for (; r.chosen < job.candidates.size(); ++r.chosen) {
      if (r.chosen > 0 && superseded(job.ticket)) break;  // the result is dropped below
      const Candidate& c = job.candidates[r.chosen];
      r.decode = job.format == Format::Wav ? decodeWavFile(c.path, c.name) : decodeMp3File(c.path, c.name);
      if (r.decode.ok()) {
        // a track plays for minutes: it is kept as 16-bit samples, half the memory of floats (the
        // decoder's clip is this loader's alone until handed over)
        std::const_pointer_cast<Clip>(r.decode.clip)->compact();
        break;
      }
      if (r.firstError.empty()) r.firstError = r.decode.error;
    }
    lock.lock();
    // A request or cancel() may have come during the decode, so the ticket is compared again under
    // the lock.
    if (job.ticket == newest_) ready_ = Result{std::move(r)};
    done_.notify_all();
  }
}

}  // namespace kb::audio
