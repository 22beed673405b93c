// Loading a scene or graph file through the library's readers, with every problem turned into
// one message that names the file and, for a bad token, its line and column.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/graph.h"
#include "geometry/polygon.h"
#include "viewer/options.h"

namespace wkview {

struct Model {
  Format format = Format::scene;
  std::vector<std::unique_ptr<wirekit::polygon>> polygons;  // a scene's, in file order
  std::unique_ptr<wirekit::graph> graph;                     // a graph file's
  int vertices() const;
  int edges() const;  // a polygon of n vertices has n edges (n > 1)
};

struct Loaded {
  std::optional<Model> model;  // empty after an error
  std::string error;           // the one message, without the program name
  std::vector<std::string> warnings;  // problems passed over under --lenient
  std::string listing;         // what the readers printed, their listing included
};

// Reads the file that `options` names. Prints nothing.
Loaded load(const Options& options);

}  // namespace wkview
