// What still reads back from a damaged store file: each row of its table that reads whole, so
// that a fresh store can start with it instead of with nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/KeyValueStore.h"

namespace tt {

struct SalvagedRows {
    /// The rows that read back whole, in key order.
    std::vector<StoreEntry> kept;
    /// Keys whose row was found but did not read back whole (a value the damage reaches).
    std::vector<std::string> lostKeys;
    /// Part of the table could not be read at all: whatever it held there is lost unnamed.
    bool isPartLost = false;
};

/// Reads the table of the damaged store `file` (with its write-ahead log beside it) from
/// copies beside it, which are removed again: `file` itself is left as it is. A file whose
/// tail is cut off within a page is read twice, its missing bytes filled in two ways, and only
/// rows that read the same both times count as whole. Never throws for what the file holds.
SalvagedRows SalvageRows(const std::filesystem::path& file);

/// One line for the player's log: what was carried over and what was lost.
std::string DescribeSalvage(const SalvagedRows& salvaged);

}  // namespace tt
