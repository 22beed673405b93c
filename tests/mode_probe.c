/* Opens the VGA mode given as its argument (0, 1 or 2), outlines the whole page in white,
   draws a red line across the middle row and a green one down the middle column, and waits
   for a key: what the tests of the 4:3 presentation look at. With "lines" in place of the mode,
   in 640 x 480 and also thirty thin white lines across, 13 rows apart from row 50, and a
   yellow diagonal: what the tests of a window smaller than the page look at. */
#include <graphics.h>
#include <conio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const int lines = argc > 1 && strcmp(argv[1], "lines") == 0;
  int gd = VGA, gm = argc > 1 && !lines ? atoi(argv[1]) : VGAHI;
  initgraph(&gd, &gm, "");
  if (graphresult() != grOk) return 1;
  setcolor(WHITE);
  rectangle(0, 0, getmaxx(), getmaxy());
  setcolor(RED);
  line(1, getmaxy() / 2, getmaxx() - 1, getmaxy() / 2);
  setcolor(GREEN);
  line(getmaxx() / 2, 1, getmaxx() / 2, getmaxy() - 1);
  if (lines) {
    int k;
    setcolor(WHITE);
    for (k = 0; k < 30; k++) line(40, 50 + 13 * k, 600, 50 + 13 * k);
    setcolor(YELLOW);
    line(40, 40, 600, 440);
  }
  getch();
  closegraph();
  return 0;
}
