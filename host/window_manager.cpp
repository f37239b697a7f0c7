/*
 * Looks on the X root window for the property by which an EWMH window manager announces itself;
 * without an X11 window it answers true.
 */
#include "host/window_manager.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace zq::host {

bool window_manager_present(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // True here means look up only: None says that the name was never registered on this display,
    // so no manager can have set the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &value);
    const bool present = status == Success && type == XA_WINDOW && items == 1;
    if (value) XFree(value);
    return present;
}

} // namespace zq::host
