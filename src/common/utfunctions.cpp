/*
 * Splits separated text into counted fields, pads text and replaces within it.
 */
#include "common/utfunctions.h"

namespace utfunctions {

std::int16_t CountFields(const QString& s, const QString& sep) {
    // "a;b;" with ";" has three fields, the last one empty.
    if (s.isEmpty())
        return 0;
    // An empty separator matches everywhere without moving on, so the loop below would not end.
    if (sep.isEmpty())
        return 1;
    std::int16_t count = 1;
    for (qsizetype at = s.indexOf(sep); at >= 0; at = s.indexOf(sep, at + sep.size()))
        ++count;
    return count;
}

QString GetField(const QString& s, const QString& sep, std::int16_t n) {
    if (n <= 0)
        return {};
    if (sep.isEmpty())
        return n == 1 ? s : QString();
    qsizetype start = 0;
    // For "a,b,c" and n = 2, one pass sets start to 2; the next comma at 3 gives "b". Too large an
    // n gives empty text.
    for (int i = 1; i < n; ++i) {
        const qsizetype at = s.indexOf(sep, start);
        if (at < 0)
            return {};
        start = at + sep.size();
    }
    const qsizetype end = s.indexOf(sep, start);
    return end < 0 ? s.mid(start) : s.mid(start, end - start);
}

QString PadLeft(const QString& s, std::int16_t n) {
    // Longer text is returned whole, never cut.
    if (s.size() >= n)
        return s;
    return QString(n - s.size(), QLatin1Char(' ')) + s;
}

QString ReplaceAll(QString& s, const QString& find, const QString& repl) {
    if (find.isEmpty())
        return s;
    for (qsizetype at = s.indexOf(find); at >= 0; at = s.indexOf(find, at + repl.size()))
        s.replace(at, find.size(), repl);
    return s;
}

} // namespace utfunctions
