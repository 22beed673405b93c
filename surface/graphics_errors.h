/* Result codes of graphresult, shared by the public graphics calls and the session below them.
   Plain C so that C programs of the era can compare against them. */
#ifndef WIREKIT_SURFACE_GRAPHICS_ERRORS_H
#define WIREKIT_SURFACE_GRAPHICS_ERRORS_H

#include "era_main.h"

enum graphics_errors {
  grOk = 0,
  grNoInitGraph = -1,    /* a drawing call before initgraph or after closegraph */
  grNotDetected = -2,    /* no display: no window opens and standard output is no terminal */
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,     /* floodfill could not have its working memory */
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,         /* a bad argument: the call changed nothing */
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidVersion = -18,
  /* Choosing the surface: codes of our own, outside the library's list. */
  grUnknownSurface = -20,      /* WIREKIT_SURFACE names no backend */
  grSurfaceUnavailable = -21   /* the backend asked for cannot open here */
};

#endif
