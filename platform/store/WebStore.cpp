/*
 * Keeps the store's values in memory and passes each change on to the page's JavaScript store.
 * Open fills the map once from a JSON snapshot, and later reads use that map alone. A write
 * changes the map first, then goes through Put into a queue that CommitWrites sends as one JSON
 * batch: at once outside a transaction, held back until the commit inside one. AbandonWrites puts
 * back the copy taken when the transaction began and empties the queue.
 */
#include "platform/store/WebStore.h"

#include <emscripten/emscripten.h>

#include <climits>
#include <nlohmann/json.hpp>

namespace tt {

namespace {

// Module.store is web/store.js's: the database opened before main() and its snapshot.
// The page's JavaScript in these macros is not C++, and a formatter would split its
// operators: the layout from here on is kept as written.
// clang-format off
EM_JS(int, StoreSnapshotLength, (), {
    const text = JSON.stringify(Module.store ? Module.store.snapshot() : {"error" : "the page did not open the store"});
    Module.storeSnapshotText = text;
    return lengthBytesUTF8(text) + 1;
});

// Needs a StoreSnapshotLength call before it, which leaves behind the text that this copies and
// then deletes.
EM_JS(void, StoreSnapshotCopy, (char* buffer, int size), {
    stringToUTF8(Module.storeSnapshotText, buffer, size);
    delete Module.storeSnapshotText;
});

// writes: a JSON array of [key, value] pairs, value null to delete; all in one IndexedDB transaction.
EM_JS(void, StoreWrite, (const char* writes), {
    if (Module.store) {
        Module.store.write(JSON.parse(UTF8ToString(writes)));
    }
});

}  // namespace

WebStore::OpenResult WebStore::Open(const std::string& name) {
    (void)name;  // the page opened it under the game's name
    OpenResult result;
    result.store.reset(new WebStore());
    std::string text(static_cast<std::size_t>(StoreSnapshotLength()), '\0');
    StoreSnapshotCopy(text.data(), static_cast<int>(text.size()));
    // JSON escapes a NUL inside a string, so the first one found here is the terminator that the
    // length counted.
    text.resize(text.find('\0'));
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and so ends in the warning below.
    const nlohmann::json snapshot = nlohmann::json::parse(text, nullptr, false);
    if (!snapshot.is_object()) {
        result.warning = "the browser's saved progress could not be read; progress is kept for this visit only";
        return result;
    }
    if (snapshot.contains("error")) {
        result.warning = "the browser's store cannot be used (" + snapshot["error"].dump() +
                         "); progress is kept for this visit only";
        return result;
    }
    std::string ignored;
    for (const auto& [key, value] : snapshot["values"].items()) {
        // 3000000000 is an integer but does not fit an int, so its key joins the ignored ones
        // instead of being cut short.
        if (value.is_number_integer() && value.get<long long>() >= INT_MIN && value.get<long long>() <= INT_MAX) {
            // Set directly, not through SetInt, which would send the loaded value straight back to
            // the browser.
            result.store->values.Set(key, value.get<int>());
        } else if (value.is_string()) {
            result.store->values.Set(key, value.get<std::string>());
        } else {
            ignored += (ignored.empty() ? "" : ", ") + key;
        }
    }
    if (!ignored.empty()) {
        result.warning = "the browser's store holds values that are neither integers nor strings under " + ignored +
                         "; they are left as they are and read as absent";
    }
    return result;
}

void WebStore::SetInt(std::string_view key, int value) {
    values.Set(key, value);
    Put({std::string(key), false, value});
}

void WebStore::SetString(std::string_view key, std::string_view value) {
    values.Set(key, std::string(value));
    Put({std::string(key), false, std::string(value)});
}

void WebStore::DeleteKey(std::string_view key) {
    values.Delete(key);
    // The 0 only fills the field: CommitWrites sends null for a delete.
    Put({std::string(key), true, 0});
}

void WebStore::CommitWrites() {
    beforeTransaction = {};
    std::vector<Write> writes;
    writes.swap(pending);
    nlohmann::json batch = nlohmann::json::array();
    for (const Write& write : writes) {
        nlohmann::json value = nullptr;
        if (!write.isDelete) {
            value = std::holds_alternative<int>(write.value) ? nlohmann::json(std::get<int>(write.value))
                                                             : nlohmann::json(std::get<std::string>(write.value));
        }
        // Gives pairs such as ["score",12], or ["score",null] for a delete.
        batch.push_back({write.key, value});
    }
    if (!batch.empty()) {
        StoreWrite(batch.dump().c_str());
    }
}

void WebStore::AbandonWrites() {
    values = std::move(beforeTransaction);
    beforeTransaction = {};
    pending.clear();
}

void WebStore::Put(Write write) {
    pending.push_back(std::move(write));
    if (!IsInTransaction()) {
        CommitWrites();
    }
}

}  // namespace tt
// clang-format on
