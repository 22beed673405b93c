// wkview: shows a polygon scene file or a graph data file as a wireframe that the keys turn,
// zoom, move, clip and project. Every frame is drawn whole before it is shown.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "surface/conio.h"
#include "surface/frame.h"
#include "surface/graphics.h"
#include "viewer/load.h"
#include "viewer/options.h"
#include "viewer/overlay.h"
#include "viewer/render.h"
#include "viewer/view.h"

namespace {

using namespace wkview;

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

// What the status line says of the file.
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
  draw_status(status_line(s.name, s.unit, s.count, s.vertices, view, status_columns));
  if (view.help) draw_help();
  endframe();
}

// Keys until quit: extended keys arrive as 0 and then their scan code.
void run(Renderer& renderer, const Subject& subject) {
  View view = start_view();
  show(renderer, subject, view, true);
  for (;;) {
    int key = getch();
    if (key == 0) key = extended_key(getch());
    const Action action = action_for_key(key);
    if (action == Action::quit) return;
    if (apply(action, view)) show(renderer, subject, view, false);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Parsed parsed = parse_arguments(std::span<const char* const>(argv + 1, argv + argc));
  switch (parsed.command) {
    case Command::help: std::fputs(usage_text(), stdout); return 0;
    case Command::version: std::printf("wkview %s\n", WKVIEW_VERSION); return 0;
    case Command::usage_error: return usage_error(parsed.error);
    case Command::view: break;
  }
  const Options& options = parsed.options;
  Loaded loaded = load(options);
  for (const auto& w : loaded.warnings) std::fprintf(stderr, "wkview: warning: %s\n", w.c_str());
  if (options.list) print_listing(loaded, options);
  if (!loaded.model) {
    std::fprintf(stderr, "wkview: %s\n", loaded.error.c_str());
    return 1;
  }
  if (options.list) return 0;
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
