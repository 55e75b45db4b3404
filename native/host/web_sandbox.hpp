#pragma once
// WebKit's sandbox for the web view's content processes: WebKit runs each of
// them under bubblewrap (with xdg-dbus-proxy for the buses they may talk to),
// in namespaces of their own and with a view of the file system that leaves
// out the user's files, the application's data folder included.
//
// bubblewrap needs user namespaces (or a set-uid bwrap), which some systems
// and containers refuse; and WebKit ends the whole application when the
// sandbox cannot bind a bus socket that the environment names but that does
// not exist (a stale session bus address, for one). Where either would happen
// the application shows its pages without the sandbox rather than not at all:
// a trial run of bwrap, started when the process starts and read just before
// the first web process is launched, and a look at the bus addresses, decide.

#include <sys/types.h>

#include <optional>

namespace vora::host {

// The helpers WebKit runs (the paths its build looks for).
inline constexpr const char* bubblewrap_path = "/usr/bin/bwrap";
inline constexpr const char* dbus_proxy_path = "/usr/bin/xdg-dbus-proxy";

class SandboxProbe {
 public:
  // Starts the trial run in the background; never blocks.
  static SandboxProbe start();

  SandboxProbe(SandboxProbe&& other) noexcept;
  SandboxProbe& operator=(SandboxProbe&&) = delete;
  SandboxProbe(const SandboxProbe&) = delete;
  SandboxProbe& operator=(const SandboxProbe&) = delete;
  ~SandboxProbe();

  // Whether the sandbox can run here: both helpers are installed, bwrap made
  // its namespaces, and every bus socket the environment names exists. Waits
  // for the trial run the first time.
  bool sandbox_available();

 private:
  explicit SandboxProbe(pid_t trial) : trial_(trial) {}
  pid_t trial_ = -1;
  std::optional<bool> available_;
};

}  // namespace vora::host
