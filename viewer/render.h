// Drawing a model as a view shows it, with the library alone: its matrices place the model,
// its projections give the perspective, its polygon clip cuts to the rectangle, and its Draw
// calls put the lines on the surface.
#pragma once

#include <limits>
#include <memory>

#include "geometry/graph.h"
#include "geometry/matrix.h"
#include "viewer/load.h"
#include "viewer/view.h"

namespace wkview {

class Renderer {
 public:
  // Keeps `model`, which must outlive the renderer, and fits it to the screen: at the start
  // view and zoom 1 it is centred and fills about 80% of the screen.
  explicit Renderer(Model& model);

  // Draws the model as `view` shows it, and the clip rectangle when clipping is on. Clears
  // nothing and sets the colour of each polygon or edge.
  void draw(const View& view);

  // The whole transform from file coordinates to those the projection takes.
  wirekit::matrix transform(const View& view) const;
  float fitted() const { return fitted_; }

 private:
  // The box of a picture in projected units, empty until a vertex is added.
  struct Extent {
    double lo_x = std::numeric_limits<double>::max(), hi_x = std::numeric_limits<double>::lowest();
    double lo_y = std::numeric_limits<double>::max(), hi_y = std::numeric_limits<double>::lowest();
  };
  struct Shift {
    double x = 0, y = 0;  // pixels at zoom 1
  };

  Extent extent(const View& view);
  void place(const View& view, float& tx, float& ty) const;
  void draw_scene(const View& view, const wirekit::matrix& m);
  void draw_graph(const View& view, const wirekit::matrix& m);
  void draw_graph_clipped(const View& view);
  float fit();
  void reset_work();

  Model& model_;
  wirekit::matrix normalise_;  // centre of the bounds to the origin, radius to model_radius
  std::unique_ptr<wirekit::graph> work_;  // a graph file's vertices as drawn this frame
  float fitted_ = 1;  // magnification of zoom 1
  Shift centring_, flat_centring_;  // what centres the start view, in perspective and parallel
};

}  // namespace wkview
