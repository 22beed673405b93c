// Parsing and replay of the WIREKIT_MOUSE script.
#include "surface/devices/mousescript.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "runtime/ascii.h"

namespace wirekit::surface {
namespace {

constexpr bool blank(char c) { return c == ' ' || c == '\t'; }

// The item's words, split at blanks.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    std::size_t n = 0;
    while (n < s.size() && !blank(s[n])) ++n;
    if (n > 0) out.push_back(s.substr(0, n));
    s.remove_prefix(n);
  }
  return out;
}

template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// A coordinate as the driver takes it: a 16-bit signed value.
std::optional<int> coordinate(std::string_view s) {
  const auto v = number<int>(s);
  if (!v || *v < std::numeric_limits<std::int16_t>::min() ||
      *v > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return v;
}

std::optional<int> button(std::string_view s) {
  if (equal_ignoring_case(s, "left")) return 0;
  if (equal_ignoring_case(s, "right")) return 1;
  if (equal_ignoring_case(s, "middle")) return 2;
  return std::nullopt;
}

// Appends the events of one item; false when it cannot be read.
bool parse_item(std::string_view item, std::vector<MouseEvent>& out) {
  using Kind = MouseEvent::Kind;
  const auto w = words(item);
  if (w.size() == 1 && std::all_of(w[0].begin(), w[0].end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const auto reads = number<std::uint32_t>(w[0]);
    if (!reads) return false;  // too large for a count
    if (*reads > 0) out.push_back({.kind = Kind::wait, .reads = *reads});
    return true;
  }
  if (w.size() == 3 && equal_ignoring_case(w[0], "move")) {
    const auto x = coordinate(w[1]), y = coordinate(w[2]);
    if (!x || !y) return false;
    out.push_back({.kind = Kind::move, .x = *x, .y = *y});
    return true;
  }
  if (w.size() != 2) return false;
  const auto b = button(w[1]);
  if (!b) return false;
  const bool click = equal_ignoring_case(w[0], "click");
  const bool press = click || equal_ignoring_case(w[0], "press");
  const bool release = click || equal_ignoring_case(w[0], "release");
  if (press) out.push_back({.kind = Kind::press, .button = *b});
  if (release) out.push_back({.kind = Kind::release, .button = *b});
  return press || release;
}

}  // namespace

MouseScript::MouseScript(std::string_view script, std::vector<std::string>* problems) {
  while (!script.empty()) {
    const std::size_t comma = script.find(',');
    std::string_view item = script.substr(0, comma);
    script = comma == std::string_view::npos ? std::string_view{} : script.substr(comma + 1);
    while (!item.empty() && blank(item.front())) item.remove_prefix(1);
    while (!item.empty() && blank(item.back())) item.remove_suffix(1);
    if (item.empty()) continue;
    if (!parse_item(item, items_) && problems != nullptr) problems->emplace_back(item);
  }
}

std::span<const MouseEvent> MouseScript::step() {
  const std::size_t first = next_;
  while (next_ < items_.size() && items_[next_].kind != MouseEvent::Kind::wait) ++next_;
  const std::span<const MouseEvent> events(items_.data() + first, next_ - first);
  if (next_ < items_.size() && --items_[next_].reads == 0) ++next_;
  return events;
}

}  // namespace wirekit::surface
