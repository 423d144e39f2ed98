// What the desktop host does differently in a browser page: links open in a new tab and
// sharing goes through the page (Web Share, else the clipboard). Saves reach the browser's
// storage through persistSaves(). Everything here is a no-op outside the browser build.
#pragma once

#include "platform/desktop/DesktopHost.h"

namespace platform::web {

// Points the host's program starter and sharing at the page.
void useBrowserServices(desktop::Services& services);

// Asks the page to copy the saves folder to the browser's storage now (it folds calls that
// come while a copy runs into one more copy).
void persistSaves();

}  // namespace platform::web
