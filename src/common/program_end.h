#pragma once

#include <exception>
#include <functional>

// Thrown by the test version of EndProgram, so a test can see that the program ended and nothing more ran.
struct ProgramEnded : std::exception {
    const char* what() const noexcept override { return "program ended"; }
};

// Ends the program at once: the executable closes the databases and exits; tests throw ProgramEnded.
[[noreturn]] void EndProgram();

// Installs what EndProgram does (it must not return); returns the previous one.
using EndProgramHook = std::function<void()>;
EndProgramHook setEndProgramHook(EndProgramHook hook);
