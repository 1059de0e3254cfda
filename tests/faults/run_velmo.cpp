/*
 * Starts the built binary in a child process and talks to it over pipes, in two ways. run_velmo
 * feeds it a whole script, gathers both outputs and then reaps it; RunningGame keeps it alive and
 * trades one line for one answer until quit or crash. Both go through exec_child, which sets the
 * user and the file limit between fork and exec. Both also ignore SIGPIPE in the test process, so
 * writing to a dead child returns an error instead of ending the tests.
 */
#include "tests/faults/run_velmo.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

namespace faults {

std::vector<std::string> Run::lines() const {
  std::vector<std::string> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

bool long_run() {
  const char* v = std::getenv("VELMO_LONG_TESTS");
  // Unset, empty and "0" mean the normal run; anything else, even "no", turns on the long one.
  return v && *v && std::string(v) != "0";
}

long scaled(long normal, long long_run_value) { return long_run() ? long_run_value : normal; }

namespace {

[[noreturn]] void exec_child(const std::string& data_dir, int in, int out, int err, RunAs as) {
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  if (as.uid != 0 && ::geteuid() == 0) {
    // Groups go first and the user last: once setuid has dropped root, the other two calls would
    // be refused.
    if (::setgroups(0, nullptr) != 0 || ::setgid(as.uid) != 0 || ::setuid(as.uid) != 0) ::_exit(126);
  }
  if (as.max_file_bytes > 0) {
    // A write past the limit then fails with an error, as on a full disk, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(as.max_file_bytes), rlim_t(as.max_file_bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  const char* argv[] = {VELMO_BINARY, "--headless", "--control", "--seed", "7", "--data-dir", data_dir.c_str(),
                        nullptr};
  ::execv(VELMO_BINARY, const_cast<char**>(argv));
  ::_exit(127);
}

void pump(int in, const std::string& script, int out, int err, Run& r) {
  std::size_t sent = 0;
  if (script.empty()) ::close(in), in = -1;
  // poll skips negative descriptors, so setting an fd to -1 retires its entry while the indexes
  // stay fixed.
  pollfd fds[3] = {{out, POLLIN, 0}, {err, POLLIN, 0}, {in, POLLOUT, 0}};
  std::string* into[2] = {&r.out, &r.err};
  int open_reads = 2;
  while (open_reads > 0 && ::poll(fds, 3, 120000) > 0) {
    for (int i = 0; i < 2; ++i) {
      // A hang-up is read as well, since bytes may still be in the pipe; a read of 0 marks its
      // end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, std::size_t(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_reads;
      }
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = (fds[2].revents & POLLOUT) ? ::write(in, script.data() + sent, script.size() - sent) : -1;
      if (n > 0) sent += std::size_t(n);
      if (n <= 0 || sent == script.size()) {
        ::close(in);
        fds[2].fd = -1;
      }
    }
  }
  for (const pollfd& p : fds)
    if (p.fd >= 0) ::close(p.fd);
}

}  // namespace

Run run_velmo(const std::string& data_dir, const std::string& script, RunAs as) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  Run r;
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return r;
  pid_t pid = ::fork();
  if (pid == 0) exec_child(data_dir, in[0], out[1], err[1], as);
  // The parent must drop the child's ends: while it held out[1] or err[1], the reads in pump would
  // never reach end of file.
  for (int fd : {in[0], out[1], err[1]}) ::close(fd);
  if (pid < 0) {
    for (int fd : {in[1], out[0], err[0]}) ::close(fd);
    return r;
  }
  pump(in[1], script, out[0], err[0], r);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  return r;
}

RunningGame::RunningGame(const std::string& data_dir, RunAs as) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) exec_child(data_dir, in[0], out[1], 2, as);
  ::close(in[0]);
  ::close(out[1]);
  in_ = in[1];
  out_ = out[0];
}

RunningGame::~RunningGame() {
  if (pid_ > 0) crash();
}

std::string RunningGame::ask(const std::string& command) {
  const std::string line = command + "\n";
  if (in_ < 0 || ::write(in_, line.data(), line.size()) != ssize_t(line.size())) return {};
  for (;;) {
    // An answer split over several reads is joined in pending_, and bytes after the first newline
    // stay there for the next call.
    if (std::size_t nl = pending_.find('\n'); nl != std::string::npos) {
      std::string answer = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return answer;
    }
    char buf[4096];
    ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return {};
    pending_.append(buf, std::size_t(n));
  }
}

int RunningGame::quit() {
  ask("quit");
  ::close(in_);
  ::close(out_);
  in_ = out_ = -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // The child is reaped, so the destructor must not signal a pid that may by then belong to
  // another process.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RunningGame::crash() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  for (int* fd : {&in_, &out_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace faults
