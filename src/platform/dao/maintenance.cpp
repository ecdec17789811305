#include "dao_internal.h"
#include "platform/runtime/runtime_error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

// Compaction and repair. Both write a new file beside the target and rename it into place only when it
// is complete, so a failure never leaves a broken file where a good one was.

namespace {

using Sql::quoteName;

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

// A name for the new file in the target's folder; the file itself is created by SQLite.
QString siblingName(const QString& target) {
    QTemporaryFile probe(QFileInfo(target).absolutePath() + QStringLiteral("/.numora-XXXXXX.tmp"));
    probe.setAutoRemove(true);
    if (!probe.open())
        raiseError(Err::PathFileAccess, QStringLiteral("Could not create a file beside '%1'.").arg(target));
    return probe.fileName();
}

// Waits until the file (or folder) has reached the disk.
bool syncToDisk(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The new file is on the disk before its name replaces the old one, and the rename itself is on the disk
// before we return: after a power cut the name holds either the old file or the complete new one.
void renameOver(const QString& from, const QString& to) {
    if (!syncToDisk(from, O_RDONLY) ||
        std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(from);
        raiseError(Err::PathFileAccess, QStringLiteral("Could not replace '%1'.").arg(to));
    }
    syncToDisk(QFileInfo(to).absolutePath(), O_RDONLY | O_DIRECTORY);
}

QString text(sqlite3_stmt* s, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
}

// Copies every row of `table` that can still be read. A damaged page breaks a scan where it lies; the
// scan then goes on key by key past it, so the rows after the damage are kept.
void copyRows(sqlite3* from, sqlite3* to, const QString& table, const QStringList& columns, sqlite3_int64 keyBound) {
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quoteName(c);
    const QString list = quoted.join(QStringLiteral(", "));
    QString placeholders = QStringLiteral("?1");
    for (qsizetype i = 0; i < columns.size(); ++i)
        placeholders += QStringLiteral(", ?") + QString::number(i + 2);
    Sql::Statement insert(
        to,
        QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)").arg(quoteName(table), list, placeholders));

    auto prepare = [&](const QString& sql) -> sqlite3_stmt* {
        sqlite3_stmt* s = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(from, utf8.constData(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return nullptr;
        }
        return s;
    };
    sqlite3_stmt* scan =
        prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ?1 ORDER BY rowid").arg(list, quoteName(table)));
    sqlite3_stmt* one =
        prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?1").arg(list, quoteName(table)));
    if (!scan || !one) {
        sqlite3_finalize(scan);
        sqlite3_finalize(one);
        return;
    }
    auto keep = [&](sqlite3_stmt* row) {
        sqlite3_reset(insert.get());
        for (int i = 0; i <= int(columns.size()); ++i)
            sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(row, i));
        sqlite3_step(insert.get());
    };

    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    bool more = true;
    while (more) {
        sqlite3_reset(scan);
        sqlite3_bind_int64(scan, 1, last);
        int rc;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            last = sqlite3_column_int64(scan, 0);
            keep(scan);
        }
        if (rc == SQLITE_DONE)
            break;
        // Past the damage: try the keys one by one until one reads, then scan on from there.
        more = false;
        for (sqlite3_int64 key = last + 1; key <= keyBound; ++key) {
            sqlite3_reset(one);
            sqlite3_bind_int64(one, 1, key);
            if (sqlite3_step(one) == SQLITE_ROW) {
                keep(one);
                last = key;
                more = true;
                break;
            }
        }
        if (last == std::numeric_limits<sqlite3_int64>::min())
            break;
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(one);
}

// The first column of the first row, or `fallback`; `param`, when given, is bound to ?1.
sqlite3_int64 scalar(sqlite3* db, const QString& sql, sqlite3_int64 fallback, const QString* param = nullptr) {
    sqlite3_stmt* s = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const QByteArray paramUtf8 = param ? param->toUtf8() : QByteArray();
    sqlite3_int64 value = fallback;
    if (sqlite3_prepare_v2(db, utf8.constData(), -1, &s, nullptr) == SQLITE_OK &&
        (!param ||
         sqlite3_bind_text(s, 1, paramUtf8.constData(), int(paramUtf8.size()), SQLITE_TRANSIENT) == SQLITE_OK) &&
        sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
}

} // namespace

void DBEngine::CompactDatabase(const QString& source, const QString& target) {
    if (QFileInfo::exists(target))
        raiseError(DaoErr::DatabaseExists, QStringLiteral("The database '%1' already exists.").arg(target));
    Connection c;
    c.db = openConnection(source, false, true);
    const QString temp = siblingName(target);
    QFile::remove(temp);
    {
        Sql::Statement vacuum(c.db, QStringLiteral("VACUUM INTO ?1"));
        vacuum.bindText(1, temp);
        try {
            vacuum.step(Sql::Doing::Writing);
        } catch (...) {
            QFile::remove(temp);
            throw;
        }
    }
    renameOver(temp, target);
}

void DBEngine::RepairDatabase(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        raiseError(Err::DbFileNotFound, QStringLiteral("Could not find the file '%1'.").arg(path));
    Connection src;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        raiseError(Err::DatabaseDamaged);
    sqlite3_extended_result_codes(src.db, 1);

    // The structure first: without it nothing can be read back.
    struct Object {
        QString type, name, sql;
    };
    std::vector<Object> objects;
    {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(src.db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", -1, &s,
                                    nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(s)) == SQLITE_ROW)
                objects.push_back({text(s, 0), text(s, 1), text(s, 2)});
        sqlite3_finalize(s);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            raiseError(Err::FileInUse);
        if (rc != SQLITE_DONE)
            raiseError(Err::DatabaseDamaged, QStringLiteral("The database '%1' cannot be repaired.").arg(path));
    }

    const QString temp = siblingName(path);
    QFile::remove(temp);
    bool good = false;
    {
        Connection dst;
        const QByteArray tempFile = QFile::encodeName(temp);
        if (sqlite3_open_v2(tempFile.constData(), &dst.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            raiseError(Err::PathFileAccess, QStringLiteral("Could not create a file beside '%1'.").arg(path));
        try {
            Sql::exec(dst.db, "BEGIN");
            for (const Object& o : objects)
                if (o.type == u"table" && !o.name.startsWith(QLatin1String("sqlite_")))
                    Sql::exec(dst.db, o.sql.toUtf8().constData());
            for (const Object& o : objects) {
                if (o.type != u"table" || o.name.startsWith(QLatin1String("sqlite_")))
                    continue;
                QStringList columns;
                Sql::Statement info(dst.db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(o.name)));
                while (info.step())
                    columns << text(info.get(), 1);
                const sqlite3_int64 seq =
                    scalar(src.db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"), 0, &o.name);
                const sqlite3_int64 maxKey =
                    scalar(src.db, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(o.name)), 0);
                const sqlite3_int64 known = std::max(seq, maxKey);
                const sqlite3_int64 bound = known > 0 ? known : 100000;
                copyRows(src.db, dst.db, o.name, columns, bound);
                if (seq > 0) {
                    // AutoNumbers once handed out stay used.
                    Sql::Statement keepSeq(dst.db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) "
                                                                  "WHERE name = ?2"));
                    keepSeq.bindInt64(1, seq);
                    keepSeq.bindText(2, o.name);
                    keepSeq.step(Sql::Doing::Writing);
                }
            }
            for (const Object& o : objects)
                if (o.type != u"table")
                    Sql::exec(dst.db, o.sql.toUtf8().constData());
            Sql::exec(dst.db, "COMMIT");
            Sql::Statement check(dst.db, QStringLiteral("PRAGMA integrity_check"));
            good = check.step() && text(check.get(), 0) == u"ok";
        } catch (const RuntimeError&) {
            good = false;
        }
    }
    if (!good) {
        QFile::remove(temp);
        raiseError(Err::DatabaseDamaged, QStringLiteral("The database '%1' cannot be repaired.").arg(path));
    }
    sqlite3_close_v2(src.db);
    src.db = nullptr;
    QFile::remove(path + QStringLiteral("-journal"));
    renameOver(temp, path);
}
