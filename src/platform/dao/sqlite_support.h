#pragma once

#include "platform/runtime/variant.h"

#include <QString>
#include <sqlite3.h>

// The pieces of SQLite that every part of the data-access layer shares.
namespace Sql {

// The collation `numora_nocase` and the function `numora_like(value, pattern)` that translated queries
// use; registered on every connection, never stored in a file.
void registerFunctions(sqlite3* db);

// How a failure shows to the program: the number depends on what was being done.
enum class Doing { Opening, Reading, Writing, Preparing };
[[noreturn]] void raise(sqlite3* db, int rc, Doing doing, const QString& detail = {});

// A table or column name as SQLite reads it, whatever characters it holds: "name", inner quotes doubled.
QString quoteName(const QString& name);

// Binds a value as the layer stores it: Null, Yes/No as 0 or 1, whole numbers, currency and dates as
// numbers, texts as UTF-8.
void bindValue(sqlite3_stmt* stmt, int index, const Variant& value);

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    // True on a row, false at the end; raises on failure.
    bool step(Doing doing = Doing::Reading);
    void reset() { sqlite3_reset(m_stmt); }
    void finalize() {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

    void bind(int index, const Variant& value) { bindValue(m_stmt, index, value); }
    void bindInt64(int index, sqlite3_int64 value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bindText(int index, const QString& value);

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs statements without results; raises on failure.
void exec(sqlite3* db, const char* sql, Doing doing = Doing::Writing);

} // namespace Sql
