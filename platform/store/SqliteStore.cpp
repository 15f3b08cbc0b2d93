#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace tt {

namespace fs = std::filesystem;

namespace {

constexpr const char* createTableSql =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT) "
    "WITHOUT ROWID";
constexpr const char* expectedColumns = "key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT";
// Long enough to outlast another instance's single write; a longer lock is a real error.
constexpr int busyTimeoutMs = 2000;
constexpr const char* sideFileSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr const char* inMemoryNotice = "Progress is kept in memory for this session only and will not be saved.";

// What to do with a file that did not open.
enum class Fault {
    // Its content is wrong or it cannot be opened as our store: keep it aside, start afresh.
    Unusable,
    // It may be fine but cannot be used now (in use, disk full, I/O error): leave it be.
    Unavailable,
};

Fault FaultOf(int resultCode) {
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FORMAT:
        return Fault::Unusable;
    default:
        return Fault::Unavailable;
    }
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when a call is done with it, so that no read stays open between calls.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    int BindText(int index, std::string_view text) {
        // An empty view may have no data; SQLite would take a null pointer for NULL.
        const char* data = text.data() ? text.data() : "";
        return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    int Step() { return sqlite3_step(statement); }

private:
    sqlite3_stmt* statement;
};

std::string Quoted(const fs::path& file) { return "'" + file.string() + "'"; }

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnythingAt(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.native() + suffix); }

// A name beside `file` that neither it nor any of its side files would overwrite.
fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.native() + ".corrupt-" + LocalTimestamp();
    for (int counter = 1;; ++counter) {
        fs::path candidate = counter == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
        bool isFree = !AnythingAt(candidate);
        for (const char* suffix : sideFileSuffixes) {
            isFree = isFree && !AnythingAt(WithSuffix(candidate, suffix));
        }
        if (isFree) {
            return candidate;
        }
    }
}

// Moves the file and its side files (the WAL may hold committed data) to `aside`. Returns
// an error message, empty on success.
std::string MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        return "it could not be moved to " + Quoted(aside) + " (" + error.message() + ")";
    }
    for (const char* suffix : sideFileSuffixes) {
        const fs::path side = WithSuffix(file, suffix);
        if (!AnythingAt(side)) {
            continue;
        }
        fs::rename(side, WithSuffix(aside, suffix), error);
        if (error) {
            // A stale WAL beside a fresh database would be replayed into it, so stop here.
            return "it was moved to " + Quoted(aside) + " but its side file " + Quoted(side) +
                   " could not be moved (" + error.message() + ")";
        }
    }
    return {};
}

}  // namespace

// One open connection with its prepared statements.
class SqliteStore::Database {
public:
    struct Failure {
        Fault fault = Fault::Unavailable;
        std::string problem;
    };
    struct Attempt {
        std::unique_ptr<Database> database;  // null when it failed
        Failure failure;
        std::string remark;  // for the log, when it opened with something worth saying
    };

    /// Opens `file` (empty: in memory) and checks that it is a sound store of ours.
    static Attempt Open(const fs::path& file);

    ~Database() {
        get.reset();
        set.reset();
        remove.reset();
        sqlite3_close(db);
    }

    [[noreturn]] void Fail(const char* action) const {
        const std::string where = file.empty() ? std::string("the in-memory store") : "the store " + Quoted(file);
        throw std::runtime_error("Could not " + std::string(action) + " " + where + ": " + sqlite3_errmsg(db) +
                                 " (SQLite code " + std::to_string(sqlite3_extended_errcode(db)) + ")");
    }

    fs::path file;
    sqlite3* db = nullptr;
    Statement get;
    Statement set;
    Statement remove;

private:
    static Failure Failed(Fault fault, std::string problem) { return Failure{fault, std::move(problem)}; }
    Failure SqliteFailed(int resultCode) const {
        return Failed(FaultOf(resultCode), std::string("SQLite says: ") + sqlite3_errmsg(db));
    }
    int Prepare(const char* sql, Statement& statement, unsigned int flags = SQLITE_PREPARE_PERSISTENT) {
        sqlite3_stmt* raw = nullptr;
        const int resultCode = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
        statement.reset(raw);
        return resultCode;
    }
    // Runs `sql` and collects the first column of every row as text.
    int Rows(const char* sql, std::vector<std::string>& rows) {
        Statement statement;
        int resultCode = Prepare(sql, statement, 0);
        while (resultCode == SQLITE_OK || resultCode == SQLITE_ROW) {
            resultCode = sqlite3_step(statement.get());
            if (resultCode == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement.get(), 0);
                rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        return resultCode == SQLITE_DONE ? SQLITE_OK : resultCode;
    }
    std::optional<Failure> Check(std::string& remark);
};

SqliteStore::Database::Attempt SqliteStore::Database::Open(const fs::path& file) {
    Attempt attempt;
    auto database = std::make_unique<Database>();
    database->file = file;
    const std::string name = file.empty() ? std::string(":memory:") : file.string();
    // An absolute path never reads as a "file:" URI.
    const int resultCode =
        sqlite3_open_v2(name.c_str(), &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (!database->db) {
        attempt.failure = Failed(Fault::Unavailable, sqlite3_errstr(resultCode));
    } else if (resultCode != SQLITE_OK) {
        attempt.failure = database->SqliteFailed(resultCode);
    } else if (std::optional<Failure> failure = database->Check(attempt.remark)) {
        attempt.failure = std::move(*failure);
    } else {
        attempt.database = std::move(database);
    }
    return attempt;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::Check(std::string& remark) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file has passed, closing must not fold a WAL into it: a bad file is kept as it was.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Failed(Fault::Unusable, "it cannot be written");
    }

    std::vector<std::string> rows;
    if (int resultCode = Rows("PRAGMA integrity_check(5)", rows); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (rows.size() != 1 || rows[0] != "ok") {
        std::string found;
        for (const std::string& row : rows) {
            found += (found.empty() ? "" : "; ") + row;
        }
        return Failed(Fault::Unusable, "it failed SQLite's integrity check (" + found + ")");
    }

    rows.clear();
    if (int resultCode = Rows("SELECT type || ' ' || name FROM sqlite_schema ORDER BY rowid", rows);
        resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    bool hasTable = false;
    std::string others;
    for (const std::string& row : rows) {
        hasTable = hasTable || row == "table kv";
        others += (others.empty() ? "" : ", ") + row;
    }
    if (!rows.empty() && !hasTable) {
        return Failed(Fault::Unusable, "it is not a store of ours: it has no table kv but " + others);
    }
    if (hasTable) {
        std::vector<std::string> columns;
        if (int resultCode = Rows("SELECT rtrim(name || ' ' || upper(type)) || iif(pk, ' PRIMARY KEY', '') "
                                  "FROM pragma_table_info('kv') ORDER BY cid",
                                  columns);
            resultCode != SQLITE_OK) {
            return SqliteFailed(resultCode);
        }
        std::string found;
        for (const std::string& column : columns) {
            found += (found.empty() ? "" : ", ") + column;
        }
        if (found != expectedColumns) {
            return Failed(Fault::Unusable, "its table kv has the columns (" + found + ") instead of (" +
                                               expectedColumns + ")");
        }
    }

    rows.clear();
    if (int resultCode = Rows("PRAGMA journal_mode=WAL", rows); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    const std::string journalMode = rows.empty() ? std::string() : rows[0];
    if (!file.empty() && journalMode != "wal") {
        // Still safe across a crash, only slower; worth a line in the log.
        remark = "The store " + Quoted(file) + " could not use a write-ahead log here; it runs in " + journalMode +
                 " journal mode.";
    }
    if (int resultCode = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (int resultCode = sqlite3_exec(db, createTableSql, nullptr, nullptr, nullptr); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (int resultCode = Prepare("SELECT int_value, text_value FROM kv WHERE key = ?1", get);
        resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (int resultCode = Prepare("INSERT OR REPLACE INTO kv(key, int_value, text_value) VALUES(?1, ?2, ?3)", set);
        resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (int resultCode = Prepare("DELETE FROM kv WHERE key = ?1", remove); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

SqliteStore::SqliteStore(std::unique_ptr<Database> database) : database(std::move(database)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory() {
    Database::Attempt attempt = Database::Open({});
    if (!attempt.database) {
        throw std::runtime_error("Could not create an in-memory store: " + attempt.failure.problem);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(attempt.database)));
}

SqliteStore::OpenResult SqliteStore::Open(const fs::path& requested) {
    OpenResult result;
    const auto inMemory = [&](const std::string& why) {
        result.store = OpenInMemory();
        result.warning = why + " " + inMemoryNotice;
        return std::move(result);
    };
    if (requested.empty()) {
        return inMemory("No file was given for the store.");
    }
    std::error_code error;
    fs::path file = fs::absolute(requested, error);
    if (error) {
        file = requested;
    }

    if (fs::create_directories(file.parent_path(), error); error) {
        return inMemory("The folder of the store " + Quoted(file) + " could not be created (" + error.message() +
                        ").");
    }
    const fs::file_status status = fs::status(file, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return inMemory("The store " + Quoted(file) + " is not a regular file; it was left as it is.");
    }

    Database::Attempt attempt = Database::Open(file);
    if (attempt.database) {
        result.store.reset(new SqliteStore(std::move(attempt.database)));
        result.warning = std::move(attempt.remark);
        return result;
    }
    const std::string fault = "The store " + Quoted(file) + " could not be used: " + attempt.failure.problem + ".";
    if (!AnythingAt(file)) {
        return inMemory(fault);
    }
    if (attempt.failure.fault == Fault::Unavailable) {
        return inMemory(fault + " It was left as it is.");
    }

    const fs::path aside = FreeAsideName(file);
    if (std::string moveError = MoveAside(file, aside); !moveError.empty()) {
        if (!AnythingAt(file)) {
            result.keptAsideFile = aside;
        }
        return inMemory(fault + " It was left where it is: " + moveError + ".");
    }
    result.keptAsideFile = aside;
    const std::string keptAside = fault + " The bad file was kept as " + Quoted(aside);

    Database::Attempt fresh = Database::Open(file);
    if (!fresh.database) {
        return inMemory(keptAside + ", but a fresh store could not be created in its place (" +
                        fresh.failure.problem + ").");
    }
    result.store.reset(new SqliteStore(std::move(fresh.database)));
    result.warning = keptAside + " and a fresh store was started in its place.";
    if (!fresh.remark.empty()) {
        result.warning += " " + fresh.remark;
    }
    return result;
}

const fs::path& SqliteStore::File() const { return database->file; }

int SqliteStore::GetInt(std::string_view key) const {
    StatementUse use(database->get.get());
    if (use.BindText(1, key) != SQLITE_OK) {
        database->Fail("read");
    }
    switch (use.Step()) {
    case SQLITE_ROW:
        if (sqlite3_column_type(database->get.get(), 0) == SQLITE_INTEGER) {
            // Only our own writes are trusted to fit; anything else reads as absent.
            const sqlite3_int64 value = sqlite3_column_int64(database->get.get(), 0);
            return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
        }
        return 0;
    case SQLITE_DONE:
        return 0;
    default:
        database->Fail("read");
    }
}

std::string SqliteStore::GetString(std::string_view key) const {
    StatementUse use(database->get.get());
    if (use.BindText(1, key) != SQLITE_OK) {
        database->Fail("read");
    }
    switch (use.Step()) {
    case SQLITE_ROW:
        if (sqlite3_column_type(database->get.get(), 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(database->get.get(), 1));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(database->get.get(), 1)));
        }
        return {};
    case SQLITE_DONE:
        return {};
    default:
        database->Fail("read");
    }
}

bool SqliteStore::HasKey(std::string_view key) const {
    StatementUse use(database->get.get());
    if (use.BindText(1, key) != SQLITE_OK) {
        database->Fail("read");
    }
    switch (use.Step()) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        database->Fail("read");
    }
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database->db, "SELECT key, int_value, text_value FROM kv ORDER BY key", -1, &raw, nullptr) !=
        SQLITE_OK) {
        database->Fail("read");
    }
    const Statement statement(raw);
    std::vector<StoreEntry> entries;
    int resultCode = SQLITE_ROW;
    while ((resultCode = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        StoreEntry entry{key != nullptr ? key : "", 0};
        if (sqlite3_column_type(raw, 2) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            entry.value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
        } else {
            // As GetInt reads it: what does not fit reads as 0.
            const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
            entry.value = value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
        }
        entries.push_back(std::move(entry));
    }
    if (resultCode != SQLITE_DONE) {
        database->Fail("read");
    }
    return entries;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    StatementUse use(database->set.get());
    // Outside an explicit transaction the statement commits before sqlite3_step returns.
    if (use.BindText(1, key) != SQLITE_OK || sqlite3_bind_int(database->set.get(), 2, value) != SQLITE_OK ||
        use.Step() != SQLITE_DONE) {
        database->Fail("write to");
    }
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    StatementUse use(database->set.get());
    if (use.BindText(1, key) != SQLITE_OK || use.BindText(3, value) != SQLITE_OK || use.Step() != SQLITE_DONE) {
        database->Fail("write to");
    }
}

void SqliteStore::DeleteKey(std::string_view key) {
    StatementUse use(database->remove.get());
    if (use.BindText(1, key) != SQLITE_OK || use.Step() != SQLITE_DONE) {
        database->Fail("write to");
    }
}

}  // namespace tt
