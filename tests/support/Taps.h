#pragma once

class QWidget;

namespace support {

// A finger's tap at the widget's centre, dispatched as the window system dispatches it (press, then release).
void tapCentre(QWidget &widget);

} // namespace support
