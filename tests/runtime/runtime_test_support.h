#pragma once

#include "support/qt_printers.h"

#include <QLocale>
#include <QString>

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
