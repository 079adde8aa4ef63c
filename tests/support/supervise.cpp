// SPDX-FileCopyrightText: The Loan authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs one test script so that nothing it starts outlives it, however it ends: passed, failed,
// killed with SIGKILL, stopped at its deadline, or left behind by a CTest that was interrupted.
//
//   supervise [--deadline SECONDS] [--grace SECONDS] -- COMMAND [ARGUMENT...]
//
// The supervisor is the script's parent and the subreaper of everything below it, so whatever
// the script starts stays within its reach even when the script is gone, and no process it
// signals can be a stranger that took over a dead process's number. The script gets a
// temporary folder of its own in TMPDIR, removed at the end.
//
// At the deadline, or when the supervisor is asked to stop (SIGTERM, SIGINT, SIGHUP, or its own
// parent ending), it stops what the script waits for, sparing the servers the script named in
// LOAN_SUPERVISOR_KEEP so that its failure report can still look at them, and sends the script
// SIGTERM; its clean-up runs. If the script has not ended a grace period later, it and all it
// started are killed. Once the script has ended, whatever still runs below the supervisor is
// stopped (SIGTERM, then SIGKILL), the sockets and lock files of X servers that died unable to
// remove them are removed, and so is the temporary folder; the logs and pictures of a script
// that could not keep them itself go to LOAN_FAILURE_DIR. The exit status is the script's, 128
// plus the signal's number when a signal ended it.
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// What the rest of the processes get to end by themselves after SIGTERM, before SIGKILL.
constexpr auto kSweepGrace = seconds(5);

std::string tag = "supervise";

void Log(const std::string& text) { std::fprintf(stderr, "[%s] %s\n", tag.c_str(), text.c_str()); }

struct Process {
  pid_t pid = 0;
  pid_t parent = 0;
  char state = '?';
  unsigned long long start = 0;  // in clock ticks since boot: with the pid, who it is
  std::string name;
};

std::optional<Process> ReadProcess(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  // "pid (name) state ppid ...": the name may hold spaces and parentheses itself.
  const auto open = line.find('(');
  const auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) {
    return std::nullopt;
  }
  Process process;
  process.pid = pid;
  process.name = line.substr(open + 1, close - open - 1);
  process.state = line[close + 2];
  std::istringstream fields(line.substr(close + 4));
  fields >> process.parent;
  std::string skipped;
  for (int field = 5; field < 22; ++field) fields >> skipped;
  fields >> process.start;
  if (!fields) return std::nullopt;
  return process;
}

bool Live(const Process& process) { return process.state != 'Z' && process.state != 'X'; }

// Every process below root, parents before their children.
std::vector<Process> Descendants(pid_t root) {
  std::multimap<pid_t, Process> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (auto process = ReadProcess(std::stoi(name))) children.emplace(process->parent, *process);
  }
  std::vector<Process> found;
  std::vector<pid_t> parents{root};
  for (std::size_t i = 0; i < parents.size(); ++i) {
    const auto [first, last] = children.equal_range(parents[i]);
    for (auto it = first; it != last; ++it) {
      found.push_back(it->second);
      parents.push_back(it->second.pid);
    }
  }
  return found;
}

// Signals the process only if it is still the one that was found: a pidfd names it for good.
void Signal(const Process& process, int signal) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, process.pid, 0));
  if (pidfd >= 0) {
    const auto now = ReadProcess(process.pid);
    if (now && now->start == process.start) {
      syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
    }
    close(pidfd);
    return;
  }
  if (errno != ENOSYS) return;
#endif
  const auto now = ReadProcess(process.pid);
  if (now && now->start == process.start) kill(process.pid, signal);
}

void Stop(const Process& process, int signal) {
  Signal(process, signal);
  // A stopped process would not act on SIGTERM until it is continued.
  if (signal != SIGKILL && signal != SIGCONT) Signal(process, SIGCONT);
}

std::string Describe(const std::vector<Process>& processes) {
  std::string text;
  for (const auto& process : processes) {
    if (!text.empty()) text += ", ";
    text += process.name + " (" + std::to_string(process.pid) + ")";
  }
  return text;
}

std::string SignalName(int signal) {
  const char* name = sigabbrev_np(signal);
  return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

class Supervisor {
 public:
  Supervisor(std::optional<seconds> deadline, seconds grace) : deadline_(deadline), grace_(grace) {}

  int Run(char** command) {
    MakeFolder();
    sigset_t handled, previous;
    sigemptyset(&handled);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&handled, signal);
    sigprocmask(SIG_BLOCK, &handled, &previous);
    signals_ = signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals_ < 0) return Abandon("signalfd failed: " + std::string(std::strerror(errno)));
    // Whatever the script starts and leaves comes to the supervisor, not to init.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return Abandon("cannot become a subreaper");
    // When CTest ends, interrupted, the supervisor is told to stop.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const bool orphaned = getppid() != parent;

    self_ = getpid();
    script_ = fork();
    if (script_ < 0) return Abandon("fork failed: " + std::string(std::strerror(errno)));
    if (script_ == 0) StartScript(command, previous);
    // In a process group of its own: a Ctrl+C at the terminal reaches the supervisor only, which
    // ends the script in order.
    setpgid(script_, script_);
    std::signal(SIGPIPE, SIG_IGN);
    started_ = Clock::now();
    if (orphaned) BeginStop("its parent ended before it started");
    Watch();
    Sweep();
    RemoveDeadXDisplays();
    KeepFailureFiles();
    RemoveFolder();
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    return WEXITSTATUS(status_);
  }

 private:
  enum class Phase { kRunning, kStopping, kKilling };

  void MakeFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/loan-test.XXXXXX";
    if (!mkdtemp(pattern.data())) {
      Log("cannot make a temporary folder in " + pattern + ": the script uses TMPDIR as it is");
      return;
    }
    folder_ = pattern;
    // Traversable by the unprivileged user a compositor may run as (sway refuses root).
    chmod(folder_.c_str(), 0711);
    std::error_code error;
    fs::create_directory(folder_ / "tmp", error);
    chmod((folder_ / "tmp").c_str(), 0711);
  }

  void RemoveFolder() {
    if (folder_.empty()) return;
    std::error_code error;
    fs::remove_all(folder_, error);
    if (error) Log("could not remove " + folder_.string() + ": " + error.message());
  }

  int Abandon(const std::string& why) {
    Log(why);
    RemoveFolder();
    return 125;
  }

  [[noreturn]] void StartScript(char** command, const sigset_t& mask) {
    setpgid(0, 0);
    // Should the supervisor be killed outright, the script still runs its own clean-up.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != self_) _exit(125);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    if (!folder_.empty()) {
      setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
      setenv("LOAN_SUPERVISOR_DIR", folder_.c_str(), 1);
      setenv("LOAN_SUPERVISOR_KEEP", (folder_ / "kept").c_str(), 1);
    }
    setenv("LOAN_SUPERVISOR_PID", std::to_string(self_).c_str(), 1);
    execvp(command[0], command);
    std::fprintf(stderr, "[%s] cannot run %s: %s\n", tag.c_str(), command[0], std::strerror(errno));
    _exit(127);
  }

  void Watch() {
    while (!ended_) {
      Reap();
      if (ended_) break;
      const auto now = Clock::now();
      if (phase_ == Phase::kRunning && deadline_ && now >= started_ + *deadline_) {
        BeginStop("");
      } else if (phase_ == Phase::kStopping && now >= stop_end_) {
        Log("the test did not end " + std::to_string(grace_.count()) +
            " s after it was told to: killing it and what it started");
        KillAll();
      }
      // Woken by SIGCHLD when a child ends, by a request to stop, or at the next time limit.
      Clock::duration wait = std::chrono::hours(1);
      if (phase_ == Phase::kRunning && deadline_) wait = started_ + *deadline_ - now;
      if (phase_ == Phase::kStopping) wait = stop_end_ - now;
      WaitForSignal(std::chrono::duration_cast<milliseconds>(wait) + milliseconds(1));
    }
  }

  void BeginStop(const std::string& why) {
    if (why.empty()) {
      Log("FAIL: the test's deadline of " + std::to_string(deadline_->count()) +
          " s has passed: stopping it");
    } else {
      Log("FAIL: " + why + ": stopping the test");
    }
    const auto kept = Kept();
    const auto processes = Descendants(self_);
    Remember(processes);
    // What the script waits for holds off its traps; the servers its report looks at stay.
    for (const auto& child : processes) {
      if (child.parent != script_ || kept.contains(child.pid)) continue;
      for (const auto& below : Descendants(child.pid)) Stop(below, SIGTERM);
      Stop(child, SIGTERM);
    }
    if (auto script = ReadProcess(script_)) Stop(*script, SIGTERM);
    phase_ = Phase::kStopping;
    stop_end_ = Clock::now() + grace_;
  }

  void KillAll() {
    const auto script = ReadProcess(script_);
    // Held still, so that it starts nothing more, and killed last.
    if (script) Signal(*script, SIGSTOP);
    const auto processes = Descendants(self_);
    Remember(processes);
    for (const auto& process : processes) {
      if (process.pid != script_) Signal(process, SIGKILL);
    }
    if (script) Signal(*script, SIGKILL);
    killed_ = true;
    phase_ = Phase::kKilling;
  }

  std::set<pid_t> Kept() const {
    std::set<pid_t> kept;
    if (folder_.empty()) return kept;
    std::ifstream file(folder_ / "kept");
    for (pid_t pid; file >> pid;) kept.insert(pid);
    return kept;
  }

  void Remember(const std::vector<Process>& processes) {
    for (const auto& process : processes) seen_.insert(process.pid);
  }

  // Reaps every child that ended: the script, and what was left to the supervisor.
  void Reap() {
    for (;;) {
      int status = 0;
      const pid_t pid = waitpid(-1, &status, WNOHANG);
      if (pid <= 0) return;
      if (pid == script_) {
        status_ = status;
        ended_ = true;
      }
    }
  }

  bool NoChildrenLeft() {
    int status = 0;
    for (;;) {
      const pid_t pid = waitpid(-1, &status, WNOHANG);
      if (pid > 0) continue;
      return pid < 0 && errno == ECHILD;
    }
  }

  // Waits up to the time for a signal; asked again to stop, it stops at once.
  void WaitForSignal(milliseconds time) {
    pollfd poll_signals{signals_, POLLIN, 0};
    if (poll(&poll_signals, 1, static_cast<int>(std::max<long long>(time.count(), 0))) <= 0) {
      return;
    }
    signalfd_siginfo info;
    while (read(signals_, &info, sizeof info) == sizeof info) {
      const int signal = static_cast<int>(info.ssi_signo);
      if (signal == SIGCHLD || ended_) continue;
      if (phase_ == Phase::kRunning) {
        BeginStop("the supervisor got " + SignalName(signal));
      } else if (phase_ == Phase::kStopping) {
        Log("asked again to stop: killing the test and what it started");
        KillAll();
      }
    }
  }

  void Sweep() {
    if (WIFSIGNALED(status_) && !killed_) {
      Log("the script was killed by " + SignalName(WTERMSIG(status_)));
    }
    const auto begun = Clock::now();
    std::set<pid_t> told;
    bool reported = false, killing = false;
    while (!NoChildrenLeft()) {
      std::vector<Process> left;
      for (const auto& process : Descendants(self_)) {
        if (Live(process)) left.push_back(process);
      }
      Remember(left);
      if (!reported && !left.empty()) {
        Log("still running when the script ended: " + Describe(left) + ": stopping them");
        reported = true;
      }
      if (!killing && Clock::now() >= begun + kSweepGrace) {
        Log("still running " + std::to_string(kSweepGrace.count()) +
            " s after SIGTERM: " + Describe(left) + ": killing them");
        killing = true;
      }
      for (const auto& process : left) {
        if (killing) {
          Signal(process, SIGKILL);
        } else if (told.insert(process.pid).second) {
          Stop(process, SIGTERM);
        }
      }
      WaitForSignal(milliseconds(50));
    }
  }

  // An X server killed outright leaves its socket, and its lock file where it made one; another
  // server would take the display over, but nothing of the test may stay. The sockets are those
  // of the displays the script named (LOAN_SUPERVISOR_DIR/x-displays) that nobody listens on.
  void RemoveDeadXDisplays() {
    std::set<std::string> bound;
    std::ifstream sockets("/proc/net/unix");
    for (std::string line; std::getline(sockets, line);) {
      const auto space = line.rfind(' ');
      if (space != std::string::npos) bound.insert(line.substr(space + 1));
    }
    std::error_code error;
    std::ifstream displays(folder_ / "x-displays");
    for (std::string display; displays >> display;) {
      if (display.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string socket = "/tmp/.X11-unix/X" + display;
      if (fs::is_socket(socket, error) && !bound.contains(socket) && fs::remove(socket, error)) {
        Log("removed the socket of display :" + display +
            ", whose X server died without removing it");
      }
    }
    for (const auto& entry : fs::directory_iterator("/tmp", error)) {
      const std::string name = entry.path().filename();
      if (!name.starts_with(".X") || !name.ends_with("-lock")) continue;
      std::ifstream lock(entry.path());
      pid_t pid = 0;
      if (!(lock >> pid) || !seen_.contains(pid) || ReadProcess(pid)) continue;
      if (fs::remove(entry.path(), error)) {
        Log("removed " + entry.path().string() + ", whose X server " + std::to_string(pid) +
            " died without removing it");
      }
    }
  }

  // The session's logs and pictures, when the script could not keep them itself.
  void KeepFailureFiles() {
    const char* target = std::getenv("LOAN_FAILURE_DIR");
    if (!target || !*target || folder_.empty()) return;
    if (!killed_ && !WIFSIGNALED(status_)) return;
    std::error_code error;
    std::vector<fs::path> files;
    const fs::path tmp = folder_ / "tmp";
    for (fs::recursive_directory_iterator
             it(tmp, fs::directory_options::skip_permission_denied, error),
         end;
         it != end; it.increment(error)) {
      if (error) break;
      const auto extension = it->path().extension();
      if (it->is_regular_file(error) && (extension == ".log" || extension == ".png")) {
        files.push_back(it->path());
      }
    }
    if (files.empty()) return;
    fs::remove_all(target, error);
    for (const auto& file : files) {
      const auto copy = fs::path(target) / fs::relative(file, tmp, error);
      fs::create_directories(copy.parent_path(), error);
      fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
    }
    Log("the session's logs and pictures are kept in " + std::string(target));
  }

  std::optional<seconds> deadline_;
  seconds grace_;
  fs::path folder_;
  int signals_ = -1;
  pid_t self_ = 0;
  pid_t script_ = 0;
  int status_ = 0;
  bool ended_ = false;
  bool killed_ = false;
  Phase phase_ = Phase::kRunning;
  Clock::time_point started_;
  Clock::time_point stop_end_;
  std::set<pid_t> seen_;
};

std::optional<long> Seconds(const char* text) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<seconds> deadline;
  seconds grace(15);
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    const bool known =
        std::strcmp(argv[i], "--deadline") == 0 || std::strcmp(argv[i], "--grace") == 0;
    const auto value = known && i + 1 < argc ? Seconds(argv[i + 1]) : std::nullopt;
    if (!value) {
      std::fprintf(stderr,
                   "usage: supervise [--deadline SECONDS] [--grace SECONDS] -- COMMAND...\n");
      return 125;
    }
    if (std::strcmp(argv[i], "--deadline") == 0) {
      deadline = seconds(*value);
    } else {
      grace = seconds(*value);
    }
    ++i;
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: supervise [--deadline SECONDS] [--grace SECONDS] -- COMMAND...\n");
    return 125;
  }
  // Its lines carry the name of the script it runs, as the script's own do.
  for (int word = i + 1; word < argc; ++word) {
    const std::string name = fs::path(argv[word]).filename();
    if (name.ends_with(".sh")) {
      tag = name.substr(0, name.size() - 3);
      break;
    }
  }
  return Supervisor(deadline, grace).Run(argv + i + 1);
}
