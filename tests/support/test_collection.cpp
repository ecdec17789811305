/*
 * Gives tests a throwaway collection: a temporary folder with a fresh coin database and a
 * catalogue database built from the CSV in the source tree. Helpers then insert code values and
 * coins, run SQL and read fields back, each through a Connection that lasts for one call. That
 * object borrows the program's handle if there is one for the file and otherwise opens its own.
 * Problems in the helpers surface as C++ exceptions. After enter(), the folder is also the working
 * directory until the object is destroyed.
 */
#include "test_collection.h"

#include "common/schema.h"
#include "platform/dao/dao_internal.h"
#include "platform/runtime/runtime_error.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

struct CodeTable {
    const char* table;
    const char* key;
    const char* desc;
};

// By list code 1..7.
constexpr CodeTable codeTables[] = {
    {"category", "catid", "catdesc"}, {"condition", "conid", "ConDesc"}, {"country", "couid", "coudesc"},
    {"format", "forid", "fordesc"},   {"mint", "minid", "mindesc"},      {"boughtfrom", "bouid", "boudesc"},
    {"type", "typid", "typdesc"},
};

QString readCatalogueCsv() {
    QFile file(QStringLiteral(NUMORA_SOURCE_DIR "/data/field_catalogue.csv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read data/field_catalogue.csv");
    return QString::fromUtf8(file.readAll());
}

// A connection to the file for one call: the program's own when it holds the file open (exclusively,
// so no other connection could reach it), else one of our own that is closed again at once.
class Connection {
public:
    explicit Connection(const QString& path) {
        m_db = connectionOnFile(path);
        if (m_db)
            return;
        // Without the create flag a missing file is an error here instead of a new, empty
        // database.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite can hand out a handle even when opening fails, and the destructor does not
            // run for a constructor that throws, so it is closed here.
            sqlite3_close(m_db);
            throw std::runtime_error("cannot open " + path.toStdString());
        }
        m_own = true;
        // Waits up to two seconds for a lock held elsewhere before a statement fails as busy.
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~Connection() {
        // A borrowed handle stays open, since the program goes on using it.
        if (m_own)
            sqlite3_close(m_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return m_db; }

    void exec(const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The text belongs to SQLite and is copied before it is freed, so the exception can
            // still carry it.
            const std::string message = error ? error : "error";
            sqlite3_free(error);
            throw std::runtime_error(message + " in: " + sql.toStdString());
        }
    }

private:
    sqlite3* m_db = nullptr;
    bool m_own = false;
};

// The caller owns the returned statement and must finalize it before an own connection is closed.
sqlite3_stmt* prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        throw std::runtime_error(message + " in: " + sql.toStdString());
    }
    return stmt;
}

// For statements that return no rows; a row counts as a failure too. On failure it finalizes the
// statement before throwing, so callers finalize only after a normal return.
void stepDone(sqlite3* db, sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        throw std::runtime_error(message);
    }
}

// What the program writes for a coin whose fields were left empty.
const TestCollection::Columns& emptyCoin() {
    static const TestCollection::Columns columns = {
        {QStringLiteral("descr"), Variant(QString())},
        {QStringLiteral("catnum"), Variant(QString())},
        {QStringLiteral("catsort"), Variant(QString(20, u' '))},
        {QStringLiteral("quantity"), Variant(std::int32_t(1))},
        {QStringLiteral("wantlist"), Variant(false)},
        {QStringLiteral("forsale"), Variant(false)},
        {QStringLiteral("sold"), Variant(false)},
        {QStringLiteral("SerNum"), Variant(QString())},
        {QStringLiteral("Metal"), Variant(QString())},
        {QStringLiteral("Errors"), Variant(QString())},
        {QStringLiteral("notes"), Variant(QString())},
        {QStringLiteral("misc1"), Variant(QString())},
        {QStringLiteral("misc2"), Variant(QString())},
    };
    return columns;
}

} // namespace

TestCollection::TestCollection() {
    if (!m_tmp.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    createCollectionDatabase(dbFile());
    createCatalogueDatabase(catalogFile(), readCatalogueCsv());
}

TestCollection::~TestCollection() {
    // Set only if enter() was called. The body runs before the members are destroyed, so the
    // process has left the temporary folder by the time m_tmp goes away.
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

QString TestCollection::dir() const {
    return m_tmp.path() + u'/';
}
QString TestCollection::dbFile() const {
    return dir() + QStringLiteral("numora.mdb");
}
QString TestCollection::catalogFile() const {
    return dir() + QStringLiteral("rptspec.mdb");
}

int TestCollection::code(int listCode, const QString& description) {
    if (listCode < 1 || listCode > 7)
        throw std::invalid_argument("list code out of range");
    // List codes start at 1 and the array at 0: code 5 uses entry 4 and inserts into mint, column
    // mindesc.
    const CodeTable& t = codeTables[listCode - 1];
    Connection c(dbFile());
    sqlite3_stmt* stmt = prepare(
        c.get(), QStringLiteral("INSERT INTO %1 (%2) VALUES (?1)").arg(QLatin1String(t.table), QLatin1String(t.desc)));
    Sql::bindValue(stmt, 1, Variant(description));
    stepDone(c.get(), stmt);
    sqlite3_finalize(stmt);
    // SQLite keeps the last row id per connection, so it has to be read from the one that did the
    // insert, while c is still open.
    return int(sqlite3_last_insert_rowid(c.get()));
}

// Merges the given columns over the defaults of emptyCoin(), inserts one row and returns its id.
// Passing only a description therefore still writes all the other defaults, such as a quantity of
// 1.
int TestCollection::coin(const Columns& columns) {
    Columns all;
    for (const auto& [name, value] : emptyCoin()) {
        bool given = false;
        // Names are compared without regard to case, as SQLite does, so "metal" replaces the
        // default for "Metal" instead of naming the column twice.
        for (const auto& g : columns)
            given = given || g.first.compare(name, Qt::CaseInsensitive) == 0;
        if (!given)
            all.emplace_back(name, value);
    }
    all.insert(all.end(), columns.begin(), columns.end());
    QStringList names, places;
    for (std::size_t i = 0; i < all.size(); ++i) {
        names << u'"' + all[i].first + u'"';
        // Placeholders count from 1, so the value at index i is bound to number i + 1 below.
        places << u'?' + QString::number(i + 1);
    }
    Connection c(dbFile());
    sqlite3_stmt* stmt =
        prepare(c.get(), QStringLiteral("INSERT INTO Coin (%1) VALUES (%2)")
                             .arg(names.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))));
    for (std::size_t i = 0; i < all.size(); ++i)
        Sql::bindValue(stmt, int(i + 1), all[i].second);
    stepDone(c.get(), stmt);
    sqlite3_finalize(stmt);
    return int(sqlite3_last_insert_rowid(c.get()));
}

int TestCollection::coins(int count) {
    Connection c(dbFile());
    // One transaction around all inserts spares SQLite a separate commit for every row.
    c.exec(QStringLiteral("BEGIN"));
    sqlite3_stmt* stmt = prepare(c.get(), QStringLiteral("INSERT INTO Coin (descr, catnum, catsort, quantity, SerNum, "
                                                         "Metal, Errors, notes, misc1, misc2) VALUES (?1, '', ?2, 1, "
                                                         "'', '', '', '', '', '')"));
    int first = 0;
    for (int i = 1; i <= count; ++i) {
        // A statement that has been stepped must be reset before new values can be bound.
        sqlite3_reset(stmt);
        // The number is padded to four digits, so the first coin is "Coin 0001" and texts sort in
        // numeric order up to 9999.
        Sql::bindValue(stmt, 1, Variant(QStringLiteral("Coin %1").arg(i, 4, 10, QLatin1Char('0'))));
        Sql::bindValue(stmt, 2, Variant(QString(20, u' ')));
        stepDone(c.get(), stmt);
        if (i == 1)
            first = int(sqlite3_last_insert_rowid(c.get()));
    }
    sqlite3_finalize(stmt);
    c.exec(QStringLiteral("COMMIT"));
    // The id of the first inserted coin, or 0 when count is below 1.
    return first;
}

Variant TestCollection::coinField(int coinid, const QString& column) const {
    Connection c(dbFile());
    sqlite3_stmt* stmt = prepare(c.get(), QStringLiteral("SELECT \"%1\" FROM Coin WHERE coinid = ?1").arg(column));
    sqlite3_bind_int(stmt, 1, coinid);
    // Stays Null when no coin has this id.
    Variant value = Variant::null();
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        int width = 0;
        // SQLite types values rather than columns, so the declared column type decides which kind
        // of Variant comes back. The declaration can be a null pointer, which is read as an empty
        // one.
        const char* decl = sqlite3_column_decltype(stmt, 0);
        value = readColumn(stmt, 0, colTypeFromDecl(decl ? QString::fromUtf8(decl) : QString(), width));
    }
    sqlite3_finalize(stmt);
    return value;
}

int TestCollection::rowCount(const QString& table) const {
    Connection c(dbFile());
    sqlite3_stmt* stmt = prepare(c.get(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
    int n = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

void TestCollection::exec(const QString& sqliteSql) {
    Connection c(dbFile());
    c.exec(sqliteSql);
}

void TestCollection::enter() {
    // Only the first call stores the old directory; a second one would otherwise overwrite it with
    // the temporary folder.
    if (m_previousDir.isEmpty())
        m_previousDir = QDir::currentPath();
    QDir::setCurrent(dir());
}
