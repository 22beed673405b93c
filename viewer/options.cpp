// Command-line parsing for wkview: every problem is a usage error with a sentence that says it.
#include "viewer/options.h"

#include <charconv>
#include <string_view>

#include "runtime/shown.h"

namespace wkview {
namespace {

using wirekit::shown_safely;

constexpr int max_vertices = 32767;  // a graph's vertex count is a 16-bit integer

bool parse_count(std::string_view text, int& out) {
  int v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || v < 1 || v > max_vertices)
    return false;
  out = v;
  return true;
}

Parsed usage_error(std::string error) {
  Parsed p;
  p.command = Command::usage_error;
  p.error = std::move(error);
  return p;
}

}  // namespace

const char* usage_text() {
  return "usage: wkview [--lenient] [--list] FILE.scene\n"
         "       wkview [--lenient] [--list] --graph FILE --vertices N\n"
         "       wkview --help | --version\n"
         "Shows a polygon scene file, or a graph data file of N vertices (1 to 32767), as a\n"
         "wireframe. --lenient goes on past the problems a reader reports and recovers from;\n"
         "--list prints what the reader read and exits. Keys: h in the viewer, or the README.\n";
}

Parsed parse_arguments(std::span<const char* const> args) {
  Parsed p;
  bool graph = false, vertices_given = false, options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!options_done && a.size() > 1 && a[0] == '-') {
      std::string_view value;
      bool has_value = false;
      std::string_view name = a;
      if (const auto eq = a.find('='); eq != std::string_view::npos) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
        has_value = true;
      }
      const auto next_value = [&]() -> bool {
        if (has_value) return true;
        if (i + 1 >= args.size()) return false;
        value = args[++i];
        return true;
      };
      if (a == "--") {
        options_done = true;
      } else if (a == "--help" || a == "-h") {
        p.command = Command::help;
        return p;
      } else if (a == "--version") {
        p.command = Command::version;
        return p;
      } else if (a == "--lenient") {
        p.options.lenient = true;
      } else if (a == "--list") {
        p.options.list = true;
      } else if (name == "--graph") {
        if (!next_value() || (!has_value && value.starts_with("--")))
          return usage_error("--graph needs a file name");
        if (!p.options.file.empty()) return usage_error("more than one file given");
        graph = true;
        p.options.file = std::string(value);
      } else if (name == "--vertices") {
        if (!next_value()) return usage_error("--vertices needs a number");
        if (!parse_count(value, p.options.vertices))
          return usage_error("--vertices takes a whole number from 1 to 32767, not " +
                             shown_safely(value));
        vertices_given = true;
      } else {
        return usage_error("unknown option " + shown_safely(a));
      }
      continue;
    }
    if (!p.options.file.empty()) return usage_error("more than one file given");
    p.options.file = std::string(a);
  }
  if (p.options.file.empty()) return usage_error("no file given");
  if (graph && !vertices_given)
    return usage_error("a graph file needs --vertices N: the format does not hold the count");
  if (!graph && vertices_given) return usage_error("--vertices goes with --graph FILE");
  p.options.format = graph ? Format::graph : Format::scene;
  p.command = Command::view;
  return p;
}

}  // namespace wkview
