#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Translates query texts of the Jet dialect into SQLite by a tokenizer and a small recursive-descent
// parser. Texts compare without regard to case through the collation `numora_nocase`, `like` runs
// through the function `numora_like`; both are registered on every connection (see sqlite_support.h).
namespace JetSql {

// What the translator may ask about names while it writes the SQLite text.
struct Context {
    // Whether `column` (qualified by `table` when the text wrote one) holds text; decides where the
    // case-insensitive comparison applies. May be empty: then only literal texts decide.
    std::function<bool(const QString& table, const QString& column)> isTextColumn;
    // When set, a column reference becomes the numbered parameter it returns (> 0), so that a condition
    // can be evaluated on values held outside SQLite. Returning 0 leaves the name as it is.
    std::function<int(const QString& table, const QString& column)> parameterFor;
};

struct SelectItem {
    QString sql;    // translated expression
    QString column; // the table column when the item is a plain column reference, else empty
    QString alias;  // the "as" name, else empty
};

struct Select {
    QString sql;         // the whole statement in SQLite
    QString singleTable; // the table when the query reads exactly one table without joins, else empty
    bool star = false;   // the select list is "*"
    bool distinct = false;
    bool grouped = false;
    std::vector<SelectItem> items; // empty when star
    QString where;                 // translated condition or empty
    QString orderBy;               // translated sort terms or empty
};

// A SELECT statement. Raises 3075 when the text is not a query this translator reads.
Select translateSelect(const QString& jet, const Context& context = {});
// Any statement (SELECT, DELETE, UPDATE, INSERT).
QString translateStatement(const QString& jet, const Context& context = {});
// A condition as written after "where" (finds).
QString translateCondition(const QString& jet, const Context& context = {});

// The serial of a date literal's content ("12/25/1999", "2:30:00 PM", "1999-12-25 14:30"); false
// when it is no date.
bool parseDateLiteral(const QString& text, double& serial);

// Whether `text` matches the Jet `like` pattern: * any run, ? one character, # one digit,
// [a-c] a set or range, [!a] its complement; letters compare without regard to case.
bool likeMatch(const QString& text, const QString& pattern);

} // namespace JetSql
