#pragma once

#include <exception>
#include <functional>
#include <initializer_list>

namespace transfer {

// A routine that keeps going after an error, and remembers that one happened: each step runs in turn, a step that
// throws is skipped with whatever it had not done yet, and failed() turns true for good. Handlers read the flag
// where they ask whether anything went wrong so far (the connection test of the start-up, the journal upload).
class ErrorFlag
{
public:
    void run(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const std::exception &) {
            m_failed = true;
        }
    }
    void run(std::initializer_list<std::function<void()>> steps)
    {
        for (const auto &step : steps)
            run(step);
    }
    bool failed() const { return m_failed; }
    void clear() { m_failed = false; }

private:
    bool m_failed = false;
};

} // namespace transfer
