/* Fills the whole screen by recursing once per pixel through getpixel and putpixel, the way
   programs of the era filled areas: the recursion runs about 300,000 calls deep. */
#include <graphics.h>
#include <conio.h>

static int maxx, maxy;

static void fill(int x, int y)
{
    if (x < 0 || y < 0 || x > maxx || y > maxy || getpixel(x, y) != BLACK)
        return;
    putpixel(x, y, YELLOW);
    fill(x + 1, y);
    fill(x - 1, y);
    fill(x, y + 1);
    fill(x, y - 1);
}

int main(void)
{
    int gd = DETECT, gm;
    initgraph(&gd, &gm, "");
    if (graphresult() != grOk)
        return 1;
    maxx = getmaxx();
    maxy = getmaxy();
    fill(0, 0);
    closegraph();
    return 0;
}
