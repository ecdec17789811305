#pragma once

#include "dao.h"
#include "jet_sql.h"
#include "sqlite_support.h"

#include <QHash>
#include <map>
#include <vector>

// The inner working of the data-access layer, shared by its source files.

namespace DaoErr {
constexpr int UpdateWithoutEdit = 3020;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167;
constexpr int ReadOnly = 3027;
constexpr int DatabaseExists = 3204;
} // namespace DaoErr

// The kind of value a column holds, read from its declared type.
enum class ColType { Unknown, Text, Memo, Integer, Long, Single, Double, Currency, Date, YesNo, Blob };

// "VARCHAR(80)" -> Text of width 80, "SMALLINT" -> Integer, "TEXT" -> Memo, ...
ColType colTypeFromDecl(const QString& declared, int& width);

struct ColumnDef {
    QString name;
    ColType type = ColType::Unknown;
    int width = 0; // texts: the most characters; 0 for no limit
    bool notNull = false;
    bool autoNumber = false;
    Variant defaultValue = Variant::null();
};

struct TableInfo {
    QString name;
    std::vector<ColumnDef> columns;
    int keyColumn = -1; // the AutoNumber (the rowid's own column), or -1
    bool autoIncrement = false;
    int indexOf(const QString& column) const;
};

// A value as the program receives it from a column of `type` (Null stays Null).
Variant readColumn(sqlite3_stmt* stmt, int column, ColType type);
// A value checked against a column before it is written: raises 3163 for a text too long, 6 for a number
// out of range, 13 for a value of the wrong kind, 94 for Null in a column that takes none.
Variant checkedValue(const ColumnDef& column, const Variant& value);

// Field names looked up without regard to case. A set has a few dozen fields at most, so a scan beats
// hashing; the name as the file spells it is found first, without any folding (a report reads every
// field of every row).
class FieldNames {
public:
    void add(const QString& name) { m_names.push_back(name); }
    QStringList all() const { return QStringList(m_names.begin(), m_names.end()); }
    int find(const QString& name) const {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name)
                return int(i);
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i].size() == name.size() && m_names[i].compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

private:
    std::vector<QString> m_names;
};

struct RecordsetImpl;

struct DatabaseImpl {
    sqlite3* db = nullptr;
    QString path;
    bool exclusive = false;
    bool readOnly = false;
    bool closed = false;
    std::map<QString, TableInfo> tables; // by lower-case name
    std::vector<std::weak_ptr<RecordsetImpl>> recordsets;

    ~DatabaseImpl() { close(); }
    void loadSchema();
    const TableInfo* table(const QString& name) const;
    bool isTextColumn(const QString& table, const QString& column) const;
    JetSql::Context context() const;
    void close();
};

// Raises 91 for a handle that was never set, 3420 for one whose database was closed.
void checkUsable(const DatabaseImpl* db);

// The next writes that tests asked to fail.
void consumeFailingWrite();

struct RecordsetImpl {
    std::shared_ptr<DatabaseImpl> db;
    bool closed = false;
    bool lockEdits = true;
    bool noMatch = false;

    virtual ~RecordsetImpl() = default;
    virtual void release() = 0; // frees every statement; the set is unusable afterwards

    virtual QStringList fieldNames() const = 0;
    virtual Variant field(const QString& name) = 0;
    virtual void setField(const QString& name, const Variant& value) = 0;
    virtual void addNew() = 0;
    virtual void edit() = 0;
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    virtual void remove() = 0;

    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual long recordCount() const = 0;

    enum class Find { First, Last, Next, Previous };
    virtual void find(Find how, const QString& condition) = 0;
};

std::shared_ptr<RecordsetImpl> openDynaset(const std::shared_ptr<DatabaseImpl>& db, const JetSql::Select& query,
                                           const TableInfo& table);
std::shared_ptr<RecordsetImpl> openSnapshot(const std::shared_ptr<DatabaseImpl>& db, const QString& sqliteSql);

// The connection that a Database of this process holds open on `path`, or nullptr. The test fixture reads
// and changes an exclusively opened file through it, since no other connection can reach the file then.
sqlite3* connectionOnFile(const QString& path);

// Opens a connection with the layer's functions, pragmas and checks; raises 3024, 3045 or 3049.
sqlite3* openConnection(const QString& path, bool exclusive, bool readOnly);
