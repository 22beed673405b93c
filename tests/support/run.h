// Runs a program of ours as a child process with extra environment, for end-to-end tests.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wirekit::test {

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `env` added to (or, with an empty value, removed from) the environment,
// and `input` as its standard input (closed-at-once /dev/null when empty).
RunResult run(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
              const std::string& input = {}, const std::string& argument = {});
// The same with any number of arguments.
RunResult run(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
              const std::string& input, const std::vector<std::string>& arguments);

// A fresh empty folder under the test temporary directory.
std::filesystem::path fresh_dir(const std::string& name);

// The whole file, or empty when it cannot be read.
std::string read_text(const std::filesystem::path& path);

// Asks `ready` every `poll_ms` until it holds or `seconds` have passed; whether it held.
bool wait_until(double seconds, const std::function<bool()>& ready, int poll_ms = 50);

}  // namespace wirekit::test

namespace wirekit::test {

// A program left running with a pipe to its standard input, for tests of waiting.
class Child {
 public:
  Child(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
        const std::string& argument = {});
  // Standard output so far.
  std::string output() const;
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // Whether the program is still running after waiting `ms` milliseconds.
  bool running_after(int ms);
  void type(const std::string& keys);
  // Closes the program's standard input: it reads end of file.
  void end_input();
  int pid() const { return pid_; }
  // Waits for the end (at most `seconds`, then kills it: status -1) and returns what it printed
  // and its status.
  RunResult finish(double seconds = 60);

 private:
  int pid_ = -1;
  int stdin_fd_ = -1;
  std::filesystem::path dir_;
};

}  // namespace wirekit::test
