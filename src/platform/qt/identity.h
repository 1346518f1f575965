#pragma once
// Who the program is to the desktop. One application id names its desktop entry, its icon in
// the icon theme and the class of its windows (WM_CLASS on X11, the app id on Wayland), so
// that a taskbar groups the windows under the entry and shows the entry's icon.

#include <QImage>
#include <QString>
#include <vector>

namespace pixolo {

// Also gives every window the icon at each of these sizes (_NET_WM_ICON), for a taskbar or
// a window switcher that wants more than the title bar's 16 or 32 pixels.
void set_identity(const QString& application_id, const std::vector<QImage>& icon_sizes);

}  // namespace pixolo
