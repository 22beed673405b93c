// Opening the backend that the settings ask for, and saying why none opened.
#include "surface/session/open_backend.h"

#include "runtime/ascii.h"

namespace wirekit::surface {
namespace {

// The settings' names as the user gives them: the environment natively, the page's address in
// the browser (which turns surface=... into WIREKIT_SURFACE).
#if defined(__EMSCRIPTEN__)
constexpr const char* let_it_choose = "leave surface out of the page's address";
constexpr const char* headless = "give surface=headless to run without showing the picture";
#else
constexpr const char* let_it_choose = "unset WIREKIT_SURFACE";
constexpr const char* headless = "set WIREKIT_SURFACE=headless to run without a display";
#endif

// The backend the automatic choice would open here, other than `skip`, or null.
const BackendEntry* best_other(std::span<const BackendEntry> table, const Settings& settings,
                               const BackendEntry* skip) {
  for (const BackendEntry& entry : table) {
    if (&entry == skip || entry.only_when_named || entry.shows == nullptr) continue;
    if (entry.available(settings, nullptr)) return &entry;
  }
  return nullptr;
}

}  // namespace

const BackendEntry* named_entry(const Settings& settings, std::span<const BackendEntry> table) {
  for (const BackendEntry& entry : table) {
    if (equal_ignoring_case(settings.surface, entry.name)) return &entry;
  }
  return nullptr;
}

const BackendEntry* likely_entry(const Settings& settings, std::span<const BackendEntry> table) {
  if (!settings.surface.empty()) return named_entry(settings, table);
  for (const BackendEntry& entry : table) {
    if (!entry.only_when_named && entry.available(settings, nullptr)) return &entry;
  }
  return nullptr;
}

OpenedBackend open_backend(const Settings& settings, const char* title,
                           std::span<const BackendEntry> table) {
  using Outcome = OpenedBackend::Outcome;
  OpenedBackend result;
  if (!settings.surface.empty()) {
    result.entry = named_entry(settings, table);
    if (result.entry == nullptr) {
      result.outcome = Outcome::unknown_name;
      return result;
    }
    result.backend = result.entry->open(title, settings, &result.error);
    result.outcome = result.backend ? Outcome::opened : Outcome::cannot_open;
    return result;
  }
  for (const BackendEntry& entry : table) {
    if (entry.only_when_named) continue;
    std::string why;
    if (entry.available(settings, &why)) {
      result.backend = entry.open(title, settings, &why);
      if (result.backend) {
        result.entry = &entry;
        result.outcome = Outcome::opened;
        return result;
      }
    }
    if (!why.empty()) result.refusals.push_back({entry.name, why});
  }
  result.outcome = Outcome::none_available;
  return result;
}

std::string open_failure(const OpenedBackend& opened, const Settings& settings,
                         std::span<const BackendEntry> table) {
  using Outcome = OpenedBackend::Outcome;
  if (opened.outcome == Outcome::none_available) {
    std::string text = "No display found";
    for (const auto& refusal : opened.refusals)
      text += "; " + std::string(refusal.name) + ": " + refusal.reason;
    return text + "; " + headless;
  }
  if (opened.outcome != Outcome::cannot_open || opened.entry == nullptr) return {};
  std::string text = "The " + std::string(opened.entry->name) + " surface cannot open here";
  if (!opened.error.empty()) text += ": " + opened.error;
  if (const BackendEntry* other = best_other(table, settings, opened.entry))
    return text + "; " + let_it_choose + " to use " + other->shows + ", or " + headless;
  return text + "; " + headless;
}

}  // namespace wirekit::surface
