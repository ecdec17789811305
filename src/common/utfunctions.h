#pragma once

#include <QString>
#include <cstdint>

// Small text helpers: comparisons are exact (case counts), positions count from 1.
namespace utfunctions {
std::int16_t CountFields(const QString& s, const QString& sep);
QString GetField(const QString& s, const QString& sep, std::int16_t n);
QString PadLeft(const QString& s, std::int16_t n);
// Replaces every occurrence, left to right, never searching text that a replacement brought in; the
// result is also left in `s`.
QString ReplaceAll(QString& s, const QString& find, const QString& repl);
} // namespace utfunctions

using utfunctions::CountFields;
using utfunctions::GetField;
using utfunctions::PadLeft;
using utfunctions::ReplaceAll;
