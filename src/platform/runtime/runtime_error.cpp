/*
 * Builds and throws the run-time errors of the platform layers and supplies the wording for their
 * numbers. raiseError settles the description, either the caller's or the one standardErrorText
 * gives, and throws a RuntimeError whose constructor prepares the text that what() later hands
 * out. A handler can catch it by its own type and read the number, or as std::exception and read
 * just the text.
 */
#include "runtime_error.h"

RuntimeError::RuntimeError(int number, QString description, QString source)
    : number(number), description(std::move(description)), source(std::move(source)) {
    // The this-> is needed: the bare names mean the parameters here, and description has already
    // been moved from. The text is built once, for example "6  Overflow", so changing number or
    // description afterwards does not alter it.
    whatText = (QString::number(this->number) + QStringLiteral("  ") + this->description).toUtf8();
}

// The pointer leads into whatText, so it is valid only while this object lives. The fixed word
// serves a default-constructed error, whose whatText is empty.
const char* RuntimeError::what() const noexcept {
    return whatText.isEmpty() ? "RuntimeError" : whatText.constData();
}

QString standardErrorText(int number) {
    switch (number) {
    case Err::Overflow:
        return QStringLiteral("Overflow");
    case Err::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case Err::BadFileName:
        return QStringLiteral("Bad file name or number");
    case Err::FileNotFound:
        return QStringLiteral("File not found");
    case Err::FileAlreadyOpen:
        return QStringLiteral("File already open");
    case Err::FileAlreadyExists:
        return QStringLiteral("File already exists");
    case Err::InputPastEnd:
        return QStringLiteral("Input past end of file");
    case Err::PermissionDenied:
        return QStringLiteral("Permission denied");
    case Err::PathFileAccess:
        return QStringLiteral("Path/File access error");
    case Err::PathNotFound:
        return QStringLiteral("Path not found");
    case Err::ObjectNotSet:
        return QStringLiteral("Object variable not set");
    case Err::InvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    case Err::NoCurrentRecord:
        return QStringLiteral("No current record.");
    case Err::DbFileNotFound:
        return QStringLiteral("Could not find the database file.");
    case Err::FileInUse:
        return QStringLiteral("The database file is already in use.");
    case Err::DatabaseDamaged:
        return QStringLiteral("The database file is damaged or is not a database.");
    case Err::SyntaxError:
        return QStringLiteral("Syntax error in query expression.");
    case Err::NoSuchTable:
        return QStringLiteral("The database has no such table or query.");
    case Err::TextTooLong:
        return QStringLiteral("The field is too small to accept the amount of data you tried to add.");
    case Err::RecordLocked:
        return QStringLiteral("The record is locked.");
    case Err::CouldNotUpdate:
        return QStringLiteral("Couldn't update; the record is locked by another user.");
    case Err::NoSuchColumn:
        return QStringLiteral("Item not found in this collection.");
    case Err::ObjectClosed:
        return QStringLiteral("Object is invalid or no longer set.");
    case Err::DialogCancelled:
        return QStringLiteral("Cancel was selected.");
    default:
        // Reached by a number without a case above, so a new Err constant needs its own case to
        // get its own wording.
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void raiseError(int number, const QString& description, const QString& source) {
    // An empty description counts as not given, so a deliberately blank text cannot be raised
    // through here.
    throw RuntimeError(number, description.isEmpty() ? standardErrorText(number) : description, source);
}
