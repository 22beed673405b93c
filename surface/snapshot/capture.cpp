// The screen as it is shown (the text screen in its still phase), taken as an RGB image: what
// every build's snapshots record.
#include "surface/model/screen.h"
#include "surface/snapshot/snapshot.h"

namespace wirekit::surface {

Image capture(const Screen& screen) {
  Image image{screen.shown_width(), screen.shown_height(),
              std::vector<std::uint8_t>(screen.frame_bytes())};
  screen.resolve(image.rgb, BlinkPhase::still());
  return image;
}

}  // namespace wirekit::surface
