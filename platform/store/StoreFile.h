#pragma once
// Opens the SQLite file of one store and reads all its rows, recovering from whatever a crash,
// a full disk or a curious player left behind: a file that is not a database, a damaged page, a
// foreign schema, a folder or a read-only file in its place, a stray journal. The damaged files
// are kept aside (never deleted), one log line names the kept copy, and a fresh file is started
// with whatever rows could still be read. When no file can be created at all, the store works
// from memory only.
#include <filesystem>
#include <vector>

#include "platform/store/Entry.h"

struct sqlite3;

namespace kb::store {

class RowFormat;

struct OpenedFile {
  sqlite3* db = nullptr;         // nullptr: memory only
  std::vector<StoredRow> rows;   // every readable row
  bool rowsNeedWriting = false;  // rows were rescued from a damaged file and are not in db yet
};

// A journal beside the file that SQLite would discard or ignore (openStoreFile keeps it aside).
bool hasStrayJournal(const std::filesystem::path& file);

// The connection is in WAL mode with automatic checkpoints off (the writer thread runs them).
OpenedFile openStoreFile(const std::filesystem::path& file, RowFormat& format, int maxPages);

}  // namespace kb::store
