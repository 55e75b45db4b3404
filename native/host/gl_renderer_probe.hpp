#pragma once
// The name of the GL renderer the web view would composite with, read at
// start for the acceleration choice (acceleration_choice.hpp).
//
// The name is read through EGL (libepoxy) on a display without a window
// (Mesa's surfaceless platform, else the first EGL device), in a GL ES context
// made current without a surface (or on a 1×1 pbuffer where the driver needs
// one), on a thread of its own: loading a driver takes tens of milliseconds on
// a GPU, and Mesa's software renderer 0.4 to 0.7 s, which a start cannot wait
// for. Where there is no render node (/dev/dri/renderD*) no GPU can answer:
// the probe answers at once, without loading any driver.
//
// Started only by the instance that opens the window: a second start, which
// only brings that window forward, loads no driver.

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "host/acceleration_choice.hpp"

namespace vora::host {

inline constexpr const char* render_nodes_folder = "/dev/dri";

class GlRendererProbe {
 public:
  // Looks for a render node in `devices` and, when there is one, starts
  // reading the renderer's name in the background; never blocks.
  static GlRendererProbe start(const std::filesystem::path& devices = render_nodes_folder);

  GlRendererProbe(GlRendererProbe&&) noexcept = default;
  GlRendererProbe& operator=(GlRendererProbe&&) = delete;
  GlRendererProbe(const GlRendererProbe&) = delete;
  GlRendererProbe& operator=(const GlRendererProbe&) = delete;
  // Waits for a probe that has answered; leaves one still loading its driver
  // to end on its own.
  ~GlRendererProbe();

  // The renderer's name or why there is none, waiting at most `longest` for
  // the probe; past that, RendererAbsence::no_answer_in_time.
  RendererProbeOutcome answer_within(std::chrono::milliseconds longest);

  // Whether the probe has started a thread that loads a driver.
  bool loads_a_driver() const { return thread_.joinable(); }

 private:
  struct Answer;
  GlRendererProbe(std::shared_ptr<Answer> answer, std::thread thread);
  std::shared_ptr<Answer> answer_;
  std::thread thread_;
};

// True when `devices` holds a render node ("renderD" followed by its number).
bool has_render_node(const std::filesystem::path& devices);

}  // namespace vora::host
