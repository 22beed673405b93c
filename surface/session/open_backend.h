// Choosing the backend that opens, by the name WIREKIT_SURFACE gives (in any case) or as the
// best available, and the message that says why none opened and what to set instead.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "surface/session/backend.h"
#include "surface/session/settings.h"

namespace wirekit::surface {

// Which backend opened for these settings, or why none did.
struct OpenedBackend {
  enum class Outcome { opened, unknown_name, cannot_open, none_available };
  struct Refusal {
    const char* name;    // the backend's
    std::string reason;  // why it cannot open here
  };
  std::unique_ptr<Backend> backend;
  Outcome outcome = Outcome::none_available;
  const BackendEntry* entry = nullptr;  // the one named, or the one that opened
  std::string error;                    // what the named backend said when it could not open
  std::vector<Refusal> refusals;        // without a name: why each that was tried did not open
};

// The backend that settings.surface names (ASCII case aside), or else the first entry of
// `table` that is not chosen only when named, is available and opens.
OpenedBackend open_backend(const Settings& settings, const char* title,
                           std::span<const BackendEntry> table = backends());

// The entry that settings.surface names (ASCII case aside), or null.
const BackendEntry* named_entry(const Settings& settings,
                                std::span<const BackendEntry> table = backends());
// The entry open_backend would try first, without opening anything: the one named, or else the
// first that is not chosen only when named and is available; null when there is none.
const BackendEntry* likely_entry(const Settings& settings,
                                 std::span<const BackendEntry> table = backends());

// For a backend that did not open (cannot_open or none_available): why, and what to set to
// run anyway, naming only what can open here. In the browser the settings come from the page's
// address, and the advice says so.
std::string open_failure(const OpenedBackend& opened, const Settings& settings,
                         std::span<const BackendEntry> table = backends());

}  // namespace wirekit::surface
