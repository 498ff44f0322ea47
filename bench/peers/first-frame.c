/* Starts a program and prints how many seconds pass from its exec until
 * something is drawn on the X screen (any pixel of the root window differs
 * from what it showed before the start), or -1 after the timeout. The
 * program is then stopped. Usage: first-frame TIMEOUT_SECONDS PROGRAM ARGS... */
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* A coarse grid of the screen is enough: a first frame covers far more than one cell. */
static unsigned long sample(Display* display, Window root, int width, int height, unsigned long* cells, int count) {
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image) {
        return 0;
    }
    unsigned long changed = 0;
    int i = 0;
    for (int y = 2; y < height && i < count; y += 8) {
        for (int x = 2; x < width && i < count; x += 8, ++i) {
            const unsigned long pixel = XGetPixel(image, x, y);
            if (cells[i] != pixel) {
                ++changed;
            }
        }
    }
    XDestroyImage(image);
    return changed;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s TIMEOUT_SECONDS PROGRAM ARGS...\n", argv[0]);
        return 2;
    }
    const double timeout = atof(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first-frame: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    const int width = attributes.width;
    const int height = attributes.height;
    const int count = ((width + 7) / 8) * ((height + 7) / 8);
    unsigned long* cells = calloc((size_t)count, sizeof *cells);
    XImage* image = XGetImage(display, root, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!cells || !image) {
        fprintf(stderr, "first-frame: cannot read the screen\n");
        return 2;
    }
    int i = 0;
    for (int y = 2; y < height && i < count; y += 8) {
        for (int x = 2; x < width && i < count; x += 8, ++i) {
            cells[i] = XGetPixel(image, x, y);
        }
    }
    XDestroyImage(image);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        /* Only the figure goes to our output. */
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double seen = -1;
    /* A window that only maps (a plain background) is not a drawn frame: more than 2 % of the screen must change. */
    while (now() - start < timeout) {
        if (sample(display, root, width, height, cells, count) > (unsigned long)count / 50) {
            seen = now() - start;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            break;
        }
        usleep(2000);
    }
    printf("%.3f\n", seen);
    fflush(stdout);
    kill(-child, SIGTERM);
    kill(child, SIGTERM);
    usleep(300000);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    free(cells);
    XCloseDisplay(display);
    return seen < 0 ? 1 : 0;
}
