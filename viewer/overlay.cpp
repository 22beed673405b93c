// Each text sits on a cleared band of its own, so that the wireframe under it never makes it
// hard to read.
#include "viewer/overlay.h"

#include <algorithm>

#include "surface/graphics.h"
#include "viewer/view.h"

namespace wkview {
namespace {

constexpr int text_colour = 7, help_colour = 15, frame_colour = 8;

void plain_text() {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
}

}  // namespace

void draw_status(const Status& status) {
  setfillstyle(SOLID_FILL, 0);
  bar(0, status_top, getmaxx(), getmaxy());
  plain_text();
  setcolor(text_colour);
  outtextxy(4, status_top + 2, status.file.c_str());
  outtextxy(4, status_top + 14, status.view.c_str());
}

void draw_help() {
  const char* const* lines = help_lines();
  int count = 0, width = 0;
  plain_text();
  for (; lines[count] != nullptr; ++count) width = std::max(width, textwidth(lines[count]));
  const int left = 12, top = 12, step = 12;
  const int right = left + width + 16, bottom = top + count * step + 12;
  setfillstyle(SOLID_FILL, 0);
  bar(left, top, right, bottom);
  setcolor(frame_colour);
  rectangle(left, top, right, bottom);
  setcolor(help_colour);
  for (int i = 0; i < count; ++i) outtextxy(left + 8, top + 8 + i * step, lines[i]);
}

}  // namespace wkview
