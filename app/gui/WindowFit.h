#pragma once

#include <QSize>

class QWidget;

namespace tav::gui {

// Resizes the child window that holds `content` (or `content` itself when it is a window of its
// own) to show all of `content` as its layout asks, room for a vertical scroll bar added, never
// more than the area that holds the child window and never less than a window in which a few
// rows of results can be read. Lists and grids ask for all their rows and columns when their
// size policy adjusts to their contents. A maximised child window stays as it is.
void fitWindowToContents(QWidget* content);

// The program's main window while it is open; null before it opens and after it closes.
QWidget* programMainWindow();

// Moves the window `window` (a window of its own) over the middle of the program's main window,
// kept on that window's screen, so that it opens where the user works. Without a main window it
// stays where it is.
void placeOverMainWindow(QWidget* window);

// Makes the window `window` (a window of its own) no larger than the room on its screen, as far as
// its least size lets it (a window whose contents need more scrolls them), and moves it as little
// as it takes to show it whole there: a window that grew past the screen's edge is brought back.
// A maximised or full-screen window stays as it is. With `wanted`, the window is given that size
// as far as the screen holds it, with its place in one request (a window that grows); a maximised
// or full-screen window, or one on no screen, is given it whole.
void keepOnScreen(QWidget* window, QSize wanted = QSize());

// From now on, every window of its own that the program shows is kept on its screen as it opens
// (see keepOnScreen): a window made for a larger screen still shows its edges and its buttons.
// The first call does it; the others do nothing.
void keepWindowsOnScreen();

}  // namespace tav::gui
