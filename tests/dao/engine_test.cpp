/*
 * Tries the database engine on real files: opening missing, foreign and damaged ones, locking,
 * sudden exit, repair and compaction. The engine's word is checked from outside in two ways, by a
 * forked child process that uses the same file and by plain SQLite reads that bypass the engine.
 * Each test builds its own TestCollection and compares errors by number. Order matters around
 * locks: a file opened exclusively has to be closed before plain SQLite or another open can use
 * it.
 */
#include "platform/dao/dao.h"
#include "support/qt_printers.h"
#include "support/test_collection.h"
#include "support/test_helpers.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `f` in a child process and returns its exit code: another program touching the same file.
int inChildProcess(const std::function<int()>& f) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Stays 99 when f throws, so an escaped exception cannot be mistaken for the codes that
        // the callers' functions return.
        int code = 99;
        try {
            code = f();
        } catch (...) {
        }
        // _exit skips destructors and exit handlers. The child has copies of the parent's objects
        // and of the test runner, and must not clean up or report on their behalf.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code; -1 lies outside the range 0 to 255 and so marks
    // that case.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plain SQLite, as the standard tools see the file: no function or collation of ours.
QString plainSqlite(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // Stays in place when the open, the prepare or the first step fails, or when no row comes
    // back. A locked file therefore reads as "<error>" too.
    QString result = QStringLiteral("<error>");
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

TEST(DBEngineOpen, MissingDamagedAndForeignFiles) {
    TestCollection tc;
    EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(tc.dir() + "none.mdb", true); }), Err::DbFileNotFound);
    // A folder exists but is no file, and is reported as not found as well.
    EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(tc.dir(), true); }), Err::DbFileNotFound);
    // SQLite by itself takes an empty file for a new database, so the engine has to turn that one
    // down on its own. The last file has a correct header and then filler, 16 + 4080 = 4096 bytes;
    // the explicit length 16 keeps the zero byte that ends the header.
    const std::pair<const char*, QByteArray> foreign[] = {
        {"empty.mdb", QByteArray()},
        {"text.mdb", QByteArray("Standard Jet DB, or so it says\r\n").repeated(200)},
        {"header.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff')},
    };
    for (const auto& [name, bytes] : foreign) {
        SCOPED_TRACE(name);
        QFile f(tc.dir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(f.fileName(), true); }), Err::DatabaseDamaged);
        EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(f.fileName()); }), Err::DatabaseDamaged);
    }
}

TEST(DBEngineOpen, AnExclusiveOpenLocksOutEveryOtherOpenUntilClosed) {
    TestCollection tc;
    tc.coins(3);
    Database db = DBEngine::OpenDatabase(tc.dbFile(), true);
    // POSIX file locks do not conflict within one process, so a refusal here in the child and one
    // in this process further down are separate things to prove.
    const int inOtherProcess = inChildProcess([&] {
        try {
            DBEngine::OpenDatabase(tc.dbFile(), true);
        } catch (const RuntimeError& e) {
            // The child's exit code tells the cases apart: 0 for a refusal with FileInUse, 1 for
            // another error, 2 for an open that went through.
            return e.number == Err::FileInUse ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(inOtherProcess, 0);
    EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(tc.dbFile(), true); }), Err::FileInUse);
    EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(tc.dbFile()); }), Err::FileInUse);
    // The lock is held from the open on, not only from the first write.
    EXPECT_EQ(plainSqlite(tc.dbFile(), "SELECT count(*) FROM Coin"), "<error>");
    db.Close();
    EXPECT_EQ(plainSqlite(tc.dbFile(), "SELECT count(*) FROM Coin"), "3");
    EXPECT_NO_THROW(DBEngine::OpenDatabase(tc.dbFile(), true).Close());

    // The catalogue is opened shared by two windows at once.
    Database a = DBEngine::OpenDatabase(tc.catalogFile());
    Database b = DBEngine::OpenDatabase(tc.catalogFile());
    EXPECT_GT(a.OpenRecordset("Select * from RptSpec", dbOpenSnapshot).RecordCount(), 0);
    EXPECT_GT(b.OpenRecordset("Select * from RptSpec", dbOpenSnapshot).RecordCount(), 0);
}

TEST(DBEngineOpen, ASavedRecordSurvivesTheProgramDyingAtOnce) {
    TestCollection tc;
    const int child = inChildProcess([&] {
        Database db = DBEngine::OpenDatabase(tc.dbFile(), true);
        Recordset rs = db.OpenRecordset("Select * from Coin order by descr");
        rs.AddNew();
        rs["descr"] = Variant("Saved before the crash");
        rs.Update();
        // This record gets no Update before the process dies, so it must not turn up in the file;
        // the one before it must.
        rs.AddNew();
        rs["descr"] = Variant("Never saved");
        _exit(0); // no close, no destructor
        return 1;
    });
    // 0 shows that the child got as far as its _exit; an exception on the way would have given 99.
    ASSERT_EQ(child, 0);
    Database db = DBEngine::OpenDatabase(tc.dbFile(), true);
    Recordset rs = db.OpenRecordset("Select * from Coin", dbOpenSnapshot);
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs["descr"].value(), Variant("Saved before the crash"));
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    db.Close();
    // The files keep no trace of our own functions: the standard tools read and check them.
    EXPECT_EQ(plainSqlite(tc.dbFile(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(plainSqlite(tc.dbFile(), "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%numora%'"), "0");
    // In this mode the journal is deleted after each transaction, so a closed collection is a
    // single file that can be copied on its own.
    EXPECT_EQ(plainSqlite(tc.dbFile(), "PRAGMA journal_mode"), "delete");
}

// Overwrites one page in the middle of the file, as a failing disk would.
void damageMiddlePage(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 pageSize = 4096;
    const qint64 pages = f.size() / pageSize;
    ASSERT_GT(pages, 20);
    // Pages are counted from 0 here: in a file of 50 pages the damage starts at 25 * 4096 =
    // 102400. The minimum size above keeps it well away from the schema at the start of the file.
    f.seek((pages / 2) * pageSize);
    f.write(QByteArray(int(pageSize), '\x5a'));
}

TEST(DBEngineRepair, ADamagedCollectionOpensAgainWithEveryReadableRow) {
    TestCollection tc;
    tc.coins(1000);
    // The rows before the damage, read one by one from the intact file.
    QStringList before;
    {
        Database db = DBEngine::OpenDatabase(tc.dbFile());
        Recordset rs = db.OpenRecordset("Select coinid, descr from Coin order by coinid", dbOpenSnapshot);
        for (; !rs.EOF(); rs.MoveNext())
            before << rs["coinid"].value().toString() + u' ' + rs["descr"].value().toString();
        // Closed before the damage is done, so that no connection still holds the file or cached
        // pages of its intact state.
        db.Close();
    }
    damageMiddlePage(tc.dbFile());
    // What can still be read, coin by coin, from the damaged file with plain SQLite.
    QStringList readable;
    // A lookup by key reads just the pages on the way to that coin, so a bad page costs only the
    // coins that depend on it. A single scan would stop at the damage and miss the coins behind
    // it.
    for (const QString& row : before) {
        // The text before the first space is the coinid, as in "7 Coin 0007", where section gives
        // "7".
        const QString sql =
            QStringLiteral("SELECT coinid || ' ' || descr FROM Coin WHERE coinid = %1").arg(row.section(u' ', 0, 0));
        if (plainSqlite(tc.dbFile(), sql.toUtf8().constData()) == row)
            readable << row;
    }
    // Fewer than 1000 readable coins prove that the damage hit coin data, and more than 900 that
    // most of it survived, so comparing the lists after the repair means something.
    ASSERT_LT(readable.size(), 1000);
    EXPECT_GT(readable.size(), 900);
    EXPECT_EQ(errorNumberOf([&] { DBEngine::OpenDatabase(tc.dbFile(), true); }), Err::DatabaseDamaged);

    DBEngine::RepairDatabase(tc.dbFile());
    EXPECT_EQ(plainSqlite(tc.dbFile(), "PRAGMA integrity_check"), "ok");
    Database db = DBEngine::OpenDatabase(tc.dbFile(), true);
    Recordset rs = db.OpenRecordset("Select coinid, descr from Coin order by coinid", dbOpenSnapshot);
    QStringList after;
    for (; !rs.EOF(); rs.MoveNext())
        after << rs["coinid"].value().toString() + u' ' + rs["descr"].value().toString();
    // Every readable row is kept as it was, those after the damage included.
    EXPECT_EQ(after, readable);
    // AutoNumbers go on after the highest ever handed out.
    Recordset coins = db.OpenRecordset("Select * from Coin");
    coins.AddNew();
    // The collection held coins 1 to 1000, so the next number is 1001 even if the highest coins
    // were lost. AddNew shows the number before any Update, and CancelUpdate then drops the record
    // unsaved.
    EXPECT_EQ(coins["coinid"].value(), Variant(std::int32_t(1001)));
    coins.CancelUpdate();
    // The code tables and their structure are back too.
    EXPECT_EQ(db.OpenRecordset("Select * from country", dbOpenSnapshot).RecordCount(), 0);
}

TEST(DBEngineRepair, AFileThatIsNoDatabaseCannotBeRepaired) {
    TestCollection tc;
    QFile f(tc.dir() + "junk.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'j'));
    f.close();
    EXPECT_EQ(errorNumberOf([&] { DBEngine::RepairDatabase(f.fileName()); }), Err::DatabaseDamaged);
    EXPECT_EQ(errorNumberOf([&] { DBEngine::RepairDatabase(tc.dir() + "none.mdb"); }), Err::DbFileNotFound);
}

TEST(DBEngineCompact, IntoANewFileOnly) {
    TestCollection tc;
    tc.coins(500);
    // SQLite normally keeps the pages freed by these 490 deletions inside the file, so only the
    // compacted copy gets smaller.
    tc.exec("DELETE FROM Coin WHERE coinid > 10");
    const QString target = tc.dir() + "Numoranew.mdb";
    DBEngine::CompactDatabase(tc.dbFile(), target);
    EXPECT_LT(QFile(target).size(), QFile(tc.dbFile()).size());
    Database db = DBEngine::OpenDatabase(target, true);
    EXPECT_EQ(db.OpenRecordset("Select * from Coin", dbOpenSnapshot).RecordCount() > 0, true);
    Recordset rs = db.OpenRecordset("Select * from Coin order by descr");
    // The leading zeros make text order agree with number order, so the last coin by descr is the
    // highest one kept.
    rs.MoveLast();
    EXPECT_EQ(rs["descr"].value(), Variant("Coin 0010"));
    db.Close();

    // The first call created the target, so this one finds it taken and must raise an error.
    EXPECT_EQ(errorNumberOf([&] { DBEngine::CompactDatabase(tc.dbFile(), target); }), 3204);
    EXPECT_EQ(errorNumberOf([&] { DBEngine::CompactDatabase(tc.dir() + "none.mdb", tc.dir() + "x.mdb"); }),
              Err::DbFileNotFound);
    // Held open to the end of the test: its exclusive lock must stop the compaction of the same
    // file, and the failed call may leave no y.mdb behind.
    Database open = DBEngine::OpenDatabase(tc.dbFile(), true);
    EXPECT_EQ(errorNumberOf([&] { DBEngine::CompactDatabase(tc.dbFile(), tc.dir() + "y.mdb"); }), Err::FileInUse);
    EXPECT_FALSE(QFile::exists(tc.dir() + "y.mdb"));
}

} // namespace
