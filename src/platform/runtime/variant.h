#pragma once

#include "currency.h"

#include <QString>
#include <cstdint>
#include <variant>

// A value as the program's fields and variables hold it.
class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, Currency, Date, String };

    struct NullTag {};
    struct DateTag {
        double serial;
    };

    Variant() = default; // Empty
    Variant(NullTag) : m_type(Type::Null) {}
    Variant(bool value);
    Variant(std::int16_t value);
    Variant(std::int32_t value);
    Variant(float value);
    Variant(double value);
    Variant(::Currency value);
    Variant(DateTag value);
    Variant(const QString& value);
    Variant(const char* value);

    static Variant null() { return Variant(NullTag{}); }
    static Variant date(double serial) { return Variant(DateTag{serial}); }

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNumeric() const; // Boolean, Integer, Long, Single, Double, Currency
    bool isDate() const { return m_type == Type::Date; }
    bool isString() const { return m_type == Type::String; }

    // Conversions. Null raises 94, a text that does not read raises 13 (texts are read by the current
    // Locale), a value out of the target's range raises 6. Whole-number targets round half to even.
    bool toBool() const;
    std::int16_t toInteger() const;
    std::int32_t toLong() const;
    double toDouble() const;
    ::Currency toCurrency() const;
    double toDate() const;   // OLE serial
    QString toString() const; // as text; Empty gives "", Null raises 94

    // The text, or "" for Null / Empty (how a field shows in a box).
    QString textOrEmpty() const;

    bool operator==(const Variant& other) const; // same type and value

private:
    Type m_type = Type::Empty;
    std::variant<std::monostate, bool, std::int16_t, std::int32_t, float, double, ::Currency, double, QString> m_value;
};
