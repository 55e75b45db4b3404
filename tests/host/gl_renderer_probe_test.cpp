// The GL renderer probe: without a render node it answers at once and loads
// no driver; with one it reads the renderer through EGL on its own thread.

#include "host/gl_renderer_probe.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host_temp_folder.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vora::host::GlRendererProbe;
using vora::host::has_render_node;
using vora::host::RendererAbsence;

namespace {

// Whether this process has mapped any EGL or GL driver library.
bool graphics_driver_mapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  const std::string mapped = text.str();
  for (const char* library : {"libEGL", "libGLESv2", "libGLX", "_dri.so", "libgallium"}) {
    if (mapped.find(library) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST(GlRendererProbe, ARenderNodeIsARenderDEntryOfTheFolder) {
  HostTempFolder temp;
  const fs::path with_cards = temp.path() / "cards";
  fs::create_directories(with_cards / "by-path");
  std::ofstream(with_cards / "card0") << "";
  const fs::path with_node = temp.path() / "node";
  fs::create_directories(with_node);
  std::ofstream(with_node / "card1") << "";
  std::ofstream(with_node / "renderD128") << "";

  EXPECT_FALSE(has_render_node(temp.path() / "missing"));
  EXPECT_FALSE(has_render_node(with_cards)) << "a display card alone is no render node";
  EXPECT_TRUE(has_render_node(with_node));
}

// Run in a process of its own (the death test's), so that no other test's
// driver is in its memory: the answer comes without a thread and without any
// EGL or GL library being loaded.
TEST(GlRendererProbe, WithoutARenderNodeItAnswersAtOnceAndLoadsNoDriver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto answers_without_driver = [] {
    HostTempFolder empty;
    GlRendererProbe probe = GlRendererProbe::start(empty.path());
    const auto outcome = probe.answer_within(0ms);
    return !probe.loads_a_driver() && !outcome && outcome.error().why == RendererAbsence::no_render_node &&
           !graphics_driver_mapped();
  };
  EXPECT_EXIT(std::exit(answers_without_driver() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// With a render node the probe goes through EGL: whatever this machine's
// drivers answer, it is a renderer's name or an EGL failure, never the
// absence of a node. (The node here is a plain file: Mesa then falls back to
// its software renderer, or EGL refuses.)
TEST(GlRendererProbe, WithARenderNodeItAsksEgl) {
  HostTempFolder temp;
  std::ofstream(temp.path() / "renderD128") << "";
  GlRendererProbe probe = GlRendererProbe::start(temp.path());
  ASSERT_TRUE(probe.loads_a_driver());
  const auto outcome = probe.answer_within(60s);
  if (outcome) {
    EXPECT_FALSE(outcome->empty());
    EXPECT_TRUE(graphics_driver_mapped()) << "the check of the test without a node sees a loaded driver";
    std::printf("renderer: %s\n", outcome->c_str());
  } else {
    EXPECT_TRUE(outcome.error().why == RendererAbsence::no_egl_display ||
                outcome.error().why == RendererAbsence::no_gl_context)
        << static_cast<int>(outcome.error().why) << " " << outcome.error().detail;
    std::printf("no renderer: %s\n", outcome.error().detail.c_str());
  }
}
