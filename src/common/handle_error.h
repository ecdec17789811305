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

// For event handlers: runs the handler; an error nobody trapped shows its number, two blanks and its
// text, then ends the program.
void runUntrapped(const std::function<void()>& handler);
