#include "common/program_end.h"

#include "common/handle_error.h"
#include "common/program_state.h"

#include <QDialog>
#include <cstdio>
#include <cstdlib>

namespace {
bool ended = false;

EndProgramHook& hook() {
    static EndProgramHook endHook;
    return endHook;
}
} // namespace

bool programHasEnded() {
    return ended;
}

void clearProgramEnded() {
    ended = false;
}

EndProgramHook setEndProgramHook(EndProgramHook newHook) {
    EndProgramHook previous = std::move(hook());
    hook() = std::move(newHook);
    return previous;
}

void EndProgram() {
    ended = true;
    if (hook()) {
        hook()();
        qFatal("the EndProgram hook returned");
    }
    // The collection is closed here because the process stops below without unwinding: static
    // destructors would otherwise run while the QApplication on main's stack still owns live windows.
    closeCollectionQuietly();
    std::fflush(nullptr);
    std::_Exit(0);
}

int execModal(QDialog& dialog) {
    const int result = dialog.exec();
    if (programHasEnded())
        EndProgram();
    return result;
}
