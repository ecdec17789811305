#pragma once

#include "platform/runtime/runtime_error.h"

#include <functional>

// The run-time error that `action` raises; an error with number 0 when it raises none.
inline RuntimeError raisedError(const std::function<void()>& action) {
    try {
        action();
    } catch (const RuntimeError& err) {
        return err;
    }
    return {};
}

// The number of the run-time error that `action` raises, 0 when it raises none.
inline int errorNumberOf(const std::function<void()>& action) {
    return raisedError(action).number;
}
