/*
 * Wraps the SQLite C interface for the data layer: statements are prepared, bound and stepped
 * here, and result codes become numbered runtime errors in raise. registerFunctions has to run on
 * a connection before a query there names the collation or the like function, or SQLite cannot
 * resolve the name. Both pass UTF-8 bytes on to TextCompare without converting them to QString. A
 * Statement is compiled by its constructor, bound with indexes that start at 1, stepped until
 * false and finalized by its destructor.
 */
#include "sqlite_support.h"

#include "platform/runtime/runtime_error.h"
#include "text_compare.h"

#include <memory>

namespace Sql {

namespace {

std::string_view textOf(sqlite3_value* v) {
    // The text is fetched before the byte count because the fetch may convert the value to UTF-8,
    // which changes its length. The view points into memory that SQLite owns, so it must not
    // outlive the function call.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
}

void deletePattern(void* p) {
    delete static_cast<TextCompare::LikePattern*>(p);
}

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Null on either side gives Null, as with SQL comparisons, so a condition treats the row as
    // not matching and negating it does not select the row either.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The pattern is nearly always the same for every row of a statement: compile it once and let SQLite
    // keep it with the statement (it discards it by itself when the argument is not constant).
    if (auto* pattern = static_cast<TextCompare::LikePattern*>(sqlite3_get_auxdata(ctx, 1))) {
        sqlite3_result_int(ctx, pattern->matches(textOf(argv[0])) ? 1 : 0);
        return;
    }
    auto compiled = std::make_unique<TextCompare::LikePattern>(textOf(argv[1]));
    // The match is computed before the pattern is handed over: SQLite may call deletePattern at
    // once inside sqlite3_set_auxdata, for instance when memory is short, and the pointer is then
    // dead.
    const bool match = compiled->matches(textOf(argv[0]));
    sqlite3_set_auxdata(ctx, 1, compiled.release(), deletePattern);
    sqlite3_result_int(ctx, match ? 1 : 0);
}

int collate(void*, int n1, const void* p1, int n2, const void* p2) {
    // SQLite passes lengths in bytes and the texts need not end in a zero, so both views are built
    // from pointer and length.
    return TextCompare::compareUtf8(std::string_view(static_cast<const char*>(p1), std::size_t(n1)),
                                    std::string_view(static_cast<const char*>(p2), std::size_t(n2)));
}

} // namespace

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, "numora_nocase", SQLITE_UTF8, nullptr, collate, nullptr);
    sqlite3_create_function_v2(db, "numora_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               likeFunction, nullptr, nullptr, nullptr);
}

void raise(sqlite3* db, int rc, Doing doing, const QString& detail) {
    // With a connection the text describes its latest failure, so nothing else may run on that
    // connection between the failing call and this one. Without a connection just the general text
    // for the code is available.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString text = detail.isEmpty() ? message : detail + QStringLiteral(": ") + message;
    // The low byte is the primary code and the higher bits refine it. SQLITE_CONSTRAINT_NOTNULL is
    // 1299, and 1299 & 0xFF is 19, SQLITE_CONSTRAINT. The tests inside that case compare the whole
    // rc, so they need the extended code from the caller. The cases have no break because
    // raiseError does not return.
    switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        raiseError(Err::DatabaseDamaged);
    case SQLITE_CANTOPEN:
        raiseError(doing == Doing::Opening ? Err::DbFileNotFound : 3043, text);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raiseError(doing == Doing::Writing ? Err::CouldNotUpdate : Err::FileInUse);
    case SQLITE_READONLY:
        raiseError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            raiseError(3314, QStringLiteral("A field that requires a value holds Null: ") + message);
        if (rc == SQLITE_CONSTRAINT_CHECK)
            raiseError(3317, QStringLiteral("A value breaks a validation rule: ") + message);
        raiseError(3022, QStringLiteral("The change would create a duplicate value in a key: ") + message);
    case SQLITE_FULL:
        raiseError(3035, QStringLiteral("The disk is full: ") + message);
    case SQLITE_IOERR:
        raiseError(3043, QStringLiteral("Disk or network error: ") + message);
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many failures, and the message wording is what tells them apart.
        // While preparing, a missing table or column gets its own number and the rest count as
        // syntax errors; in other phases the code falls to the general 3000.
        if (doing == Doing::Preparing) {
            if (message.startsWith(QLatin1String("no such table")))
                raiseError(Err::NoSuchTable, message);
            if (message.startsWith(QLatin1String("no such column")))
                raiseError(Err::NoSuchColumn, message);
            raiseError(Err::SyntaxError, text);
        }
        break;
    default:
        break;
    }
    raiseError(3000, text);
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // A constructor that throws gets no destructor call, so the handle is cleaned up here,
        // before raise.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        raise(db, rc, Doing::Preparing, sql);
    }
}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, assigning a statement to itself would finalize the handle it is about to
    // keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

bool Statement::step(Doing doing) {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Callers must stop at false: SQLite resets a finished statement by itself on the next step
    // and would run the query again from its first row.
    if (rc == SQLITE_DONE)
        return false;
    // The extended code is taken before the reset, so that raise gets the code of the failed step.
    const int code = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_stmt);
    raise(m_db, code, doing);
}

void Statement::bindText(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this method returns.
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString quoteName(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

void bindValue(sqlite3_stmt* stmt, int index, const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Variant::Type::Boolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        break;
    case Variant::Type::Integer:
    case Variant::Type::Long:
        sqlite3_bind_int64(stmt, index, value.toLong());
        break;
    case Variant::Type::Currency:
        // The count of units is divided back to the amount: 125000 units are stored as 12.5.
        sqlite3_bind_double(stmt, index, double(value.toCurrency().units()) / double(Currency::Scale));
        break;
    case Variant::Type::Single:
    case Variant::Type::Double:
    case Variant::Type::Date:
        sqlite3_bind_double(stmt, index, value.isDate() ? value.toDate() : value.toDouble());
        break;
    case Variant::Type::String: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void exec(sqlite3* db, const char* sql, Doing doing) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The SQL may hold several statements; execution stops at the first failure, and those before
    // it have already run.
    if (rc != SQLITE_OK)
        raise(db, sqlite3_extended_errcode(db), doing, QString::fromUtf8(sql));
}

} // namespace Sql
