// The regular expression of an assertion report, for death tests: the exact expression text,
// the base file name, any line, then the termination line.
#pragma once

#include <string>

namespace wirekit::test {

inline std::string assertion_report(const std::string& expression, const std::string& file) {
  std::string escaped;
  for (char c : expression) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return "^Assertion failed: " + escaped + ", file " + file +
         ", line [0-9]+\nAbnormal program termination\n$";
}

}  // namespace wirekit::test
