#pragma once

class QObject;

namespace shell {

// Tells a watcher outside the program (a start-up measurement) that the main window is idle and usable: once the
// first activation has readied the window and the events that queued meanwhile (its painting among them) are
// handled, the line "velmaris idle" goes to standard output. Only when the environment asks for it
// (VELMARIS_REPORT_IDLE=1); otherwise nothing is queued and nothing written.
void reportIdleWhenAsked(QObject &window);

} // namespace shell
