// Measures a window from outside, the way a user sees it: what the X server
// shows, read back with XGetImage in a tight loop, after input made with
// XTest. Under Xvfb (started with -br, a black root) nothing else draws.
//
//   window_probe start X Y W H [--save FILE.ppm] -- COMMAND ARGS...
//       starts COMMAND, prints the microseconds from exec to the first
//       change of the region, saves that first changed image, and ends
//       COMMAND with SIGTERM.
//   window_probe click X Y W H [SETTLE_MS]
//       moves the pointer to (X, Y), waits SETTLE_MS milliseconds (100 unless
//       given), clicks there with button 1 and prints the microseconds from
//       the press to the first change of the region around it (W x H,
//       centred).
//   window_probe hold X Y W H MS
//       holds button 1 at (X, Y) while watching the region, until MS
//       milliseconds after its first change, and prints how often it changed
//       and how often it went back to a picture it had shown before (a
//       flicker). However slow the window is to answer, it is watched for MS
//       after it did.
// Coordinates are on the root window. Exit code 1 if nothing changed
// within 5 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(5);

struct Area {
  int x, y, w, h;
};

std::vector<unsigned char> grab(Display* display, const Area& r) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), r.x, r.y, r.w, r.h, AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "window_probe: XGetImage failed\n");
    std::exit(2);
  }
  std::vector<unsigned char> rgb;
  rgb.reserve(std::size_t(r.w) * r.h * 3);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      rgb.push_back((p >> 16) & 0xFF);
      rgb.push_back((p >> 8) & 0xFF);
      rgb.push_back(p & 0xFF);
    }
  XDestroyImage(image);
  return rgb;
}

void save(const std::string& path, const Area& r, const std::vector<unsigned char>& rgb) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << r.w << ' ' << r.h << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
}

long long microsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// Polls the region until it differs from `before`; the first changed image,
// or nothing after kGiveUp.
std::vector<unsigned char> waitForChange(Display* display, const Area& r, const std::vector<unsigned char>& before,
                                         Clock::time_point start) {
  while (Clock::now() - start < kGiveUp) {
    std::vector<unsigned char> now = grab(display, r);
    if (now != before) return now;
  }
  return {};
}

// Moves the pointer to (r.x, r.y), which then becomes the middle of the
// region `r`, and gives the move `settleMs` to reach the window before a
// press.
void pointAtCentre(Display* display, Area& r, int settleMs = 100) {
  XTestFakeMotionEvent(display, DefaultScreen(display), r.x, r.y, CurrentTime);
  XSync(display, False);
  r.x -= r.w / 2;
  r.y -= r.h / 2;
  usleep(useconds_t(settleMs) * 1000);
}

int usage() {
  std::fprintf(stderr,
               "usage: window_probe start X Y W H [--save FILE.ppm] -- COMMAND ARGS...\n"
               "       window_probe click X Y W H [SETTLE_MS]\n"
               "       window_probe hold X Y W H MS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return usage();
  const std::string mode = argv[1];
  Area r{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_probe: cannot open the display\n");
    return 2;
  }

  if (mode == "start") {
    int next = 6;
    std::string savePath;
    if (next + 1 < argc && std::strcmp(argv[next], "--save") == 0) {
      savePath = argv[next + 1];
      next += 2;
    }
    if (next >= argc || std::strcmp(argv[next], "--") != 0 || next + 1 >= argc) return usage();
    const std::vector<unsigned char> before = grab(display, r);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
      execvp(argv[next + 1], argv + next + 1);
      _exit(127);
    }
    const std::vector<unsigned char> first = waitForChange(display, r, before, start);
    const long long micros = microsSince(start);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (first.empty()) return 1;
    if (!savePath.empty()) save(savePath, r, first);
    std::printf("%lld\n", micros);
    return 0;
  }

  if (mode == "click" && argc <= 7) {
    pointAtCentre(display, r, argc == 7 ? std::atoi(argv[6]) : 100);
    const std::vector<unsigned char> before = grab(display, r);
    const Clock::time_point start = Clock::now();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    const bool changed = !waitForChange(display, r, before, start).empty();
    const long long micros = microsSince(start);
    if (!changed) return 1;
    std::printf("%lld\n", micros);
    return 0;
  }

  if (mode == "hold" && argc == 7) {
    pointAtCentre(display, r);
    std::vector<std::vector<unsigned char>> seen{grab(display, r)};
    int changes = 0, returns = 0;
    const long long watchMicros = std::atoll(argv[6]) * 1000;
    const Clock::time_point start = Clock::now();
    Clock::time_point firstChange;
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    while (changes == 0 ? Clock::now() - start < kGiveUp : microsSince(firstChange) < watchMicros) {
      std::vector<unsigned char> now = grab(display, r);
      if (now == seen.back()) continue;
      if (++changes == 1) firstChange = Clock::now();
      for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        if (seen[i] == now) {
          ++returns;
          break;
        }
      seen.push_back(std::move(now));
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    if (changes == 0) return 1;
    std::printf("changes %d returns %d\n", changes, returns);
    return 0;
  }
  return usage();
}
