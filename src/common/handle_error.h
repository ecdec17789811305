#pragma once

#include "platform/runtime/runtime_error.h"

#include <functional>

// The common error routine: decides by the error's number (retry a locked row, pass over a database in
// use, repair a damaged collection, mark a cancelled dialog, or report and end the program).
void HandleError(const RuntimeError& err);

// "On error, hand the error to HandleError and go on with the next statement": runs one step.
void onErrorResumeNext(const std::function<void()>& step);

// The locked-record retry loop around one write (Update or Delete), then DBEngine::Idle with free-locks.
void retryWrite(const std::function<void()>& write);

// For event handlers (every slot, lambda connection and event override of a window goes through it):
// runs the handler; an error nobody trapped shows its number, two blanks and its text, then ends the
// program. No exception leaves it, since none may unwind through Qt's event dispatch:
// - In the program EndProgram exits the process, so nothing comes back.
// - In tests EndProgram throws ProgramEnded; it unwinds the handler (nothing more of it runs) and stops
//   here. Modal windows still in exec() are closed so their loops return (see execModal), and once the
//   program has ended runUntrapped runs no handler at all, so no later event runs either.
// A test that drives a window (clicks, keys) checks programHasEnded() afterwards; a test that calls a
// handler such as cmdUpdate_Click() directly, without runUntrapped, sees ProgramEnded thrown.
void runUntrapped(const std::function<void()>& handler);
