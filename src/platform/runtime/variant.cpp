#include "variant.h"

#include "locale.h"
#include "ole_date.h"
#include "rounding.h"
#include "runtime_error.h"

#include <cmath>
#include <limits>

namespace {

// Indexes of the storage alternatives; Double and Date share the type double.
enum Slot : std::size_t { SEmpty, SBool, SInteger, SLong, SSingle, SDouble, SCurrency, SDate, SString };

// The serial range of years 100 to 9999 (1 January 100 to the last second of 31 December 9999).
constexpr double MinSerial = -657434.0;
// The last second of a day is 86399/86400, about 0.999988, so the fraction .99999 lets 23:59:59
// through.
constexpr double MaxSerial = 2958465.99999;

// Rounding comes before the range test: with a high of 32767, 32767.4 becomes 32767 and passes,
// while 32767.5 goes to the even 32768 and raises Overflow. NaN needs the isfinite test because it
// would slip through both comparisons, and the callers' casts to an integer type are undefined for
// a value out of range.
double wholeInRange(double value, double low, double high) {
    const double rounded = roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < low || rounded > high)
        raiseError(Err::Overflow);
    return rounded;
}

// VB-style text of a floating value: the given significant digits, the locale's decimal sign, no grouping.
QString floatText(double value, int digits) {
    // QString::number writes '.' whatever the locale, hence the replacement below. Upper case
    // turns an exponent such as 1e+20 into 1E+20.
    QString text = QString::number(value, 'g', digits).toUpper();
    const QChar decimal = Locale::current().decimalSeparator();
    if (decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

} // namespace

// The slot is chosen by index because the storage holds double twice, for Double and for Date, and
// the type alone would be ambiguous. The order of Slot must therefore match the alternatives of
// m_value.
Variant::Variant(bool value) : m_type(Type::Boolean), m_value(std::in_place_index<SBool>, value) {}
Variant::Variant(std::int16_t value) : m_type(Type::Integer), m_value(std::in_place_index<SInteger>, value) {}
Variant::Variant(std::int32_t value) : m_type(Type::Long), m_value(std::in_place_index<SLong>, value) {}
Variant::Variant(float value) : m_type(Type::Single), m_value(std::in_place_index<SSingle>, value) {}
Variant::Variant(double value) : m_type(Type::Double), m_value(std::in_place_index<SDouble>, value) {}
Variant::Variant(::Currency value) : m_type(Type::Currency), m_value(std::in_place_index<SCurrency>, value) {}
Variant::Variant(DateTag value) : m_type(Type::Date), m_value(std::in_place_index<SDate>, value.serial) {}
Variant::Variant(const QString& value) : m_type(Type::String), m_value(std::in_place_index<SString>, value) {}
// Without this overload a string literal would pick the bool constructor, since a pointer converts
// to bool ahead of any class conversion.
Variant::Variant(const char* value) : Variant(QString::fromUtf8(value)) {}

bool Variant::isNumeric() const {
    switch (m_type) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
        return true;
    default:
        return false;
    }
}

bool Variant::toBool() const {
    switch (m_type) {
    case Type::Empty:
        return false;
    case Type::Boolean:
        return std::get<SBool>(m_value);
    case Type::String: {
        const QString& text = std::get<SString>(m_value);
        const QString trimmed = text.trimmed();
        // The words are tried before the number and are the same ones toString writes, in any
        // locale. Other text must read as a number: "0" is false, and text that does not read
        // raises TypeMismatch.
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return toDouble() != 0;
    }
    default:
        return toDouble() != 0;
    }
}

std::int16_t Variant::toInteger() const {
    if (m_type == Type::Integer)
        return std::get<SInteger>(m_value);
    return static_cast<std::int16_t>(wholeInRange(toDouble(), -32768.0, 32767.0));
}

std::int32_t Variant::toLong() const {
    if (m_type == Type::Integer)
        return std::get<SInteger>(m_value);
    if (m_type == Type::Long)
        return std::get<SLong>(m_value);
    // The detour through double loses nothing, as a double holds every 32-bit integer exactly.
    return static_cast<std::int32_t>(wholeInRange(toDouble(), -2147483648.0, 2147483647.0));
}

double Variant::toDouble() const {
    switch (m_type) {
    case Type::Empty:
        return 0;
    case Type::Null:
        // raiseError never returns, so this case does not fall through into Boolean.
        raiseError(Err::InvalidUseOfNull);
    case Type::Boolean:
        return std::get<SBool>(m_value) ? -1 : 0; // True is -1, as the program's arithmetic expects
    case Type::Integer:
        return std::get<SInteger>(m_value);
    case Type::Long:
        return std::get<SLong>(m_value);
    case Type::Single:
        return std::get<SSingle>(m_value);
    case Type::Double:
        return std::get<SDouble>(m_value);
    case Type::Currency:
        return std::get<SCurrency>(m_value).toDouble();
    case Type::Date:
        return std::get<SDate>(m_value);
    case Type::String:
        if (const auto value = Locale::current().readNumber(std::get<SString>(m_value)))
            return *value;
        raiseError(Err::TypeMismatch);
    }
    raiseError(Err::TypeMismatch);
}

::Currency Variant::toCurrency() const {
    // A stored Currency is returned as it is, which spares it the rounding a trip through double
    // could bring.
    if (m_type == Type::Currency)
        return std::get<SCurrency>(m_value);
    return ::Currency::fromDouble(toDouble());
}

double Variant::toDate() const {
    // A stored Date is returned without a range check, and text goes to the date reader instead of
    // the number reader. Other types are taken as a serial: Empty gives 0, which is 30 December
    // 1899, and 2.25 is 1 January 1900, 06:00.
    switch (m_type) {
    case Type::Date:
        return std::get<SDate>(m_value);
    case Type::String:
        if (const auto serial = Locale::current().readDate(std::get<SString>(m_value)))
            return *serial;
        raiseError(Err::TypeMismatch);
    default: {
        const double serial = toDouble();
        if (!std::isfinite(serial) || serial < MinSerial || serial > MaxSerial)
            raiseError(Err::Overflow);
        return serial;
    }
    }
}

QString Variant::toString() const {
    switch (m_type) {
    case Type::Empty:
        return {};
    case Type::Null:
        raiseError(Err::InvalidUseOfNull);
    case Type::Boolean:
        return std::get<SBool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer:
        return QString::number(std::get<SInteger>(m_value));
    case Type::Long:
        return QString::number(std::get<SLong>(m_value));
    case Type::Single:
        // Seven digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a double
        // but still prints as 0.1.
        return floatText(std::get<SSingle>(m_value), 7);
    case Type::Double:
        return floatText(std::get<SDouble>(m_value), 15);
    case Type::Currency: {
        QString text = std::get<SCurrency>(m_value).toPlainString();
        const QChar decimal = Locale::current().decimalSeparator();
        if (decimal != QLatin1Char('.'))
            text.replace(QLatin1Char('.'), decimal);
        return text;
    }
    case Type::Date:
        return Locale::current().generalDate(std::get<SDate>(m_value));
    case Type::String:
        return std::get<SString>(m_value);
    }
    return {};
}

QString Variant::textOrEmpty() const {
    // Null has to be caught first because toString raises on it.
    return isNull() ? QString() : toString();
}

// No conversion takes place, so an Integer 1 and a Long 1 are unequal. Null and Empty both leave
// the storage at monostate and differ only in m_type; two Nulls compare equal.
bool Variant::operator==(const Variant& other) const {
    return m_type == other.m_type && m_value == other.m_value;
}
