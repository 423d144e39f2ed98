/* Watches X windows for the side-by-side bench (peer_bench.py), with microsecond stamps on
 * the monotonic clock taken as each event arrives.
 *
 *   xwatch launch -- PROGRAM ARGS...
 *     Starts PROGRAM and follows its first top-level window: when it is mapped and when
 *     each of its first frames is drawn (XDamage). A frame counts as content when the
 *     window shows more than a handful of colours (a black or one-colour frame is blank).
 *     Prints one JSON line, then leaves PROGRAM running:
 *     {"pid":P,"window":W,"map_us":T,"first_damage_us":T,"content_us":T,"blank_frames":N}
 *     (times from just before the exec).
 *
 *   xwatch events WINDOW
 *     Prints, until its standard input closes, one line per raw input event of the whole
 *     server (XInput2: "P t" button press, "R t" button release, "K t" key press, "U t" key
 *     release) and per drawing in WINDOW ("D t"), t in microseconds of CLOCK_MONOTONIC.
 *     First line: "ready".
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

static int ignore_errors(Display *d, XErrorEvent *e) {
    (void)d;
    (void)e;
    return 0;
}

/* More than 8 distinct colours on a 12-pixel grid: a drawn screen, not a cleared one. */
static int has_content(Display *dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable) {
        return 0;
    }
    XImage *img = XGetImage(dpy, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes,
                            ZPixmap);
    if (!img) {
        return 0;
    }
    unsigned long seen[16];
    int n = 0;
    for (int y = 0; y < a.height && n <= 8; y += 12) {
        for (int x = 0; x < a.width && n <= 8; x += 12) {
            unsigned long p = XGetPixel(img, x, y);
            int known = 0;
            for (int i = 0; i < n; ++i) {
                known |= seen[i] == p;
            }
            if (!known) {
                seen[n++] = p;
            }
        }
    }
    XDestroyImage(img);
    return n > 8;
}

static int launch(char **argv) {
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xwatch: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    int dmg_event, dmg_error;
    if (!XDamageQueryExtension(dpy, &dmg_event, &dmg_error)) {
        fprintf(stderr, "xwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    long long t0 = now_us();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        execvp(argv[0], argv);
        _exit(127);
    }
    Damage damages[64];
    int count = 0;
    Window main = 0;
    long long map_us = -1, first_us = -1, content_us = -1;
    int blank = 0;
    long long deadline = t0 + 15000000LL;
    while (content_us < 0 && now_us() < deadline) {
        if (!XPending(dpy)) {
            struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 100);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        long long t = now_us();
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root &&
            !ev.xcreatewindow.override_redirect && count < 64) {
            damages[count] = XDamageCreate(dpy, ev.xcreatewindow.window,
                                           XDamageReportNonEmpty);
            ++count;
        } else if (ev.type == MapNotify && !main && !ev.xmap.override_redirect) {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, ev.xmap.window, &a) && a.width >= 100 &&
                a.height >= 100) {
                main = ev.xmap.window;
                map_us = t - t0;
            }
        } else if (ev.type == dmg_event + XDamageNotify) {
            XDamageNotifyEvent *de = (XDamageNotifyEvent *)&ev;
            XDamageSubtract(dpy, de->damage, None, None);
            if (main && de->drawable == main) {
                if (first_us < 0) {
                    first_us = t - t0;
                }
                /* Let the frame finish (one frame may come in several requests). */
                usleep(2000);
                if (has_content(dpy, main)) {
                    content_us = t - t0;
                } else {
                    ++blank;
                }
            }
        }
    }
    printf("{\"pid\":%d,\"window\":%lu,\"map_us\":%lld,\"first_damage_us\":%lld,"
           "\"content_us\":%lld,\"blank_frames\":%d}\n",
           (int)pid, (unsigned long)main, map_us, first_us, content_us, blank);
    fflush(stdout);
    for (int i = 0; i < count; ++i) {
        XDamageDestroy(dpy, damages[i]);
    }
    XCloseDisplay(dpy);
    return content_us < 0 ? 1 : 0;
}

static int events(Window w) {
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "xwatch: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    int dmg_event, dmg_error, xi_opcode, xi_event, xi_error;
    if (!XDamageQueryExtension(dpy, &dmg_event, &dmg_error) ||
        !XQueryExtension(dpy, "XInputExtension", &xi_opcode, &xi_event, &xi_error)) {
        fprintf(stderr, "xwatch: the X server lacks DAMAGE or XInput2\n");
        return 2;
    }
    /* From 2.1 on, raw events come during grabs too (a held button is one). */
    int major = 2, minor = 2;
    XIQueryVersion(dpy, &major, &minor);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {0};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
    Damage damage = XDamageCreate(dpy, w, XDamageReportNonEmpty);
    XSync(dpy, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            long long t = now_us();
            if (ev.type == dmg_event + XDamageNotify) {
                XDamageSubtract(dpy, damage, None, None);
                printf("D %lld\n", t);
            } else if (ev.type == GenericEvent && ev.xcookie.extension == xi_opcode) {
                const char *kind = ev.xcookie.evtype == XI_RawButtonPress     ? "P"
                                   : ev.xcookie.evtype == XI_RawButtonRelease ? "R"
                                   : ev.xcookie.evtype == XI_RawKeyPress      ? "K"
                                   : ev.xcookie.evtype == XI_RawKeyRelease    ? "U"
                                                                              : NULL;
                if (kind) {
                    printf("%s %lld\n", kind, t);
                }
            }
        }
        fflush(stdout);
        struct pollfd p[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {0, POLLIN, 0}};
        poll(p, 2, -1);
        if (p[1].revents) {
            char buf[64];
            if (read(0, buf, sizeof buf) <= 0) {
                break;
            }
        }
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return 0;
}

int main(int argc, char **argv) {
    if (argc >= 4 && strcmp(argv[1], "launch") == 0 && strcmp(argv[2], "--") == 0) {
        return launch(argv + 3);
    }
    if (argc == 3 && strcmp(argv[1], "events") == 0) {
        return events((Window)strtoul(argv[2], NULL, 0));
    }
    fprintf(stderr, "usage: xwatch launch -- PROGRAM ARGS... | xwatch events WINDOW\n");
    return 2;
}
