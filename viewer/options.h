// wkview's command line: a scene file, or a graph file with its vertex count, and the options.
#pragma once

#include <span>
#include <string>

namespace wkview {

enum class Format { scene, graph };

struct Options {
  Format format = Format::scene;
  std::string file;
  int vertices = 0;      // graph files only: the format does not hold the count
  bool lenient = false;  // go on past the problems a reader reports and recovers from
  bool list = false;     // print the reader's listing instead of viewing
};

enum class Command { view, help, version, usage_error };

struct Parsed {
  Command command = Command::usage_error;
  Options options;
  std::string error;  // for usage_error: what was wrong
};

// `args` are the arguments after the program name.
Parsed parse_arguments(std::span<const char* const> args);

const char* usage_text();

}  // namespace wkview
