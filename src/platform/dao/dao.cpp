/*
 * Gives the program DAO-style databases and recordsets on top of SQLite. DBEngine::OpenDatabase
 * opens and checks the file, loads the table descriptions and returns a Database handle.
 * OpenRecordset and Execute then translate the SQL they are given, using those descriptions, and
 * run the result. Declared column types steer both directions: readColumn turns stored values into
 * Variants and checkedValue turns Variants into values a column may hold. Database and Recordset
 * are thin handles that check that their shared implementation is usable and pass the call on; a
 * database keeps weak links to its recordsets so that closing it can release them.
 */
#include "dao.h"

#include "dao_internal.h"
#include "platform/runtime/runtime_error.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

// ---- column types and values ----

ColType colTypeFromDecl(const QString& declared, int& width) {
    // For "varchar(80)" the bracket is found at 7, so width becomes 80 and d becomes "VARCHAR",
    // which gives Text. Of two numbers, as in "DECIMAL(10,2)", the first is taken.
    width = 0;
    QString d = declared.trimmed().toUpper();
    const qsizetype paren = d.indexOf(u'(');
    if (paren >= 0) {
        const qsizetype close = d.indexOf(u')', paren);
        width = d.mid(paren + 1, close - paren - 1).section(u',', 0, 0).trimmed().toInt();
        d = d.left(paren).trimmed();
    }
    // Only the first word counts, so "DOUBLE PRECISION" is read as DOUBLE.
    d = d.section(u' ', 0, 0);
    if (d.isEmpty())
        return ColType::Unknown;
    // The length decides between the text types: TEXT(50) is a Text, while VARCHAR without a
    // length is a Memo and gets no length check.
    if (d == u"VARCHAR" || d == u"CHAR" || d == u"NVARCHAR" || d == u"NCHAR" || d == u"CHARACTER" ||
        (d == u"TEXT" && width > 0))
        return width > 0 ? ColType::Text : ColType::Memo;
    if (d == u"TEXT" || d == u"MEMO" || d == u"LONGTEXT" || d == u"CLOB" || d == u"NOTE")
        return ColType::Memo;
    if (d == u"SMALLINT" || d == u"SHORT" || d == u"INTEGER2" || d == u"INT2" || d == u"TINYINT" || d == u"BYTE")
        return ColType::Integer;
    if (d == u"INTEGER" || d == u"INT" || d == u"LONG" || d == u"COUNTER" || d == u"AUTOINCREMENT" ||
        d == u"INTEGER4" || d == u"INT4" || d == u"MEDIUMINT")
        return ColType::Long;
    if (d == u"CURRENCY" || d == u"MONEY")
        return ColType::Currency;
    if (d == u"DATETIME" || d == u"DATE" || d == u"TIME" || d == u"TIMESTAMP")
        return ColType::Date;
    if (d == u"YESNO" || d == u"BIT" || d == u"BOOLEAN" || d == u"LOGICAL" || d == u"BOOL")
        return ColType::YesNo;
    if (d == u"SINGLE" || d == u"FLOAT4" || d == u"REAL4")
        return ColType::Single;
    // BIGINT is placed here rather than with Long, which stands for 32 bits. A double holds whole
    // numbers exactly up to 2^53.
    if (d == u"DOUBLE" || d == u"FLOAT" || d == u"REAL" || d == u"FLOAT8" || d == u"NUMERIC" || d == u"DECIMAL" ||
        d == u"NUMBER" || d == u"BIGINT")
        return ColType::Double;
    if (d == u"BLOB" || d == u"LONGBINARY" || d == u"BINARY" || d == u"VARBINARY")
        return ColType::Blob;
    return ColType::Unknown;
}

int TableInfo::indexOf(const QString& column) const {
    // Case is ignored, as in SQL names. Callers must test for -1 before they use the result as an
    // index.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

QString textColumn(sqlite3_stmt* stmt, int column) {
    // The text must be fetched before its length: the first call may convert the value to UTF-8,
    // and the byte count then refers to that form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt, column));
}

Variant wholeNumber(sqlite3_int64 v) {
    // 3000000000 lies above the 32-bit limit of 2147483647 and so comes back as a double.
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        return Variant(std::int32_t(v));
    return Variant(double(v));
}

} // namespace

Variant readColumn(sqlite3_stmt* stmt, int column, ColType type) {
    // Asked for before any value is read, because SQLite leaves the storage type undefined once a
    // read has converted the value. Null stays Null whatever the declared type.
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL)
        return Variant::null();
    switch (type) {
    case ColType::Text:
    case ColType::Memo:
        return Variant(textColumn(stmt, column));
    case ColType::Integer: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        // A stored 40000 does not fit 16 bits; it leaves this switch and comes back from
        // wholeNumber as a 32-bit value instead of being cut.
        if (storage == SQLITE_INTEGER && v >= std::numeric_limits<std::int16_t>::min() &&
            v <= std::numeric_limits<std::int16_t>::max())
            return Variant(std::int16_t(v));
        break;
    }
    case ColType::Long:
        if (storage == SQLITE_INTEGER)
            return wholeNumber(sqlite3_column_int64(stmt, column));
        break;
    case ColType::Currency:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            // Whole amounts are scaled in integers, with no rounding through a double. The test
            // keeps the product within 64 bits; larger amounts take the double path below.
            if (std::llabs(v) < std::numeric_limits<std::int64_t>::max() / Currency::Scale)
                return Variant(Currency::fromUnits(v * Currency::Scale));
        }
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(Currency::fromDouble(sqlite3_column_double(stmt, column)));
        break;
    case ColType::Date:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant::date(sqlite3_column_double(stmt, column));
        break;
    case ColType::YesNo:
        // Any non-zero number is true, so both 1 and -1 read as Yes.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(stmt, column) != 0.0);
        break;
    case ColType::Single:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(float(sqlite3_column_double(stmt, column)));
        break;
    case ColType::Double:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(stmt, column));
        break;
    case ColType::Blob:
    case ColType::Unknown:
        break;
    }
    // A value the declared type does not describe (an expression, or a file written by other tools):
    // take it as SQLite stored it.
    switch (storage) {
    case SQLITE_INTEGER:
        return wholeNumber(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(stmt, column));
    default:
        return Variant(textColumn(stmt, column));
    }
}

Variant checkedValue(const ColumnDef& column, const Variant& value) {
    // Empty is treated as Null. A YesNo column refuses it even without NOT NULL, while an
    // autonumber key lets it through because SQLite then assigns the number.
    if (value.isNull() || value.isEmpty()) {
        if (column.type == ColType::YesNo || (column.notNull && !column.autoNumber))
            raiseError(Err::InvalidUseOfNull, QStringLiteral("The field '%1' cannot hold Null.").arg(column.name));
        return Variant::null();
    }
    switch (column.type) {
    case ColType::Text: {
        const QString text = value.toString();
        // QString counts UTF-16 units, so a character outside the basic plane uses up two of the
        // allowed width.
        if (column.width > 0 && text.size() > column.width)
            raiseError(Err::TextTooLong,
                       QStringLiteral("The text is too long for the field '%1' (at most %2 characters).")
                           .arg(column.name)
                           .arg(column.width));
        return Variant(text);
    }
    case ColType::Memo:
        return Variant(value.toString());
    case ColType::Integer:
        return Variant(value.toInteger());
    case ColType::Long:
        return Variant(value.toLong());
    case ColType::Currency:
        return Variant(value.toCurrency());
    case ColType::Date:
        return Variant::date(value.toDate());
    case ColType::YesNo:
        return Variant(value.toBool());
    case ColType::Single: {
        const double d = value.toDouble();
        // A finite 1e39 is above the float limit of about 3.4e38 and raises Overflow, since
        // converting it would be undefined. Infinity and NaN have float forms and pass.
        if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
            raiseError(Err::Overflow);
        return Variant(float(d));
    }
    case ColType::Double:
        return Variant(value.toDouble());
    case ColType::Blob:
    case ColType::Unknown:
        break;
    }
    // Blob and Unknown columns set no rule, so the value is passed on unchanged.
    return value;
}

// ---- databases ----

void DatabaseImpl::loadSchema() {
    tables.clear();
    Sql::Statement list(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
    std::vector<std::pair<QString, QString>> names;
    while (list.step())
        names.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0))),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1))));
    for (const auto& [name, sql] : names) {
        TableInfo t;
        t.name = name;
        // table_info does not report AUTOINCREMENT, so the word is looked for in the CREATE TABLE
        // text.
        t.autoIncrement = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
        Sql::Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(Sql::quoteName(name)));
        int pkCount = 0;
        int pkIndex = -1;
        while (info.step()) {
            ColumnDef c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
            const QString decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
            c.type = colTypeFromDecl(decl, c.width);
            c.notNull = sqlite3_column_int(info.get(), 3) != 0;
            if (sqlite3_column_type(info.get(), 4) != SQLITE_NULL) {
                // The default is SQL text: a number or a quoted text is all our schema uses.
                QString dflt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 4)));
                Variant v;
                // The SQL text 'it''s' becomes it's. A default that is neither quoted text nor a
                // number, such as CURRENT_TIMESTAMP, leaves v empty and sets no default.
                if (dflt.size() >= 2 && dflt.startsWith(u'\'') && dflt.endsWith(u'\''))
                    v = Variant(dflt.mid(1, dflt.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
                else if (bool ok = false; dflt.toDouble(&ok), ok)
                    v = Variant(dflt.toDouble());
                if (!v.isEmpty()) {
                    try {
                        // checkedValue gives the default the column's own type, so the 0 of a
                        // YESNO column is kept as a Boolean.
                        c.defaultValue = checkedValue(c, v);
                    } catch (const RuntimeError&) {
                        // A default that does not fit its column becomes Null and does not stop
                        // the database from opening.
                        c.defaultValue = Variant::null();
                    }
                }
            }
            if (sqlite3_column_int(info.get(), 5) > 0) {
                ++pkCount;
                pkIndex = int(t.columns.size());
                // SQLite numbers a key by itself only when it is declared exactly INTEGER. For a
                // SMALLINT key such as specid, -2 keeps the block after the loop from marking it
                // as autonumber.
                if (decl.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) != 0)
                    pkIndex = -2;
            }
            t.columns.push_back(c);
        }
        // A key made of several columns is left out as well, since none of them is numbered by
        // SQLite.
        if (pkCount == 1 && pkIndex >= 0) {
            t.keyColumn = pkIndex;
            t.columns[std::size_t(pkIndex)].autoNumber = true;
        }
        tables[name.toLower()] = std::move(t);
    }
}

const TableInfo* DatabaseImpl::table(const QString& name) const {
    // Keys are stored in lower case, so "COIN" and "Coin" find the same entry. The pointer is good
    // only until loadSchema clears the tables again.
    const auto it = tables.find(name.toLower());
    return it == tables.end() ? nullptr : &it->second;
}

bool DatabaseImpl::isTextColumn(const QString& tableName, const QString& column) const {
    auto isText = [](const ColumnDef& c) { return c.type == ColType::Text || c.type == ColType::Memo; };
    // When the table is known its answer is final, and a column it lacks gives false. With an
    // empty or unknown table name, the first table found to have the column decides.
    if (!tableName.isEmpty()) {
        if (const TableInfo* t = table(tableName)) {
            const int i = t->indexOf(column);
            return i >= 0 && isText(t->columns[std::size_t(i)]);
        }
    }
    for (const auto& [key, t] : tables) {
        const int i = t.indexOf(column);
        if (i >= 0)
            return isText(t.columns[std::size_t(i)]);
    }
    return false;
}

JetSql::Context DatabaseImpl::context() const {
    JetSql::Context c;
    // The function keeps a pointer to this DatabaseImpl, so the context must not outlive it.
    c.isTextColumn = [this](const QString& t, const QString& col) { return isTextColumn(t, col); };
    return c;
}

void DatabaseImpl::close() {
    // A second close does nothing.
    if (closed)
        return;
    // Recordsets go first: sqlite3_close_v2 keeps the connection, and any file lock it holds,
    // alive until its last statement is finalized. Recordsets that no longer exist fail to lock
    // and are skipped.
    for (auto& weak : recordsets)
        if (auto rs = weak.lock())
            rs->release();
    recordsets.clear();
    sqlite3_close_v2(db);
    db = nullptr;
    closed = true;
}

void checkUsable(const DatabaseImpl* db) {
    // Two cases are told apart: a handle that holds no database, and one whose database has been
    // closed.
    if (!db)
        raiseError(Err::ObjectNotSet);
    if (db->closed)
        raiseError(Err::ObjectClosed, QStringLiteral("Object invalid or no longer set (its database was closed)."));
}

namespace {

// Set by failNextWrites and used up by consumeFailingWrite. They apply to the whole process, not
// to one database.
int g_failingWrites = 0;
int g_failingNumber = 0;

} // namespace

void consumeFailingWrite() {
    // After failNextWrites(2, n) the first two calls raise n and the third passes.
    if (g_failingWrites > 0) {
        --g_failingWrites;
        raiseError(g_failingNumber);
    }
}

sqlite3* openConnection(const QString& path, bool exclusive, bool readOnly) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        raiseError(Err::DbFileNotFound, QStringLiteral("Could not find the file '%1'.").arg(path));
    // SQLite would accept a file of length zero as an empty database, so it is refused here.
    if (info.size() == 0)
        raiseError(Err::DatabaseDamaged, QStringLiteral("The file '%1' is not a database.").arg(path));
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle behind, and it has to be closed too.
        sqlite3_close_v2(db);
        raiseError(rc == SQLITE_CANTOPEN ? Err::DbFileNotFound : Err::DatabaseDamaged);
    }
    // Until the function returns, nothing else owns db; the catch below closes it for each error
    // raised in here.
    try {
        sqlite3_extended_result_codes(db, 1);
        // A double-quoted name that names nothing must be an error, never a text.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // An exclusive open fails at once on a locked file; a shared one retries for up to 250
        // milliseconds.
        sqlite3_busy_timeout(db, exclusive ? 0 : 250);
        Sql::registerFunctions(db);
        if (exclusive)
            Sql::exec(db, "PRAGMA locking_mode = EXCLUSIVE", Sql::Doing::Opening);
        // A rollback journal synced at every commit: a saved record survives a crash or a power cut,
        // and the database stays one single file that can be copied as it is.
        if (!readOnly) {
            Sql::exec(db, "PRAGMA journal_mode = DELETE", Sql::Doing::Opening);
            Sql::exec(db, "PRAGMA synchronous = FULL", Sql::Doing::Opening);
        }
        // Take the lock now, so that a second program is refused at its open and not at its first write.
        if (exclusive && !readOnly)
            Sql::exec(db, "BEGIN EXCLUSIVE", Sql::Doing::Opening);
        {
            // For a sound file, quick_check returns the single row "ok"; other text in the first
            // row describes damage.
            Sql::Statement check(db, QStringLiteral("PRAGMA quick_check"));
            if (!check.step(Sql::Doing::Opening) ||
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != u"ok")
                raiseError(Err::DatabaseDamaged);
        }
        // This ends the transaction but not the lock: in EXCLUSIVE locking mode SQLite holds it
        // until the connection closes.
        if (exclusive && !readOnly)
            Sql::exec(db, "COMMIT", Sql::Doing::Opening);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

// ---- Database ----

Recordset Database::OpenRecordset(const QString& sql, int type) {
    checkUsable(d.get());
    // Both Coin and [Coin] become "Select * from [Coin]". Text with a space in it goes to the
    // translator as it is.
    QString text = sql.trimmed();
    // A bare table name opens the whole table.
    if (!text.isEmpty() && !text.contains(u' ') && d->table(text.startsWith(u'[') ? text.mid(1).chopped(1) : text))
        text = QStringLiteral("Select * from [") + (text.startsWith(u'[') ? text.mid(1).chopped(1) : text) + u']';
    const JetSql::Select query = JetSql::translateSelect(text, d->context());
    Recordset rs;
    const TableInfo* table = query.singleTable.isEmpty() ? nullptr : d->table(query.singleTable);
    // A dynaset needs one known table, rows that are neither distinct nor grouped, and a writable
    // database. Otherwise the caller gets a snapshot, even after asking for another type.
    if (type != dbOpenSnapshot && table && !query.distinct && !query.grouped && !d->readOnly)
        rs.d = openDynaset(d, query, *table);
    else
        rs.d = openSnapshot(d, query.sql);
    // Dropping dead links at each open keeps the list from growing. The new one must be listed, or
    // close() could not release it.
    std::erase_if(d->recordsets, [](const std::weak_ptr<RecordsetImpl>& w) { return w.expired(); });
    d->recordsets.push_back(rs.d);
    return rs;
}

void Database::Execute(const QString& sql) {
    // This must come first, as the next line already reads through d.
    checkUsable(d.get());
    if (d->readOnly)
        raiseError(DaoErr::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    const QString translated = JetSql::translateStatement(sql, d->context());
    Sql::Statement stmt(d->db, translated);
    // Steps until the statement is done; rows it may return are dropped.
    while (stmt.step(Sql::Doing::Writing)) {
    }
}

void Database::Close() {
    // Closing an already closed database passes quietly; a handle that never had one raises.
    if (!d)
        raiseError(Err::ObjectNotSet);
    d->close();
}

bool Database::isOpen() const {
    return d && !d->closed;
}

QString Database::path() const {
    return d ? d->path : QString();
}

// ---- Recordset ----

namespace {

RecordsetImpl& usable(const std::shared_ptr<RecordsetImpl>& d) {
    // The Recordset methods below, apart from Close and isOpen, go through this check. A recordset
    // also counts as closed once its database is closed, whatever its own flag says.
    if (!d)
        raiseError(Err::ObjectNotSet);
    if (d->closed || !d->db || d->db->closed)
        raiseError(Err::ObjectClosed, QStringLiteral("Object invalid or no longer set."));
    return *d;
}

} // namespace

Variant Recordset::field(const QString& name) const {
    return usable(d).field(name);
}
void Recordset::setField(const QString& name, const Variant& value) {
    usable(d).setField(name, value);
}
QStringList Recordset::fieldNames() const {
    return usable(d).fieldNames();
}

void Recordset::AddNew() {
    usable(d).addNew();
}
void Recordset::Edit() {
    usable(d).edit();
}
void Recordset::Update() {
    usable(d).update();
}
void Recordset::CancelUpdate() {
    usable(d).cancelUpdate();
}
void Recordset::Delete() {
    usable(d).remove();
}

void Recordset::MoveFirst() {
    usable(d).moveFirst();
}
void Recordset::MoveLast() {
    usable(d).moveLast();
}
void Recordset::MoveNext() {
    usable(d).moveNext();
}
void Recordset::MovePrevious() {
    usable(d).movePrevious();
}
bool Recordset::BOF() const {
    return usable(d).bof();
}
bool Recordset::EOF() const {
    return usable(d).eof();
}
long Recordset::RecordCount() const {
    return usable(d).recordCount();
}

void Recordset::FindFirst(const QString& condition) {
    usable(d).find(RecordsetImpl::Find::First, condition);
}
void Recordset::FindLast(const QString& condition) {
    usable(d).find(RecordsetImpl::Find::Last, condition);
}
void Recordset::FindNext(const QString& condition) {
    usable(d).find(RecordsetImpl::Find::Next, condition);
}
void Recordset::FindPrevious(const QString& condition) {
    usable(d).find(RecordsetImpl::Find::Previous, condition);
}
bool Recordset::NoMatch() const {
    return usable(d).noMatch;
}

bool Recordset::LockEdits() const {
    return usable(d).lockEdits;
}
void Recordset::setLockEdits(bool value) {
    usable(d).lockEdits = value;
}

void Recordset::Close() {
    // A recordset already marked closed is left alone, so a repeated Close does no harm.
    if (!d)
        raiseError(Err::ObjectNotSet);
    if (!d->closed)
        d->release();
}

bool Recordset::isOpen() const {
    // Answers without raising, even for an empty handle or a closed database, so it can guard a
    // Close.
    return d && !d->closed && d->db && !d->db->closed;
}

FieldRef::operator Variant() const {
    // The value is fetched at the moment of reading, so moving the recordset after the FieldRef
    // was made changes what it gives.
    return m_rs.field(m_name);
}
Variant FieldRef::value() const {
    return m_rs.field(m_name);
}
FieldRef& FieldRef::operator=(const Variant& value) {
    // Goes through setField, so an assignment to a closed recordset raises just as a direct call
    // would.
    m_rs.setField(m_name, value);
    return *this;
}

// ---- DBEngine ----

namespace {

std::vector<std::weak_ptr<DatabaseImpl>>& openDatabases() {
    // Weak links let the list know each database without keeping it alive. Being a local static,
    // it is built on first use, whatever the start-up order of other globals.
    static std::vector<std::weak_ptr<DatabaseImpl>> all;
    return all;
}

} // namespace

sqlite3* connectionOnFile(const QString& path) {
    // Canonical paths resolve links and "..", so different spellings of one file match. The
    // returned handle still belongs to its DatabaseImpl: a caller must not close it or use it
    // after that database closes.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (const auto& weak : openDatabases())
        if (auto db = weak.lock(); db && !db->closed && QFileInfo(db->path).canonicalFilePath() == wanted)
            return db->db;
    return nullptr;
}

Database DBEngine::OpenDatabase(const QString& path, bool exclusive, bool readOnly) {
    auto impl = std::make_shared<DatabaseImpl>();
    // An error here or in loadSchema leaves before the database is listed, so connectionOnFile
    // cannot find one that is half opened.
    impl->db = openConnection(path, exclusive, readOnly);
    impl->path = path;
    impl->exclusive = exclusive;
    impl->readOnly = readOnly;
    impl->loadSchema();
    std::erase_if(openDatabases(), [](const std::weak_ptr<DatabaseImpl>& w) { return w.expired(); });
    openDatabases().push_back(impl);
    Database database;
    // The returned handle takes over the only strong reference; the list above holds a weak one.
    database.d = std::move(impl);
    return database;
}

void DBEngine::Idle(int) {
    // Every write is its own transaction, committed when it ends: no lock is left to free.
}

void DBEngine::failNextWrites(int count, int number) {
    // A new call replaces what is left of an earlier one, and a count of 0 switches the failures
    // off.
    g_failingWrites = count;
    g_failingNumber = number;
}
