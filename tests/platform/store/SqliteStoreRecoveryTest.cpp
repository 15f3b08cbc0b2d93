// Only a damaged store file (no database, or failing SQLite's check) is kept aside untouched for
// a fresh store to take its place. A sound store that cannot be written opens read-only; any
// other fault is an error that names the file and leaves everything as it was.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/SqliteStore.h"
#include "StoreTestSupport.h"

namespace tt::test {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The standard fixes the output of mt19937, so a seed gives the same bytes on every run and
// platform and a failing case can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// Runs SQL on a database of our own making, outside the store.
void RunSql(const fs::path& file, const std::string& sql) {
    // The ASSERT leaves this helper alone, not the test that called it. sqlite3_open creates the
    // file if it is missing, which the cases below use to make a database the store did not write.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // error stays null on success, hence the fallback for the stream; sqlite3_free accepts null as
    // well.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real store with enough data to span many pages, closed again.
void WriteFullStore(const fs::path& file) {
    // 200 values of 600 bytes are 120000 bytes, more than 29 pages of 4096, so the damage cases
    // can aim at a page in the middle. The store closes on return, and SQLite by default folds its
    // log into the file when the last connection closes, so damage done to the file meets the
    // values themselves.
    std::unique_ptr<SqliteStore> store = SqliteStore::Open(file).store;
    for (int i = 0; i < 200; ++i) {
        // The letter follows from the index (Key0 and Key26 both hold 'a'), so a reader can
        // rebuild the expected value from the key's number.
        store->SetString("Key" + std::to_string(i), std::string(600, static_cast<char>('a' + i % 26)));
    }
}

// The files kept aside in `dir`, leaving out their side files.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Side files carry the name of their database plus a suffix, so they contain ".corrupt-"
        // as well and would be counted as further kept files.
        const bool isSideFile = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (Contains(name, ".corrupt-") && !isSideFile) {
            found.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting lets callers compare the result with a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

// One kind of damage. make builds the file from nothing at the given path, and expectedFault is a
// piece of text the warning must contain.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* expectedFault;
};

TEST(SqliteStoreRecoveryTest, BadFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
    const BadFileCase cases[] = {
        {"garbage", [](const fs::path& file) { WriteBytes(file, RandomBytes(8192, 1)); }, "not a database"},
        {"text file", [](const fs::path& file) { WriteBytes(file, "LevelCount=7\nCoins=12\n"); }, "not a database"},
        {"truncated database",
         [](const fs::path& file) {
             WriteFullStore(file);
             // The start of the file is intact, so it still passes for a database, but half of its
             // pages are gone.
             fs::resize_file(file, fs::file_size(file) / 2);
         },
         "malformed"},
        {"truncated inside the first page",
         [](const fs::path& file) {
             WriteFullStore(file);
             // SQLite's file header is 100 bytes long with its signature at the front. 60 bytes
             // keep the signature but not the whole header, and the fault expected is "malformed",
             // not "not a database".
             fs::resize_file(file, 60);
         },
         "malformed"},
        {"damaged page",
         [](const fs::path& file) {
             WriteFullStore(file);
             std::string bytes = ReadBytes(file);
             // Overwrites the first 200 bytes of the fourth page, offsets 12288 to 12487, where
             // the page's own header lies. The size of the file does not change, so the length
             // gives no hint of the damage.
             std::fill(bytes.begin() + 4096 * 3, bytes.begin() + 4096 * 3 + 200, '\xA5');
             WriteBytes(file, bytes);
         },
         "malformed"},
        {"one byte cut off the end",
         [](const fs::path& file) {
             WriteFullStore(file);
             // The size is no longer a whole number of pages, which is reported in words of its
             // own.
             fs::resize_file(file, fs::file_size(file) - 1);
         },
         "cut off"},
    };
    for (const BadFileCase& badCase : cases) {
        SCOPED_TRACE(badCase.name);
        TempDir dir;
        const fs::path file = dir / "store.sqlite3";
        badCase.make(file);
        // Read before opening, since Open moves the file away from this path.
        const std::string badBytes = ReadBytes(file);

        SqliteStore::OpenResult opened = SqliteStore::Open(file);
        ASSERT_TRUE(opened.store);
        EXPECT_FALSE(opened.store->IsInMemory());
        EXPECT_EQ(opened.store->File(), file);
        EXPECT_TRUE(Contains(opened.warning, file.string())) << opened.warning;
        EXPECT_TRUE(Contains(opened.warning, badCase.expectedFault)) << opened.warning;
        EXPECT_TRUE(Contains(opened.warning, opened.keptAsideFile.string())) << opened.warning;
        EXPECT_EQ(opened.keptAsideFile.parent_path(), dir.path);
        EXPECT_TRUE(opened.keptAsideFile.filename().string().starts_with("store.sqlite3.corrupt-"));
        EXPECT_EQ(ReadBytes(opened.keptAsideFile), badBytes);

        // None of the bad files may supply this key, not even the text file, which contains the
        // words "Coins=12".
        EXPECT_FALSE(opened.store->HasKey("Coins"));
        opened.store->SetInt("Coins", 5);
        opened.store.reset();

        SqliteStore::OpenResult reopened = SqliteStore::Open(file);
        EXPECT_EQ(reopened.warning, "");
        EXPECT_EQ(reopened.keptAsideFile, fs::path());
        EXPECT_EQ(reopened.store->GetInt("Coins"), 5);
        // Still the one kept file after the second opening: the fresh store was taken as sound and
        // not moved aside in turn.
        EXPECT_EQ(AsideFiles(dir.path), std::vector<fs::path>{opened.keptAsideFile});
    }
}

// Unlike BadFileCase, damage is applied to a file that WriteFullStore has already filled.
// leastKept is a lower bound, as the exact number depends on how the values are spread over the
// pages.
struct DamagedStoreCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
    std::size_t leastKept;  ///< of WriteFullStore's 200 values
    // Whether the warning must say that part of the file could not be read; if false, it must not
    // say so.
    bool isPartLost;
};

TEST(SqliteStoreRecoveryTest, EveryValueThatReadsBackWholeIsCarriedOverToTheFreshStore) {
    const DamagedStoreCase cases[] = {
        {"one byte cut off the end", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); }, 199,
         false},
        {"a bad last page",
         [](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             // The last 4096 bytes are the last page. At most six values of 600 bytes fit in a
             // page, so a floor of 190 out of 200 leaves some room.
             std::fill(bytes.end() - 4096, bytes.end(), '\xA5');
             WriteBytes(file, bytes);
         },
         190, true},
        {"half the file cut off", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }, 15, true},
        {"a damaged page in the middle",
         [](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             // Blanks the 21st page, offsets 81920 to 86015, with sound pages on both sides:
             // reading has to go on past the gap to reach the floor of 190.
             std::fill(bytes.begin() + 4096 * 20, bytes.begin() + 4096 * 21, '\0');
             WriteBytes(file, bytes);
         },
         190, true},
    };
    for (const DamagedStoreCase& damagedCase : cases) {
        SCOPED_TRACE(damagedCase.name);
        TempDir dir;
        const fs::path file = dir / "store.sqlite3";
        WriteFullStore(file);
        damagedCase.damage(file);
        const std::string badBytes = ReadBytes(file);

        SqliteStore::OpenResult opened = SqliteStore::Open(file);
        ASSERT_FALSE(opened.keptAsideFile.empty()) << opened.warning;
        EXPECT_EQ(ReadBytes(opened.keptAsideFile), badBytes) << "the bad file is kept as it was";
        // Closed first, so the count below comes from what the fresh file holds and not from the
        // store that did the rescue.
        opened.store.reset();

        // Each value is either carried over as it was written, or named as lost in the log line.
        std::unique_ptr<SqliteStore> store = SqliteStore::Open(file).store;
        std::size_t kept = 0;
        for (int i = 0; i < 200; ++i) {
            const std::string key = "Key" + std::to_string(i);
            if (store->HasKey(key)) {
                EXPECT_EQ(store->GetString(key), std::string(600, static_cast<char>('a' + i % 26))) << key;
                ++kept;
            }
        }
        EXPECT_GE(kept, damagedCase.leastKept);
        // kept counts Key0 to Key199 alone, so a larger number of entries would mean a key that
        // was never written.
        EXPECT_EQ(store->Entries().size(), kept) << "nothing else reached the fresh store";
        EXPECT_TRUE(Contains(opened.warning, std::to_string(kept) + " values read back whole and were carried over"))
            << opened.warning;
        // Compares two truth values, so the sentence is checked both ways: present when a part is
        // lost, absent when it is not.
        EXPECT_EQ(Contains(opened.warning, "Part of the file could not be read"), damagedCase.isPartLost) << opened.warning;
        // With every part readable, each missing value has to be counted in the warning: 199 kept
        // calls for "1 value", 198 for "2 values". The count is not checked when a part is lost.
        if (kept < 200 && !damagedCase.isPartLost) {
            EXPECT_TRUE(Contains(opened.warning, std::to_string(200 - kept) + (kept == 199 ? " value" : " values") +
                                                     " that did not read back whole"))
                << opened.warning;
        }
        EXPECT_EQ(AsideFiles(dir.path), std::vector<fs::path>{opened.keptAsideFile});
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path)) {
            EXPECT_FALSE(Contains(entry.path().filename().string(), ".reading")) << "the copies read from are gone";
        }
    }
}

TEST(SqliteStoreRecoveryTest, SideFilesGoAsideWithTheBadFile) {
    // A WAL may hold the last writes; it belongs with its database, and left behind it would be
    // replayed into the fresh one.
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    WriteBytes(file, RandomBytes(4096, 2));
    const std::string walBytes = RandomBytes(5000, 3);
    WriteBytes(dir / "store.sqlite3-wal", walBytes);

    SqliteStore::OpenResult opened = SqliteStore::Open(file);
    ASSERT_FALSE(opened.keptAsideFile.empty()) << opened.warning;
    // The log goes under the kept file's name plus "-wal", which is where SQLite looks for the log
    // of a database with that name.
    EXPECT_EQ(ReadBytes(opened.keptAsideFile.string() + "-wal"), walBytes);
    opened.store->SetInt("Coins", 5);
    opened.store.reset();
    EXPECT_EQ(SqliteStore::Open(file).store->GetInt("Coins"), 5);
}

TEST(SqliteStoreRecoveryTest, AKeptFileIsNeverOverwritten) {
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    WriteBytes(file, "first bad file");
    // The fresh store is a temporary and is closed at the end of the statement, so the path can be
    // given bad content again.
    const fs::path firstAside = SqliteStore::Open(file).keptAsideFile;
    WriteBytes(file, "second bad file");
    const fs::path secondAside = SqliteStore::Open(file).keptAsideFile;

    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    // The two files are set aside moments apart under the same base name, so the names must differ
    // even then.
    EXPECT_NE(firstAside, secondAside);
    EXPECT_EQ(ReadBytes(firstAside), "first bad file");
    EXPECT_EQ(ReadBytes(secondAside), "second bad file");
}

// Every entry under `dir` with the bytes of the files.
std::map<fs::path, std::string> Snapshot(const fs::path& dir) {
    // Comparing two of these maps shows an entry added, removed or changed. Whatever is not a
    // regular file gets the same marker, the dangling link included, as is_regular_file follows
    // links.
    std::map<fs::path, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        entries[entry.path()] = entry.is_regular_file() ? ReadBytes(entry.path()) : "(folder)";
    }
    return entries;
}

struct UnusablePlaceCase {
    const char* name;
    // Gets the whole folder, not a file path, because some cases need something above or beside
    // the store.
    std::function<fs::path(const TempDir& dir)> make;  // returns the store path
    const char* expectedFault;
};

TEST(SqliteStoreRecoveryTest, AStoreThatCannotBeUsedForAnotherReasonIsAnErrorAndLeftAlone) {
    const UnusablePlaceCase cases[] = {
        {"the path is a folder",
         [](const TempDir& dir) {
             fs::create_directory(dir / "store.sqlite3");
             // A file inside the folder lets the snapshot show that its contents were left alone
             // too.
             WriteBytes(dir / "store.sqlite3" / "keep.txt", "mine");
             return dir / "store.sqlite3";
         },
         "not a regular file"},
        {"the parent is a file",
         [](const TempDir& dir) {
             WriteBytes(dir / "saves", "mine");
             // The path leads through a regular file, so the store's parent folder cannot be made.
             return dir / "saves" / "store.sqlite3";
         },
         "could not be created"},
        {"a dangling link",
         [](const TempDir& dir) {
             fs::create_symlink(dir / "elsewhere" / "store.sqlite3", dir / "store.sqlite3");
             return dir / "store.sqlite3";
         },
         "which does not exist"},
        {"a folder in the place of the write-ahead log",
         [](const TempDir& dir) {
             // The store is closed at the semicolon. SQLite by default removes the log when the
             // last connection closes, which frees the name for the folder made next.
             SqliteStore::Open(dir / "store.sqlite3").store->SetInt("Coins", 9);
             fs::create_directory(dir / "store.sqlite3-wal");
             return dir / "store.sqlite3";
         },
         "-wal' is not a regular file"},
        {"another program's database",
         [](const TempDir& dir) {
             // A sound database without the store's table: not damage, so it must not be moved
             // aside.
             RunSql(dir / "store.sqlite3", "CREATE TABLE scores(name TEXT, points INTEGER);");
             return dir / "store.sqlite3";
         },
         "no table kv"},
        {"table kv with other columns",
         [](const TempDir& dir) {
             // The table has the right name and even a Coins row, but not the store's columns. The
             // name alone must not be enough to accept it.
             RunSql(dir / "store.sqlite3",
                    "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('Coins', 3);");
             return dir / "store.sqlite3";
         },
         "columns"},
    };
    for (const UnusablePlaceCase& placeCase : cases) {
        SCOPED_TRACE(placeCase.name);
        TempDir dir;
        const fs::path file = placeCase.make(dir);
        // Taken after make and before Open, so any difference is the work of Open.
        const std::map<fs::path, std::string> before = Snapshot(dir.path);

        std::string message;
        // If Open returns, message stays empty and the text checks fail as well. An exception that
        // is not a StoreError is not caught here and fails the test.
        try {
            (void)SqliteStore::Open(file);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& error) {
            message = error.what();
        }
        EXPECT_TRUE(Contains(message, file.string())) << message;
        EXPECT_TRUE(Contains(message, placeCase.expectedFault)) << message;
        EXPECT_TRUE(Contains(message, "left as it is")) << message;
        EXPECT_EQ(Snapshot(dir.path), before);
        EXPECT_EQ(AsideFiles(dir.path), std::vector<fs::path>());
    }
}

TEST(SqliteStoreRecoveryTest, WithoutAFileTheStoreLivesInMemory) {
    // An empty path is no error: the store works for the session, and the warning says that it
    // lives in memory.
    SqliteStore::OpenResult opened = SqliteStore::Open(fs::path());
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.store->IsInMemory());
    EXPECT_TRUE(Contains(opened.warning, "No file")) << opened.warning;
    EXPECT_TRUE(Contains(opened.warning, "in memory")) << opened.warning;
    opened.store->SetString("Name", "Ada");
    EXPECT_EQ(opened.store->GetString("Name"), "Ada");
}

// Permissions set on a store that already holds a value. In the first case the file itself may be
// written, but its folder may not, and SQLite in WAL mode needs to create files beside the
// database; in the second it is the other way round.
struct ReadOnlyCase {
    const char* name;
    fs::perms folder;
    fs::perms file;
    const char* why;
};

TEST(SqliteStoreRecoveryTest, AStoreThatCannotBeWrittenOpensReadOnly) {
    const ReadOnlyCase cases[] = {
        {"a folder that cannot be written", fs::perms(0555), fs::perms(0666), "its folder cannot be written"},
        {"a file that cannot be written", fs::perms(0777), fs::perms(0444), "the file is read-only"},
    };
    for (const ReadOnlyCase& readOnlyCase : cases) {
        SCOPED_TRACE(readOnlyCase.name);
        TempDir dir;
        const fs::path file = dir / "store.sqlite3";
        // Written and closed while everything is still writable, so 9 is in the file before the
        // rights are taken away.
        SqliteStore::Open(file).store->SetInt("Coins", 9);
        fs::permissions(file, readOnlyCase.file);
        fs::permissions(dir.path, readOnlyCase.folder);
        const std::string before = ReadBytes(file);

        // Root may write anywhere, so a child that is root gives its rights up first.
        const bool isRoot = geteuid() == 0;
        Pipe report;
        ChildProcess child([&] {
            report.CloseReadEnd();
            constexpr uid_t nobody = 65534;
            // The group goes first: once the user is no longer root, the process may not change
            // its group.
            if (isRoot && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
                _exit(3);
            }
            std::string message;
            try {
                SqliteStore::OpenResult opened = SqliteStore::Open(file);
                // Read before the SetInt below, so the message carries both the stored value and
                // the one that replaces it for the session.
                const int stored = opened.store->GetInt("Coins");
                opened.store->SetInt("Coins", 12);  // play goes on with the value for the session
                // The layout is mode, stored value, session value, warning; the parent checks the
                // start as "read-only 9 12 ".
                message = (opened.store->IsReadOnly() ? "read-only " : "writable ") + std::to_string(stored) + " " +
                          std::to_string(opened.store->GetInt("Coins")) + " " + opened.warning;
            } catch (const std::exception& error) {
                message = std::string("error ") + error.what();
            }
            if (write(report.WriteEnd(), message.data(), message.size()) < 0) {
                _exit(4);
            }
            _exit(0);
        });
        report.CloseWriteEnd();
        std::string message;
        char buffer[512];
        for (ssize_t got; (got = read(report.ReadEnd(), buffer, sizeof buffer)) > 0;) {
            message.append(buffer, static_cast<std::size_t>(got));
        }
        const int status = child.Wait();
        // Restored before the ASSERT, which may leave the test early: entries can be removed only
        // from a writable folder, and the last opening below needs the rights too.
        fs::permissions(dir.path, fs::perms::owner_all);
        fs::permissions(file, fs::perms(0644));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

        EXPECT_TRUE(message.starts_with("read-only 9 12 ")) << message;
        EXPECT_TRUE(Contains(message, file.string())) << message;
        EXPECT_TRUE(Contains(message, "cannot be written")) << message;
        EXPECT_TRUE(Contains(message, "nothing is saved")) << message;
        EXPECT_TRUE(Contains(message, readOnlyCase.why)) << message;
        // The store itself is untouched (SQLite may leave an empty index beside it).
        EXPECT_TRUE(ReadBytes(file) == before);
        EXPECT_EQ(AsideFiles(dir.path), std::vector<fs::path>());
        // 9 and not 12: the value set during the read-only session did not reach the file.
        EXPECT_EQ(SqliteStore::Open(file).store->GetInt("Coins"), 9);
    }
}

TEST(SqliteStoreRecoveryTest, AStoreHeldByAnotherProgramIsAnErrorAndLeftAlone) {
    // A sound file that is busy is not damage: it must not be moved aside.
    TempDir dir;
    const fs::path file = dir / "store.sqlite3";
    SqliteStore::Open(file).store->SetInt("Coins", 9);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // In exclusive locking mode SQLite keeps its lock after COMMIT, until the connection closes.
    // So the file is sound, already holds 10, and still cannot be opened by the store.
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE kv SET int_value = 10 WHERE key = 'Coins'; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    std::string message;
    try {
        (void)SqliteStore::Open(file);
    } catch (const StoreError& error) {
        message = error.what();
    }
    EXPECT_TRUE(Contains(message, file.string())) << message;
    EXPECT_TRUE(Contains(message, "locked")) << message;
    EXPECT_TRUE(Contains(message, "left as it is")) << message;
    // Closing the holder releases the lock; the reopening below depends on it.
    sqlite3_close(holder);

    EXPECT_EQ(AsideFiles(dir.path), std::vector<fs::path>());
    SqliteStore::OpenResult reopened = SqliteStore::Open(file);
    EXPECT_EQ(reopened.warning, "");
    // 10 is the other program's committed value, so its write outlived the refused opening.
    EXPECT_EQ(reopened.store->GetInt("Coins"), 10);
}

}  // namespace
}  // namespace tt::test
