// A small program for the backend tests: opens graphics, draws a white frame around the screen
// and a red dot, then ends as the argument says: "key" (waits for a key, closes), "assert"
// (a failed assertion), "exit" (std::exit without closegraph), "return" (returns from main
// without closegraph). With WIREKIT_PROBE_PIDFILE set it first writes its process id there.
// "mouse" and "buttons" report the mouse, "delay" times a delay, "steps" draws eight squares
// a quarter of a second apart and times them, "sound" beeps, "frames"
// writes snapshots until it is killed, "unprivileged" runs as "key" without root's rights,
// "site" obeys mouse commands from standard input, "keys" reports the codes of keys.
// "frame" and "unheld" draw a blue screen and wait for a key before adding a yellow band:
// "frame" does it all inside beginframe/endframe, "unheld" without them (see below).
// "end-HOW", after a key, writes "held: HOW" to standard error and ends without closegraph by
// HOW: abort, segv, fpe (each raised), pipe (a write to a pipe nobody reads), alarm (alarm's
// signal), _exit, quick_exit, or wait (says "<pidfile>.ready" and waits to be killed).
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "runtime/check.h"
#include "surface/conio.h"
#include "surface/dos.h"
#include "surface/frame.h"
#include "surface/graphics.h"
#include "mouse/m100.h"

namespace {

// The "end-HOW" modes: the program ends with graphics open, the way it is told.
[[noreturn]] void end_by(const char* how) {
  getch();
  std::fprintf(stderr, "held: %s\n", how);
  if (std::strcmp(how, "abort") == 0) std::abort();
  if (std::strcmp(how, "segv") == 0) raise(SIGSEGV);
  if (std::strcmp(how, "fpe") == 0) raise(SIGFPE);
  if (std::strcmp(how, "pipe") == 0) {
    int ends[2];
    if (pipe(ends) == 0) {
      close(ends[0]);
      const ssize_t n = write(ends[1], "x", 1);  // SIGPIPE
      (void)n;
    }
  }
  if (std::strcmp(how, "alarm") == 0) {
    alarm(1);
    for (;;) pause();
  }
  if (std::strcmp(how, "_exit") == 0) _exit(7);
  if (std::strcmp(how, "quick_exit") == 0) std::quick_exit(8);
  if (const char* pidfile = std::getenv("WIREKIT_PROBE_PIDFILE")) {
    if (std::FILE* f = std::fopen((std::string(pidfile) + ".ready").c_str(), "w")) std::fclose(f);
  }
  for (;;) pause();
}

// Every change of the left button and the cursor, read through functions 3, 5 and 6, until a
// key comes.
void report_buttons() {
  std::printf("mouse %u\n", unsigned{wirekit::initmouse()});
  unsigned last[3] = {~0u, ~0u, ~0u};
  while (!kbhit()) {
    std::uint16_t x = 0, y = 0, px = 0, py = 0, rx = 0, ry = 0;
    const unsigned b = wirekit::getsite(&x, &y);
    const unsigned pressed = wirekit::getpress(0, &px, &py);
    const unsigned released = wirekit::getrelease(0, &rx, &ry);
    if (b != last[0] || x != last[1] || y != last[2] || pressed > 0 || released > 0) {
      std::printf("buttons %u at %u %u", b, unsigned{x}, unsigned{y});
      if (pressed > 0) std::printf(", pressed %u at %u %u", pressed, unsigned{px}, unsigned{py});
      if (released > 0) std::printf(", released %u at %u %u", released, unsigned{rx}, unsigned{ry});
      std::printf("\n");
      std::fflush(stdout);
      last[0] = b;
      last[1] = x;
      last[2] = y;
    }
    delay(5);
  }
}

// Frames of noise, one snapshot each, as fast as they can be written.
[[noreturn]] void write_frames() {
  unsigned seed = 1;
  for (;;) {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        seed = seed * 1103515245u + 12345u;
        putpixel(x, y, static_cast<int>(seed >> 28));
      }
    }
    cleardevice();
  }
}

// Root's rights dropped for the user nobody, so that file permissions hold.
void drop_root() {
  if (geteuid() != 0) return;
  if (setgid(65534) != 0 || setuid(65534) != 0) std::exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  const char* how = argc > 1 ? argv[1] : "key";
  if (std::strcmp(how, "unprivileged") == 0) drop_root();
  if (const char* pidfile = std::getenv("WIREKIT_PROBE_PIDFILE")) {
    if (std::FILE* f = std::fopen(pidfile, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  int driver = 0, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != 0) return 1;
  setcolor(15);
  line(0, 0, 639, 0);
  line(639, 0, 639, 479);
  line(639, 479, 0, 479);
  line(0, 479, 0, 0);
  putpixel(320, 240, 4);
  if (std::strcmp(how, "mouse") == 0) {
    // Reports the reset status, shows the cursor at (100, 50), then every position the pointer
    // takes until a key comes.
    std::printf("mouse %u\n", unsigned{wirekit::initmouse()});
    wirekit::showsite();
    wirekit::setsite(100, 50);
    int x = -1, y = -1;
    while (!kbhit()) {
      const auto& m = wirekit::surface::mouse_driver();
      if (m.x() != x || m.y() != y) {
        x = m.x();
        y = m.y();
        std::printf("at %d %d\n", x, y);
        std::fflush(stdout);
      }
      usleep(10000);
    }
    closegraph();
    return 0;
  }
  if (std::strcmp(how, "site") == 0) {
    // One command a line: "vbound" (rows 0 to 500), "site X Y" (the program moves the cursor) or
    // "poll" (a few kbhit calls, which bring in the window's events); each is answered with
    // the driver's position. Ends at the end of standard input.
    wirekit::initmouse();
    wirekit::showsite();
    for (std::string line; std::getline(std::cin, line);) {
      std::istringstream in(line);
      std::string command;
      int a = 0, b = 0;
      in >> command >> a >> b;
      if (command == "vbound") {
        wirekit::SetVerBound();  // 0 to 500, past the screen's last row
      } else if (command == "site") {
        wirekit::setsite(std::uint16_t(a), std::uint16_t(b));
      }
      for (int i = 0; i < 10; ++i) {
        kbhit();
        usleep(10000);
      }
      const auto& m = wirekit::surface::mouse_driver();
      std::printf("at %d %d\n", m.x(), m.y());
      std::fflush(stdout);
    }
    closegraph();
    return 0;
  }
  if (std::strcmp(how, "keys") == 0) {
    // The codes of every key until 'q' (at most 64), printed once graphics are closed.
    std::string codes;
    for (int c = getch(), n = 0; c != 'q' && n < 64; c = getch(), ++n)
      codes.append(1, ' ').append(std::to_string(c));
    closegraph();
    std::printf("keys%s.\n", codes.c_str());
    return 0;
  }
  if (std::strcmp(how, "buttons") == 0) {
    report_buttons();
    closegraph();
    return 0;
  }
  if (std::strcmp(how, "steps") == 0) {
    // Eight small squares a quarter of a second apart, for the timing of recordings.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) {
      setfillstyle(SOLID_FILL, i + 1);
      bar(i * 10, 0, i * 10 + 9, 9);
      delay(250);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("stepped %lld\n", static_cast<long long>(ms.count()));
    std::fflush(stdout);
  }
  if (std::strcmp(how, "delay") == 0) {
    std::printf("delaying\n");
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    delay(3000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::printf("delayed %lld\n", static_cast<long long>(ms.count()));
    std::fflush(stdout);
  }
  if (std::strcmp(how, "sound") == 0) {
    sound(440);
    delay(1000);
    nosound();
    delay(300);
  }
  if (std::strcmp(how, "frames") == 0) write_frames();
  if (std::strcmp(how, "return") == 0) {
    getch();
    return 0;
  }
  if (std::strcmp(how, "frame") == 0 || std::strcmp(how, "unheld") == 0) {
    // The first key starts the frame; "<pidfile>.drawn" says when its first half is on the
    // screen model; the program then keeps drawing and polling until the next key.
    const bool held = std::strcmp(how, "frame") == 0;
    getch();
    if (held) beginframe();
    setfillstyle(1, 1);
    bar(0, 0, 639, 479);
    if (const char* pidfile = std::getenv("WIREKIT_PROBE_PIDFILE")) {
      if (std::FILE* f = std::fopen((std::string(pidfile) + ".drawn").c_str(), "w")) std::fclose(f);
    }
    while (!kbhit()) {
      putpixel(320, 240, 1);
      usleep(5000);
    }
    getch();
    setfillstyle(1, 14);
    bar(0, 200, 639, 280);
    if (held) endframe();
  }
  if (std::strncmp(how, "end-", 4) == 0) end_by(how + 4);
  if (std::strcmp(how, "assert") == 0) {
    getch();
    WIREKIT_CHECK(driver == 0);
  }
  if (std::strcmp(how, "exit") == 0) {
    getch();
    std::exit(0);
  }
  const int key = getch();
  closegraph();
  std::printf("key %d\n", key);
  return 0;
}
