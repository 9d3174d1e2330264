#pragma once

#include <exception>
#include <functional>
#include <initializer_list>

namespace core {

// Runs the steps of a routine that keeps going after an error: each step runs in turn, and a step that fails is
// skipped with whatever it had not done yet. Only exceptions derived from std::exception are swallowed.
inline void ResumeNext(std::initializer_list<std::function<void()>> steps)
{
    for (const auto &step : steps) {
        try {
            step();
        } catch (const std::exception &) {
        }
    }
}

} // namespace core
