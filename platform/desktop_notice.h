// A short notice on the desktop for a program that has no window and whose terminal nobody sees
// (a launch wrapper): shown without holding the caller up for more than a moment.
#pragma once

#include <string>

namespace tessaly {

// How long a notice stays before it closes by itself.
constexpr int kNoticeSeconds = 15;

// Shows the notice: on Linux through the desktop's notifiers found on PATH (notify-send, else a
// dialog from zenity or kdialog), the next tried when one cannot run or fails, each waited for a
// second at most, so that a dialog left open does not keep the caller waiting; on Windows in a
// message box that closes by itself. False when no notifier could show it.
bool ShowDesktopNotice(const std::string& utf8Title, const std::string& utf8Text);

// Shows a longer text in a window where the player can select it and copy it, and waits until
// the window is closed: on Linux zenity's text view, else kdialog's text box, found on PATH; on
// Windows a message box (Ctrl+C copies its text). False when there is no way to show it.
bool ShowTextToCopy(const std::string& utf8Title, const std::string& utf8Text);

}  // namespace tessaly
