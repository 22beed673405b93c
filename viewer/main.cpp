// wkview: shows a polygon scene file or a graph data file as a wireframe that the keys turn,
// zoom, move, clip and project. Every frame is drawn whole before it is shown.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "mouse/m100.h"
#include "surface/conio.h"
#include "surface/dos.h"
#include "surface/frame.h"
#include "surface/graphics.h"
#include "viewer/load.h"
#include "viewer/options.h"
#include "viewer/overlay.h"
#include "viewer/render.h"
#include "viewer/view.h"

namespace {

using namespace wkview;

// Standard output flushed and closed, and any write to it that failed, as the end of a run
// that printed: output lost on a full disk or a closed descriptor is an error, not a success.
int output_written(int status) {
  const bool failed = std::ferror(stdout) != 0;
  if (std::fflush(stdout) == 0 && std::fclose(stdout) == 0 && !failed) return status;
  std::fprintf(stderr, "wkview: cannot write standard output: %s\n",
               failed && errno == 0 ? "write error" : std::strerror(errno));
  return 1;
}

int usage_error(const std::string& error) {
  std::fprintf(stderr, "wkview: %s\n%s", error.c_str(), usage_text());
  return 2;
}

void print_listing(const Loaded& loaded, const Options& options) {
  std::fputs(loaded.listing.c_str(), stdout);
  if (options.format == Format::scene) {
    if (!loaded.listing.empty() && loaded.listing.back() != '\n') std::fputc('\n', stdout);
  } else if (loaded.model) {
    std::printf("%d vertices, %d edges\n", loaded.model->vertices(), loaded.model->edges());
  }
}

// What the status lines say of the file.
struct Subject {
  std::string name;  // the file's own name, without its folder
  const char* unit;  // what `count` counts
  int count;
  int vertices;
};

Subject subject_of(const Options& options, const Model& model) {
  const std::string name = std::filesystem::path(options.file).filename().string();
  if (model.graph) return {name, "edges", model.edges(), model.vertices()};
  return {name, "polygons", static_cast<int>(model.polygons.size()), model.vertices()};
}

// One frame: cleared and drawn while presents are held, so it appears whole. The first
// frame needs no clearing, so that each snapshot (taken before a clearing) is one view.
void show(Renderer& renderer, const Subject& s, const View& view, bool first) {
  beginframe();
  if (!first) cleardevice();
  renderer.draw(view);
  draw_status(status_lines(s.name, s.unit, s.count, s.vertices, view, status_columns));
  if (view.help) draw_help();
  endframe();
}

// The mouse's buttons now and its motion in pixels since the last read. The motion comes in
// mickeys (8 across and 16 down for 8 pixels), which the screen's edges do not stop, so a drag
// goes on turning past them; an odd vertical mickey is carried to the next read.
class Mouse {
 public:
  int read(int& dx, int& dy) {
    std::uint16_t x = 0, y = 0;
    const int buttons = wirekit::getsite(&x, &y);
    std::int16_t mx = 0, my = 0;
    wirekit::getmotion(&mx, &my);
    dx = mx;
    carry_ += my;
    dy = carry_ / 2;
    carry_ -= dy * 2;
    return buttons;
  }

 private:
  int carry_ = 0;
};

// The next key's action: extended keys arrive as 0 and then their scan code.
Action next_key() {
  int key = getch();
  if (key == 0) key = extended_key(getch());
  return action_for_key(key);
}

// Keys and drags until quit. Without a mouse, getch waits for the next key in the backend;
// with one, keys and the mouse are polled, with a short delay when neither has news.
void run(Renderer& renderer, const Subject& subject) {
  const bool mouse_present = wirekit::initmouse() != 0;
  if (mouse_present) wirekit::showsite();
  Mouse mouse;
  View view = start_view();
  show(renderer, subject, view, true);
  for (;;) {
    if (!mouse_present || kbhit()) {
      const Action action = next_key();
      if (action == Action::quit) return;
      if (apply(action, view)) show(renderer, subject, view, false);
      continue;
    }
    int dx = 0, dy = 0;
    const int buttons = mouse.read(dx, dy);
    if (drag(view, dx, dy, buttons)) show(renderer, subject, view, false);
    else delay(10);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Parsed parsed = parse_arguments(std::span<const char* const>(argv + 1, argv + argc));
  switch (parsed.command) {
    case Command::help: std::fputs(usage_text(), stdout); return output_written(0);
    case Command::version: std::printf("wkview %s\n", WKVIEW_VERSION); return output_written(0);
    case Command::usage_error: return usage_error(parsed.error);
    case Command::view: break;
  }
  const Options& options = parsed.options;
  Loaded loaded = load(options);
  for (const auto& w : loaded.warnings) std::fprintf(stderr, "wkview: warning: %s\n", w.c_str());
  if (options.list) print_listing(loaded, options);
  if (!loaded.model) {
    std::fprintf(stderr, "wkview: %s\n", loaded.error.c_str());
    return options.list ? output_written(1) : 1;
  }
  if (options.list) return output_written(0);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (const int code = graphresult(); code != grOk) {
    std::fprintf(stderr, "wkview: graphics error: %s\n", grapherrormsg(code));
    return 1;
  }
  Renderer renderer(*loaded.model);
  run(renderer, subject_of(options, *loaded.model));
  closegraph();
  return 0;
}
