// Small acts on an X11 window for the end-to-end tests, each cheap enough that a test can repeat
// it many times on a loaded machine:
//
//   x11_window click X Y
//       moves the pointer to (X, Y) of the screen and clicks the left button there, through the
//       XTEST extension: the server takes the move before the click, so no wait is needed.
//   x11_window close WINDOW
//       asks the window to close, the way a window manager does when the user clicks the close
//       box: a WM_DELETE_WINDOW client message.
//   x11_window close-and-time WINDOW PID LIMIT
//       the same, then waits for process PID to end; prints the seconds from the request to its
//       end. Fails (status 1) when it still runs LIMIT seconds after the request.
//   x11_window destroy WINDOW
//       destroys the window on the X server, as another program can (`xdotool windowclose`
//       does): the program that made it gets only a DestroyNotify event.
//   x11_window destroy-and-time WINDOW PID LIMIT
//       the same, then waits for process PID to end, as close-and-time does.
//   x11_window find NAME SECONDS
//       waits for a viewable top-level window titled NAME and prints its id. Fails when none
//       shows within SECONDS.
//   x11_window wait-painted WINDOW SECONDS
//       waits until the window's pixel (2, 2) is white, which the window's background is once
//       its first paint has reached the screen. Fails when that takes longer than SECONDS.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool parseNumber(const char* text, unsigned long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text, &end, 0);
  return end != text && *end == '\0' && errno == 0;
}

bool parseSeconds(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value >= 0;
}

bool requestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return sent != 0;
}

bool destroyWindow(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;  // no such window
  XDestroyWindow(display, window);
  XSync(display, False);
  return true;
}

// Waits for the end of a process that is not our child: its pidfd becomes readable then.
int waitForEnd(Clock::time_point since, pid_t pid, double limit) {
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) {
    // Already gone (ESRCH) counts as ended at once.
    if (errno == ESRCH) {
      std::printf("0.000\n");
      return 0;
    }
    std::fprintf(stderr, "cannot watch process %d: %s\n", pid, std::strerror(errno));
    return 2;
  }
  const auto deadline = since + std::chrono::duration<double>(limit);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd watch{fd, POLLIN, 0};
    const int ready = poll(&watch, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready > 0) break;
    if (ready < 0 && errno == EINTR) continue;
    close(fd);
    std::printf("still running after %gs\n", limit);
    return 1;
  }
  close(fd);
  const std::chrono::duration<double> elapsed = Clock::now() - since;
  std::printf("%.3f\n", elapsed.count());
  return 0;
}

bool isPainted(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  if (attributes.map_state != IsViewable || attributes.width < 3 || attributes.height < 3) {
    return false;
  }
  XImage* image = XGetImage(display, window, 2, 2, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xFFFFFFUL) == 0xFFFFFFUL;
}

int waitPainted(Display* display, Window window, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!isPainted(display, window)) {
    if (Clock::now() >= deadline) {
      std::fprintf(stderr, "the window was not painted within %gs\n", seconds);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}

// A viewable window titled `name` among the root's children and their children (a window
// manager may put a frame around the program's own window), or 0.
Window findTitled(Display* display, Window parent, std::string_view name, int depth) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    char* title = nullptr;
    if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
      if (name == title) found = children[i];
      XFree(title);
    }
    if (found == 0 && depth > 0) found = findTitled(display, children[i], name, depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int findWindow(Display* display, std::string_view name, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (const Window window = findTitled(display, DefaultRootWindow(display), name, 1)) {
      std::printf("%lu\n", window);
      return 0;
    }
    if (Clock::now() >= deadline) {
      std::fprintf(stderr, "no window titled \"%s\" within %gs\n", name.data(), seconds);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int click(Display* display, int x, int y) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the X server has no XTEST extension\n");
    return 2;
  }
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
  return 0;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s find NAME SECONDS\n"
               "       %s click X Y\n"
               "       %s close WINDOW\n"
               "       %s close-and-time WINDOW PID LIMIT\n"
               "       %s destroy WINDOW\n"
               "       %s destroy-and-time WINDOW PID LIMIT\n"
               "       %s wait-painted WINDOW SECONDS\n",
               program, program, program, program, program, program, program);
  return 2;
}

// Errors on a window that went away mid-request are answered by the waits above, not here.
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage(argv[0]);
  const std::string_view verb = argv[1];
  if (verb == "find") {
    double seconds = 0;
    if (argc != 4 || !parseSeconds(argv[3], seconds)) return usage(argv[0]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      std::fprintf(stderr, "cannot open the display\n");
      return 2;
    }
    XSetErrorHandler(ignoreXError);
    const int status = findWindow(display, argv[2], seconds);
    XCloseDisplay(display);
    return status;
  }
  if (verb == "click") {
    unsigned long x = 0;
    unsigned long y = 0;
    if (argc != 4 || !parseNumber(argv[2], x) || !parseNumber(argv[3], y)) return usage(argv[0]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      std::fprintf(stderr, "cannot open the display\n");
      return 2;
    }
    const int status = click(display, static_cast<int>(x), static_cast<int>(y));
    XCloseDisplay(display);
    return status;
  }
  unsigned long window = 0;
  if (!parseNumber(argv[2], window)) {
    std::fprintf(stderr, "not a window id: %s\n", argv[2]);
    return 2;
  }
  unsigned long pid = 0;
  double seconds = 0;
  const bool destroy = verb == "destroy" || verb == "destroy-and-time";
  if (verb == "close" || verb == "destroy") {
    if (argc != 3) return usage(argv[0]);
  } else if (verb == "close-and-time" || verb == "destroy-and-time") {
    if (argc != 5 || !parseNumber(argv[3], pid) || !parseSeconds(argv[4], seconds)) {
      return usage(argv[0]);
    }
  } else if (verb == "wait-painted") {
    if (argc != 4 || !parseSeconds(argv[3], seconds)) return usage(argv[0]);
  } else {
    return usage(argv[0]);
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignoreXError);
  int status = 0;
  if (verb == "wait-painted") {
    status = waitPainted(display, window, seconds);
  } else {
    const Clock::time_point asked = Clock::now();
    if (!(destroy ? destroyWindow(display, window) : requestClose(display, window))) {
      status = 1;
    } else if (verb.ends_with("-and-time")) {
      status = waitForEnd(asked, static_cast<pid_t>(pid), seconds);
    }
  }
  XCloseDisplay(display);
  return status;
}
