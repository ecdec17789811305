/*
 * Serves an updatable record set over one table by pairing a fixed list of rowids with a one-row
 * query, so a move picks another index and fetches that row into a value cache. Reads come from
 * the cache, or from an edit buffer while an AddNew or Edit is pending; update then writes just
 * the fields that setField marked. addNew or edit has to come before setField and update, and
 * moveFrom and remove abandon whatever is pending. The position is an index plus separate BOF and
 * EOF flags, which moves, finds and the current-row check share.
 */
#include "dao_internal.h"
#include "platform/runtime/runtime_error.h"

#include <algorithm>
#include <limits>

// A dynaset: the keys of one table's rows in the query's order, read when the set opens; each row is
// read by its key when it becomes current. Rows added through the set join the end of the keys; a
// deleted row stays current until the next move, and moves pass over it.

namespace {

using Sql::quoteName;

// Marks a slot of m_keys whose row was deleted through this set. The slot stays, so m_pos and the
// indexes of the other rows keep their meaning; fetch and find test for the marker before they use
// a key.
constexpr sqlite3_int64 deletedKey = std::numeric_limits<sqlite3_int64>::min();

struct FieldInfo {
    QString name;
    int tableColumn = -1; // the column of the table it reads, -1 for an expression
    ColType type = ColType::Unknown;
};

class Dynaset final : public RecordsetImpl {
public:
    Dynaset(const std::shared_ptr<DatabaseImpl>& database, const JetSql::Select& query, const TableInfo& table);

    void release() override {
        m_row.finalize();
        m_keys.clear();
        m_keys.shrink_to_fit();
        closed = true;
    }

    QStringList fieldNames() const override { return m_byName.all(); }
    Variant field(const QString& name) override;
    void setField(const QString& name, const Variant& value) override;
    void addNew() override;
    void edit() override;
    void update() override;
    // Dropping the mode is enough: field() stops reading the buffer, and the next addNew or edit
    // overwrites it.
    void cancelUpdate() override { m_mode = Mode::None; }
    void remove() override;

    // Both ends scan inwards, so deleted rows at that end are passed over.
    void moveFirst() override { moveFrom(0, +1, true); }
    void moveLast() override { moveFrom(long(m_keys.size()) - 1, -1, true); }
    void moveNext() override;
    void movePrevious() override;
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    long recordCount() const override { return m_live; }
    void find(Find how, const QString& condition) override;

private:
    enum class Mode { None, Edit, Add };

    int fieldIndex(const QString& name) const;
    // Reads the row of m_keys[index] into m_values; false when the table no longer holds it.
    bool fetch(long index);
    // Goes to the first row from `start` in `step` direction that still exists; past the end sets BOF or
    // EOF. `raiseWhenEmpty`: the set holds no row at all (MoveFirst, MoveLast) raises 3021.
    void moveFrom(long start, int step, bool raiseWhenEmpty);
    // Guards reading, editing and deleting: raises at BOF or EOF, and on a row that is already
    // gone.
    void requireCurrent() const;

    // Held by reference, so the TableInfo must stay in place for as long as the set is used.
    const TableInfo& m_table;
    std::vector<FieldInfo> m_fields;
    FieldNames m_byName;
    Sql::Statement m_row; // the row of one key
    std::vector<sqlite3_int64> m_keys;
    // Slots of m_keys not marked deleted: update adds one for an inserted row, remove takes one
    // away.
    long m_live = 0;

    long m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    // The row at m_pos is gone, deleted here or missing on a re-read. The index stays valid, so
    // MoveNext goes on from it.
    bool m_currentDeleted = false;
    std::vector<Variant> m_values;

    Mode m_mode = Mode::None;
    std::vector<Variant> m_buffer;
    // The slots setField touched. Columns left alone keep their stored value in an UPDATE and get
    // the table's own default in an INSERT.
    std::vector<bool> m_assigned;
    // Chosen by addNew and used unchanged by update, so the AutoNumber read before Update is the
    // one stored.
    sqlite3_int64 m_newKey = 0;
};

// WHERE and ORDER BY go into the keys query alone, not into the row query, so a row that an edit
// takes out of the condition stays in the set at its old place.
Dynaset::Dynaset(const std::shared_ptr<DatabaseImpl>& database, const JetSql::Select& query, const TableInfo& table)
    : m_table(table) {
    db = database;
    const QString from = quoteName(table.name);
    QString list;
    if (query.star) {
        for (const ColumnDef& c : table.columns) {
            list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + quoteName(c.name);
            // The pointer difference is the column's index; it holds because c is a reference into
            // table.columns, not a copy.
            m_fields.push_back(FieldInfo{c.name, int(&c - table.columns.data()), c.type});
        }
    } else {
        QStringList items;
        for (const JetSql::SelectItem& item : query.items) {
            items << (item.alias.isEmpty() ? item.sql : item.sql + QStringLiteral(" AS ") + quoteName(item.alias));
            FieldInfo f;
            // Only a plain column reference carries a column name. An expression such as price * 2
            // keeps -1, so it can be read but not assigned.
            f.tableColumn = item.column.isEmpty() ? -1 : table.indexOf(item.column);
            f.name = !item.alias.isEmpty() ? item.alias
                     : f.tableColumn >= 0  ? table.columns[std::size_t(f.tableColumn)].name
                                           : item.sql;
            f.type = f.tableColumn >= 0 ? table.columns[std::size_t(f.tableColumn)].type : ColType::Unknown;
            m_fields.push_back(f);
        }
        list = items.join(QStringLiteral(", "));
    }
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_byName.add(m_fields[i].name);
    m_row = Sql::Statement(db->db, QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + from +
                                       QStringLiteral(" WHERE rowid = ?1"));

    QString keysSql = QStringLiteral("SELECT rowid FROM ") + from;
    if (!query.where.isEmpty())
        keysSql += QStringLiteral(" WHERE ") + query.where;
    if (!query.orderBy.isEmpty())
        keysSql += QStringLiteral(" ORDER BY ") + query.orderBy;
    Sql::Statement keys(db->db, keysSql);
    while (keys.step())
        m_keys.push_back(sqlite3_column_int64(keys.get(), 0));
    m_keys.shrink_to_fit();
    m_live = long(m_keys.size());
    if (!m_keys.empty())
        moveFrom(0, +1, false);
}

// Raises for an unknown name, so callers use the result unchecked. m_fields, m_values, m_buffer
// and m_assigned share this numbering.
int Dynaset::fieldIndex(const QString& name) const {
    const int i = m_byName.find(name);
    if (i < 0)
        raiseError(Err::NoSuchColumn, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    return i;
}

// m_values is untouched when this returns false, so a find that meets a vanished row leaves the
// current one readable.
bool Dynaset::fetch(long index) {
    const sqlite3_int64 key = m_keys[std::size_t(index)];
    if (key == deletedKey)
        return false;
    // SQLite refuses to bind a statement that was stepped and not reset, and the early return
    // below may leave it so.
    m_row.reset();
    m_row.bindInt64(1, key);
    if (!m_row.step())
        return false;
    m_values.resize(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_values[i] = readColumn(m_row.get(), int(i), m_fields[i].type);
    // A statement left standing on a row would keep its read transaction open.
    m_row.reset();
    return true;
}

void Dynaset::moveFrom(long start, int step, bool raiseWhenEmpty) {
    if (raiseWhenEmpty && m_live == 0)
        raiseError(Err::NoCurrentRecord);
    m_mode = Mode::None;
    // With slots 0 to 3 and slot 1 deleted, MoveNext from 0 starts at 1, fetches nothing there and
    // lands on 2.
    for (long i = start; i >= 0 && i < long(m_keys.size()); i += step) {
        if (fetch(i)) {
            m_pos = i;
            m_bof = m_eof = false;
            m_currentDeleted = false;
            return;
        }
    }
    m_currentDeleted = false;
    if (raiseWhenEmpty)
        raiseError(Err::NoCurrentRecord);
    // The opposite flag is set just when no live row remains, so an empty set shows BOF and EOF
    // together.
    if (step > 0) {
        m_pos = long(m_keys.size());
        m_eof = true;
        m_bof = m_live == 0;
    } else {
        m_pos = -1;
        m_bof = true;
        m_eof = m_live == 0;
    }
}

void Dynaset::moveNext() {
    if (m_eof)
        raiseError(Err::NoCurrentRecord);
    moveFrom(m_bof ? 0 : m_pos + 1, +1, false);
}

void Dynaset::movePrevious() {
    if (m_bof)
        raiseError(Err::NoCurrentRecord);
    // m_pos can't be used at EOF, as rows may have been added since. With three keys EOF is at 3;
    // after an AddNew the scan must start at slot 3, the new row, and not at 2.
    moveFrom(m_eof ? long(m_keys.size()) - 1 : m_pos - 1, -1, false);
}

void Dynaset::requireCurrent() const {
    if (m_bof || m_eof)
        raiseError(Err::NoCurrentRecord);
    if (m_currentDeleted)
        raiseError(DaoErr::RecordDeleted, QStringLiteral("Record is deleted."));
}

Variant Dynaset::field(const QString& name) {
    const int i = fieldIndex(name);
    // The buffer answers without a current row, so a new row can be read back even in an empty
    // set.
    if (m_mode != Mode::None)
        return m_buffer[std::size_t(i)];
    requireCurrent();
    return m_values[std::size_t(i)];
}

void Dynaset::setField(const QString& name, const Variant& value) {
    const int i = fieldIndex(name);
    if (m_mode == Mode::None)
        raiseError(DaoErr::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const FieldInfo& f = m_fields[std::size_t(i)];
    // An expression has no column to write to, and the AutoNumber is fixed by addNew.
    if (f.tableColumn < 0 || f.tableColumn == m_table.keyColumn)
        raiseError(DaoErr::FieldNotUpdatable, QStringLiteral("The field '%1' cannot be updated.").arg(f.name));
    m_buffer[std::size_t(i)] = checkedValue(m_table.columns[std::size_t(f.tableColumn)], value);
    m_assigned[std::size_t(i)] = true;
}

void Dynaset::addNew() {
    m_mode = Mode::None;
    // The AutoNumber is the next one the table has never handed out, as the engine would assign it.
    Sql::Statement next(db->db,
                        m_table.autoIncrement
                            ? QStringLiteral("SELECT max(IFNULL((SELECT seq FROM sqlite_sequence WHERE name = "
                                             "?1), 0), IFNULL((SELECT max(rowid) FROM %1), 0))")
                                  .arg(quoteName(m_table.name))
                            : QStringLiteral("SELECT IFNULL(max(rowid), 0) FROM %1").arg(quoteName(m_table.name)));
    if (m_table.autoIncrement)
        next.bindText(1, m_table.name);
    next.step();
    // With sqlite_sequence at 12 and 9 as the highest rowid left, the new key is 13; without
    // AUTOINCREMENT it would be 10. An empty, unused table starts at 1.
    m_newKey = sqlite3_column_int64(next.get(), 0) + 1;
    // The AutoNumber is handed out as a 32-bit value, so 2147483647 is the last one. Plain rowids
    // have no such limit.
    if (m_table.keyColumn >= 0 && m_newKey > std::numeric_limits<std::int32_t>::max())
        raiseError(Err::Overflow);
    m_buffer.assign(m_fields.size(), Variant::null());
    m_assigned.assign(m_fields.size(), false);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const int c = m_fields[i].tableColumn;
        if (c < 0)
            continue;
        if (c == m_table.keyColumn)
            m_buffer[i] = Variant(std::int32_t(m_newKey));
        else
            m_buffer[i] = m_table.columns[std::size_t(c)].defaultValue;
    }
    // Set last, so an error above leaves no half-prepared row pending.
    m_mode = Mode::Add;
}

void Dynaset::edit() {
    m_mode = Mode::None;
    requireCurrent();
    m_buffer = m_values;
    m_assigned.assign(m_fields.size(), false);
    m_mode = Mode::Edit;
}

// The mode is cleared only after the write went through, so a failed one leaves the edit pending,
// to be corrected and retried or cancelled.
void Dynaset::update() {
    if (m_mode == Mode::None)
        raiseError(DaoErr::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    consumeFailingWrite();
    QStringList columns;
    std::vector<std::size_t> values;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_assigned[i]) {
            columns << quoteName(m_table.columns[std::size_t(m_fields[i].tableColumn)].name);
            values.push_back(i);
        }
    if (m_mode == Mode::Add) {
        const QString key = m_table.keyColumn >= 0 ? quoteName(m_table.columns[std::size_t(m_table.keyColumn)].name)
                                                   : QStringLiteral("rowid");
        // The key is ?1, so assigned value k takes ?k+2: two fields give VALUES (?1, ?2, ?3), and
        // none gives a row with its key alone.
        QString placeholders = QStringLiteral("?1");
        for (std::size_t k = 0; k < values.size(); ++k)
            placeholders += QStringLiteral(", ?") + QString::number(k + 2);
        Sql::Statement insert(db->db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteName(m_table.name),
                                               (QStringList{key} + columns).join(QStringLiteral(", ")), placeholders));
        insert.bindInt64(1, m_newKey);
        for (std::size_t k = 0; k < values.size(); ++k)
            insert.bind(int(k + 2), m_buffer[values[k]]);
        insert.step(Sql::Doing::Writing);
        m_keys.push_back(m_newKey);
        ++m_live;
        m_mode = Mode::None;
        // The row current before AddNew is current again, read anew.
        if (!m_bof && !m_eof && !m_currentDeleted && !fetch(m_pos))
            m_currentDeleted = true;
        return;
    }
    // An Edit without assignments writes nothing, yet still ends the edit and re-reads the row.
    if (!values.empty()) {
        QStringList sets;
        for (std::size_t k = 0; k < values.size(); ++k)
            sets << columns[qsizetype(k)] + QStringLiteral(" = ?") + QString::number(k + 1);
        Sql::Statement change(db->db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                          .arg(quoteName(m_table.name), sets.join(QStringLiteral(", ")))
                                          .arg(values.size() + 1));
        for (std::size_t k = 0; k < values.size(); ++k)
            change.bind(int(k + 1), m_buffer[values[k]]);
        // The key comes after the values: with three assigned fields it is ?4.
        change.bindInt64(int(values.size() + 1), m_keys[std::size_t(m_pos)]);
        change.step(Sql::Doing::Writing);
        if (sqlite3_changes(db->db) == 0)
            raiseError(DaoErr::RecordDeleted, QStringLiteral("Record is deleted."));
    }
    m_mode = Mode::None;
    // Read back so that the cache shows what the table now holds, computed fields included.
    if (!fetch(m_pos))
        m_currentDeleted = true;
}

void Dynaset::remove() {
    m_mode = Mode::None;
    requireCurrent();
    consumeFailingWrite();
    Sql::Statement del(db->db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoteName(m_table.name)));
    del.bindInt64(1, m_keys[std::size_t(m_pos)]);
    del.step(Sql::Doing::Writing);
    // Marked only after the DELETE succeeded; a failed one leaves the row current and counted.
    m_keys[std::size_t(m_pos)] = deletedKey;
    --m_live;
    m_currentDeleted = true;
}

void Dynaset::find(Find how, const QString& condition) {
    // The condition is evaluated by SQLite over the table; the keys it yields are then looked for in
    // the set's own order from the current position.
    const QString where = JetSql::translateCondition(condition, db->context());
    Sql::Statement matches(db->db, QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(quoteName(m_table.name), where));
    std::vector<sqlite3_int64> found;
    while (matches.step())
        found.push_back(sqlite3_column_int64(matches.get(), 0));
    // SELECT promises no order here, and binary_search needs a sorted list.
    std::sort(found.begin(), found.end());
    auto matchesKey = [&](sqlite3_int64 key) {
        return key != deletedKey && std::binary_search(found.begin(), found.end(), key);
    };
    const long n = long(m_keys.size());
    long start = 0;
    int step = +1;
    // First and Last ignore the position. Next and Previous start beside it, so the current row
    // isn't found again.
    switch (how) {
    case Find::First:
        break;
    case Find::Last:
        start = n - 1;
        step = -1;
        break;
    case Find::Next:
        start = m_bof ? 0 : m_pos + 1;
        break;
    case Find::Previous:
        start = m_eof ? n - 1 : m_pos - 1;
        step = -1;
        break;
    }
    noMatch = true;
    if (found.empty())
        return;
    for (long i = start; i >= 0 && i < n; i += step) {
        // Until a matching row has been fetched, the position and a pending edit stay as they
        // were.
        if (matchesKey(m_keys[std::size_t(i)]) && fetch(i)) {
            m_mode = Mode::None;
            m_pos = i;
            m_bof = m_eof = false;
            m_currentDeleted = false;
            noMatch = false;
            return;
        }
    }
}

} // namespace

std::shared_ptr<RecordsetImpl> openDynaset(const std::shared_ptr<DatabaseImpl>& db, const JetSql::Select& query,
                                           const TableInfo& table) {
    return std::make_shared<Dynaset>(db, query, table);
}
