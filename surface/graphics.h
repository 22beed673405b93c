// The graphics API that the programs and the library draw through: a 640x480 16-colour VGA
// surface, shown by the backend that WIREKIT_SURFACE chooses (window, terminal or headless).
//
// Before initgraph succeeds and after closegraph, drawing calls do nothing. Coordinates are
// taken as 16-bit values and pixels off the screen are skipped; colours are taken modulo 16.
#pragma once

// Driver and mode numbers accepted by initgraph.
constexpr int DETECT = 0;  // choose the best adapter: VGA, mode 2
constexpr int VGA = 9;
constexpr int VGAHI = 2;   // 640x480, 16 colours

// Write modes of setwritemode; fill patterns of setfillstyle.
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int EMPTY_FILL = 0;  // fills with the background colour 0
constexpr int SOLID_FILL = 1;  // every pattern other than 0 fills solid

// Result codes of graphresult; grapherrormsg gives a text for each.
enum wirekit_graphics_error : int {
  grOk = 0,
  grNoDisplay = -2,         // no backend could be opened
  grInvalidDriver = -4,
  grInvalidMode = -10,
  grUnknownSurface = -20,   // WIREKIT_SURFACE names no backend
  grSurfaceUnavailable = -21,  // the backend asked for cannot open here
};

struct palettetype {
  unsigned char size;
  signed char colors[16];
};

// Opens the surface. Driver 0 detects VGA and sets *graphdriver = 9, *graphmode = 2; driver 9
// with mode 2 opens it; anything else fails. The driver directory is ignored.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
// The code of the last failed operation, or 0; reading it resets it to 0.
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();
void cleardevice();

void setwritemode(int mode);  // 0 copy, 1 exclusive-or; other values are ignored
void setcolor(int color);
void line(int x0, int y0, int x1, int y1);
void putpixel(int x, int y, int color);
int getmaxx();  // 639
int getmaxy();  // 479

// size 16 and the hardware colour (0-63) in each palette register.
void getpalette(palettetype* palette);
// Sets the DAC entry of hardware colour `colornum` (0-63; others are ignored). Each level keeps
// the top six bits of the value's low byte.
void setrgbpalette(int colornum, int red, int green, int blue);
void setfillstyle(int pattern, int color);
void bar(int left, int top, int right, int bottom);
