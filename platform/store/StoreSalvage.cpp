#include "platform/store/StoreSalvage.h"

#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

namespace tt {

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, std::string>;
// A row of the table: nullopt when its value did not read back as one the store writes.
using Row = std::optional<Value>;

struct TableRead {
    std::map<std::string, Row> rows;
    bool isPartLost = false;
};

// Names shown in the log line; a damaged store may hold many keys, or long ones.
constexpr std::size_t namesShown = 20;
constexpr std::size_t nameLengthShown = 40;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return fs::path(file.native() + suffix); }

// The page size the file's header gives, 0 when the header says none that SQLite allows.
std::size_t PageSizeOf(const std::string& bytes) {
    if (bytes.size() < 100 || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) {
        return 0;
    }
    const std::size_t size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const std::size_t pageSize = size == 1 ? 65536 : size;
    return pageSize >= 512 && (pageSize & (pageSize - 1)) == 0 ? pageSize : 0;
}

// A copy of the damaged file and its log to read: SQLite may replay the log into the copy,
// never into the file kept aside. Removed when it goes.
class ReadingCopy {
public:
    ReadingCopy(const fs::path& file, const std::string& bytes, const std::string& suffix) : path(WithSuffix(file, suffix)) {
        std::error_code error;
        isMade = WriteBytes(path, bytes);
        if (isMade && fs::exists(WithSuffix(file, "-wal"), error)) {
            isMade = WriteBytes(WithSuffix(path, "-wal"), ReadBytes(WithSuffix(file, "-wal")));
        }
    }
    ~ReadingCopy() {
        std::error_code error;
        for (const char* side : {"", "-wal", "-shm", "-journal"}) {
            fs::remove(WithSuffix(path, side), error);
        }
    }
    ReadingCopy(const ReadingCopy&) = delete;
    ReadingCopy& operator=(const ReadingCopy&) = delete;

    fs::path path;
    bool isMade = false;
};

Row RowAt(sqlite3_stmt* statement) {
    const int intType = sqlite3_column_type(statement, 1);
    const int textType = sqlite3_column_type(statement, 2);
    if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const sqlite3_int64 number = sqlite3_column_int64(statement, 1);
        return number >= INT_MIN && number <= INT_MAX ? Row(static_cast<int>(number)) : std::nullopt;
    }
    if (intType == SQLITE_NULL && textType == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 2))));
    }
    return std::nullopt;
}

// Every row a plain read reaches: in key order up to the first damage, then from the other
// end back to it, so that one bad page costs only the rows on it.
TableRead ReadTable(const fs::path& copy) {
    TableRead read;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        read.isPartLost = true;
        return read;
    }
    // A file shorter than its header says is otherwise refused whole; this is only a copy.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    for (const char* sql : {"SELECT key, int_value, text_value FROM kv ORDER BY key",
                            "SELECT key, int_value, text_value FROM kv ORDER BY key DESC"}) {
        sqlite3_stmt* statement = nullptr;
        int resultCode = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        while (resultCode == SQLITE_OK || resultCode == SQLITE_ROW) {
            resultCode = sqlite3_step(statement);
            if (resultCode == SQLITE_ROW && sqlite3_column_type(statement, 0) == SQLITE_TEXT) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                read.rows.try_emplace(std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))),
                                      RowAt(statement));
            }
        }
        sqlite3_finalize(statement);
        if (resultCode == SQLITE_DONE) {
            // The whole table in one read, or the rest of it from the other end.
            break;
        }
        read.isPartLost = true;
    }
    sqlite3_close(db);
    return read;
}

std::string Values(std::size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

std::string Names(const std::vector<std::string>& keys) {
    std::string names;
    for (std::size_t i = 0; i < keys.size() && i < namesShown; ++i) {
        const std::string& key = keys[i];
        names += (i == 0 ? "" : ", ") + (key.size() > nameLengthShown ? key.substr(0, nameLengthShown) + "..." : key);
    }
    if (keys.size() > namesShown) {
        names += " and " + std::to_string(keys.size() - namesShown) + " more";
    }
    return names;
}

}  // namespace

SalvagedRows SalvageRows(const fs::path& file) {
    SalvagedRows salvaged;
    std::string bytes = ReadBytes(file);
    const std::size_t pageSize = PageSizeOf(bytes);
    std::vector<TableRead> reads;
    if (pageSize > 0 && bytes.size() % pageSize != 0) {
        // A tail cut off within a page: what a row reads must not depend on the bytes missing.
        const std::size_t whole = bytes.size() + pageSize - bytes.size() % pageSize;
        for (const char fill : {'\x00', '\xFF'}) {
            std::string padded = bytes;
            padded.resize(whole, fill);
            const ReadingCopy copy(file, padded, fill == 0 ? ".reading-0" : ".reading-1");
            reads.push_back(copy.isMade ? ReadTable(copy.path) : TableRead{{}, true});
        }
    } else {
        const ReadingCopy copy(file, bytes, ".reading");
        reads.push_back(copy.isMade ? ReadTable(copy.path) : TableRead{{}, true});
    }

    salvaged.isPartLost = reads[0].isPartLost || reads.back().isPartLost || reads[0].rows.size() != reads.back().rows.size();
    for (const auto& [key, row] : reads[0].rows) {
        const auto other = reads.back().rows.find(key);
        if (other == reads.back().rows.end()) {
            salvaged.isPartLost = true;
        } else if (row && other->second == row) {
            salvaged.kept.push_back({key, *row});
        } else {
            salvaged.lostKeys.push_back(key);
        }
    }
    return salvaged;
}

std::string DescribeSalvage(const SalvagedRows& salvaged) {
    std::vector<std::string> keptKeys;
    for (const StoreEntry& entry : salvaged.kept) {
        keptKeys.push_back(entry.key);
    }
    std::string line = keptKeys.empty() ? "Nothing in it read back whole, so progress starts afresh."
                                        : Values(keptKeys.size()) + " read back whole and were carried over to it (" +
                                              Names(keptKeys) + ").";
    if (!salvaged.lostKeys.empty()) {
        line += " Lost: " + Values(salvaged.lostKeys.size()) + " that did not read back whole (" + Names(salvaged.lostKeys) +
                ").";
    }
    if (salvaged.isPartLost && !keptKeys.empty()) {
        line += " Part of the file could not be read; whatever it held there is lost.";
    }
    return line;
}

}  // namespace tt
