// The graphics modes the EGA and VGA drivers offer: each mode's number, size, pages, the aspect
// ratio of its pixels on a 4:3 monitor, and its name. Internal.
#pragma once

#include <optional>

#include "surface/model/screen.h"

namespace wirekit::surface {

struct GraphMode {
  int driver;         // 3 EGA, 9 VGA
  int mode;           // the library's number within the driver
  PageLayout layout;
  int xasp, yasp;     // a pixel's width to its height on the 4:3 monitor, as 10000ths
  const char* name;   // for getmodename
};

// The mode of `driver` numbered `mode`, if the driver offers it.
std::optional<GraphMode> find_mode(int driver, int mode);
// The driver's lowest and highest mode numbers, or nullopt for a driver we do not offer.
std::optional<std::pair<int, int>> mode_range(int driver);
// The best mode of the adapter that detection finds: VGA's 640x480.
GraphMode detected_mode();

}  // namespace wirekit::surface
