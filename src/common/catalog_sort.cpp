/*
 * Turns a catalog number into fixed-width text that sorts as text.
 */
#include "common/catalog_sort.h"

#include "common/utfunctions.h"

QString catalogSortKey(const QString& catalogNumber) {
    QString part = catalogNumber;
    if (CountFields(catalogNumber, QStringLiteral("-")) >= 2)
        part = GetField(catalogNumber, QStringLiteral("-"), 1);
    QString digits;
    // "12a-3" gives 18 blanks and "12"; no digits gives 20 blanks.
    for (const QChar c : part) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    if (digits.size() <= 20)
        return PadLeft(digits, 20);
    return digits.left(20);
}
