#include "dao_internal.h"
#include "platform/runtime/runtime_error.h"

// A snapshot: the rows of any query, read-only, streamed from one statement so that memory does not
// grow with the collection. Only the current row is held. Moving back re-runs the query up to the row
// wanted; the program moves back on snapshots only to reach the last row.

namespace {

struct Column {
    QString name;
    ColType type = ColType::Unknown;
};

class Snapshot final : public RecordsetImpl {
public:
    Snapshot(const std::shared_ptr<DatabaseImpl>& database, const QString& sql);

    void release() override {
        m_stmt.finalize();
        closed = true;
    }

    QStringList fieldNames() const override { return m_byName.all(); }
    Variant field(const QString& name) override {
        const int i = columnIndex(name);
        if (m_bof || m_eof)
            raiseError(Err::NoCurrentRecord);
        return value(i);
    }
    void setField(const QString&, const Variant&) override { readOnly(); }
    void addNew() override { readOnly(); }
    void edit() override { readOnly(); }
    void update() override { readOnly(); }
    void cancelUpdate() override {}
    void remove() override { readOnly(); }

    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    // As the original engine counts a snapshot: the rows reached so far, so 0 exactly when empty.
    long recordCount() const override { return m_reached; }
    void find(Find how, const QString& condition) override;

private:
    [[noreturn]] static void readOnly() {
        raiseError(DaoErr::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    }
    int columnIndex(const QString& name) const {
        const int i = m_byName.find(name);
        if (i < 0)
            raiseError(Err::NoSuchColumn, QStringLiteral("Item '%1' not found in this collection.").arg(name));
        return i;
    }
    // Steps the statement once; true on a row.
    bool stepRow();
    // The current row's value: read from the statement while it stands on the row, else from the copy
    // that pin() made.
    Variant value(int i) const {
        return m_pinned ? m_values[std::size_t(i)] : readColumn(m_stmt.get(), i, m_columns[std::size_t(i)].type);
    }
    void pin() {
        m_values.resize(m_columns.size());
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_values[i] = readColumn(m_stmt.get(), int(i), m_columns[i].type);
        m_pinned = true;
    }
    // Re-runs the query and stops on row `index` (0-based); false when there are fewer rows.
    bool seek(long index);
    void setEnd(bool atEof) {
        m_bof = !atEof || m_reached == 0;
        m_eof = atEof || m_reached == 0;
    }

    Sql::Statement m_stmt;
    std::vector<Column> m_columns;
    FieldNames m_byName;
    std::vector<Variant> m_values; // the pinned copy of the current row
    bool m_pinned = false;
    long m_index = -1;  // the row the statement stands on
    long m_reached = 0; // rows seen so far
    bool m_done = false;
    bool m_bof = true;
    bool m_eof = true;
};

Snapshot::Snapshot(const std::shared_ptr<DatabaseImpl>& database, const QString& sql) {
    db = database;
    m_stmt = Sql::Statement(db->db, sql);
    const int n = sqlite3_column_count(m_stmt.get());
    for (int i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(m_stmt.get(), i));
        int width = 0;
        if (const char* decl = sqlite3_column_decltype(m_stmt.get(), i))
            c.type = colTypeFromDecl(QString::fromUtf8(decl), width);
        m_byName.add(c.name);
        m_columns.push_back(c);
    }
    if (stepRow())
        m_bof = m_eof = false;
}

bool Snapshot::stepRow() {
    if (m_done)
        return false;
    if (!m_stmt.step()) {
        m_done = true;
        return false;
    }
    ++m_index;
    m_reached = std::max(m_reached, m_index + 1);
    m_pinned = false;
    return true;
}

bool Snapshot::seek(long index) {
    if (index == m_index && !m_done)
        return true;
    if (index < m_index || m_done) {
        m_stmt.reset();
        m_index = -1;
        m_done = false;
    }
    while (m_index < index)
        if (!stepRow())
            return false;
    return true;
}

void Snapshot::moveFirst() {
    if (!seek(0))
        raiseError(Err::NoCurrentRecord);
    m_bof = m_eof = false;
}

void Snapshot::moveLast() {
    if (m_reached == 0 && !seek(0))
        raiseError(Err::NoCurrentRecord);
    if (m_eof || m_bof)
        seek(0);
    // Step to the end keeping a copy of each row: the statement has no row left once it is done.
    if (!m_pinned)
        pin();
    long lastIndex = m_index;
    while (stepRow()) {
        pin();
        lastIndex = m_index;
    }
    m_pinned = true;
    m_index = lastIndex;
    m_bof = m_eof = false;
}

void Snapshot::moveNext() {
    if (m_eof)
        raiseError(Err::NoCurrentRecord);
    if (m_bof) {
        moveFirst();
        return;
    }
    if (m_done || !seek(m_index)) {
        setEnd(true);
        return;
    }
    if (stepRow()) {
        m_bof = m_eof = false;
    } else {
        setEnd(true);
        m_index = m_reached;
    }
}

void Snapshot::movePrevious() {
    if (m_bof)
        raiseError(Err::NoCurrentRecord);
    const long target = m_eof ? m_reached - 1 : m_index - 1;
    if (target < 0 || !seek(target)) {
        setEnd(false);
        m_index = -1;
        m_stmt.reset();
        m_done = false;
        return;
    }
    m_bof = m_eof = false;
}

void Snapshot::find(Find how, const QString& condition) {
    // The condition is evaluated by SQLite on the values of each row, bound as parameters.
    JetSql::Context ctx;
    ctx.parameterFor = [this](const QString&, const QString& column) { return m_byName.find(column) + 1; };
    ctx.isTextColumn = [this](const QString& table, const QString& column) {
        if (const int i = m_byName.find(column); i >= 0) {
            const ColType t = m_columns[std::size_t(i)].type;
            if (t != ColType::Unknown)
                return t == ColType::Text || t == ColType::Memo;
        }
        return db->isTextColumn(table, column);
    };
    Sql::Statement test(db->db, QStringLiteral("SELECT ") + JetSql::translateCondition(condition, ctx));
    const int params = sqlite3_bind_parameter_count(test.get());
    auto matches = [&] {
        test.reset();
        for (int p = 1; p <= params && p <= int(m_columns.size()); ++p) {
            if (m_pinned)
                test.bind(p, m_values[std::size_t(p - 1)]);
            else
                sqlite3_bind_value(test.get(), p, sqlite3_column_value(m_stmt.get(), p - 1));
        }
        return test.step() && sqlite3_column_type(test.get(), 0) != SQLITE_NULL &&
               sqlite3_column_double(test.get(), 0) != 0.0;
    };

    const bool wasBof = m_bof, wasEof = m_eof;
    const long current = m_index;
    long found = -1;
    noMatch = true;
    switch (how) {
    case Find::First:
    case Find::Next: {
        const long start = how == Find::First || wasBof ? 0 : (wasEof ? m_reached : current + 1);
        if (seek(start)) {
            do {
                if (matches()) {
                    found = m_index;
                    break;
                }
            } while (stepRow());
        }
        break;
    }
    case Find::Last:
    case Find::Previous: {
        const long end = how == Find::Last || wasEof ? std::numeric_limits<long>::max() : (wasBof ? 0 : current);
        if (end > 0 && seek(0)) {
            do {
                if (m_index >= end)
                    break;
                if (matches())
                    found = m_index;
            } while (stepRow());
        }
        break;
    }
    }
    if (found >= 0 && seek(found)) {
        noMatch = false;
        m_bof = m_eof = false;
        return;
    }
    // Nothing matched: back to where the set stood.
    if (!wasBof && !wasEof) {
        seek(current);
    }
    m_bof = wasBof;
    m_eof = wasEof;
}

} // namespace

std::shared_ptr<RecordsetImpl> openSnapshot(const std::shared_ptr<DatabaseImpl>& db, const QString& sqliteSql) {
    return std::make_shared<Snapshot>(db, sqliteSql);
}
