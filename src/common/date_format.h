#pragma once

#include <QString>
#include <cstdint>

// Detects the current locale's short-date field order into gDateOrder and its separator into gDateSep.
void ChkDateFmt();
// The three numbers joined by single blanks in the order of gDateOrder, for the locale's date reading.
QString FormatDate(std::int16_t intMonth, std::int16_t intDay, std::int16_t intYear);
