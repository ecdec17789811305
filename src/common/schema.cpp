/*
 * Creates the SQLite files for the collection and for the field catalogue, each in one transaction
 * on a new file. createWith refuses an existing path, opens the file, begins the transaction and
 * runs the table definitions; commit ends it and marks the Connection completed. Between the two,
 * createCatalogueDatabase inserts one row for each non-blank CSV line after the header. An error
 * raised on the way unwinds through Connection, whose destructor closes the handle and deletes the
 * unfinished file.
 */
#include "schema.h"

#include "platform/runtime/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

// The column types are written so that the data-access layer can derive every write check from them:
// VARCHAR(n) a text of at most n characters, TEXT a memo, SMALLINT 16 bits, INTEGER 32 bits, CURRENCY,
// DATETIME (an OLE date serial), YESNO (0 or 1, never Null), SINGLE. Nothing here needs a function or
// collation of our own, so the files stay readable by the standard sqlite3 tools.
namespace {

// conid, couid, minid, catid, typid, forid and bouid in Coin hold keys of the code tables, but no
// foreign key is declared, so SQLite itself does not check them. AUTOINCREMENT keeps the number of
// a deleted row from being given out again.
const char* const collectionSchema = R"sql(
CREATE TABLE Coin (
    coinid INTEGER PRIMARY KEY AUTOINCREMENT,
    descr VARCHAR(80),
    catnum VARCHAR(30),
    catsort VARCHAR(20),
    face CURRENCY,
    Year SMALLINT,
    quantity INTEGER,
    wantlist YESNO NOT NULL DEFAULT 0,
    forsale YESNO NOT NULL DEFAULT 0,
    sold YESNO NOT NULL DEFAULT 0,
    conid INTEGER,
    couid INTEGER,
    minid INTEGER,
    catid INTEGER,
    typid INTEGER,
    forid INTEGER,
    bouid INTEGER,
    SerNum VARCHAR(80),
    Metal VARCHAR(80),
    Errors VARCHAR(50),
    issuedate DATETIME,
    pricepaid CURRENCY,
    totalpaid CURRENCY,
    PurchaseDate DATETIME,
    catvalue CURRENCY,
    totalval CURRENCY,
    SoldDate DATETIME,
    priceask CURRENCY,
    totalsales CURRENCY,
    notes TEXT,
    misc1 VARCHAR(50),
    misc2 VARCHAR(50)
);
CREATE TABLE category (catid INTEGER PRIMARY KEY AUTOINCREMENT, catdesc VARCHAR(50));
CREATE TABLE condition (conid INTEGER PRIMARY KEY AUTOINCREMENT, ConDesc VARCHAR(50));
CREATE TABLE country (couid INTEGER PRIMARY KEY AUTOINCREMENT, coudesc VARCHAR(50));
CREATE TABLE format (forid INTEGER PRIMARY KEY AUTOINCREMENT, fordesc VARCHAR(50));
CREATE TABLE mint (minid INTEGER PRIMARY KEY AUTOINCREMENT, mindesc VARCHAR(50));
CREATE TABLE boughtfrom (
    bouid INTEGER PRIMARY KEY AUTOINCREMENT,
    boudesc VARCHAR(50),
    BouPhone VARCHAR(30),
    BouFav YESNO NOT NULL DEFAULT 0,
    bounotes TEXT
);
CREATE TABLE type (typid INTEGER PRIMARY KEY AUTOINCREMENT, typdesc VARCHAR(50));
)sql";

// "Desc" needs its quotes because DESC is an SQL keyword. A SMALLINT key is not numbered by
// SQLite, so each row must bring its specid; NOT NULL is spelled out because SQLite lets such a
// key be Null otherwise.
const char* const catalogueSchema = R"sql(
CREATE TABLE RptSpec (
    specid SMALLINT NOT NULL PRIMARY KEY CHECK (specid BETWEEN 1 AND 32767),
    usewith VARCHAR(20),
    "Desc" VARCHAR(50) NOT NULL,
    defwidth SINGLE,
    IsCurrency YESNO NOT NULL DEFAULT 0,
    datatype SMALLINT,
    fieldname VARCHAR(50),
    FileName VARCHAR(50),
    linkfield VARCHAR(50),
    ismemo YESNO NOT NULL DEFAULT 0
);
)sql";

// The catalogue's columns in the order of the CSV header.
const QStringList catalogueColumns = {
    QStringLiteral("specid"),     QStringLiteral("usewith"),  QStringLiteral("Desc"),      QStringLiteral("defwidth"),
    QStringLiteral("IsCurrency"), QStringLiteral("datatype"), QStringLiteral("fieldname"), QStringLiteral("FileName"),
    QStringLiteral("linkfield"),  QStringLiteral("ismemo")};

// A file being created: removed again unless it was completed, so a failed run leaves nothing behind
// that a second run would refuse to overwrite.
struct Connection {
    sqlite3* db = nullptr;
    QString path;
    bool completed = false;
    ~Connection() {
        // The close comes before the removal and rolls back a transaction still open. A null db is
        // accepted, and an empty path means that no file was taken on yet.
        sqlite3_close(db);
        if (!completed && !path.isEmpty())
            QFile::remove(path);
    }
};

[[noreturn]] void raiseSqlite(sqlite3* db, const QString& path) {
    // The message belongs to the connection, so it is copied into the error text before unwinding
    // closes db.
    raiseError(Err::PathFileAccess,
               QStringLiteral("Could not create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
}

void refuseExisting(const QString& path) {
    if (QFileInfo::exists(path))
        raiseError(Err::FileAlreadyExists, QStringLiteral("The file %1 already exists.").arg(path));
}

void createWith(const QString& path, const char* schemaSql, Connection& c) {
    refuseExisting(path);
    // Set only after refuseExisting has passed: with the path set earlier, the destructor would
    // delete the file that was already there.
    c.path = path;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        raiseSqlite(c.db, path);
    // The transaction stays open on return; rows added before commit() stand or fall together with
    // the tables.
    if (sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(c.db, schemaSql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseSqlite(c.db, path);
}

void commit(Connection& c, const QString& path) {
    if (sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseSqlite(c.db, path);
    c.completed = true;
}

// One CSV record: fields separated by commas, a field in double quotes may hold commas and doubled quotes.
QStringList splitCsvLine(const QString& line) {
    // The text 3,"a ""b"", c", gives three fields: 3, then a "b", c and an empty one, since the
    // text after the last comma counts as a field. An empty line therefore gives one empty field,
    // not none.
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            fields << current;
            current.clear();
        } else {
            current += ch;
        }
    }
    fields << current;
    return fields;
}

} // namespace

void createCollectionDatabase(const QString& path) {
    Connection c;
    createWith(path, collectionSchema, c);
    commit(c, path);
}

void createCatalogueDatabase(const QString& path, const QString& catalogueCsv) {
    const QStringList lines = catalogueCsv.split(u'\n');
    // Tested before any file is created. The names must match in text, case and order, because the
    // rows below are read by position.
    if (lines.isEmpty() || splitCsvLine(lines.first().trimmed()) != catalogueColumns)
        raiseError(Err::TypeMismatch, QStringLiteral("The field catalogue does not start with its column names."));

    Connection c;
    createWith(path, catalogueSchema, c);
    sqlite3_stmt* insert = nullptr;
    const char* sql = "INSERT INTO RptSpec (specid, usewith, \"Desc\", defwidth, IsCurrency, datatype, fieldname, "
                      "FileName, linkfield, ismemo) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
    if (sqlite3_prepare_v2(c.db, sql, -1, &insert, nullptr) != SQLITE_OK)
        raiseSqlite(c.db, path);
    for (qsizetype n = 1; n < lines.size(); ++n) {
        // Trimming also takes off the carriage return of a CRLF line end.
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = splitCsvLine(line);
        if (f.size() != catalogueColumns.size()) {
            // An unfinalized statement would make sqlite3_close refuse, so it goes before the
            // error unwinds to Connection.
            sqlite3_finalize(insert);
            raiseError(Err::TypeMismatch,
                       QStringLiteral("Line %1 of the field catalogue has %2 fields.").arg(n + 1).arg(f.size()));
        }
        // SQLite accepts new bindings only after a reset of the statement just stepped.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        // Text that is no number becomes 0, which the CHECK on specid turns down at the step
        // below.
        sqlite3_bind_int(insert, 1, f[0].toInt());
        for (int col : {2, 3, 7, 8}) {
            const QByteArray text = f[col - 1].toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as text is gone before sqlite3_step
            // runs.
            sqlite3_bind_text(insert, col, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (f[3].isEmpty())
            sqlite3_bind_null(insert, 4);
        else
            sqlite3_bind_double(insert, 4, f[3].toDouble());
        // Any non-zero number is stored as 1, so -1 becomes 1 and keeps to the YESNO rule.
        sqlite3_bind_int(insert, 5, f[4].toInt() != 0 ? 1 : 0);
        sqlite3_bind_int(insert, 6, f[5].toInt());
        const QByteArray link = f[8].toUtf8();
        sqlite3_bind_text(insert, 9, link.constData(), int(link.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 10, f[9].toInt() != 0 ? 1 : 0);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            raiseSqlite(c.db, path);
        }
    }
    sqlite3_finalize(insert);
    commit(c, path);
}
