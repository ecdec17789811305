#pragma once

#include <QString>

// The sort key `catsort` of a catalog number: the digits 0-9 of the part before its first "-", right-aligned
// with blanks in 20 characters, or the first 20 of them. Ordering by it orders catalog numbers by the
// number those digits form.
QString catalogSortKey(const QString& catalogNumber);
