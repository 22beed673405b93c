// Parsing and replay of the WIREKIT_KEYS script.
#include "surface/keyscript.h"

#include <charconv>
#include <limits>

#include "surface/keys.h"

namespace wirekit::surface {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A named key, or -1.
int named_key(std::string_view s) {
  if (s == "esc") return keycode::esc;
  if (s == "enter") return keycode::enter;
  if (s == "space") return ' ';
  return -1;
}

}  // namespace

KeyScript::KeyScript(std::string_view script, std::vector<std::string>* problems) {
  while (!script.empty()) {
    const std::size_t comma = script.find(',');
    const std::string_view item = trim(script.substr(0, comma));
    script = comma == std::string_view::npos ? std::string_view{} : script.substr(comma + 1);
    if (item.empty()) continue;
    if (all_digits(item)) {
      std::uint64_t n = 0;
      const auto res = std::from_chars(item.data(), item.data() + item.size(), n);
      if (res.ec == std::errc::result_out_of_range) n = std::numeric_limits<std::uint64_t>::max();
      if (n > 0) items_.push_back({n, -1});
    } else if (item.size() == 1) {
      items_.push_back({0, static_cast<unsigned char>(item[0])});
    } else if (const int key = named_key(item); key >= 0) {
      items_.push_back({0, key});
    } else if (problems != nullptr) {
      problems->push_back(std::string(item));
    }
  }
}

bool KeyScript::kbhit() {
  if (next_ >= items_.size()) return true;
  Item& item = items_[next_];
  if (item.key >= 0) return true;
  if (--item.idle == 0) ++next_;
  return false;
}

int KeyScript::getch() {
  while (next_ < items_.size() && items_[next_].key < 0) ++next_;
  if (next_ >= items_.size()) return keycode::esc;
  return items_[next_++].key;
}

}  // namespace wirekit::surface
