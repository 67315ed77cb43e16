#pragma once
// Damaged or orphaned files are never deleted: they are renamed beside themselves with a tag and
// the local time, "secure.db.corrupt-20261222T213000" (a "-2", "-3" ... suffix keeps names
// unique), so a player or a developer can still look at them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kb::store {

// Renames the store file and its "-wal", "-shm" and "-journal" companions (those that exist) to
// NAME.TAG-TIME and NAME.TAG-TIME-wal ..., so the kept copy opens with its own journal.
// Returns the new name of the store file; nullopt (and *error) when nothing could be moved.
std::optional<std::filesystem::path> keepAsideWithJournals(const std::filesystem::path& file, std::string_view tag,
                                                           std::string* error);
// Renames one file (or folder) to NAME.TAG-TIME.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file, std::string_view tag,
                                               std::string* error);

// Text safe for a log line: control bytes as \xNN, everything else (Persian text included) as it is.
std::string printable(std::string_view text);

}  // namespace kb::store
