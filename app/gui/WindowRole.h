#pragma once

namespace tav::gui {

// Assistive technology meets a plain widget that is a window of its own (the help, the report
// viewer, the status window) as a window, named by its title: the toolkit would present it as a
// mere filler, and a screen reader switching to it would announce no window. Each such window
// calls this as it is made; the first call teaches the toolkit, the others do nothing.
void announceAsWindow();

}  // namespace tav::gui
