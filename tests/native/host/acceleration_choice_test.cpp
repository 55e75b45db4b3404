// The acceleration choice at start: the GL renderer's name as real drivers
// give it, the probe's failures, and the forcing words of support.
#include "host/acceleration_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vora::host {
namespace {

// Builds the outcome of a probe that got an answer. A blank name still counts as an answer here,
// which lets the tests below tell a nameless renderer from a failed probe.
RendererProbeOutcome renderer(std::string name) { return name; }

// Builds the outcome of a failed probe. The detail follows the French reason in parentheses, so
// leaving it empty gives the reason alone, as the no_render_node row below expects.
RendererProbeOutcome absent(RendererAbsence why, std::string detail = {}) {
  return std::unexpected(RendererProbeFailure{why, std::move(detail)});
}

// Passes neither forcing word, so the outcome alone decides. The probe is a callable and hands
// back a copy, which leaves the caller's outcome usable afterwards.
AccelerationChoice unforced(const RendererProbeOutcome& outcome) {
  return choose_acceleration({}, [&] { return outcome; });
}

TEST(AccelerationChoice, AGpuDriversRendererTurnsItOnUnderItsOwnName) {
  // These names bound the software match from the other side. Several mention LLVM, and the zink
  // and virgl ones wrap a real GPU's name in another layer's, so neither "LLVM" nor a wrapper may
  // count as software rendering.
  const char* const gpus[] = {
      "Mesa Intel(R) UHD Graphics 620 (KBL GT2)",
      "Mesa Intel(R) Xe Graphics (TGL GT2)",
      "Mesa DRI Intel(R) HD Graphics 4000 (IVB GT2)",
      // radeonsi names the LLVM it compiles shaders with: not llvmpipe.
      "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7, DRM 3.49, 6.1.0-13-amd64)",
      "AMD Radeon Graphics (renoir, LLVM 15.0.6, DRM 3.52, 6.5.0-1-amd64)",
      "NVIDIA GeForce RTX 3060/PCIe/SSE2",
      "NVIDIA GeForce GTX 1050 Ti/PCIe/SSE2",
      "NV167",
      "zink Vulkan 1.3(AMD Radeon RX 6600 (RADV NAVI23) (MESA_RADV))",
      "virgl (Mesa Intel(R) UHD Graphics 620 (KBL GT2))",
      "Mali-G52 (Panfrost)",
      "V3D 4.2",
  };
  for (const char* name : gpus) {
    const AccelerationChoice choice = unforced(renderer(name));
    EXPECT_TRUE(choice.hardware) << name;
    EXPECT_EQ(choice.reason, name);
    // Asks the classifier directly as well, so a failure shows whether the name was misjudged or
    // the choice went wrong after it.
    EXPECT_FALSE(is_software_renderer(name)) << name;
  }
  EXPECT_EQ(acceleration_line(unforced(renderer("NVIDIA GeForce RTX 3060/PCIe/SSE2"))),
            "Accélération matérielle : oui (NVIDIA GeForce RTX 3060/PCIe/SSE2)");
}

TEST(AccelerationChoice, ASoftwareRendererTurnsItOffAndIsNamed) {
  // The software name has to be found in either letter case and anywhere in the text: "virgl
  // (llvmpipe (...))" is software although it starts with a wrapper that also appears in the GPU
  // list above.
  const char* const software[] = {
      "llvmpipe (LLVM 15.0.7, 256 bits)",
      "LLVMPIPE (LLVM 16.0.6, 256 bits)",
      "Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)",
      "softpipe",
      "Gallium 0.4 on softpipe",
      "Software Rasterizer",
      "swrast",
      "zink Vulkan 1.3(llvmpipe (LLVM 15.0.7, 256 bits) (MESA_LLVMPIPE))",
      "virgl (llvmpipe (LLVM 15.0.7, 256 bits))",
      "D3D12 (Microsoft Basic Render Driver)",
  };
  for (const char* name : software) {
    const AccelerationChoice choice = unforced(renderer(name));
    EXPECT_FALSE(choice.hardware) << name;
    // Unlike a GPU's bare name, a software name gets a prefix, so the support line explains why
    // acceleration is off.
    EXPECT_EQ(choice.reason, std::string("moteur de rendu logiciel : ") + name);
  }
  EXPECT_EQ(acceleration_line(unforced(renderer("llvmpipe (LLVM 15.0.7, 256 bits)"))),
            "Accélération matérielle : non (moteur de rendu logiciel : llvmpipe (LLVM 15.0.7, 256 bits))");
}

TEST(AccelerationChoice, NoRendererNameTurnsItOffAndSaysWhy) {
  // Failed probes and blank names share this table because both turn acceleration off. The name "
  // \t " is trimmed to nothing before it is judged, so it reads the same as "".
  const struct {
    RendererProbeOutcome outcome;
    const char* line;
  } cases[] = {
      {absent(RendererAbsence::no_render_node),
       "Accélération matérielle : non (aucun périphérique de rendu dans /dev/dri)"},
      {absent(RendererAbsence::no_egl_display, "eglInitialize : 0x3001"),
       "Accélération matérielle : non (EGL indisponible (eglInitialize : 0x3001))"},
      {absent(RendererAbsence::no_gl_context, "eglCreateContext : 0x3009"),
       "Accélération matérielle : non (aucun contexte GL (eglCreateContext : 0x3009))"},
      {absent(RendererAbsence::no_answer_in_time, "100 ms"),
       "Accélération matérielle : non (pas de réponse du pilote graphique à temps (100 ms))"},
      {renderer(""), "Accélération matérielle : non (moteur de rendu sans nom)"},
      {renderer(" \t "), "Accélération matérielle : non (moteur de rendu sans nom)"},
  };
  for (const auto& [outcome, line] : cases) {
    const AccelerationChoice choice = unforced(outcome);
    EXPECT_FALSE(choice.hardware) << line;
    EXPECT_EQ(acceleration_line(choice), line);
  }
}

// The option wins over the variable; a word other than on or off is ignored
// and named in the reason; the renderer is asked for only when nothing forces
// the choice, and then once.
TEST(AccelerationChoice, ForcingWordsSettleItBeforeTheRenderer) {
  // Left alone, intel turns acceleration on while llvmpipe and no_node turn it off. Each row below
  // with a valid forcing word pairs it with an outcome that would decide the opposite, so the
  // expected result cannot have come from the renderer.
  const RendererProbeOutcome intel = renderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
  const RendererProbeOutcome llvmpipe = renderer("llvmpipe (LLVM 15.0.7, 256 bits)");
  const RendererProbeOutcome no_node = absent(RendererAbsence::no_render_node);
  using Word = std::optional<std::string>;
  // Words are trimmed and matched in any letter case, but quoted with the case they were given:
  // "Off\n" forces off and is shown as Off. With option "yes" and variable "off", "yes" is no
  // valid word, so the variable decides, and the reason names the variable first and the ignored
  // option after it. Under a valid option, even an invalid variable such as "peut-être" is
  // reported as overridden, not as ignored.
  const struct {
    Word option;
    Word variable;
    RendererProbeOutcome outcome;
    bool hardware;
    const char* reason;
  } cases[] = {
      {"on", {}, llvmpipe, true, "choix imposé par --acceleration=on"},
      {"off", {}, intel, false, "choix imposé par --acceleration=off"},
      {"on", "off", no_node, true,
       "choix imposé par --acceleration=on, qui l’emporte sur VORA_HARDWARE_ACCELERATION=off"},
      {"off", "on", intel, false,
       "choix imposé par --acceleration=off, qui l’emporte sur VORA_HARDWARE_ACCELERATION=on"},
      {"ON", "peut-être", no_node, true,
       "choix imposé par --acceleration=ON, qui l’emporte sur VORA_HARDWARE_ACCELERATION=peut-être"},
      {{}, "on", no_node, true, "choix imposé par VORA_HARDWARE_ACCELERATION=on"},
      {{}, "Off\n", intel, false, "choix imposé par VORA_HARDWARE_ACCELERATION=Off"},
      {"yes", "off", intel, false,
       "choix imposé par VORA_HARDWARE_ACCELERATION=off ; --acceleration=yes ignoré (on ou off attendu)"},
      {"maybe", {}, intel, true,
       "Mesa Intel(R) UHD Graphics 620 (KBL GT2) ; --acceleration=maybe ignoré (on ou off attendu)"},
      {"", {}, no_node, false,
       "aucun périphérique de rendu dans /dev/dri ; --acceleration= ignoré (on ou off attendu)"},
      {{}, "1", llvmpipe, false,
       "moteur de rendu logiciel : llvmpipe (LLVM 15.0.7, 256 bits) ; VORA_HARDWARE_ACCELERATION=1 ignoré (on ou "
       "off attendu)"},
      {"auto", "true", intel, true,
       "Mesa Intel(R) UHD Graphics 620 (KBL GT2) ; --acceleration=auto ignoré (on ou off attendu) ; "
       "VORA_HARDWARE_ACCELERATION=true ignoré (on ou off attendu)"},
      {{}, {}, no_node, false, "aucun périphérique de rendu dans /dev/dri"},
  };
  for (const auto& [option, variable, outcome, hardware, reason] : cases) {
    const AccelerationForcing forcing{option, variable};
    // Counts the probe's runs, since a forced choice must not wait for a graphics driver that may
    // be slow to answer.
    int asked = 0;
    const AccelerationChoice choice = choose_acceleration(forcing, [&] {
      ++asked;
      return outcome;
    });
    const std::string shown = "option " + option.value_or("(none)") + ", variable " + variable.value_or("(none)");
    EXPECT_EQ(choice.hardware, hardware) << shown;
    EXPECT_EQ(choice.reason, reason) << shown;
    // The expected count comes from acceleration_forced, so this also holds that function and
    // choose_acceleration to the same idea of a valid word. A row such as "maybe" with no variable
    // is not forced and must ask once.
    EXPECT_EQ(asked, acceleration_forced(forcing) ? 0 : 1) << shown;
  }
}

// The support line stays one line whatever a forcing word or a driver's
// string holds.
TEST(AccelerationChoice, TheLineNeverBreaks) {
  // Neither word is valid with a control character inside, so the renderer decides and all three
  // texts reach the line. An inner break becomes "?", while the tab at the end of the renderer's
  // name is trimmed: "Intel\nGPU\t" gives "Intel?GPU".
  const AccelerationChoice ignored = choose_acceleration({"o\nn", "of\rf"}, [] { return renderer("Intel\nGPU\t"); });
  EXPECT_EQ(acceleration_line(ignored),
            "Accélération matérielle : oui (Intel?GPU ; --acceleration=o?n ignoré (on ou off attendu) ; "
            "VORA_HARDWARE_ACCELERATION=of?f ignoré (on ou off attendu))");
}

TEST(AccelerationChoice, TheLastOptionAndANonEmptyVariableAreRead) {
  // A null variable means it is not set, and an empty one reads the same. An empty option is kept
  // as a word, which the choice then reports as ignored. "--acceleration" without "=" gives that
  // empty word and does not take the next argument: {"--acceleration", "on"} reads as "", not
  // "on".
  const struct {
    std::vector<const char*> arguments;
    const char* variable;
    std::optional<std::string> option;
    std::optional<std::string> variable_word;
  } cases[] = {
      {{}, nullptr, {}, {}},
      {{"--automation", "--acceleration=off", "--measure"}, nullptr, "off", {}},
      {{"--acceleration=on", "--acceleration=off"}, "on", "off", "on"},
      {{"--acceleration"}, "", "", {}},
      {{"--acceleration", "on"}, nullptr, "", {}},
      {{"--accelerations=on", "-acceleration=on", "acceleration=on"}, "off", {}, "off"},
  };
  for (const auto& [arguments, variable, option, variable_word] : cases) {
    // The first element is read like the others: {"--acceleration"} alone already gives an empty
    // option.
    const AccelerationForcing forcing =
        read_acceleration_forcing(static_cast<int>(arguments.size()), arguments.data(), variable);
    // front() on an empty vector is undefined, so the row without arguments needs its own label.
    const std::string shown = arguments.empty() ? "(no argument)" : arguments.front();
    EXPECT_EQ(forcing.option, option) << shown;
    EXPECT_EQ(forcing.variable, variable_word) << shown;
  }
}

}  // namespace
}  // namespace vora::host
