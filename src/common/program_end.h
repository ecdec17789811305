#pragma once

#include <exception>
#include <functional>

class QDialog;

// Thrown by the test version of EndProgram, so a test can see that the program ended and nothing more ran.
struct ProgramEnded : std::exception {
    const char* what() const noexcept override { return "program ended"; }
};

// Ends the program at once: the executable closes the databases and exits; tests throw ProgramEnded.
[[noreturn]] void EndProgram();

// Set by EndProgram before it does anything else; once set, runUntrapped runs no further handler, so no
// event runs after the end even in tests, where EndProgram only throws. Cleared by resetProgramState.
bool programHasEnded();
void clearProgramEnded();

// Shows a modal window (QDialog::exec) and ends the caller too when the program ended while the window
// was open: in tests the handler that ended it stopped at its runUntrapped, which closed the modal
// windows so their loops return; this carries the end on past exec() so the caller runs no further.
int execModal(QDialog& dialog);

// Installs what EndProgram does (it must not return); returns the previous one.
using EndProgramHook = std::function<void()>;
EndProgramHook setEndProgramHook(EndProgramHook hook);
