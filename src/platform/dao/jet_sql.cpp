/*
 * Translates Jet SQL into SQLite's in one pass: the text is cut into tokens, and a
 * recursive-descent parser emits SQL strings as it reads them, without building a tree. Its
 * expression methods call one another from the loosest operator to the tightest and pass up an
 * Expr, whose SQL has enough brackets to stand inside a larger one and whose other members decide
 * where a collation is needed. A translated SELECT also hands back its conditions, order and
 * single table separately, so a caller can build other queries from them. Faulty syntax is raised
 * as an error that quotes the source. Reading date literals and matching LIKE patterns are
 * separate functions beside the parser.
 */
#include "jet_sql.h"

#include "platform/runtime/ole_date.h"
#include "platform/runtime/runtime_error.h"
#include "sqlite_support.h"
#include "text_compare.h"

#include <vector>

namespace JetSql {

namespace {

using Sql::quoteName;

// Name and QuotedName are kept apart because a bracketed word is never a keyword: [order] is a
// name, while order starts a clause.
enum class Tok { End, Name, QuotedName, String, Number, Date, Symbol };

struct Token {
    Tok kind = Tok::End;
    QString text; // name, string content, number text, date content or symbol
    qsizetype pos = 0;
};

[[noreturn]] void syntaxError(const QString& jet, const QString& what) {
    raiseError(Err::SyntaxError, QStringLiteral("Syntax error (%1) in query expression '%2'.").arg(what, jet));
}

// Cuts up the whole text before parsing starts and closes the list with an End token, which peek
// and next rely on to stay inside it. Raises on an unclosed literal and on a character the dialect
// doesn't have.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        // Either mark opens a text and only the same mark ends it, so "it's" needs no doubling.
        if (c == u'"' || c == u'\'') {
            // A quote written twice inside the literal is one quote character of its value.
            const QChar q = c;
            ++i;
            QString value;
            bool closed = false;
            while (i < n) {
                if (s.at(i) == q) {
                    if (i + 1 < n && s.at(i + 1) == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += s.at(i++);
            }
            if (!closed)
                syntaxError(s, QStringLiteral("missing closing quote"));
            t.kind = Tok::String;
            t.text = value;
        } else if (c == u'[') {
            // The name runs to the next ], spaces included; a ] can't be part of it.
            const qsizetype close = s.indexOf(u']', i + 1);
            if (close < 0)
                syntaxError(s, QStringLiteral("missing ]"));
            t.kind = Tok::QuotedName;
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == u'#') {
            // The content is only cut out here and read later by primary, so #1/2/1999# stays one
            // token in spite of its slashes.
            const qsizetype close = s.indexOf(u'#', i + 1);
            if (close < 0)
                syntaxError(s, QStringLiteral("missing closing #"));
            t.kind = Tok::Date;
            t.text = s.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit())) {
            qsizetype j = i;
            while (j < n && s.at(j).isDigit())
                ++j;
            if (j < n && s.at(j) == u'.') {
                ++j;
                while (j < n && s.at(j).isDigit())
                    ++j;
            }
            if (j < n && (s.at(j) == u'e' || s.at(j) == u'E')) {
                // The exponent is taken only if a digit follows: 1e5 is one number, while 2em ends
                // after the 2 and leaves em as a name.
                qsizetype k = j + 1;
                if (k < n && (s.at(k) == u'+' || s.at(k) == u'-'))
                    ++k;
                if (k < n && s.at(k).isDigit()) {
                    while (k < n && s.at(k).isDigit())
                        ++k;
                    j = k;
                }
            }
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            t.kind = Tok::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                                QStringLiteral("!=")};
            // Two characters are tried before one, or <= would fall apart into < and =.
            const QString two = s.mid(i, 2);
            t.kind = Tok::Symbol;
            if (twoChar.contains(two)) {
                t.text = two;
                i += 2;
            } else if (QStringLiteral("=<>(),.*+-/&;\\^").contains(c)) {
                t.text = QString(c);
                ++i;
            } else {
                syntaxError(s, QStringLiteral("unexpected character '%1'").arg(c));
            }
        }
        out.push_back(t);
    }
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// The value goes out in single quotes whichever mark the source used, because in SQLite double
// quotes enclose a name. It's becomes 'It''s'.
QString quoteString(const QString& value) {
    QString q = value;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// 17 significant digits bring a double back exactly, so a date written into the SQL still equals
// the same date stored in a column.
QString serialText(double serial) {
    return QString::number(serial, 'g', 17);
}

// Put on text comparisons, group keys and sort terms, where SQLite would otherwise compare bytes
// by default. The connection that runs the SQL must have this collation registered. The leading
// space matters, as it is appended straight to an expression.
const QString collate = QStringLiteral(" COLLATE numora_nocase");

// One translated expression with what the comparisons need to know about it.
struct Expr {
    Expr() = default;
    explicit Expr(QString s) : sql(std::move(s)) {}
    QString sql;
    bool text = false; // known to be a text
    QString table;     // a plain column reference: its qualifier (may be empty)
    QString column;    //   and its name
    // Set for a number with or without signs; orderTerms needs it to tell a column position from a
    // value.
    bool numberLiteral = false;
};

// A cursor over the tokens that only moves forward, so one object translates one text. The accept
// methods advance just when they match, and the expect methods raise when they don't. The context
// is held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString& jet, const Context& context) : m_jet(jet), m_ctx(context), m_toks(tokenize(jet)) {}

    Select select();
    QString statement();
    QString condition() {
        QString sql = expression().sql;
        expectEnd();
        return sql;
    }

private:
    const Token& peek(int ahead = 0) const {
        // Clamped to the End token, so looking ahead near the end of the text sees End instead of
        // reading outside the list.
        const std::size_t k = std::min(m_pos + ahead, m_toks.size() - 1);
        return m_toks[k];
    }
    Token next() {
        Token t = peek();
        // The cursor never leaves the End token, however often next is called.
        if (m_pos < m_toks.size() - 1)
            ++m_pos;
        return t;
    }
    bool isKeyword(const char* word, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool acceptKeyword(const char* word) {
        if (!isKeyword(word))
            return false;
        next();
        return true;
    }
    void expectKeyword(const char* word) {
        if (!acceptKeyword(word))
            fail(QStringLiteral("expected %1").arg(QLatin1String(word)));
    }
    bool isSymbol(const char* sym, int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.kind == Tok::Symbol && t.text == QLatin1String(sym);
    }
    bool acceptSymbol(const char* sym) {
        if (!isSymbol(sym))
            return false;
        next();
        return true;
    }
    void expectSymbol(const char* sym) {
        if (!acceptSymbol(sym))
            fail(QStringLiteral("expected '%1'").arg(QLatin1String(sym)));
    }
    // Takes one optional semicolon and then insists on the end, so leftover text raises instead of
    // silently dropping out of the SQL.
    void expectEnd() {
        acceptSymbol(";");
        if (peek().kind != Tok::End)
            fail(QStringLiteral("unexpected '%1'").arg(peek().text));
    }
    [[noreturn]] void fail(const QString& what) const { syntaxError(m_jet, what); }

    // Words that can't be a bare name. This matters most after a table, where an alias may follow
    // without AS: in "from Coin where ..." the word where must not become the alias. True, false
    // and null aren't listed, as primary catches them before it reads a name.
    static bool reserved(const QString& word) {
        static const QStringList words = {
            QStringLiteral("select"), QStringLiteral("from"),    QStringLiteral("where"),  QStringLiteral("order"),
            QStringLiteral("by"),     QStringLiteral("and"),     QStringLiteral("or"),     QStringLiteral("not"),
            QStringLiteral("like"),   QStringLiteral("is"),      QStringLiteral("as"),     QStringLiteral("on"),
            QStringLiteral("left"),   QStringLiteral("right"),   QStringLiteral("inner"),  QStringLiteral("join"),
            QStringLiteral("outer"),  QStringLiteral("group"),   QStringLiteral("having"), QStringLiteral("asc"),
            QStringLiteral("desc"),   QStringLiteral("between"), QStringLiteral("in"),     QStringLiteral("mod"),
            QStringLiteral("set"),    QStringLiteral("values"),  QStringLiteral("into"),   QStringLiteral("distinct")};
        return words.contains(word, Qt::CaseInsensitive);
    }
    bool atName(int ahead = 0) const {
        const Token& t = peek(ahead);
        return t.kind == Tok::QuotedName || (t.kind == Tok::Name && !reserved(t.text));
    }
    QString name() {
        if (!atName())
            fail(QStringLiteral("expected a name"));
        return next().text;
    }

    // A column is looked up only when a comparison or a grouping asks for it. Without a callback
    // in the context, columns count as not being texts.
    bool isText(const Expr& e) const {
        if (e.text)
            return true;
        if (!e.column.isEmpty() && m_ctx.isTextColumn)
            return m_ctx.isTextColumn(e.table, e.column);
        return false;
    }

    Expr expression() { return orExpr(); }
    Expr orExpr();
    Expr andExpr();
    Expr notExpr();
    Expr comparison();
    Expr concat();
    Expr additive();
    Expr multiplicative();
    Expr unary();
    Expr primary();

    QString fromClause(QString& singleTable);
    QString joinChain(bool& single, QString& singleTable, bool& wrappedChain);
    QString tablePrimary(bool& single, QString& singleTable, bool& isChain);
    QString orderTerms();

    QString m_jet;
    const Context& m_ctx;
    std::vector<Token> m_toks;
    std::size_t m_pos = 0;
};

// The loop groups a chain from the left: a or b or c gives ((a OR b) OR c). The result is a fresh
// Expr, so it no longer passes for a column or a text.
Expr Parser::orExpr() {
    Expr left = andExpr();
    while (acceptKeyword("or")) {
        const Expr right = andExpr();
        left = Expr{u'(' + left.sql + QStringLiteral(" OR ") + right.sql + u')'};
    }
    return left;
}

Expr Parser::andExpr() {
    Expr left = notExpr();
    while (acceptKeyword("and")) {
        const Expr right = notExpr();
        left = Expr{u'(' + left.sql + QStringLiteral(" AND ") + right.sql + u')'};
    }
    return left;
}

// The operand is a whole comparison, so not a = 1 negates the test and not just a. Calling itself
// allows a repeated not.
Expr Parser::notExpr() {
    if (acceptKeyword("not")) {
        const Expr operand = notExpr();
        return Expr{QStringLiteral("(NOT ") + operand.sql + u')'};
    }
    return comparison();
}

// Takes at most one comparison after the left operand, without a loop: in a = b = c the second =
// is left for the caller. With no operator, the operand is passed up unchanged, column and text
// marks included.
Expr Parser::comparison() {
    Expr left = concat();
    const Token& t = peek();
    if (t.kind == Tok::Symbol && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" ||
                                  t.text == u">" || t.text == u"<=" || t.text == u">=")) {
        // next() has already moved the cursor, so m_toks[m_pos - 1] is the operator just taken.
        const QString op = next().text == u"!=" ? QStringLiteral("<>") : m_toks[m_pos - 1].text;
        const Expr right = concat();
        QString sql = u'(' + left.sql + u' ' + op + u' ' + right.sql;
        // One text side is enough. Written after the right operand, COLLATE governs the whole
        // comparison in SQLite.
        if (isText(left) || isText(right))
            sql += collate;
        return Expr{sql + u')'};
    }
    // Looks one word past not, so that it is consumed only where like, between or in follows.
    const bool negated = isKeyword("not") && (isKeyword("like", 1) || isKeyword("between", 1) || isKeyword("in", 1));
    if (negated)
        next();
    if (acceptKeyword("like")) {
        const Expr pattern = concat();
        // Jet's wildcards differ from those of SQLite's LIKE, so the test goes to a function that
        // the connection must provide: the text comes first, the pattern second.
        const QString sql = QStringLiteral("numora_like(") + left.sql + QStringLiteral(", ") + pattern.sql + u')';
        return Expr{negated ? QStringLiteral("(NOT ") + sql + u')' : sql};
    }
    if (acceptKeyword("between")) {
        // The bounds are read by concat and not by expression, which would swallow the "and"
        // between them as a logical operator.
        const Expr low = concat();
        expectKeyword("and");
        const Expr high = concat();
        // The subject is compared with both bounds, so a collation on it covers both halves; on
        // one bound it would cover only that half.
        const QString subject = (isText(left) || isText(low) || isText(high)) ? left.sql + collate : left.sql;
        return Expr{u'(' + subject + (negated ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" BETWEEN ") +
                    low.sql + QStringLiteral(" AND ") + high.sql + u')'};
    }
    if (acceptKeyword("in")) {
        expectSymbol("(");
        QStringList values;
        bool anyText = isText(left);
        do {
            const Expr v = expression();
            anyText = anyText || isText(v);
            values << v.sql;
        } while (acceptSymbol(","));
        expectSymbol(")");
        // SQLite takes the collation of an IN test from its left operand alone, so a single text
        // in the list is enough to put it there.
        const QString subject = anyText ? left.sql + collate : left.sql;
        return Expr{u'(' + subject + (negated ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" IN (") +
                    values.join(QStringLiteral(", ")) + QStringLiteral("))")};
    }
    if (negated)
        fail(QStringLiteral("expected like, between or in"));
    if (acceptKeyword("is")) {
        const bool isNot = acceptKeyword("not");
        expectKeyword("null");
        return Expr{u'(' + left.sql + (isNot ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"))};
    }
    return left;
}

Expr Parser::concat() {
    Expr left = additive();
    while (acceptSymbol("&")) {
        const Expr right = additive();
        // Jet's & treats a Null operand as the empty text.
        Expr e;
        e.sql = QStringLiteral("(IFNULL(") + left.sql + QStringLiteral(", '') || IFNULL(") + right.sql +
                QStringLiteral(", ''))");
        // Makes a later comparison with the joined value use the text collation.
        e.text = true;
        left = e;
    }
    return left;
}

Expr Parser::additive() {
    Expr left = multiplicative();
    while (isSymbol("+") || isSymbol("-")) {
        const QString op = next().text;
        const Expr right = multiplicative();
        left = Expr{u'(' + left.sql + u' ' + op + u' ' + right.sql + u')'};
    }
    return left;
}

Expr Parser::multiplicative() {
    Expr left = unary();
    while (true) {
        if (acceptSymbol("*")) {
            const Expr right = unary();
            left = Expr{u'(' + left.sql + QStringLiteral(" * ") + right.sql + u')'};
        } else if (acceptSymbol("/")) {
            // Jet's / always divides as floating point.
            const Expr right = unary();
            // 7 / 2 becomes (7 / CAST(2 AS REAL)) and gives 3.5, where two integers would give 3.
            left = Expr{u'(' + left.sql + QStringLiteral(" / CAST(") + right.sql + QStringLiteral(" AS REAL))")};
        } else if (acceptSymbol("\\")) {
            const Expr right = unary();
            left = Expr{QStringLiteral("(CAST(") + left.sql + QStringLiteral(" AS INTEGER) / CAST(") + right.sql +
                        QStringLiteral(" AS INTEGER))")};
        } else if (acceptKeyword("mod")) {
            const Expr right = unary();
            left = Expr{u'(' + left.sql + QStringLiteral(" % ") + right.sql + u')'};
        } else {
            return left;
        }
    }
}

// Every minus gets brackets of its own, so --5 comes out as (-(-5)); a bare -- would start a
// comment in SQL. A plus changes nothing and is dropped.
Expr Parser::unary() {
    if (acceptSymbol("-")) {
        const Expr operand = unary();
        Expr e{QStringLiteral("(-") + operand.sql + u')'};
        e.numberLiteral = operand.numberLiteral;
        return e;
    }
    if (acceptSymbol("+"))
        return unary();
    return primary();
}

// Reads one operand: a literal, a bracketed expression, a function call or a column. Whatever
// can't begin an operand raises here.
Expr Parser::primary() {
    const Token t = peek();
    switch (t.kind) {
    case Tok::String: {
        next();
        Expr e{quoteString(t.text)};
        e.text = true;
        return e;
    }
    case Tok::Number: {
        next();
        Expr e{t.text};
        e.numberLiteral = true;
        return e;
    }
    case Tok::Date: {
        next();
        double serial = 0;
        // Dates are compared as serial day numbers, so the literal turns into a plain number:
        // #1/1/1900# becomes 2, counted from 30 December 1899.
        if (!parseDateLiteral(t.text, serial))
            fail(QStringLiteral("invalid date #%1#").arg(t.text));
        return Expr{serialText(serial)};
    }
    case Tok::Symbol:
        if (acceptSymbol("(")) {
            Expr inner = expression();
            expectSymbol(")");
            inner.sql = u'(' + inner.sql + u')';
            // In brackets it no longer counts as a plain column, so select reports it as an
            // expression and a dynaset won't let it be assigned.
            inner.column.clear();
            return inner;
        }
        fail(QStringLiteral("unexpected '%1'").arg(t.text));
    case Tok::End:
        fail(QStringLiteral("missing operand"));
    case Tok::Name:
        // True is written as 1, so a yes/no column compared with it matches only rows that hold 1.
        // In brackets, [true] is still a column.
        if (isKeyword("true")) {
            next();
            return Expr{QStringLiteral("1")};
        }
        if (isKeyword("false")) {
            next();
            return Expr{QStringLiteral("0")};
        }
        if (isKeyword("null")) {
            next();
            return Expr{QStringLiteral("NULL")};
        }
        [[fallthrough]];
    case Tok::QuotedName: {
        QString first = name();
        // Only a bare name can be a function; after a bracketed one the parenthesis is left for
        // the caller.
        if (t.kind == Tok::Name && isSymbol("(")) {
            // A function call: the name as written, arguments translated.
            next();
            QStringList args;
            if (!isSymbol(")")) {
                do
                    args << expression().sql;
                while (acceptSymbol(","));
            }
            expectSymbol(")");
            return Expr{first + u'(' + args.join(QStringLiteral(", ")) + u')'};
        }
        QString table;
        QString column = first;
        if (acceptSymbol(".")) {
            table = first;
            column = name();
        }
        Expr e;
        e.table = table;
        e.column = column;
        // The context can replace a name by a bound value: a positive p gives ?p, anything else
        // leaves a column. e.table and e.column stay set in both cases, so isText can still ask
        // about the name.
        if (m_ctx.parameterFor) {
            if (const int p = m_ctx.parameterFor(table, column); p > 0) {
                e.sql = u'?' + QString::number(p);
                return e;
            }
        }
        e.sql = table.isEmpty() ? quoteName(column) : quoteName(table) + u'.' + quoteName(column);
        return e;
    }
    }
    fail(QStringLiteral("unexpected token"));
}

// Reads one item of a FROM clause: a table with an optional alias, or a bracketed join. A join
// comes back without its brackets and with isChain set, so that joinChain can decide whether they
// are needed.
QString Parser::tablePrimary(bool& single, QString& singleTable, bool& isChain) {
    isChain = false;
    if (acceptSymbol("(")) {
        if (isKeyword("select"))
            fail(QStringLiteral("subqueries are not supported"));
        bool wrapped = false;
        const QString inner = joinChain(single, singleTable, wrapped);
        expectSymbol(")");
        isChain = true;
        return inner;
    }
    const QString table = name();
    QString sql = quoteName(table);
    QString alias;
    if (acceptKeyword("as"))
        alias = name();
    else if (atName())
        alias = name();
    if (!alias.isEmpty()) {
        sql += QStringLiteral(" AS ") + quoteName(alias);
        single = false; // an alias would hide the table's name from the rest of the layer
    }
    singleTable = table;
    return sql;
}

// Reads items and joins from left to right and writes them in that order. On the left, (a left
// join b on x) inner join c on y becomes a LEFT JOIN b ON x INNER JOIN c ON y.
QString Parser::joinChain(bool& single, QString& singleTable, bool& wrappedChain) {
    bool chain = false;
    bool firstSingle = true;
    QString firstTable;
    QString sql = tablePrimary(firstSingle, firstTable, chain);
    wrappedChain = chain;
    // A parenthesised join on the left of a chain is the same join without its parentheses; SQLite
    // reads the flat form best.
    int joins = 0;
    while (true) {
        QString kind;
        if (acceptSymbol(",")) {
            kind = QStringLiteral(", ");
        } else if (isKeyword("left") || isKeyword("right") || isKeyword("inner") || isKeyword("join")) {
            if (acceptKeyword("left"))
                kind = QStringLiteral(" LEFT JOIN ");
            else if (acceptKeyword("right"))
                kind = QStringLiteral(" RIGHT JOIN ");
            else if (acceptKeyword("inner"))
                kind = QStringLiteral(" INNER JOIN ");
            else
                kind = QStringLiteral(" JOIN ");
            acceptKeyword("outer");
            if (kind != QStringLiteral(" JOIN "))
                expectKeyword("join");
        } else {
            break;
        }
        bool s = true, c = false;
        QString t;
        QString right = tablePrimary(s, t, c);
        // On the right the brackets are put back, because they decide what is joined first: a left
        // join (b inner join c on x) on y.
        if (c)
            right = u'(' + right + u')';
        sql += kind + right;
        // A comma has no ON part; its condition stands in WHERE.
        if (kind != QStringLiteral(", ")) {
            expectKeyword("on");
            sql += QStringLiteral(" ON ") + expression().sql;
        }
        ++joins;
    }
    // True just for one bare table, without an alias, brackets or a join.
    single = firstSingle && !chain && joins == 0;
    singleTable = single ? firstTable : QString();
    if (chain && joins == 0) {
        // "(a left join b on ...)" alone: what is inside decides.
        single = firstSingle;
        singleTable = firstSingle ? firstTable : QString();
    }
    return sql;
}

QString Parser::fromClause(QString& singleTable) {
    bool single = true, wrapped = false;
    const QString sql = joinChain(single, singleTable, wrapped);
    if (!single)
        singleTable.clear();
    return sql;
}

// The type of a term isn't looked up, since a collation bears only on texts and leaves numbers in
// their order. A number literal is a column position and stays bare. The word asc is accepted and
// dropped, being the default.
QString Parser::orderTerms() {
    QStringList terms;
    do {
        const Expr e = expression();
        QString term = e.sql;
        if (!e.numberLiteral)
            term += collate;
        if (acceptKeyword("desc"))
            term += QStringLiteral(" DESC");
        else
            acceptKeyword("asc");
        terms << term;
    } while (acceptSymbol(","));
    return terms.join(QStringLiteral(", "));
}

// Reads the clauses in their fixed order. Each is added to the complete statement, and the select
// items, WHERE and ORDER BY are also kept by themselves in the result.
Select Parser::select() {
    Select r;
    expectKeyword("select");
    if (acceptKeyword("distinct") || acceptKeyword("distinctrow"))
        r.distinct = true;
    QString limit;
    // Jet puts the row limit first and SQLite last, so the number is held back until the other
    // clauses are written: select top 5 * from Coin ends in LIMIT 5.
    if (acceptKeyword("top")) {
        const Token n = next();
        if (n.kind != Tok::Number)
            fail(QStringLiteral("expected a number after top"));
        limit = n.text;
    }
    QStringList list;
    if (acceptSymbol("*")) {
        r.star = true;
        list << QStringLiteral("*");
    } else {
        do {
            SelectItem item;
            // Looks three tokens ahead before taking any, because the expression methods would
            // fail on the * after the dot.
            if (atName() && isSymbol(".", 1) && isSymbol("*", 2)) {
                const QString table = name();
                next();
                next();
                item.sql = quoteName(table) + QStringLiteral(".*");
            } else {
                const Expr e = expression();
                item.sql = e.sql;
                // Empty for anything but a plain column. An alias doesn't clear it, so a renamed
                // column can still be traced to its table.
                item.column = e.column;
                if (acceptKeyword("as"))
                    item.alias = name();
            }
            list << (item.alias.isEmpty() ? item.sql : item.sql + QStringLiteral(" AS ") + quoteName(item.alias));
            r.items.push_back(item);
        } while (acceptSymbol(","));
    }
    expectKeyword("from");
    QString single;
    const QString from = fromClause(single);
    // Also set for a grouped or distinct query over one table, so a caller that wants to address
    // single rows has to look at those flags as well.
    r.singleTable = single;
    QString sql = QStringLiteral("SELECT ") + (r.distinct ? QStringLiteral("DISTINCT ") : QString()) +
                  list.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from;
    if (acceptKeyword("where")) {
        r.where = expression().sql;
        sql += QStringLiteral(" WHERE ") + r.where;
    }
    if (acceptKeyword("group")) {
        expectKeyword("by");
        r.grouped = true;
        QStringList keys;
        do {
            const Expr e = expression();
            // Groups texts by the same collation that comparisons use, so texts it holds equal
            // fall into one group.
            keys << (isText(e) ? e.sql + collate : e.sql);
        } while (acceptSymbol(","));
        sql += QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
        if (acceptKeyword("having"))
            sql += QStringLiteral(" HAVING ") + expression().sql;
    }
    if (acceptKeyword("order")) {
        expectKeyword("by");
        r.orderBy = orderTerms();
        sql += QStringLiteral(" ORDER BY ") + r.orderBy;
    }
    if (!limit.isEmpty())
        sql += QStringLiteral(" LIMIT ") + limit;
    expectEnd();
    r.sql = sql;
    return r;
}

// Picks the translation by the first word: select, delete, update or insert. Anything else raises.
QString Parser::statement() {
    if (isKeyword("select"))
        return select().sql;
    if (acceptKeyword("delete")) {
        // Jet allows delete * from; SQLite has no place for the star.
        acceptSymbol("*");
        expectKeyword("from");
        QString sql = QStringLiteral("DELETE FROM ") + quoteName(name());
        if (acceptKeyword("where"))
            sql += QStringLiteral(" WHERE ") + expression().sql;
        expectEnd();
        return sql;
    }
    if (acceptKeyword("update")) {
        QString sql = QStringLiteral("UPDATE ") + quoteName(name()) + QStringLiteral(" SET ");
        expectKeyword("set");
        QStringList sets;
        do {
            QString column = name();
            // A qualifier is read and dropped, as SQLite takes only bare column names on the left
            // of SET.
            if (acceptSymbol("."))
                column = name();
            // The = is taken before the value is parsed, or comparison would read the assignment
            // as a test.
            expectSymbol("=");
            sets << quoteName(column) + QStringLiteral(" = ") + expression().sql;
        } while (acceptSymbol(","));
        sql += sets.join(QStringLiteral(", "));
        if (acceptKeyword("where"))
            sql += QStringLiteral(" WHERE ") + expression().sql;
        expectEnd();
        return sql;
    }
    if (acceptKeyword("insert")) {
        expectKeyword("into");
        QString sql = QStringLiteral("INSERT INTO ") + quoteName(name());
        if (acceptSymbol("(")) {
            QStringList columns;
            do
                columns << quoteName(name());
            while (acceptSymbol(","));
            expectSymbol(")");
            sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + u')';
        }
        if (isKeyword("select")) {
            // select checks for the end of the text itself, so no expectEnd is needed before
            // returning.
            sql += u' ' + select().sql;
            return sql;
        }
        expectKeyword("values");
        expectSymbol("(");
        QStringList values;
        do
            values << expression().sql;
        while (acceptSymbol(","));
        expectSymbol(")");
        expectEnd();
        return sql + QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + u')';
    }
    fail(QStringLiteral("unknown statement"));
}

} // namespace

Select translateSelect(const QString& jet, const Context& context) {
    return Parser(jet, context).select();
}

QString translateStatement(const QString& jet, const Context& context) {
    return Parser(jet, context).statement();
}

// For a condition by itself, without the word where, as the Find methods pass it.
QString translateCondition(const QString& jet, const Context& context) {
    return Parser(jet, context).condition();
}

namespace {

// Reads the digits at `i` (at most `maxDigits`); returns the count read.
int readNumber(const QString& t, qsizetype& i, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    // Stops at maxDigits even within a longer run: with 2, the text 123 gives 12 and leaves i on
    // the 3, where the caller then finds no separator.
    while (i < t.size() && t.at(i).isDigit() && count < maxDigits) {
        value = value * 10 + t.at(i).digitValue();
        ++i;
        ++count;
    }
    return count;
}

void skipSpaces(const QString& t, qsizetype& i) {
    while (i < t.size() && t.at(i).isSpace())
        ++i;
}

} // namespace

// Returns false for a malformed text and sets serial only on success.
bool parseDateLiteral(const QString& text, double& serial) {
    // Month/day/year whatever the locale, or year-month-day; then an optional time of day with hours,
    // minutes, optional seconds and an optional AM/PM.
    const QString t = text.trimmed();
    qsizetype i = 0;
    int year = 1899, month = 12, day = 30;
    bool haveDate = false;
    {
        // Reads ahead with its own index and moves i only after a complete date. A text such as
        // 10:30 starts with digits but has no date separator, so the time part below still sees it
        // from its first digit.
        qsizetype j = 0;
        int a = 0, b = 0, c = 0;
        const int na = readNumber(t, j, 4, a);
        if (na > 0 && j < t.size() && (t.at(j) == u'/' || t.at(j) == u'-' || t.at(j) == u'.')) {
            const QChar sep = t.at(j++);
            // The second separator must be the same as the first: 1/2-1999 is refused.
            if (readNumber(t, j, 2, b) == 0 || j >= t.size() || t.at(j) != sep)
                return false;
            ++j;
            const int nc = readNumber(t, j, 4, c);
            if (nc == 0)
                return false;
            // Four leading digits put the year first, whichever separator is used: 1999/12/31 and
            // 1999-12-31 read alike.
            if (na == 4) {
                year = a;
                month = b;
                day = c;
            } else {
                month = a;
                day = b;
                year = c;
                // Years of one or two digits split at 30: 29 becomes 2029, and 30 becomes 1930.
                if (nc <= 2)
                    year += year < 30 ? 2000 : 1900;
            }
            haveDate = true;
            i = j;
        }
    }
    skipSpaces(t, i);
    int hour = 0, minute = 0, second = 0;
    if (i < t.size()) {
        // Minutes are required: an hour without a colon is refused, even with AM or PM after it.
        if (readNumber(t, i, 2, hour) == 0 || i >= t.size() || t.at(i) != u':')
            return false;
        ++i;
        if (readNumber(t, i, 2, minute) == 0)
            return false;
        if (i < t.size() && t.at(i) == u':') {
            ++i;
            if (readNumber(t, i, 2, second) == 0)
                return false;
        }
        skipSpaces(t, i);
        const QString designator = t.mid(i).toUpper();
        if (!designator.isEmpty()) {
            const bool pm = designator == u"PM" || designator == u"P";
            const bool am = designator == u"AM" || designator == u"A";
            // With AM or PM the hour must be 1 to 12, so 13:00 PM is refused.
            if ((!pm && !am) || hour < 1 || hour > 12)
                return false;
            // Twelve is the odd case: 12:15 AM becomes hour 0 and 12:15 PM stays 12, while 3:00 PM
            // becomes 15.
            if (pm && hour != 12)
                hour += 12;
            if (am && hour == 12)
                hour = 0;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
    } else if (!haveDate) {
        // Neither a date nor a time: the literal was empty or held only spaces.
        return false;
    }
    if (!haveDate) {
        // A time alone is the fraction of a day: 6:00 gives 21600 / 86400 = 0.25.
        serial = (hour * 3600 + minute * 60 + second) / 86400.0;
        return true;
    }
    // The month and day ranges weren't checked above; parts that give no date come back empty and
    // make the literal invalid.
    const auto value = OleDate::fromParts(year, month, day, hour, minute, second);
    if (!value)
        return false;
    serial = *value;
    return true;
}

bool likeMatch(const QString& text, const QString& pattern) {
    // The UTF-8 bytes are kept in locals because string_view doesn't own them; a view of a
    // temporary would dangle.
    const QByteArray p = pattern.toUtf8();
    const QByteArray s = text.toUtf8();
    return TextCompare::LikePattern(std::string_view(p.constData(), std::size_t(p.size())))
        .matches(std::string_view(s.constData(), std::size_t(s.size())));
}

} // namespace JetSql
