// Parsing and replay of the WIREKIT_KEYS script.
#include "surface/devices/keyscript.h"

#include <charconv>

#include "runtime/ascii.h"
#include "surface/devices/keys.h"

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

struct Named {
  const char* name;
  int first, second;  // second < 0: a one-code key
};

// Names of keys, with the codes the console keyboard gives for them.
constexpr Named named_keys[] = {
    {"esc", keycode::esc, -1},     {"enter", keycode::enter, -1},
    {"space", ' ', -1},            {"tab", keycode::tab, -1},
    {"backspace", keycode::backspace, -1},
    {"up", 0, keycode::up},        {"down", 0, keycode::down},
    {"left", 0, keycode::left},    {"right", 0, keycode::right},
    {"home", 0, keycode::home},    {"end", 0, keycode::end},
    {"pgup", 0, keycode::page_up}, {"pgdn", 0, keycode::page_down},
    {"ins", 0, keycode::insert},   {"del", 0, keycode::del},
};

// The codes of the key that `text` names, or false when it names none.
bool parse_key(std::string_view text, std::array<int, 2>& codes, int& size) {
  if (text.empty()) return false;
  if (text.size() == 1) {
    codes = {static_cast<unsigned char>(text[0]), 0};
    size = 1;
    return true;
  }
  for (const Named& n : named_keys) {
    if (!equal_ignoring_case(text, n.name)) continue;
    codes = {n.first, n.second};
    size = n.second < 0 ? 1 : 2;
    return true;
  }
  const std::string_view number = text.substr(1);
  if (equal_ignoring_case(text.substr(0, 1), "f") && all_digits(number) && number[0] != '0') {
    int f = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), f);
    if (res.ec == std::errc{} && f >= 1 && f <= 12) {
      codes = {0, f <= 10 ? keycode::f1 + f - 1 : keycode::f11 + f - 11};
      size = 2;
      return true;
    }
  }
  return false;
}

// The next item of `script`, which moves past it and its comma. An item in single quotes is
// the one character between them, whatever it is (a digit, a comma, a space, a quote).
std::string_view next_item(std::string_view& script) {
  const std::string_view rest = trim(script);
  if (rest.size() >= 3 && rest[0] == '\'' && rest[2] == '\'') {
    std::string_view after = trim(rest.substr(3));
    if (after.empty() || after.front() == ',') {
      script = after.empty() ? after : after.substr(1);
      return rest.substr(0, 3);
    }
  }
  const std::size_t comma = script.find(',');
  const std::string_view item = trim(script.substr(0, comma));
  script = comma == std::string_view::npos ? std::string_view{} : script.substr(comma + 1);
  return item;
}

bool quoted(std::string_view item) {
  return item.size() == 3 && item[0] == '\'' && item[2] == '\'';
}

}  // namespace

KeyScript::KeyScript(std::string_view script, std::vector<std::string>* problems) {
  while (!script.empty()) {
    const std::string_view item = next_item(script);
    if (item.empty()) continue;
    Item parsed;
    bool ok = false;
    if (quoted(item)) {
      ok = parse_key(item.substr(1, 1), parsed.codes, parsed.size);
    } else if (all_digits(item)) {
      const auto res = std::from_chars(item.data(), item.data() + item.size(), parsed.idle);
      ok = res.ec == std::errc{};  // a count too large for its type is refused
      if (ok && parsed.idle == 0) continue;
    } else {
      ok = parse_key(item, parsed.codes, parsed.size);
    }
    if (ok) items_.push_back(parsed);
    else if (problems != nullptr) problems->push_back(std::string(item));
  }
}

bool KeyScript::kbhit() {
  if (next_ >= items_.size()) return true;
  Item& item = items_[next_];
  if (item.size > 0) return true;
  if (--item.idle == 0) ++next_;
  return false;
}

int KeyScript::getch() {
  while (next_ < items_.size() && items_[next_].size == 0) ++next_;
  if (next_ >= items_.size()) return keycode::esc;
  Item& item = items_[next_];
  const int code = item.codes[static_cast<std::size_t>(item.taken++)];
  if (item.taken == item.size) ++next_;
  return code;
}

bool KeyScript::used_up() const {
  for (std::size_t i = next_; i < items_.size(); ++i)
    if (items_[i].size > 0) return false;
  return true;
}

KeyScript::Key KeyScript::step() {
  if (next_ < items_.size() && items_[next_].size == 0) {
    if (--items_[next_].idle == 0) ++next_;
    return {};
  }
  return take_key();
}

KeyScript::Key KeyScript::take_key() {
  while (next_ < items_.size() && items_[next_].size == 0) ++next_;
  if (next_ >= items_.size()) return {{keycode::esc, 0}, 1};
  Item& item = items_[next_++];
  Key key;
  for (int i = item.taken; i < item.size; ++i)
    key.codes[std::size_t(key.size++)] = item.codes[std::size_t(i)];
  item.taken = item.size;
  return key;
}

}  // namespace wirekit::surface
