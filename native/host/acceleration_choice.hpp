#pragma once
// Whether the web view composites on the GPU, decided once at start.
//
// On a real GPU driver compositing on the GPU is the faster way; under a
// software renderer (Mesa's llvmpipe, softpipe, swrast) it is slower than
// WebKit's own software path, and where GL cannot start at all it cannot work.
// The decision is made from the name of the GL renderer that a probe reads at
// start (gl_renderer_probe.hpp, Linux only), unless support forces it either
// way: the command-line option --acceleration=on|off, or the environment
// variable VORA_HARDWARE_ACCELERATION=on|off, the option winning over the
// variable. A forcing word other than on or off is ignored, and the reason
// given for the choice says so. Nothing here touches GL or a window system.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vora::host {

inline constexpr std::string_view acceleration_option = "--acceleration=";
inline constexpr const char* acceleration_variable = "VORA_HARDWARE_ACCELERATION";

// The forcing words as they were given, absent when not given.
struct AccelerationForcing {
  std::optional<std::string> option;    // the word of the last --acceleration=<word> on the command line
  std::optional<std::string> variable;  // the value of VORA_HARDWARE_ACCELERATION (an empty value counts as absent)
};

// The command line's arguments after the program's name, and the variable's
// value (null when it is not set).
AccelerationForcing read_acceleration_forcing(int argc, const char* const* argv, const char* variable_value);

// Why the probe found no renderer name.
enum class RendererAbsence {
  no_render_node,     // no /dev/dri/renderD*: no driver was loaded
  no_egl_display,     // EGL has no display to offer, or cannot initialise it
  no_gl_context,      // EGL initialised, but no GL context could be made current
  no_answer_in_time,  // the probe was still loading its driver when the web view was built
};

struct RendererProbeFailure {
  RendererAbsence why = RendererAbsence::no_egl_display;
  std::string detail;  // what failed (an EGL call and its error), or empty
};

// The probe's outcome: the GL_RENDERER string, or why there is none.
using RendererProbeOutcome = std::expected<std::string, RendererProbeFailure>;

struct AccelerationChoice {
  bool hardware = false;
  std::string reason;  // French: the renderer's name, or why not, or who forced it
};

// True when the command line or the environment settles the choice, so that
// the renderer need not be probed at all.
bool acceleration_forced(const AccelerationForcing& forcing);

// The choice. `probe` is asked for the renderer only when no forcing settles
// the choice (acceleration_forced), and at most once.
AccelerationChoice choose_acceleration(const AccelerationForcing& forcing,
                                       const std::function<RendererProbeOutcome()>& probe);

// True for the name of a renderer that draws on the CPU (llvmpipe, softpipe,
// swrast, "Software Rasterizer", zink on top of llvmpipe, …).
bool is_software_renderer(std::string_view renderer);

// The one support line written at start, without its line break:
// "Accélération matérielle : oui (<renderer>)" or "Accélération matérielle : non (<raison>)".
std::string acceleration_line(const AccelerationChoice& choice);

}  // namespace vora::host
