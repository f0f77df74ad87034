#pragma once

class QWidget;

namespace WindowButtons {

// A fixed window with no minimise or maximise button.  Qt already says so in
// the Motif hints most window managers read; Openbox deliberately ignores
// those for its buttons and only leaves them off toolbar-type windows, so
// there the window is also typed as a toolbar (its dialog type follows as
// the fallback).  Call before the window is first shown.
void removeMinimizeMaximize(QWidget *window);

} // namespace WindowButtons
