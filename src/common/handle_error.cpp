/*
 * Turns runtime errors into decisions. HandleError answers an error by setting a flag, repairing
 * the collection or ending the program; onErrorResumeNext feeds it the error of one step.
 * retryWrite builds on both, sharing gRetryUpdate and gLockRetries with HandleError, and
 * runUntrapped is the outermost guard for handlers.
 */
#include "common/handle_error.h"

#include "common/program_end.h"
#include "common/program_state.h"
#include "platform/dao/dao.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int lockedRetryLimit = 100;

QString errorText(const RuntimeError& err) {
    return err.description.isEmpty() ? standardErrorText(err.number) : err.description;
}

// The number in decimal, two blanks, the message text: how every fatal error is shown.
[[noreturn]] void reportAndEnd(const RuntimeError& err) {
    Dialogs::instance().messageBox(QString::number(err.number) + QLatin1String("  ") + errorText(err));
    EndProgram();
}

// Closes, repairs and reopens in that order; an error in one of these steps ends the program, so
// on return dbCoin has been opened again.
void repairCollection() {
    try {
        // Our own connection would hold the exclusive lock against the repair and the new open.
        if (dbCoin.isOpen())
            dbCoin.Close();
        DBEngine::RepairDatabase(gDbFile);
        dbCoin = DBEngine::OpenDatabase(gDbFile, true);
    } catch (const RuntimeError& failed) {
        reportAndEnd(failed);
    }
}

// Only reached in tests, where EndProgram throws: the windows shown with exec() below the handler
// are closed so their loops return, and execModal carries the end on past them.
void closeModalWindows() {
    // Collected before closing, since rejecting a dialog changes the set of windows; QPointer
    // turns null if one is deleted meanwhile.
    QList<QPointer<QDialog>> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() && dialog->isModal())
            open << dialog;
    }
    for (const QPointer<QDialog>& dialog : open) {
        if (dialog)
            dialog->reject();
    }
}

} // namespace

void HandleError(const RuntimeError& err) {
    switch (err.number) {
    case Err::RecordLocked:
    case Err::CouldNotUpdate:
        gRetryUpdate = true;
        ++gLockRetries;
        // Failures 1 to 99 return silently for another try; the 100th asks the user.
        if (gLockRetries < lockedRetryLimit)
            return;
        if (Dialogs::instance().messageBox(QStringLiteral("Could not update locked record.  Do you wish to try again?"),
                                           MsgButtons::YesNo, MsgIcon::None,
                                           QStringLiteral("Locked Record")) == MsgResult::Yes) {
            // Counting resumes at 1, so the question returns after 99 more failures.
            gLockRetries = 1;
            return;
        }
        // EndProgram does not return, so control cannot fall into the next case.
        EndProgram();
    case Err::FileInUse:
        return;
    case Err::DatabaseDamaged:
        repairCollection();
        return;
    case Err::ObjectNotSet:
        Dialogs::instance().messageBox(QStringLiteral("There was an error accessing the database file.  Aborting..."));
        EndProgram();
    case Err::ObjectClosed:
        Dialogs::instance().messageBox(
            QStringLiteral("An error has occurred.  You may have forgotten to close a window before packing or "
                           "backing up the program's database.  Please rerun the program."));
        EndProgram();
    case Err::DialogCancelled:
        gCancelled = true;
        return;
    default:
        reportAndEnd(err);
    }
}

void onErrorResumeNext(const std::function<void()>& step) {
    try {
        step();
    } catch (const RuntimeError& err) {
        HandleError(err);
    }
}

void retryWrite(const std::function<void()>& write) {
    gLockRetries = 0;
    // Set so that the loop runs at least once.
    gRetryUpdate = true;
    while (gRetryUpdate) {
        // Cleared before each attempt, so just a lock error raised by this attempt causes another.
        gRetryUpdate = false;
        onErrorResumeNext(write);
    }
    DBEngine::Idle(dbFreeLocks);
}

void runUntrapped(const std::function<void()>& handler) {
    if (programHasEnded())
        return;
    try {
        // Two levels are needed: reportAndEnd may throw ProgramEnded from the inner catch, and a
        // catch clause beside it would not see that.
        try {
            handler();
        } catch (const RuntimeError& err) {
            reportAndEnd(err);
        }
    } catch (const ProgramEnded&) {
        closeModalWindows();
    }
}
