#pragma once

#include <QLocale>
#include <QString>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Makes `name` the system locale for the lifetime of the guard, so Locale::current() and the Variant
// conversions follow it; the previous default comes back afterwards.
class DefaultLocaleGuard {
public:
    explicit DefaultLocaleGuard(const char* name) : m_previous(QLocale()) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    }
    ~DefaultLocaleGuard() { QLocale::setDefault(m_previous); }
    DefaultLocaleGuard(const DefaultLocaleGuard&) = delete;
    DefaultLocaleGuard& operator=(const DefaultLocaleGuard&) = delete;

private:
    QLocale m_previous;
};
