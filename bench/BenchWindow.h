#pragma once

#include "shell/TextBox.h"
#include "window/Form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace bench {

// The sales program's window of a window benchmark, started once and shared by its benchmarks; the benchmark's
// main closes it (closeWindow) before the application ends.
inline std::unique_ptr<window::Form1> &windowSlot()
{
    static std::unique_ptr<window::Form1> window;
    return window;
}

// `prepareHome` runs once, before the start-up: it builds the benchmark's home.
template <typename Prepare>
window::Form1 &startedWindow(Prepare prepareHome)
{
    std::unique_ptr<window::Form1> &window = windowSlot();
    if (!window) {
        prepareHome();
        window = std::make_unique<window::Form1>();
        if (window->Form_Load() != window::Form1::LoadResult::Loaded)
            throw std::runtime_error("the start-up failed");
        window->show();
        QApplication::processEvents();
    }
    return *window;
}

// One key as a keyboard sends it: pressed, then released.
inline void sendKey(QWidget *to, int qtKey, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

// One typed character: the box is given the text up to its last character outside the timing and without change
// events, then the last character is typed.
inline void typeLastCharacter(benchmark::State &state, shell::TextBox *box, const QString &typed)
{
    state.PauseTiming();
    {
        const QSignalBlocker quiet(box);
        box->setText(typed.chopped(1));
    }
    state.ResumeTiming();
    sendKey(box, typed.back().toUpper().unicode(), typed.right(1));
}

inline void closeWindow()
{
    windowSlot().reset();
}

} // namespace bench
