/* The graphics calls of the 16-colour EGA/VGA library of the era: a surface in the EGA or VGA
   modes (640x480 by default) shown by the backend that WIREKIT_SURFACE chooses (window,
   terminal or headless). Plain C, so that C and C++ programs of the era build against it
   unchanged.

   Before initgraph succeeds and after closegraph, drawing calls draw nothing and set
   grNoInitGraph. Coordinates are taken as 16-bit values, relative to the viewport; colours are
   taken modulo 16. The README lists every call with the choices it makes. */
#ifndef WIREKIT_SURFACE_GRAPHICS_H
#define WIREKIT_SURFACE_GRAPHICS_H

#include "era_main.h"
#include "graphics_errors.h"
#include "era_libc.h"
#include "era_colors.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Drivers and modes of initgraph. Of the drivers, EGA and VGA open. */
enum graphics_drivers {
  CURRENT_DRIVER = -1, DETECT = 0, CGA, MCGA, EGA, EGA64, EGAMONO, IBM8514, HERCMONO, ATT400, VGA,
  PC3270
};
enum graphics_modes { EGALO = 0, EGAHI = 1, VGALO = 0, VGAMED = 1, VGAHI = 2 };

/* Write modes of setwritemode and operations of putimage. */
enum putimage_ops { COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT };

enum line_styles { SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };

enum fill_patterns {
  EMPTY_FILL, SOLID_FILL, LINE_FILL, LTSLASH_FILL, SLASH_FILL, BKSLASH_FILL, LTBKSLASH_FILL,
  HATCH_FILL, XHATCH_FILL, INTERLEAVE_FILL, WIDE_DOT_FILL, CLOSE_DOT_FILL, USER_FILL
};

#define MAXCOLORS 15

struct palettetype {
  unsigned char size;
  signed char colors[MAXCOLORS + 1];
};
struct linesettingstype { int linestyle; unsigned upattern; int thickness; };
struct fillsettingstype { int pattern; int color; };
struct viewporttype { int left, top, right, bottom; int clip; };
struct arccoordstype { int x, y; int xstart, ystart, xend, yend; };

/* Opening and closing. Driver 0 detects VGA and sets *graphdriver = 9, *graphmode = 2;
   EGA with modes 0-1 and VGA with modes 0-2 open; other drivers fail with grInvalidDriver,
   other modes with grInvalidMode. The driver directory is ignored. */
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void);  /* the last failure's code, or 0; reading it resets it to 0 */
const char* grapherrormsg(int errorcode);
void closegraph(void);
void graphdefaults(void);
int getmaxx(void);
int getmaxy(void);

/* Modes and pages. EGA: EGALO 640x200 with 4 pages, EGAHI 640x350 with 2. VGA: VGALO 640x200
   with 4 pages, VGAMED 640x350 with 2, VGAHI 640x480 with 1. Every mode is shown at 4:3.
   Drawing goes to the active page, the visual page is shown; a page the mode lacks sets
   grError and changes nothing. */
void detectgraph(int* graphdriver, int* graphmode);
int getgraphmode(void);
void setgraphmode(int mode); /* clears every page and restores graphdefaults */
int getmaxmode(void);
void getmoderange(int graphdriver, int* lomode, int* himode); /* -1, -1 for other drivers */
char* getmodename(int mode_number);
char* getdrivername(void);
void restorecrtmode(void); /* shows the text screen, as it was kept, until setgraphmode */
void setactivepage(int page);
void setvisualpage(int page);

/* Linked-in drivers and fonts: ours are built in, so registering one of these symbols
   succeeds (the driver's or font's number) and changes nothing; any other pointer gives
   grInvalidDriver or grInvalidFont. */
int registerbgidriver(void (*driver)(void));
int registerbgifont(void (*font)(void));
int registerfarbgidriver(void* driver);
int registerfarbgifont(void* font);
void EGAVGA_driver(void);
void CGA_driver(void);
void Herc_driver(void);
void triplex_font(void);
void small_font(void);
void sansserif_font(void);
void gothic_font(void);
extern int EGAVGA_driver_far[];
extern int CGA_driver_far[];
extern int Herc_driver_far[];
extern int triplex_font_far[];
extern int small_font_far[];
extern int sansserif_font_far[];
extern int gothic_font_far[];

/* Clearing and the viewport. */
void cleardevice(void);
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(struct viewporttype* viewport);
void clearviewport(void);

/* Colours and the palette. */
void setcolor(int color);
int getcolor(void);
int getmaxcolor(void);
void setbkcolor(int color);
int getbkcolor(void);
void setpalette(int colornum, int color);
void setallpalette(const struct palettetype* palette);
void getpalette(struct palettetype* palette);
struct palettetype* getdefaultpalette(void);
int getpalettesize(void);
void setrgbpalette(int colornum, int red, int green, int blue);

/* Pixels, the current position and lines. */
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx(void);
int gety(void);
void line(int x0, int y0, int x1, int y1);
void lineto(int x, int y);
void linerel(int dx, int dy);
void setwritemode(int mode);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(struct linesettingstype* lineinfo);

/* Shapes. Angles are degrees counter-clockwise from 3 o'clock. */
void rectangle(int left, int top, int right, int bottom);
void drawpoly(int numpoints, const int* polypoints);
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void getarccoords(struct arccoordstype* arccoords);
void getaspectratio(int* xasp, int* yasp);
void setaspectratio(int xasp, int yasp);

/* Fills. */
void setfillstyle(int pattern, int color);
void setfillpattern(const char* upattern, int color);
void getfillsettings(struct fillsettingstype* fillinfo);
void getfillpattern(char* pattern);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void fillpoly(int numpoints, const int* polypoints);
void fillellipse(int x, int y, int xradius, int yradius);
void pieslice(int x, int y, int stangle, int endangle, int radius);
void sector(int x, int y, int stangle, int endangle, int xradius, int yradius);
void floodfill(int x, int y, int border);

/* Images: a block of imagesize() bytes, its width and height first, then the pixels. */
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

/* Text. Font 0 is an 8x8 bitmap of code page 437 scaled by whole factors, fonts 1 to 10 are
   stroked (Hershey fonts) and scale smoothly; the README names each. Text is drawn in the
   current colour and write mode, relative to the viewport and clipped to it. */
enum font_names {
  DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, SANS_SERIF_FONT, GOTHIC_FONT, SCRIPT_FONT,
  SIMPLEX_FONT, TRIPLEX_SCR_FONT, COMPLEX_FONT, EUROPEAN_FONT, BOLD_FONT
};
enum text_directions { HORIZ_DIR, VERT_DIR };  /* VERT_DIR: upward, turned a quarter left */
#define USER_CHAR_SIZE 0                      /* charsize 0: the size of setusercharsize */
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

struct textsettingstype { int font; int direction; int charsize; int horiz; int vert; };

/* outtext draws at the current position and, with LEFT_TEXT in HORIZ_DIR, moves it right by
   textwidth; outtextxy leaves it. */
void outtext(const char* textstring);
void outtextxy(int x, int y, const char* textstring);
/* A font number other than 0-10 sets grInvalidFontNum, and a direction other than 0-1 or a
   charsize other than 0-10 sets grError; both change nothing. Stroked fonts are unscaled at
   charsize 4 (the triplex 28 pixels high, the small font 7) and scaled at 1 to 10 by 3/5,
   2/3, 3/4, 1, 4/3, 5/3, 2, 8/3, 3 and 10/3. */
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);          /* others: grError, nothing changes */
void setusercharsize(int multx, int divx, int multy, int divy);  /* each 1-32767, or grError */
int textwidth(const char* textstring);             /* pixels, at most 32767 */
int textheight(const char* textstring);
void gettextsettings(struct textsettingstype* texttypeinfo);

/* delay of <dos.h>, which programs of the era also call with only this header included: C let
   them call it undeclared, C++ needs it declared. */
void delay(unsigned milliseconds);

#ifdef __cplusplus
}
#endif

#endif
