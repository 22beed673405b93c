// wkcc's arguments and the compiler's command line (see command.h).
#include "tools/wkcc/command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace wkcc {

namespace {

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Arguments that stop the compiler before the link: no libraries then.
bool stops_before_link(const std::string& argument) {
  static constexpr std::array<std::string_view, 6> stops = {"-c", "-S",  "-E",
                                                            "-M", "-MM", "-fsyntax-only"};
  return std::find(stops.begin(), stops.end(), argument) != stops.end();
}

bool names_output(const std::string& argument) { return argument.rfind("-o", 0) == 0; }

// What programs of the era need from a compiler of today, where it is safe. C: a function
// called before it is declared, and a declaration without a type, are int as they were (gcc 14
// and clang 16 refuse them by default); giving such an int to a pointer stays an error, as it
// would lose the pointer's upper half on a 64-bit machine. C++: -fpermissive, as the era's
// compilers took the code. `void main` needs nothing: the era's headers take care of main.
void add_leniency(std::vector<std::string>& command, bool c, bool cxx) {
  if (c) {
    for (const char* flag : {"-Wno-error=implicit-int", "-Wno-error=implicit-function-declaration",
                             "-Werror=int-conversion"})
      command.emplace_back(flag);
  }
  if (cxx) command.emplace_back("-fpermissive");
}

void parse_run(const std::vector<std::string>& arguments, Request& request) {
  request.mode = Mode::run;
  bool in_sources = false;
  std::size_t i = 1;
  for (; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const bool source = source_language(a).has_value();
    if (in_sources && !source) break;
    if (source && request.program_name.empty()) {
      const std::string base = a.substr(a.find_last_of('/') + 1);
      request.program_name = base.substr(0, base.find_last_of('.'));
    }
    in_sources = in_sources || source;
    request.compiler_arguments.push_back(a);
  }
  if (i < arguments.size() && arguments[i] == "--") ++i;
  request.program_arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                                   arguments.end());
  if (request.program_name.empty()) {
    request.error = "--run needs a source file to build";
  } else if (std::any_of(
                 request.compiler_arguments.begin(), request.compiler_arguments.end(),
                 [](const std::string& a) { return names_output(a) || stops_before_link(a); })) {
    request.error =
        "--run builds the program into a folder of its own and runs it: leave out -o, -c, -S and "
        "-E";
  }
}

}  // namespace

std::optional<Language> source_language(const std::string& argument) {
  if (argument.empty() || argument[0] == '-') return std::nullopt;
  if (ends_with(argument, ".c")) return Language::c;
  for (std::string_view ext : {".cc", ".cp", ".cxx", ".cpp", ".CPP", ".c++", ".C"})
    if (ends_with(argument, ext)) return Language::cxx;
  return std::nullopt;
}

Request parse(const std::vector<std::string>& arguments) {
  Request request;
  if (arguments.empty()) {
    request.error = "nothing to build";
    return request;
  }
  const std::string& first = arguments[0];
  if (first == "--help") {
    request.mode = Mode::help;
  } else if (first == "--version" && arguments.size() == 1) {
    request.mode = Mode::version;
  } else if (first == "--run") {
    parse_run(arguments, request);
  } else if (first == "--show") {
    request.mode = Mode::show;
    request.compiler_arguments.assign(arguments.begin() + 1, arguments.end());
  } else {
    request.compiler_arguments = arguments;
  }
  return request;
}

std::vector<std::string> compiler_command(const Toolchain& toolchain, const Request& request,
                                          const std::string& output) {
  bool c = false, cxx = false, link = true;
  for (const auto& a : request.compiler_arguments) {
    const auto language = source_language(a);
    c = c || language == Language::c;
    cxx = cxx || language == Language::cxx;
    link = link && !stops_before_link(a);
  }
  // The C compiler compiles each file in its own language and links the C++ runtime from our
  // libraries; the C++ compiler would take .c files for C++.
  std::vector<std::string> command{cxx && !c ? toolchain.cxx_compiler : toolchain.c_compiler};
  command.insert(command.end(), toolchain.flags.begin(), toolchain.flags.end());
  command.push_back("-I" + toolchain.era_include);
  command.emplace_back("-DWIREKIT_DEEP_STACK");
  add_leniency(command, c, cxx);
  command.insert(command.end(), request.compiler_arguments.begin(),
                 request.compiler_arguments.end());
  if (!output.empty()) {
    command.emplace_back("-o");
    command.push_back(output);
  }
  if (link) command.insert(command.end(), toolchain.libraries.begin(), toolchain.libraries.end());
  return command;
}

std::string shell_quoted(const std::string& argument) {
  const bool plain =
      !argument.empty() && std::all_of(argument.begin(), argument.end(), [](unsigned char ch) {
        return std::isalnum(ch) ||
               std::string_view("-_./=+,:@%").find(static_cast<char>(ch)) != std::string_view::npos;
      });
  if (plain) return argument;
  std::string quoted = "'";
  for (char ch : argument) {
    if (ch == '\'')
      quoted += "'\\''";
    else
      quoted += ch;
  }
  return quoted + "'";
}

}  // namespace wkcc
