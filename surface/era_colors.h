/* The 16 colours of the era's adapters, as graphics.h and conio.h both name them: either
   header alone, or both in any order, defines them once. Plain C. */
#ifndef WIREKIT_SURFACE_COLORS
#define WIREKIT_SURFACE_COLORS

enum COLORS {
  BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
  DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

#endif
