#include "platform/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/store/StoreSalvage.h"

namespace tt {

namespace fs = std::filesystem;

namespace {

// A row fills one value column and leaves the other NULL, which is how a reader tells an int from
// a text.
constexpr const char* createTableSql =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT) "
    "WITHOUT ROWID";
// A read-only file without our table reads as empty through a table of the connection's own.
constexpr const char* createTempTableSql =
    "CREATE TEMP TABLE kv(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT) WITHOUT ROWID";
// Must equal, character for character, what the query in Check builds from a table made by
// createTableSql. A change to the columns has to be made in both CREATE statements and here, or
// stores made by the program itself are refused.
constexpr const char* expectedColumns = "key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT";
// Long enough to outlast another instance's single write; a longer lock leaves writes pending.
constexpr int busyTimeoutMs = 2000;
// Once writes wait for a lock, later writes try without waiting, so play never stalls on it.
constexpr int retryTimeoutMs = 0;
// At close the pending writes get a last, longer chance.
constexpr int closeTimeoutMs = 10000;
constexpr const char* sideFileSuffixes[] = {"-wal", "-shm", "-journal"};
// Log pages that make it worth a checkpoint; SQLite's own default is 1000.
constexpr int checkpointPages = 256;
constexpr const char* inMemoryNotice = "Progress is kept in memory for this session only and will not be saved.";

// What a file that did not open is.
enum class Fault {
    // SQLite says it is no database or that its content is damaged: keep it aside, start afresh.
    Corrupt,
    // A sound file that cannot be written: open it read-only.
    ReadOnly,
    // Anything else (no access, a dangling link, in use, I/O error): an error naming the file.
    Unusable,
};

Fault FaultOf(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Fault::Corrupt;
        case SQLITE_READONLY:
            return Fault::ReadOnly;
        default:
            return Fault::Unusable;
    }
}

// Flush keeps the values waiting for these codes and throws for others. SQLITE_BUSY_SNAPSHOT, 517,
// counts as well: 517 & 0xff is 5, SQLITE_BUSY.
bool IsLocked(int resultCode) { return (resultCode & 0xff) == SQLITE_BUSY || (resultCode & 0xff) == SQLITE_LOCKED; }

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
        // SQLITE_TRANSIENT makes SQLite take its own copy, so `text` need not live until Step.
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
    // symlink_status does not follow a link, so a dangling one counts as something. So does a path
    // that cannot be examined, as its type is then not `not_found`; a name is taken as free only
    // when nothing is known to be there.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.native() + suffix); }

// A name beside `file` that neither it nor any of its side files would overwrite.
fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.native() + ".corrupt-" + LocalTimestamp();
    // The timestamp is exact to the second, so another damaged file within the same second gets
    // "-2", the next "-3".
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
            return "it was moved to " + Quoted(aside) + " but its side file " + Quoted(side) + " could not be moved (" +
                   error.message() + ")";
        }
    }
    return {};
}

// A read-only "file:" URI for `file`, which SQLite reads without its WAL index: a WAL store in a
// place we may not write can be read no other way.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        // These three would end or distort the path within a URI. For '#', 0x23, the high half
        // gives '2' and the low half '3', so "a#b" becomes "a%23b".
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Whether a write-ahead log with content lies beside `file`: then reading without it would
// miss committed values.
bool HasWalContent(const fs::path& file) {
    std::error_code error;
    const fs::path wal = WithSuffix(file, "-wal");
    // If the size cannot be read, file_size returns the largest value, so the log counts as having
    // content and the caller does not read past it.
    return fs::exists(wal, error) && fs::file_size(wal, error) > 0;
}

// Writes what still reads back from the damaged file `aside` into the fresh `store`, in one
// commit; returns the line for the log that says what was kept and what was lost.
std::string CarryOver(const fs::path& aside, KeyValueStore& store) {
    SalvagedRows salvaged = SalvageRows(aside);
    if (salvaged.kept.empty()) {
        return DescribeSalvage(salvaged);
    }
    try {
        StoreTransaction carry(store);
        for (const StoreEntry& entry : salvaged.kept) {
            if (const int* number = std::get_if<int>(&entry.value)) {
                store.SetInt(entry.key, *number);
            } else {
                store.SetString(entry.key, std::get<std::string>(entry.value));
            }
        }
        carry.Commit();
    } catch (const std::exception& error) {
        return std::to_string(salvaged.kept.size()) + " values read back whole but could not be carried over (" +
               error.what() + "); progress starts afresh.";
    }
    return DescribeSalvage(salvaged);
}

}  // namespace

// One open connection with its prepared statements.
class SqliteStore::Database {
public:
    struct Failure {
        Fault fault = Fault::Unusable;
        std::string problem;
    };
    struct Attempt {
        std::unique_ptr<Database> database;  // null when it failed
        Failure failure;
        std::string remark;  // for the log, when it opened with something worth saying
    };

    /// Opens `file` (empty: in memory) and checks that it is a sound store of ours. With
    /// `isImmutable` the file is only read, with no side files (a store we may not write).
    static Attempt Open(const fs::path& file, bool isImmutable = false);

    // Statements go first, since sqlite3_close refuses to close a connection that still has some
    // and would leave it open. Left to the members' own destructors, they would be finalized after
    // the close.
    ~Database() {
        get.reset();
        set.reset();
        remove.reset();
        sqlite3_close(db);
    }

    // Reports the connection's latest error, so it has to be called right after the failing call,
    // before another one on `db` replaces the message.
    [[noreturn]] void Fail(const char* action) const {
        const std::string where = file.empty() ? std::string("the in-memory store") : "the store " + Quoted(file);
        throw std::runtime_error("Could not " + std::string(action) + " " + where + ": " + sqlite3_errmsg(db) +
                                 " (SQLite code " + std::to_string(sqlite3_extended_errcode(db)) + ")");
    }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    fs::path file;
    sqlite3* db = nullptr;
    // Set by Check. When true, `set` and `remove` stay null, so Flush must not run with values
    // waiting.
    bool isReadOnly = false;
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
    // Checks that the file is a sound store of ours, then readies it for use: the steps below
    // in order. Until it passed, closing leaves the file as it was.
    std::optional<Failure> Ready(std::string& remark);
    // SQLite's quick check, and whole pages.
    std::optional<Failure> CheckIntegrity();
    // No tables (a new file) or our table kv with our columns.
    std::optional<Failure> CheckSchema(bool& hasTable);
    // WAL, with a remark when the file system cannot give it.
    std::optional<Failure> UseWriteAheadLog(std::string& remark);
    // Ours on a writable file; a temporary one that reads as empty on a read-only file without it.
    std::optional<Failure> CreateTable();
    std::optional<Failure> PrepareStatements();
};

SqliteStore::Database::Attempt SqliteStore::Database::Open(const fs::path& file, bool isImmutable) {
    Attempt attempt;
    auto database = std::make_unique<Database>();
    database->file = file;
    // An absolute path never reads as a "file:" URI; the immutable one is a URI on purpose.
    const std::string name = file.empty() ? std::string(":memory:") : isImmutable ? ImmutableUri(file) : file.string();
    const int flags = isImmutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int resultCode = sqlite3_open_v2(name.c_str(), &database->db, flags, nullptr);
    if (!database->db) {
        attempt.failure = Failed(Fault::Unusable, sqlite3_errstr(resultCode));
    } else if (resultCode != SQLITE_OK) {
        attempt.failure = database->SqliteFailed(resultCode);
    } else if (std::optional<Failure> failure = database->Ready(attempt.remark)) {
        attempt.failure = std::move(*failure);
    } else {
        attempt.database = std::move(database);
    }
    return attempt;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::Ready(std::string& remark) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // Until the file has passed, closing must not fold a WAL into it: a bad file is kept as it was.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    isReadOnly = sqlite3_db_readonly(db, "main") == 1;

    bool hasTable = false;
    std::optional<Failure> failure = CheckIntegrity();
    if (!failure) {
        failure = CheckSchema(hasTable);
    }
    if (!failure && !isReadOnly) {
        failure = UseWriteAheadLog(remark);
    }
    if (!failure && (!isReadOnly || !hasTable)) {
        failure = CreateTable();
    }
    if (!failure) {
        failure = PrepareStatements();
    }
    if (!failure) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    return failure;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::CheckIntegrity() {
    std::vector<std::string> rows;
    if (int resultCode = Rows("PRAGMA quick_check(5)", rows); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (rows.size() != 1 || rows[0] != "ok") {
        std::string found;
        for (const std::string& row : rows) {
            found += (found.empty() ? "" : "; ") + row;
        }
        return Failed(Fault::Corrupt, "it failed SQLite's quick check (" + found + ")");
    }
    if (file.empty()) {
        return std::nullopt;
    }
    // A sound file is whole pages; a cut-off tail can hide from the page checks.
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    rows.clear();
    if (int resultCode = Rows("PRAGMA page_size", rows); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    const std::uintmax_t pageSize = rows.empty() ? 0 : std::stoull(rows[0]);
    if (!error && pageSize > 0 && size % pageSize != 0) {
        return Failed(Fault::Corrupt, "it is cut off: " + std::to_string(size) + " bytes is no whole number of its " +
                                          std::to_string(pageSize) + "-byte pages");
    }
    return std::nullopt;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::CheckSchema(bool& hasTable) {
    std::vector<std::string> rows;
    if (int resultCode = Rows("SELECT type || ' ' || name FROM sqlite_schema ORDER BY rowid", rows);
        resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    std::string others;
    for (const std::string& row : rows) {
        hasTable = hasTable || row == "table kv";
        others += (others.empty() ? "" : ", ") + row;
    }
    if (!rows.empty() && !hasTable) {
        return Failed(Fault::Unusable, "it is a database, but not a store of ours: it has no table kv but " + others);
    }
    if (!hasTable) {
        return std::nullopt;
    }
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
        return Failed(Fault::Unusable, "it is a database, but not a store of ours: its table kv has the columns (" + found +
                                           ") instead of (" + expectedColumns + ")");
    }
    return std::nullopt;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::UseWriteAheadLog(std::string& remark) {
    std::vector<std::string> rows;
    if (int resultCode = Rows("PRAGMA journal_mode=WAL", rows); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    const std::string journalMode = rows.empty() ? std::string() : rows[0];
    if (!file.empty() && journalMode != "wal") {
        // Still safe across a crash, only slower; worth a line in the log.
        remark = "The store " + Quoted(file) + " could not use a write-ahead log here; it runs in " + journalMode +
                 " journal mode.";
    }
    if (int resultCode = Exec("PRAGMA synchronous=NORMAL"); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    return std::nullopt;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::CreateTable() {
    if (int resultCode = Exec(isReadOnly ? createTempTableSql : createTableSql); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    return std::nullopt;
}

std::optional<SqliteStore::Database::Failure> SqliteStore::Database::PrepareStatements() {
    if (int resultCode = Prepare("SELECT int_value, text_value FROM kv WHERE key = ?1", get); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (isReadOnly) {
        return std::nullopt;
    }
    if (int resultCode = Prepare("INSERT OR REPLACE INTO kv(key, int_value, text_value) VALUES(?1, ?2, ?3)", set);
        resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    if (int resultCode = Prepare("DELETE FROM kv WHERE key = ?1", remove); resultCode != SQLITE_OK) {
        return SqliteFailed(resultCode);
    }
    return std::nullopt;
}

// There is no log to fold back for a store in memory or one that is only read, so these go without
// a checkpointer.
SqliteStore::SqliteStore(std::unique_ptr<Database> database_) : database(std::move(database_)) {
    if (database->file.empty() || database->isReadOnly) {
        return;
    }
    // The hook replaces SQLite's checkpoint inside the commit that fills the log.
    checkpointer = std::make_unique<WalCheckpointer>(database->file);
    sqlite3_wal_hook(
        database->db,
        [](void* checkpointer, sqlite3*, const char*, int pages) {
            // Runs after a commit with the number of pages now in the log: at 255 nothing is
            // requested, at 256 it is, and again at each later commit while the log stays that
            // long.
            if (pages >= checkpointPages) {
                static_cast<WalCheckpointer*>(checkpointer)->Request();
            }
            return SQLITE_OK;
        },
        checkpointer.get());
}

SqliteStore::~SqliteStore() {
    if (!pending.empty() && !database->isReadOnly) {
        const std::size_t waiting = pending.size();
        try {
            if (!Flush(closeTimeoutMs)) {
                Notice("The store " + Quoted(database->file) + " stayed locked by another program; " +
                       std::to_string(waiting) + " values could not be saved.");
            }
        } catch (const std::exception& error) {
            // An exception leaving a destructor would end the program, so the failure becomes a
            // notice.
            Notice(error.what());
        }
    }
    if (checkpointer) {
        // The hook holds a plain pointer to the checkpointer, so it is removed before that is
        // destroyed.
        sqlite3_wal_hook(database->db, nullptr, nullptr);
        checkpointer.reset();
    }
}

std::unique_ptr<SqliteStore> SqliteStore::OpenInMemory() {
    Database::Attempt attempt = Database::Open({});
    if (!attempt.database) {
        throw std::runtime_error("Could not create an in-memory store: " + attempt.failure.problem);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(attempt.database)));
}

SqliteStore::OpenResult SqliteStore::Open(const fs::path& requested) {
    OpenResult result;
    if (requested.empty()) {
        result.store = OpenInMemory();
        result.warning = std::string("No file was given for the store. ") + inMemoryNotice;
        return result;
    }
    std::error_code error;
    fs::path file = fs::absolute(requested, error);
    if (error) {
        file = requested;
    }
    const auto fail = [&](const std::string& problem) {
        return StoreError("The store " + Quoted(file) + " cannot be used: " + problem +
                          ". It was left as it is; progress was not touched.");
    };

    if (fs::create_directories(file.parent_path(), error); error) {
        throw fail("its folder could not be created (" + error.message() + ")");
    }
    const fs::file_status status = fs::symlink_status(file, error);
    if (fs::is_symlink(status) && !fs::exists(fs::status(file, error))) {
        throw fail("it is a link to " + Quoted(fs::read_symlink(file, error)) + ", which does not exist");
    }
    if (fs::exists(fs::status(file, error)) && !fs::is_regular_file(fs::status(file, error))) {
        throw fail("it is not a regular file");
    }
    for (const char* suffix : sideFileSuffixes) {
        const fs::path side = WithSuffix(file, suffix);
        if (AnythingAt(side) && !fs::is_regular_file(fs::status(side, error))) {
            throw fail("its side file " + Quoted(side) + " is not a regular file");
        }
    }

    Database::Attempt attempt = Database::Open(file);
    if (!attempt.database && attempt.failure.fault == Fault::ReadOnly && !HasWalContent(file)) {
        attempt = Database::Open(file, true);
    }
    if (attempt.database) {
        result.store.reset(new SqliteStore(std::move(attempt.database)));
        result.warning = std::move(attempt.remark);
        if (result.store->IsReadOnly()) {
            const bool isFileReadOnly = access(file.c_str(), W_OK) != 0;
            result.warning = "The store " + Quoted(file) + " cannot be written (" +
                             (isFileReadOnly ? "the file is read-only" : "its folder cannot be written") +
                             "); play goes on, but nothing is saved this session.";
        }
        return result;
    }
    if (attempt.failure.fault != Fault::Corrupt || !AnythingAt(file)) {
        throw fail(attempt.failure.problem);
    }

    const std::string fault = "The store " + Quoted(file) + " is damaged: " + attempt.failure.problem + ".";
    const fs::path aside = FreeAsideName(file);
    if (std::string moveError = MoveAside(file, aside); !moveError.empty()) {
        if (!AnythingAt(file)) {
            result.keptAsideFile = aside;
        }
        result.store = OpenInMemory();
        result.warning = fault + " It was left where it is: " + moveError + ". " + inMemoryNotice;
        return result;
    }
    result.keptAsideFile = aside;
    const std::string keptAside = fault + " The bad file was kept as " + Quoted(aside);

    Database::Attempt fresh = Database::Open(file);
    if (!fresh.database) {
        throw StoreError(keptAside + ", but a fresh store could not be created in its place (" + fresh.failure.problem +
                         ").");
    }
    result.store.reset(new SqliteStore(std::move(fresh.database)));
    result.warning = keptAside + " and a fresh store was started in its place. " + CarryOver(aside, *result.store);
    if (!fresh.remark.empty()) {
        result.warning += " " + fresh.remark;
    }
    return result;
}

const fs::path& SqliteStore::File() const { return database->file; }

bool SqliteStore::IsReadOnly() const { return database->isReadOnly; }

// Null means the file has to be asked. A deletion that waits is not null but a value holding
// monostate, and it hides the row on the file. The pointer is good until that entry is erased or
// replaced.
const SqliteStore::Value* SqliteStore::PendingValue(std::string_view key) const {
    const auto found = pending.find(key);
    return found == pending.end() ? nullptr : &found->second;
}

int SqliteStore::GetInt(std::string_view key) const {
    if (const Value* value = PendingValue(key)) {
        const int* number = std::get_if<int>(value);
        return number ? *number : 0;
    }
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
    if (const Value* value = PendingValue(key)) {
        const std::string* text = std::get_if<std::string>(value);
        return text ? *text : std::string();
    }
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
    if (const Value* value = PendingValue(key)) {
        return !std::holds_alternative<std::monostate>(*value);
    }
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
    // Ordered by key, so entries that exist only in `pending` land in their sorted place.
    std::map<std::string, std::variant<int, std::string>, std::less<>> found;
    int resultCode = SQLITE_ROW;
    while ((resultCode = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::variant<int, std::string>& value = found[key != nullptr ? key : ""];
        if (sqlite3_column_type(raw, 2) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
            value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)));
        } else {
            // As GetInt reads it: what does not fit reads as 0.
            const sqlite3_int64 number = sqlite3_column_int64(raw, 1);
            value = number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : 0;
        }
    }
    if (resultCode != SQLITE_DONE) {
        database->Fail("read");
    }
    // Writes not yet on the file are what reads see.
    for (const auto& [key, value] : pending) {
        // With a=1 and b=2 on the file, and a deletion of b and c=3 waiting, the result is a=1,
        // c=3.
        if (const int* number = std::get_if<int>(&value)) {
            found[key] = *number;
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            found[key] = *text;
        } else {
            found.erase(key);
        }
    }
    std::vector<StoreEntry> entries;
    for (auto& [key, value] : found) {
        entries.push_back({key, std::move(value)});
    }
    return entries;
}

void SqliteStore::SetInt(std::string_view key, int value) { Write(key, value); }

void SqliteStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

// Stored as a value, not by erasing the entry: without an entry the row on the file would show
// through again.
void SqliteStore::DeleteKey(std::string_view key) { Write(key, std::monostate{}); }

void SqliteStore::Write(std::string_view key, Value value) {
    // In a transaction CommitWrites does the flushing; on a read-only store nothing does, and the
    // map serves reads for the rest of the session.
    if (IsInTransaction() || database->isReadOnly) {
        pending.insert_or_assign(std::string(key), std::move(value));
        return;
    }
    Writes before = pending;
    pending.insert_or_assign(std::string(key), std::move(value));
    try {
        // A lock is no exception: Flush returns false and the value stays in `pending`, so to the
        // caller the write has succeeded.
        Flush(isWaitingForLock ? retryTimeoutMs : busyTimeoutMs);
    } catch (...) {
        pending = std::move(before);  // the failed write changes nothing, the waiting ones still wait
        throw;
    }
}

// The snapshot includes values that already wait for a lock, so abandoning the transaction drops
// its own writes and keeps those.
void SqliteStore::BeginWrites() { pendingBeforeTransaction = pending; }

void SqliteStore::CommitWrites() {
    // On an error other than a lock the transaction's writes are dropped together and the earlier
    // ones wait on. clear() follows because a moved-from map has no certain content.
    Writes before = std::move(pendingBeforeTransaction);
    pendingBeforeTransaction.clear();
    if (database->isReadOnly) {
        return;
    }
    try {
        Flush(isWaitingForLock ? retryTimeoutMs : busyTimeoutMs);
    } catch (...) {
        pending = std::move(before);
        throw;
    }
}

void SqliteStore::AbandonWrites() { pending = std::move(pendingBeforeTransaction); }

bool SqliteStore::RetryPendingWrites() {
    // True means nothing is left that could be saved, which holds for a read-only store too.
    // Inside a transaction the answer is false if values wait, since flushing would save writes
    // that may yet be abandoned.
    if (pending.empty() || database->isReadOnly || IsInTransaction()) {
        return pending.empty() || database->isReadOnly;
    }
    return Flush(retryTimeoutMs);
}

bool SqliteStore::Flush(int timeoutMs) {
    if (pending.empty()) {
        return true;
    }
    sqlite3_busy_timeout(database->db, timeoutMs);
    int resultCode = database->Exec("BEGIN IMMEDIATE");
    for (auto it = pending.begin(); resultCode == SQLITE_OK && it != pending.end(); ++it) {
        const auto& [key, value] = *it;
        Statement& statement = std::holds_alternative<std::monostate>(value) ? database->remove : database->set;
        StatementUse use(statement.get());
        resultCode = use.BindText(1, key);
        if (resultCode == SQLITE_OK && std::holds_alternative<int>(value)) {
            resultCode = sqlite3_bind_int(statement.get(), 2, std::get<int>(value));
        } else if (resultCode == SQLITE_OK && std::holds_alternative<std::string>(value)) {
            resultCode = use.BindText(3, std::get<std::string>(value));
        }
        if (resultCode == SQLITE_OK && (resultCode = use.Step()) == SQLITE_DONE) {
            resultCode = SQLITE_OK;
        }
    }
    if (resultCode == SQLITE_OK) {
        resultCode = database->Exec("COMMIT");
    }
    sqlite3_busy_timeout(database->db, busyTimeoutMs);
    if (resultCode == SQLITE_OK) {
        if (isWaitingForLock) {
            Notice("The store " + Quoted(database->file) + " is free again; the waiting values were saved.");
        }
        isWaitingForLock = false;
        pending.clear();
        return true;
    }
    const std::string message = sqlite3_errmsg(database->db);
    if (!sqlite3_get_autocommit(database->db)) {
        database->Exec("ROLLBACK");
    }
    if (IsLocked(resultCode)) {
        if (!isWaitingForLock) {
            Notice("The store " + Quoted(database->file) + " is locked by another program (" + message +
                   "); the new values are kept and will be saved with the next write or when the game closes.");
        }
        isWaitingForLock = true;
        return false;
    }
    const std::string where =
        database->file.empty() ? std::string("the in-memory store") : "the store " + Quoted(database->file);
    throw std::runtime_error("Could not write to " + where + ": " + message + " (SQLite code " + std::to_string(resultCode) +
                             ")");
}

void SqliteStore::Notice(const std::string& line) const {
    if (noticeSink) {
        noticeSink(line);
    }
}

}  // namespace tt
