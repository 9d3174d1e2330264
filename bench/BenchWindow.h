#pragma once

#include "shell/Form1.h"

#include <QApplication>

#include <memory>
#include <stdexcept>

namespace bench {

// The sales program's window of a window benchmark, started once and shared by its benchmarks; the benchmark's
// main closes it (closeWindow) before the application ends.
inline std::unique_ptr<shell::Form1> &windowSlot()
{
    static std::unique_ptr<shell::Form1> window;
    return window;
}

// `prepareHome` runs once, before the start-up: it builds the benchmark's home.
template <typename Prepare>
shell::Form1 &startedWindow(Prepare prepareHome)
{
    std::unique_ptr<shell::Form1> &window = windowSlot();
    if (!window) {
        prepareHome();
        window = std::make_unique<shell::Form1>();
        if (window->Form_Load() != shell::Form1::LoadResult::Loaded)
            throw std::runtime_error("the start-up failed");
        window->show();
        QApplication::processEvents();
    }
    return *window;
}

inline void closeWindow()
{
    windowSlot().reset();
}

} // namespace bench
