#pragma once
// The platform's window shell, behind one small interface: a window with the
// system web view, the application's own scheme serving the embedded page,
// the page's command bridge and the start-up hook, once per user session. The data folder is the
// other platform call (data_folder.hpp). gtk_shell.cpp implements both on
// Linux (WebKitGTK), webview2_shell.cpp and data_home_windows.cpp on Windows.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "host/acceleration_choice.hpp"
#include "host/page_origin.hpp"
#include "host/shell_command.hpp"

namespace vora::host {

// The application's own origin on Linux: every page it shows is served from here.
inline constexpr std::string_view app_scheme = "vora";
inline constexpr std::string_view app_origin = gtk_page_origin;
inline constexpr std::string_view app_entry_uri = "vora://app/index.html";

// True for an address of the application's own origin ("vora://app/...").
inline bool is_app_uri(std::string_view uri) { return is_page_uri(app_origin, uri); }

// Where the GTK web view may go (page_origin.hpp).
inline bool is_allowed_navigation(std::string_view uri) { return is_allowed_navigation(app_origin, uri); }

struct ShellSpec {
  std::string title;       // the product name
  std::string identifier;  // window icon name and web view data sub-folder
  std::string version;
  int width = 0;  // inner size at start
  int height = 0;
  int min_width = 0;  // minimum inner size
  int min_height = 0;
};

struct ShellOptions {
  bool automation = false;  // accept a WebDriver session (tests only)
  bool measure = false;     // report start-up and bridge timings on standard error, then quit (benchmark only)
  AccelerationForcing acceleration;  // --acceleration=, VORA_HARDWARE_ACCELERATION (the GTK window; WebView2 decides itself)
};

struct ShellHooks {
  std::function<void()> startup;                                 // runs once, when the window exists (first instance only)
  std::function<ShellCallOutcome(std::string_view)> command;     // one page message → answer or rejection text
  std::function<std::filesystem::path()> copies_folder;           // what "open_copies_folder" shows
};

// Runs the application until its main window is closed and answers the
// process exit status; answers an error text when the shell cannot be created
// or started.
//
// One instance per user session, named by `spec.identifier`: where one is
// already running, its main window is brought forward (shown, raised, given
// the focus) and the call answers 0 at once, without running any hook, so a
// second start never touches the store. Where the platform offers no way to
// find the other instance (on Linux, no session bus), the application runs
// alone. On Linux the session bus names the instance (GtkApplication); a
// Windows shell does the same with a per-session named mutex, and finds the
// first instance's window by its class.
std::expected<int, std::string> run_window_shell(const ShellSpec& spec, const ShellOptions& options,
                                                 const ShellHooks& hooks);

}  // namespace vora::host
