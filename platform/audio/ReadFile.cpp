/*
 * Loads a whole sound file into memory for a decoder, checking the size limit before the buffer is
 * sized, and reports failure as false plus a message in error.
 */
#include <fstream>
#include <system_error>

#include "platform/audio/Decode.h"

namespace kb::audio {

bool readSoundFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                   std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string() + " (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxSoundFileBytes) {
    error = path.string() + " is " + std::to_string(size >> 20) + " MB, more than the " +
            std::to_string(kMaxSoundFileBytes >> 20) + " MB a sound file may have";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(static_cast<std::size_t>(size));
  // An empty file passes, as a zero-byte read succeeds; decodeWavMemory then refuses it for its
  // missing header.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

}  // namespace kb::audio
