#include "host/gl_renderer_probe.hpp"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace vora::host {

struct GlRendererProbe::Answer {
  std::mutex mutex;
  std::condition_variable given;
  std::optional<RendererProbeOutcome> outcome;
};

namespace {

RendererProbeOutcome failed(RendererAbsence why, std::string detail = {}) {
  return std::unexpected(RendererProbeFailure{why, std::move(detail)});
}

// "<call> : 0x3001", the EGL error of the call that failed.
std::string egl_failure(const char* call) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  return std::string(call) + " : " + code;
}

// True when the space-separated list names the extension.
bool listed(const char* extensions, std::string_view name) {
  std::string_view rest = extensions != nullptr ? extensions : "";
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == name) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

// An extension of EGL itself, before any display (a platform, for one).
bool has_client_extension(std::string_view name) {
  return listed(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), name);
}

// A display that needs no window system: Mesa's surfaceless platform, else the
// first device that EGL lists.
EGLDisplay windowless_display() {
  if (has_client_extension("EGL_MESA_platform_surfaceless")) {
    // The platform takes no native display: the default one (null).
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  if (has_client_extension("EGL_EXT_platform_device") && has_client_extension("EGL_EXT_device_enumeration")) {
    EGLDeviceEXT device = nullptr;
    EGLint count = 0;
    if (eglQueryDevicesEXT(1, &device, &count) && count > 0) {
      return eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
    }
  }
  return EGL_NO_DISPLAY;
}

// A configuration for a 1×1 pbuffer, for drivers that cannot make a context
// current without a surface.
std::optional<EGLConfig> pbuffer_config(EGLDisplay display) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1) return std::nullopt;
  return config;
}

// GL_RENDERER of the context, made current on `surface` (or on none).
RendererProbeOutcome renderer_in(EGLDisplay display, EGLContext context, EGLSurface surface) {
  if (!eglMakeCurrent(display, surface, surface, context)) {
    return failed(RendererAbsence::no_gl_context, egl_failure("eglMakeCurrent"));
  }
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string renderer(name != nullptr ? name : "");
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  return renderer;
}

// GL_RENDERER of a GL ES 2 context on the initialised display: current
// without a surface where the driver allows it, else on a 1×1 pbuffer.
RendererProbeOutcome renderer_of(EGLDisplay display) {
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return failed(RendererAbsence::no_gl_context, egl_failure("eglBindAPI"));
  const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
  const bool without_surface =
      listed(extensions, "EGL_KHR_surfaceless_context") && listed(extensions, "EGL_KHR_no_config_context");
  std::optional<EGLConfig> config;
  if (!without_surface) {
    config = pbuffer_config(display);
    if (!config) return failed(RendererAbsence::no_gl_context, egl_failure("eglChooseConfig"));
  }
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context =
      eglCreateContext(display, config ? *config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) return failed(RendererAbsence::no_gl_context, egl_failure("eglCreateContext"));
  RendererProbeOutcome outcome;
  if (!config) {
    outcome = renderer_in(display, context, EGL_NO_SURFACE);
  } else {
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, *config, size);
    if (surface == EGL_NO_SURFACE) {
      outcome = failed(RendererAbsence::no_gl_context, egl_failure("eglCreatePbufferSurface"));
    } else {
      outcome = renderer_in(display, context, surface);
      eglDestroySurface(display, surface);
    }
  }
  eglDestroyContext(display, context);
  return outcome;
}

RendererProbeOutcome read_renderer_name() {
  EGLDisplay display = windowless_display();
  if (display == EGL_NO_DISPLAY) return failed(RendererAbsence::no_egl_display, "aucun affichage sans fenêtre");
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    return failed(RendererAbsence::no_egl_display, egl_failure("eglInitialize"));
  }
  RendererProbeOutcome outcome = renderer_of(display);
  eglTerminate(display);
  eglReleaseThread();
  return outcome;
}

}  // namespace

bool has_render_node(const std::filesystem::path& devices) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(devices, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

GlRendererProbe::GlRendererProbe(std::shared_ptr<Answer> answer, std::thread thread)
    : answer_(std::move(answer)), thread_(std::move(thread)) {}

GlRendererProbe GlRendererProbe::start(const std::filesystem::path& devices) {
  auto answer = std::make_shared<Answer>();
  if (!has_render_node(devices)) {
    answer->outcome = failed(RendererAbsence::no_render_node);
    return GlRendererProbe(std::move(answer), std::thread());
  }
  std::thread reader([answer] {
    RendererProbeOutcome outcome = read_renderer_name();
    const std::lock_guard lock(answer->mutex);
    answer->outcome = std::move(outcome);
    answer->given.notify_all();
  });
  return GlRendererProbe(std::move(answer), std::move(reader));
}

GlRendererProbe::~GlRendererProbe() {
  if (!thread_.joinable()) return;
  bool answered = false;
  {
    const std::lock_guard lock(answer_->mutex);
    answered = answer_->outcome.has_value();
  }
  // A driver that never answers must not hold the application's end: the
  // thread keeps the answer it writes to alive by itself.
  if (answered) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

RendererProbeOutcome GlRendererProbe::answer_within(std::chrono::milliseconds longest) {
  std::unique_lock lock(answer_->mutex);
  if (!answer_->given.wait_for(lock, longest, [this] { return answer_->outcome.has_value(); })) {
    return failed(RendererAbsence::no_answer_in_time, std::to_string(longest.count()) + " ms");
  }
  return *answer_->outcome;
}

}  // namespace vora::host
