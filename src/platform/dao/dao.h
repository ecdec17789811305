#pragma once

#include "platform/runtime/runtime_error.h"
#include "platform/runtime/variant.h"

#include <QString>
#include <QStringList>
#include <memory>

// Recordset::EOF is the program's name; the C library's EOF macro, which the includes above bring in,
// would replace it.
#ifdef EOF
#undef EOF
#endif

// The data-access layer: the engine, databases and record sets the program calls, over SQLite.
// Database and Recordset are handles: a default-constructed one was never opened (any use raises 91);
// one whose database was closed raises 3420.

constexpr int dbOpenDynaset = 2;
constexpr int dbOpenSnapshot = 4;
constexpr int dbFreeLocks = 1;

class Recordset;
struct DatabaseImpl;
struct RecordsetImpl;

class Database {
public:
    Database() = default;

    Recordset OpenRecordset(const QString& sql, int type = dbOpenDynaset);
    // Runs a statement that returns no rows (Jet dialect), e.g. "Delete from Coin where ...".
    void Execute(const QString& sql);
    void Close();
    bool isOpen() const;
    QString path() const;

private:
    friend class DBEngine;
    friend class Recordset;
    std::shared_ptr<DatabaseImpl> d;
};

// One field of the current row, read and assigned by name: `rs["descr"] = Variant(...)`, `Variant v = rs["descr"]`.
class FieldRef {
public:
    FieldRef(Recordset& rs, QString name) : m_rs(rs), m_name(std::move(name)) {}
    operator Variant() const;
    Variant value() const;
    FieldRef& operator=(const Variant& value);

private:
    Recordset& m_rs;
    QString m_name;
};

class Recordset {
public:
    Recordset() = default;

    // Fields by name, without regard to case; a column without a value reads as Null. Assigning is
    // allowed between AddNew/Edit and Update; it is checked against the column (width, range, Null).
    Variant field(const QString& name) const;
    void setField(const QString& name, const Variant& value);
    FieldRef operator[](const QString& name) { return FieldRef(*this, name); }
    Variant operator[](const QString& name) const { return field(name); }
    QStringList fieldNames() const;

    void AddNew(); // the new row's AutoNumber key is readable at once
    void Edit();
    void Update(); // after AddNew, the row current before AddNew is current again
    void CancelUpdate();
    void Delete(); // the deleted row stays current until the next move

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool BOF() const;
    bool EOF() const;
    long RecordCount() const; // 0 exactly when the set is empty

    // Condition in the Jet dialect; NoMatch when nothing matches, the current row then unchanged.
    void FindFirst(const QString& condition);
    void FindLast(const QString& condition);
    void FindNext(const QString& condition);
    void FindPrevious(const QString& condition);
    bool NoMatch() const;

    bool LockEdits() const;
    void setLockEdits(bool value);

    void Close();
    bool isOpen() const;

private:
    friend class Database;
    std::shared_ptr<RecordsetImpl> d;
};

class DBEngine {
public:
    // Exclusive: the file is locked at open, so another process gets 3045. Raises 3024 when the file
    // is missing, 3049 when it is damaged or not a database.
    static Database OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false);
    static void Idle(int flags = dbFreeLocks);
    // Copies the closed database `source` into the new file `target` (which must not exist), compacted.
    static void CompactDatabase(const QString& source, const QString& target);
    // Turns a damaged file into one that opens, keeping every readable row.
    static void RepairDatabase(const QString& path);

    // Test hook: the next `count` writes (Update or Delete) fail with error `number`.
    static void failNextWrites(int count, int number);
};
