/*
 * Learns how the locale writes short dates by formatting one known date and seeing where its day,
 * month and year land. ChkDateFmt stores the result in gDateOrder and gDateSep; FormatDate reads
 * gDateOrder, so ChkDateFmt has to run first.
 */
#include "common/date_format.h"

#include "common/program_state.h"
#include "common/utfunctions.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/ole_date.h"

#include <optional>

namespace {

// Day, month and year have different values, even with the year cut to 98, so each field can be
// told by its number.
constexpr int probeYear = 1998;
constexpr int probeMonth = 5;
constexpr int probeDay = 30;

// Empty for a field that is not a number, such as a month name.
std::optional<int> fieldNumber(const QString& field) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// For a short date that the separator search cannot take apart (no separator, or a field that is
// not a number): the order of the day, month and year fields of the locale's pattern.
QString orderFromPattern(const QString& pattern) {
    QString order;
    for (const QChar c : pattern) {
        const QChar letter = c == QLatin1Char('d')   ? QLatin1Char('d')
                             : c == QLatin1Char('M') ? QLatin1Char('m')
                             : c == QLatin1Char('y') ? QLatin1Char('y')
                                                     : QChar();
        // Just the first of each letter counts: "dd.MM.yyyy" gives "dmy".
        if (!letter.isNull() && !order.contains(letter))
            order += letter;
    }
    return order.size() == 3 ? order : QStringLiteral("mdy");
}

} // namespace

void ChkDateFmt() {
    const Locale locale = Locale::current();
    const QString probe = locale.shortDate(*OleDate::fromParts(probeYear, probeMonth, probeDay));

    // The first separator found wins, so "30. 5. 1998" is split at the dots; fieldNumber trims the
    // blanks.
    for (const char* sep : {"/", ".", " ", "-"}) {
        if (probe.contains(QLatin1String(sep))) {
            gDateSep = QLatin1String(sep);
            break;
        }
    }

    QString order;
    if (!gDateSep.isEmpty()) {
        for (std::int16_t field = 1; field <= 3; ++field) {
            const std::optional<int> number = fieldNumber(GetField(probe, gDateSep, field));
            if (!number) {
                order.clear();
                break;
            }
            // "30/05/1998" gives d, m, y in turn; a number that is neither 5 nor 30 is taken as
            // the year.
            order += *number == probeMonth ? QLatin1Char('m')
                     : *number == probeDay ? QLatin1Char('d')
                                           : QLatin1Char('y');
        }
    }
    gDateOrder = order.isEmpty() ? orderFromPattern(locale.shortDatePattern()) : order;
}

QString FormatDate(std::int16_t intMonth, std::int16_t intDay, std::int16_t intYear) {
    const QString month = QString::number(intMonth);
    const QString day = QString::number(intDay);
    const QString year = QString::number(intYear);
    const QChar blank = QLatin1Char(' ');
    if (gDateOrder == QLatin1String("dmy"))
        return day + blank + month + blank + year;
    if (gDateOrder == QLatin1String("ymd"))
        return year + blank + month + blank + day;
    if (gDateOrder == QLatin1String("ydm"))
        return year + blank + day + blank + month;
    // Month first, also for an order not tested above.
    return month + blank + day + blank + year;
}
