// WIREKIT_RECORD: a backend that records what another presents, as an animated GIF with the
// time each frame was shown. Over a backend that shows nothing (headless) it keeps an emulated
// clock instead: drawing is paced on it and every wait moves it on without sleeping, so the
// recording plays at the pace a window would have shown and is the same on every run.
#pragma once

#include <filesystem>
#include <memory>

#include "surface/session/backend.h"
#include "surface/session/pacer.h"

namespace wirekit::surface {

// `inner` with its presents recorded into `path`. Null `inner` gives null. With a key script
// (`scripted`), an emulated recording never asks the backend for keys: standard input is left
// alone, as headless without a recording leaves it.
std::unique_ptr<Backend> record_into(std::unique_ptr<Backend> inner,
                                     const std::filesystem::path& path, bool scripted);
// The next present of a recording backend stays in the file however soon another follows: the
// moments the snapshots keep are kept in the recording too.
void keep_next_present(Backend& backend);
// The clock the session paces with over `backend`: the emulated one when it records a backend
// that shows nothing, else `real`.
Pacer::Now clock_for(const Backend& backend, Pacer::Now real);

}  // namespace wirekit::surface
