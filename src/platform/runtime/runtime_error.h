#pragma once

#include <QString>
#include <exception>

// A run-time error with the number that the program's handlers switch on.
struct RuntimeError : std::exception {
    int number = 0;
    QString description;
    QString source;

    RuntimeError() = default;
    RuntimeError(int number, QString description, QString source = {});
    const char* what() const noexcept override;

private:
    QByteArray whatText;
};

// Error numbers raised by the platform layers.
namespace Err {
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int FileAlreadyExists = 58;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int NoCurrentRecord = 3021;
constexpr int DbFileNotFound = 3024;
constexpr int FileInUse = 3045;
constexpr int DatabaseDamaged = 3049;
constexpr int SyntaxError = 3075;
constexpr int NoSuchTable = 3078;
constexpr int TextTooLong = 3163;
constexpr int RecordLocked = 3168;
constexpr int CouldNotUpdate = 3260;
constexpr int NoSuchColumn = 3265;
constexpr int ObjectClosed = 3420;
constexpr int DialogCancelled = 32755;
} // namespace Err

// The standard description of an error number (our own words), used when a raiser gives none.
QString standardErrorText(int number);

// Throws RuntimeError; the description defaults to standardErrorText(number).
[[noreturn]] void raiseError(int number, const QString& description = {}, const QString& source = {});
