// Child processes for end-to-end tests: fork, set the environment, exec, collect the output.
#include "tests/support/run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace wirekit::test {

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool wait_until(double seconds, const std::function<bool()>& ready, int poll_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
  }
}

std::filesystem::path fresh_dir(const std::string& name) {
  const char* tmp = std::getenv("TEST_TMPDIR");
  std::filesystem::path base = tmp ? tmp : std::filesystem::temp_directory_path();
  auto dir = base / ("wirekit-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {

// Forks a child with `env` applied and the three descriptors as its standard streams, and
// executes `program` with the arguments in it; the child's pid, or -1. Every other descriptor
// of ours is opened close-on-exec, so no child holds another one's pipe open.
pid_t spawn(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
            const std::vector<std::string>& arguments, int in, int out, int err) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const auto& [k, v] : env) {
    if (v.empty()) unsetenv(k.c_str());
    else setenv(k.c_str(), v.c_str(), 1);
  }
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

std::vector<std::string> one_or_none(const std::string& argument) {
  return argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument};
}

int create(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

}  // namespace

RunResult run(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
              const std::string& input, const std::string& argument) {
  return run(program, env, input, one_or_none(argument));
}

RunResult run(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
              const std::string& input, const std::vector<std::string>& arguments) {
  const auto dir = fresh_dir("run");
  const auto in_path = dir / "stdin", out_path = dir / "stdout", err_path = dir / "stderr";
  std::ofstream(in_path, std::ios::binary) << input;
  const int in = open(input.empty() ? "/dev/null" : in_path.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = create(out_path), err = create(err_path);
  const pid_t pid = spawn(program, env, arguments, in, out, err);
  for (int fd : {in, out, err}) close(fd);
  RunResult result;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
    result.status = WEXITSTATUS(wstatus);
  result.out = read_text(out_path);
  result.err = read_text(err_path);
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace wirekit::test

namespace wirekit::test {

Child::Child(const std::filesystem::path& program, const std::map<std::string, std::string>& env,
             const std::string& argument)
    : dir_(fresh_dir("child")) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const int out = create(dir_ / "stdout"), err = create(dir_ / "stderr");
  pid_ = spawn(program, env, one_or_none(argument), fds[0], out, err);
  for (int fd : {fds[0], out, err}) close(fd);
  stdin_fd_ = fds[1];
}

Child::~Child() {
  if (stdin_fd_ >= 0) close(stdin_fd_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::filesystem::remove_all(dir_);
}

std::string Child::output() const { return read_text(dir_ / "stdout"); }

bool Child::running_after(int ms) {
  usleep(static_cast<useconds_t>(ms) * 1000);
  return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

void Child::type(const std::string& keys) {
  if (write(stdin_fd_, keys.data(), keys.size()) < 0) perror("write");
}

void Child::end_input() {
  if (stdin_fd_ >= 0) close(stdin_fd_);
  stdin_fd_ = -1;
}

RunResult Child::finish(double seconds) {
  RunResult result;
  for (int waited_ms = 0; pid_ > 0; waited_ms += 10) {
    int wstatus = 0;
    const pid_t r = waitpid(pid_, &wstatus, WNOHANG);
    if (r == pid_) {
      if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
      pid_ = -1;
    } else if ((r < 0 && errno != EINTR) || waited_ms > seconds * 1000) {
      break;  // the destructor kills what is left
    } else {
      usleep(10000);
    }
  }
  result.out = read_text(dir_ / "stdout");
  result.err = read_text(dir_ / "stderr");
  return result;
}

}  // namespace wirekit::test
