#include "host/web_sandbox.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

extern char** environ;

namespace vora::host {

namespace {

bool executable(const char* path) { return access(path, X_OK) == 0; }

// bwrap with every namespace WebKit asks of it, on a read-only view of the
// system, running itself once more to print its version.
pid_t spawn_trial_run() {
  if (!executable(bubblewrap_path) || !executable(dbus_proxy_path)) return -1;
  posix_spawn_file_actions_t streams;
  if (posix_spawn_file_actions_init(&streams) != 0) return -1;
  posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* const arguments[] = {bubblewrap_path, "--unshare-all", "--die-with-parent", "--ro-bind", "/", "/",
                                   "--", bubblewrap_path, "--version", nullptr};
  pid_t trial = -1;
  const int failed = posix_spawn(&trial, bubblewrap_path, &streams, nullptr, const_cast<char* const*>(arguments),
                                 environ);
  posix_spawn_file_actions_destroy(&streams);
  return failed ? -1 : trial;
}

// The trial's exit status, 0 meaning that it ran; -1 when it cannot be read.
int wait_for(pid_t trial) {
  int status = 0;
  while (waitpid(trial, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of one D-Bus address value, its %XX escapes decoded.
std::string unescaped(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      const int high = hex_digit(value[i + 1]);
      const int low = hex_digit(value[i + 2]);
      if (high >= 0 && low >= 0) {
        text += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    text += value[i];
  }
  return text;
}

// True when every "unix:path=" socket of a D-Bus address exists (other
// transports are not bound into the sandbox).
bool bus_sockets_exist(std::string_view address) {
  while (!address.empty()) {
    const std::string_view entry = address.substr(0, address.find(';'));
    address.remove_prefix(std::min(address.size(), entry.size() + 1));
    if (!entry.starts_with("unix:")) continue;
    std::string_view keys = entry.substr(5);
    while (!keys.empty()) {
      const std::string_view key = keys.substr(0, keys.find(','));
      keys.remove_prefix(std::min(keys.size(), key.size() + 1));
      if (!key.starts_with("path=")) continue;
      struct stat found {};
      if (stat(unescaped(key.substr(5)).c_str(), &found) != 0) return false;
    }
  }
  return true;
}

// The buses whose sockets WebKit binds into the sandbox: the session bus and
// an accessibility bus named by the environment.
bool named_bus_sockets_exist() {
  for (const char* variable : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"}) {
    const char* address = std::getenv(variable);
    if (address != nullptr && !bus_sockets_exist(address)) return false;
  }
  return true;
}

}  // namespace

SandboxProbe SandboxProbe::start() { return SandboxProbe(spawn_trial_run()); }

SandboxProbe::SandboxProbe(SandboxProbe&& other) noexcept
    : trial_(std::exchange(other.trial_, -1)), available_(other.available_) {}

SandboxProbe::~SandboxProbe() {
  if (trial_ > 0) wait_for(trial_);  // never leaves a zombie behind
}

bool SandboxProbe::sandbox_available() {
  if (!available_) {
    available_ = trial_ > 0 && wait_for(trial_) == 0 && named_bus_sockets_exist();
    trial_ = -1;
  }
  return *available_;
}

}  // namespace vora::host
