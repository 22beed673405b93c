// What wkcc makes of its arguments: what it is asked to do (build, build and run, show the
// command), and the compiler's command line for it: the C or C++ compiler, the era's header
// folder and main on a deep stack, the leniency the era's code needs, the user's own
// arguments in their order, and the libraries. No process or file is touched here.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wkcc {

// Where a build of wirekit is, and what its programs are built and linked with.
struct Toolchain {
  std::string c_compiler;
  std::string cxx_compiler;
  std::string era_include;             // the folder of graphics.h, conio.h, dos.h ...
  std::vector<std::string> flags;      // what every compile and link of the build had
  std::vector<std::string> libraries;  // ours, then what they need, for the link
};

enum class Mode { build, run, show, help, version };

struct Request {
  Mode mode = Mode::build;
  std::vector<std::string> compiler_arguments;  // the user's, in their order
  std::vector<std::string> program_arguments;   // with --run: what the program is given
  std::string program_name;                     // with --run: the first source's base name
  std::string error;                            // what is wrong with the arguments, if anything
};

enum class Language { c, cxx };

// The language of a source file, from its name as the compilers take it; none for anything
// else (options, objects, libraries).
std::optional<Language> source_language(const std::string& argument);

// wkcc ARGUMENTS...           builds, passing every argument on to the compiler
// wkcc --run ARGUMENTS... SOURCE... [--] [PROGRAM ARGUMENTS...]
// wkcc --show ARGUMENTS...    the command that wkcc ARGUMENTS... would run
// wkcc --help, wkcc --version
Request parse(const std::vector<std::string>& arguments);

// The command line of the compiler for `request`; with --run, `output` is the program to make.
std::vector<std::string> compiler_command(const Toolchain& toolchain, const Request& request,
                                          const std::string& output = {});

// `argument` as a POSIX shell reads it back: as it is when it is safe, else single-quoted.
std::string shell_quoted(const std::string& argument);

}  // namespace wkcc
