#pragma once
// A frame that changed both stores is committed by one transaction of the plain file: its own
// rows, and the secure rows of the same frame (encrypted, exactly as the secure file keeps them)
// in the table carry(id, entry). The writer then writes those rows into the secure file and
// empties carry. A game killed in between leaves them in carry, and the next open of the secure
// store writes them into its file before reading it, so the frame is whole either way.
//
// carry holds at most one frame, and only while that frame may be missing from the secure file:
// a frame that changes the secure store replaces it, and a secure commit never happens while it
// holds older rows.
#include <filesystem>

namespace kb::store {

class SecretKey;

inline constexpr const char* kCarryCreateSql =
    "CREATE TABLE carry(id BLOB PRIMARY KEY NOT NULL, entry BLOB NOT NULL) WITHOUT ROWID";
inline constexpr const char* kCarryInsertSql = "INSERT OR REPLACE INTO carry(id, entry) VALUES(?1, ?2)";

// Writes the rows left in the plain file's carry table into the secure file and empties carry.
// Rows that do not open with the install key (the secure store was started afresh since) are
// dropped. Nothing is touched while either file has a damaged journal beside it (the store's
// own open keeps that aside first) or when the secure file cannot take the rows (they stay).
void takeCarried(const std::filesystem::path& plainFile, const std::filesystem::path& secureFile,
                 const SecretKey& installKey);

}  // namespace kb::store
