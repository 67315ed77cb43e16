#pragma once
// Decodes long sound files off the frame. A four-minute MP3 takes a good part of a second to
// decode, far more than a frame, so the loader hands the work to one worker thread of its own
// and the main thread polls for the result. Only the newest request matters: a request made while
// another waits replaces it, and the result of a superseded request is dropped.
// Destroying the loader waits for a decode in progress to finish (at most one file's decode).
//
// A request may name several candidates: the worker decodes them in order and stops at the first
// that plays, so a run of broken files costs the frame nothing and the caller one result. A newer
// request stops the run between two files.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Decode.h"

namespace kb::audio {

class TrackLoader {
 public:
  enum class Format { Mp3, Wav };
  struct Candidate {
    std::filesystem::path path;
    std::string name;      // the clip's name
  };
  struct Result {
    int ticket = 0;        // the request it answers
    DecodeResult decode;   // the chosen candidate's clip, or the last candidate's error
    std::size_t chosen = 0;  // index of the candidate decoded; the number of candidates when none was.
                             // Every candidate before it failed.
    std::string firstError;  // the first failure's reason, when any candidate failed
  };

  TrackLoader() = default;
  ~TrackLoader();
  TrackLoader(const TrackLoader&) = delete;
  TrackLoader& operator=(const TrackLoader&) = delete;

  // Queues a decode of path (the clip is named name); returns its ticket (1, 2, ...).
  int request(std::filesystem::path path, std::string name, Format format = Format::Mp3);
  // Queues decodes of the candidates, in order, up to the first that decodes.
  int requestFirst(std::vector<Candidate> candidates, Format format = Format::Mp3);
  void cancel();                  // forgets the newest request; its result will be dropped
  std::optional<Result> poll();   // the newest request's result once it is ready, handed over once
  bool pending() const;           // the newest request has not been handed over yet
  Result wait();                  // blocks until the newest request is done (tools and tests)
  void waitReady();               // blocks until poll() would hand the newest request over (tests)

 private:
  struct Job {
    int ticket = 0;
    std::vector<Candidate> candidates;
    Format format = Format::Mp3;
  };
  bool superseded(int ticket);    // a newer request (or the end) makes the run pointless
  bool answered() const;          // the newest request is ready or gone; mutex_ held
  void run();

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Job> waiting_;    // not started yet
  std::optional<Result> ready_;   // finished, not polled
  int newest_ = 0;                // ticket of the newest request; 0 after cancel()
  int lastTicket_ = 0;
  bool stop_ = false;
  std::thread worker_;            // started by the first request
};

}  // namespace kb::audio
