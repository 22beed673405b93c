/* Opens the VGA mode given as its argument (0, 1 or 2), outlines the whole page in white,
   draws a red line across the middle row and a green one down the middle column, and waits
   for a key: what the tests of the 4:3 presentation look at. */
#include <graphics.h>
#include <conio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  int gd = VGA, gm = argc > 1 ? atoi(argv[1]) : VGAHI;
  initgraph(&gd, &gm, "");
  if (graphresult() != grOk) return 1;
  setcolor(WHITE);
  rectangle(0, 0, getmaxx(), getmaxy());
  setcolor(RED);
  line(1, getmaxy() / 2, getmaxx() - 1, getmaxy() / 2);
  setcolor(GREEN);
  line(getmaxx() / 2, 1, getmaxx() / 2, getmaxy() - 1);
  getch();
  closegraph();
  return 0;
}
