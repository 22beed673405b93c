// A program of the era that writes to its standard streams in every way such programs did and
// reads a line, for the tests of the console's streams. Its argument picks what it does:
//   graphics  printf, puts, putchar, std::cout, write(1) and stderr on the 640x480 screen,
//             around a box drawn between them
//   ega       a few lines in the 640x350 mode, to the bottom and past it
//   prompt    a prompt without a newline, then scanf, then the answer
//   error     the graphics error of a program that cannot open the screen
//   abort     a line written to the descriptor, then abort()
//   text      printf, std::cout and write(1) in text mode, never opening graphics
//   flood     two megabytes written to the descriptor with no call of ours between
#include <graphics.h>
#include <conio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

bool open_graphics(int mode) {
  int gd = VGA, gm = mode;
  initgraph(&gd, &gm, "");
  const int code = graphresult();
  if (code == grOk) return true;
  std::printf("Graphics error: %s\n", grapherrormsg(code));
  std::printf("Press any key to halt:");
  getch();
  std::exit(1);
}

void write_fd(int fd, const char* text) {
  if (write(fd, text, std::strlen(text)) < 0) std::exit(4);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "graphics";
  if (what == "graphics") {
    open_graphics(VGAHI);
    std::printf("printf %d\n", 42);
    std::puts("puts");
    std::putchar('c');
    std::putchar('\n');
    setcolor(LIGHTRED);
    rectangle(2, 70, 200, 120);  // below the first four text rows
    std::cout << "cout " << 7 << std::endl;
    write_fd(1, "write\n");
    std::fprintf(stderr, "stderr\n");
    std::cerr << "cerr\n";
    std::printf("tab\tbs\b!\n");
    getch();
    closegraph();
  } else if (what == "ega") {
    open_graphics(EGAHI);
    for (int i = 1; i <= 27; ++i) std::printf("line %d\n", i);
    std::printf("last");
    getch();
    closegraph();
  } else if (what == "prompt") {
    open_graphics(VGAHI);
    std::printf("Name? ");
    char name[64] = "";
    int age = 0;
    if (std::scanf("%63s", name) != 1) std::strcpy(name, "(none)");
    std::printf("Age? ");
    if (std::scanf("%d", &age) != 1) age = -1;
    std::printf("Hello, %s (%d)!\n", name, age);
    getch();
    closegraph();
  } else if (what == "error") {
    open_graphics(VGAHI);
  } else if (what == "text") {
    std::printf("printf %d\n", 1);
    std::cout << "cout " << 2 << std::endl;
    write_fd(1, "write 3\n");
    std::printf("no newline");
  } else if (what == "flood") {
    open_graphics(VGAHI);
    const std::string row(63, 'x');
    for (int i = 0; i < 32768; ++i) write_fd(1, (row + "\n").c_str());
    std::printf("done\n");
    closegraph();
  } else if (what == "abort") {
    write_fd(1, "before abort\n");
    write_fd(2, "on stderr\n");
    std::abort();
  }
  return 0;
}
