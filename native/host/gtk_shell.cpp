// The window shell on Linux: GTK 3 and WebKit2GTK 4.1.
//
// One main window holds the web view, one per user session: the shell is a
// GtkApplication unique on the session bus under the application identifier,
// so a second start hands over to the running instance (its window comes
// forward) and ends. The page is served from the
// application's own scheme (vora://app/...), navigation anywhere else is
// refused, and the page reaches the core through a script-message handler
// with reply behind window.voraShell.call(name, args). The web processes run
// in WebKit's sandbox wherever the system lets bubblewrap make it. The web
// view composites on the GPU where the GL renderer is a GPU's driver, in
// software otherwise, unless support forces it (acceleration_choice.hpp).

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/acceleration_choice.hpp"
#include "host/asset_table.hpp"
#include "host/command_worker.hpp"
#include "host/data_folder.hpp"
#include "host/gl_renderer_probe.hpp"
#include "host/page_headers.hpp"
#include "host/web_sandbox.hpp"
#include "host/window_commands.hpp"
#include "host/window_shell.hpp"

namespace vora::host {

namespace {

constexpr const char* bridge_handler_name = "voraShell";

// The message handler lives in a script world of its own, where only the relay
// below runs: no script of a page, whatever its frame or origin, can reach the
// handler. The relay runs only in the top frame of the application's own pages
// and answers calls that the page's script sends it as events on its document,
// which only scripts of the page's own origin can reach.
constexpr const char* bridge_world_name = "vora-bridge";

// Both scripts are installed before the page's own scripts run, in an order
// that WebKit does not fix: the relay says "ready" when it is installed and
// whenever the page's script says "hello", and the page's script sends nothing
// before it has heard it. A call travels as "<id>:<message>" and its outcome as
// "<id>:a:<answer>" or "<id>:f:<failure's text>": message and answer are JSON texts
// passed on as they are, not wrapped in one more JSON text (a dossier list runs to
// hundreds of kilobytes, and every copy of it costs). Windows the page opens (the printed summary)
// share the main view's content manager, as WebKit requires of a related view,
// so the bridge is left out of any window that has an opener.
constexpr const char* bridge_relay_script = R"js((() => {
  if (window.opener !== null) return;
  const handler = window.webkit.messageHandlers.voraShell;
  const text = (failure) => (failure && typeof failure.message === 'string' ? failure.message : String(failure));
  const tell = (name, detail) => document.dispatchEvent(new CustomEvent(name, { detail }));
  document.addEventListener('vora-shell-call', (event) => {
    if (typeof event.detail !== 'string') return;
    const colon = event.detail.indexOf(':');
    const id = event.detail.slice(0, colon);
    if (colon < 1 || !/^[0-9]+$/.test(id)) return;
    handler.postMessage(event.detail.slice(colon + 1)).then(
      (answer) => tell('vora-shell-answer', `${id}:a:${String(answer)}`),
      (failure) => tell('vora-shell-answer', `${id}:f:${text(failure)}`));
  });
  document.addEventListener('vora-shell-hello', () => tell('vora-shell-ready', ''));
  tell('vora-shell-ready', '');
})();)js";

constexpr const char* bridge_script = R"js((() => {
  if (window.opener !== null) return;
  const text = (failure) => (failure && typeof failure.message === 'string' ? failure.message : String(failure));
  const waiting = new Map();
  let last = 0;
  const relayReady = new Promise((ready) => document.addEventListener('vora-shell-ready', ready, { once: true }));
  document.dispatchEvent(new CustomEvent('vora-shell-hello'));
  document.addEventListener('vora-shell-answer', (event) => {
    if (typeof event.detail !== 'string') return;
    const colon = event.detail.indexOf(':');
    const id = Number(event.detail.slice(0, colon));
    const kind = event.detail.slice(colon + 1, colon + 3);
    const settle = waiting.get(id);
    if (settle === undefined || (kind !== 'a:' && kind !== 'f:')) return;
    waiting.delete(id);
    settle(kind === 'a:', event.detail.slice(colon + 3));
  });
  const send = (message) =>
    relayReady.then(() => new Promise((resolve, reject) => {
      const id = ++last;
      waiting.set(id, (answered, outcome) => (answered ? resolve(outcome) : reject(outcome)));
      document.dispatchEvent(new CustomEvent('vora-shell-call', { detail: `${id}:${message}` }));
    }));
  const call = (name, args) =>
    new Promise((resolve) => resolve(JSON.stringify({ name: String(name), args: args === undefined ? {} : args })))
      .then(send)
      .then((answer) => JSON.parse(answer))
      .catch((failure) => Promise.reject(text(failure)));
  Object.defineProperty(window, 'voraShell', {
    value: Object.freeze({ call }), writable: false, enumerable: false, configurable: false,
  });
})();)js";

constexpr int print_window_width = 1000;
constexpr int print_window_height = 800;

// The longest the window waits for the GL renderer's name before it decides
// without it (acceleration off).
constexpr std::chrono::milliseconds renderer_wait{100};

struct GtkHost {
  ShellSpec spec;
  ShellOptions options;
  ShellHooks hooks;
  SandboxProbe* sandbox = nullptr;  // read once, when the main window is built
  std::optional<GlRendererProbe> renderer;  // started once this instance owns the session, unless forced
  bool main_window_closed = false;
  WebKitWebContext* context = nullptr;
  WebKitSettings* settings = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool first_load_seen = false;
  std::vector<double> core_milliseconds;  // measure mode only
  std::unique_ptr<CommandWorker> worker;  // runs the page's commands off the main loop
};

// ---- the application's own scheme -------------------------------------------------------------

std::string media_type_only(const std::string& content_type) {
  return content_type.substr(0, content_type.find(';'));
}

void serve_app_request(WebKitURISchemeRequest* request, gpointer) {
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  PageAnswer answer = is_app_uri(uri) ? answer_page_path(webkit_uri_scheme_request_get_path(request))
                                      : PageAnswer{404, "text/plain; charset=utf-8", "Introuvable"};
  auto* content = new std::string(std::move(answer.content));
  GBytes* bytes = g_bytes_new_with_free_func(content->data(), content->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, content);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, media_type_only(answer.media_type).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const HeaderLine& header : page_answer_headers(answer)) {
    soup_message_headers_append(headers, std::string(header.name).c_str(), header.value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// ---- navigation ---------------------------------------------------------------------------------

gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (is_allowed_navigation(uri ? uri : "")) return FALSE;
  std::fprintf(stderr, "Navigation refusée : %s\n", uri ? uri : "");
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// ---- the command bridge ---------------------------------------------------------------------------

// A command of the window itself: on the main loop, where GTK's dialogs live.
void answer_own_command(GtkHost* host, std::string_view command, JSCValue* message, WebKitScriptMessageReply* reply) {
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  webkit_script_message_reply_ref(reply);
  const std::filesystem::path copies = host->hooks.copies_folder ? host->hooks.copies_folder() : std::filesystem::path();
  answer_window_command(command, GTK_WINDOW(host->window), copies, [context, reply](const ShellCallOutcome& outcome) {
    if (outcome) {
      JSCValue* value = jsc_value_new_string(context, outcome->c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, outcome.error().c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
}

gboolean answer_bridge_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  const gchar* page = webkit_web_view_get_uri(host->view);
  if (page == nullptr || !is_app_uri(page)) {
    webkit_script_message_reply_return_error_message(reply, "appel refusé : page étrangère à l’application");
    return TRUE;
  }
  if (!jsc_value_is_string(message)) {
    webkit_script_message_reply_return_error_message(reply, "message invalide : texte JSON attendu");
    return TRUE;
  }
  gchar* text = jsc_value_to_string(message);
  std::string command(text);
  g_free(text);
  if (const auto own = window_command_of(command)) {
    answer_own_command(host, *own, message, reply);
    return TRUE;
  }
  // Answered later, from the main loop, once the command worker is done with it.
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  webkit_script_message_reply_ref(reply);
  host->worker->run(std::move(command), [host, context, reply](const ShellCallOutcome& outcome, double milliseconds) {
    if (host->options.measure && outcome) host->core_milliseconds.push_back(milliseconds);
    if (outcome) {
      JSCValue* value = jsc_value_new_string(context, outcome->c_str());
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply, outcome.error().c_str());
    }
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  });
  return TRUE;
}

WebKitUserContentManager* bridge_content_manager(GtkHost* host) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::voraShell", G_CALLBACK(answer_bridge_message), host);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, bridge_handler_name,
                                                                         bridge_world_name);
  const std::string own_pages = std::string(app_origin) + "/*";
  const gchar* allow_list[] = {own_pages.c_str(), nullptr};
  WebKitUserScript* relay = webkit_user_script_new_for_world(
      bridge_relay_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
      bridge_world_name, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, relay);
  webkit_user_script_unref(relay);
  WebKitUserScript* script =
      webkit_user_script_new(bridge_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  return content;
}

// ---- new windows (the printed summary) -----------------------------------------------------------

void close_view_window(WebKitWebView* view, gpointer) {
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(window)) gtk_widget_destroy(window);
}

// window.print(): the system print dialog (GTK's, with "Print to File" for PDF).
gboolean run_print_dialog(WebKitWebView* view, WebKitPrintOperation* operation, gpointer) {
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(window) ? GTK_WINDOW(window) : nullptr);
  return TRUE;
}

// A secondary window is titled after its page (the printed summary's title).
void follow_page_title(WebKitWebView* view, GParamSpec*, gpointer window) {
  const gchar* title = webkit_web_view_get_title(view);
  if (title != nullptr && *title != '\0') gtk_window_set_title(GTK_WINDOW(window), title);
}

void show_new_window(WebKitWebView* view, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), host->spec.title.c_str());
  gtk_window_set_icon_name(GTK_WINDOW(window), host->spec.identifier.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), print_window_width, print_window_height);
  gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(host->window));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  follow_page_title(view, nullptr, window);
  g_signal_connect(view, "notify::title", G_CALLBACK(follow_page_title), window);
  gtk_widget_show_all(window);
}

GtkWidget* create_new_window_view(WebKitWebView* parent, WebKitNavigationAction* action, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!is_allowed_navigation(uri ? uri : "")) return nullptr;
  // A related view takes the main view's content manager whatever is given to
  // it; the bridge script itself stays out of windows that have an opener.
  auto* view =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", parent, "settings", host->settings, nullptr));
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), host);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(show_new_window), host);
  g_signal_connect(view, "close", G_CALLBACK(close_view_window), host);
  g_signal_connect(view, "print", G_CALLBACK(run_print_dialog), host);
  return GTK_WIDGET(view);
}

// ---- downloads (the backup fallback) ---------------------------------------------------------------

gboolean choose_download_destination(WebKitDownload* download, gchar* suggested_name, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Enregistrer le fichier", GTK_WINDOW(host->window),
                                                  GTK_FILE_CHOOSER_ACTION_SAVE, "_Annuler", GTK_RESPONSE_CANCEL,
                                                  "_Enregistrer", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  const gchar* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), documents ? documents : g_get_home_dir());
  if (suggested_name != nullptr && *suggested_name != '\0') {
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name);
  }
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    gchar* destination = gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(dialog));
    webkit_download_set_allow_overwrite(download, TRUE);  // the dialog already asked
    webkit_download_set_destination(download, destination);
    g_free(destination);
  } else {
    webkit_download_cancel(download);
  }
  gtk_widget_destroy(dialog);
  return TRUE;
}

void watch_download(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(choose_download_destination), data);
}

// ---- automation (WebDriver sessions, only with the automation flag) ---------------------------------

WebKitWebView* hand_over_main_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<GtkHost*>(data)->view;
}

void accept_automation_session(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, host->spec.identifier.c_str());
  webkit_application_info_set_version(info, 1, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(hand_over_main_view), host);
}

// ---- measure mode (benchmark only) -----------------------------------------------------------------

long long monotonic_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

double median_of(std::vector<double> values) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The page's clock is coarse (about 1 ms), so calls are timed in batches and
// each batch gives the mean time of one call.
constexpr const char* round_trip_script = R"js(
const perCall = async (call) => {
  const batches = [];
  for (let batch = 0; batch < 21; batch++) {
    const start = performance.now();
    for (let i = 0; i < 25; i++) await call();
    batches.push((performance.now() - start) / 25);
  }
  return batches;
};
const request = await perCall(() =>
  window.voraShell.call('native_data_request', { request: { path: '/api/settings/rental_bike_rates' } }));
const refused = await perCall(() => window.voraShell.call('measure_nothing', {}).catch(() => null));
return JSON.stringify({ request, refused });
)js";

void report_round_trips(GObject* view, GAsyncResult* result, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr) {
    std::fprintf(stderr, "vora-measure error=%s\n", error ? error->message : "?");
    g_clear_error(&error);
  } else {
    gchar* text = jsc_value_to_string(value);
    const auto timings = nlohmann::json::parse(text, nullptr, false);
    g_free(text);
    g_object_unref(value);
    std::vector<double> request;
    std::vector<double> refused;
    for (const auto& t : timings.value("request", nlohmann::json::array())) request.push_back(t.get<double>());
    for (const auto& t : timings.value("refused", nlohmann::json::array())) refused.push_back(t.get<double>());
    std::fprintf(stderr, "vora-measure round_trip_ms=%.3f refused_round_trip_ms=%.3f core_ms=%.3f batches=%zu\n",
                 median_of(request), median_of(refused), median_of(host->core_milliseconds), request.size());
  }
  g_timeout_add(500, [](gpointer window) -> gboolean {
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
  }, host->window);
}

gboolean measure_round_trips(gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  host->core_milliseconds.clear();
  webkit_web_view_call_async_javascript_function(host->view, round_trip_script, -1, nullptr, nullptr, nullptr, nullptr,
                                                 report_round_trips, host);
  return G_SOURCE_REMOVE;
}

// After two animation frames the first screen has been drawn.
void report_first_frame(GObject* view, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  const long long now = monotonic_nanoseconds();
  if (value == nullptr) {
    std::fprintf(stderr, "vora-measure error=%s\n", error ? error->message : "?");
    g_clear_error(&error);
    return;
  }
  std::fprintf(stderr, "vora-measure first_frame_monotonic_ns=%lld text_length=%d\n", now, jsc_value_to_int32(value));
  g_object_unref(value);
  g_timeout_add(3000, measure_round_trips, data);
}

void measure_after_first_load(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  if (host->first_load_seen) return;
  if (event == WEBKIT_LOAD_STARTED) std::fprintf(stderr, "vora-measure load_started_ns=%lld\n", monotonic_nanoseconds());
  if (event == WEBKIT_LOAD_COMMITTED) std::fprintf(stderr, "vora-measure load_committed_ns=%lld\n", monotonic_nanoseconds());
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::fprintf(stderr, "vora-measure load_finished_ns=%lld\n", monotonic_nanoseconds());
  host->first_load_seen = true;
  webkit_web_view_call_async_javascript_function(
      view,
      "await new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn)));"
      "return document.body.innerText.length;",
      -1, nullptr, nullptr, nullptr, nullptr, report_first_frame, host);
}

// ---- the window --------------------------------------------------------------------------------------

struct WebsiteFolders {
  std::string data;
  std::string cache;
  bool made = false;  // both exist (or were made just now)
};

// Where the web view keeps its storage (localStorage, in the application's
// data folder) and its cache (in the user's cache folder), made when missing.
std::optional<WebsiteFolders> website_folders(const ShellSpec& spec) {
  const auto home = platform_data_home();
  if (!home) return std::nullopt;
  WebsiteFolders folders{(*home / spec.identifier / "webview").string(),
                         (std::filesystem::path(g_get_user_cache_dir()) / spec.identifier).string()};
  folders.made = g_mkdir_with_parents(folders.data.c_str(), 0755) == 0 &&
                 g_mkdir_with_parents(folders.cache.c_str(), 0755) == 0;
  return folders;
}

WebKitWebContext* application_context(GtkHost* host, SandboxProbe& sandbox) {
  const auto folders = website_folders(host->spec);
  WebKitWebsiteDataManager* data =
      folders ? webkit_website_data_manager_new("base-data-directory", folders->data.c_str(), "base-cache-directory",
                                                folders->cache.c_str(), nullptr)
              : webkit_website_data_manager_new_ephemeral();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data, nullptr));
  g_object_unref(data);
  // Decided before the first web process is launched, as WebKit requires. The
  // sandbox binds folders of the user's data home (these among them), and its
  // web process cannot start where they cannot be made (an unusable data
  // folder, for one): the pages then run without it.
  const bool sandboxed = folders && folders->made && sandbox.sandbox_available();
  webkit_web_context_set_sandbox_enabled(context, sandboxed ? TRUE : FALSE);
  if (!sandboxed) std::fprintf(stderr, "Bac à sable des pages indisponible ici : les pages s’affichent sans lui.\n");
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The page is French whatever the system's locale: its dates, numbers and
  // date fields follow "fr-FR". Under a "C" locale WebKit would otherwise give
  // the page "c" as its language, which Intl refuses as a language tag.
  const gchar* const page_languages[] = {"fr-FR", nullptr};
  webkit_web_context_set_preferred_languages(context, page_languages);
  const std::string scheme(app_scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_app_request, host, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  g_signal_connect(context, "download-started", G_CALLBACK(watch_download), host);
  if (host->options.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(accept_automation_session), host);
  }
  return context;
}

// Compositing on the GPU or in software, decided once from the forcing words
// and the GL renderer (acceleration_choice.hpp), and told on one support line.
WebKitHardwareAccelerationPolicy acceleration_policy(GtkHost* host) {
  const long long asked = monotonic_nanoseconds();
  const AccelerationChoice choice = choose_acceleration(host->options.acceleration, [host]() -> RendererProbeOutcome {
    if (host->renderer) return host->renderer->answer_within(renderer_wait);
    return std::unexpected(RendererProbeFailure{RendererAbsence::no_answer_in_time, "sonde non démarrée"});
  });
  std::fprintf(stderr, "%s\n", acceleration_line(choice).c_str());
  if (host->options.measure) {
    const long long decided = monotonic_nanoseconds();
    std::fprintf(stderr, "vora-measure acceleration_decided_ns=%lld acceleration_wait_ms=%.3f\n", decided,
                 static_cast<double>(decided - asked) / 1e6);
  }
  return choice.hardware ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

WebKitSettings* view_settings(GtkHost* host) {
  WebKitSettings* settings = webkit_settings_new();
#ifdef VORA_DEVELOPER_TOOLS
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#else
  webkit_settings_set_enable_developer_extras(settings, FALSE);
#endif
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_hardware_acceleration_policy(settings, acceleration_policy(host));
  return settings;
}

void build_main_window(GtkHost* host) {
  host->settings = view_settings(host);
  WebKitUserContentManager* content = bridge_content_manager(host);
  host->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", host->context, "settings",
                                            host->settings, "user-content-manager", content,
                                            "is-controlled-by-automation", host->options.automation ? TRUE : FALSE,
                                            nullptr));
  g_object_unref(content);
  g_signal_connect(host->view, "decide-policy", G_CALLBACK(decide_policy), host);
  g_signal_connect(host->view, "create", G_CALLBACK(create_new_window_view), host);
  g_signal_connect(host->view, "close", G_CALLBACK(close_view_window), host);
  g_signal_connect(host->view, "print", G_CALLBACK(run_print_dialog), host);
  if (host->options.measure) g_signal_connect(host->view, "load-changed", G_CALLBACK(measure_after_first_load), host);

  host->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(host->window);
  gtk_window_set_title(window, host->spec.title.c_str());
  gtk_window_set_role(window, "main");
  gtk_widget_set_name(host->window, "main");
  gtk_window_set_icon_name(window, host->spec.identifier.c_str());
  gtk_window_set_default_size(window, host->spec.width, host->spec.height);
  GdkGeometry minimum{};
  minimum.min_width = host->spec.min_width;
  minimum.min_height = host->spec.min_height;
  gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(host->view));
}

// Without the automation flag no remote inspector may be opened, whatever the
// environment asks for.
void refuse_remote_inspection(const ShellOptions& options) {
  if (options.automation) return;
  g_unsetenv("WEBKIT_INSPECTOR_SERVER");
  g_unsetenv("WEBKIT_INSPECTOR_HTTP_SERVER");
}

// Closing the main window ends the application, whatever other window (a
// printed summary) is still open.
void end_with_main_window(GtkWidget*, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  host->main_window_closed = true;
  host->window = nullptr;
  g_application_quit(g_application_get_default());
}

// The first activation of the instance that owns the session: the window, its
// page, then the start-up step. A second start never gets here, so it never
// touches the store.
void open_main_window(GtkApplication* application, GtkHost* host) {
  host->context = application_context(host, *host->sandbox);
  build_main_window(host);
  gtk_window_set_application(GTK_WINDOW(host->window), application);
  g_signal_connect(host->window, "destroy", G_CALLBACK(end_with_main_window), host);
  if (host->options.measure) std::fprintf(stderr, "vora-measure window_built_ns=%lld\n", monotonic_nanoseconds());
  // The web process starts while the start-up step runs; the page's first
  // request is taken from the main loop, which runs once the step is done.
  webkit_web_view_load_uri(host->view, std::string(app_entry_uri).c_str());
  gtk_widget_show_all(host->window);
  if (host->hooks.startup) host->hooks.startup();
  // Made after the start-up step: no command runs before the step is done.
  host->worker = std::make_unique<CommandWorker>(host->hooks.command);
  if (host->options.measure) std::fprintf(stderr, "vora-measure startup_step_done_ns=%lld\n", monotonic_nanoseconds());
}

// The moment a later start asks for the window. The request carries no time
// of its own (none without a launcher's startup id), and the last input the
// window received may be long past: on X the server's clock dates it now, the
// moment the person asked, for the window manager to weigh against the focus
// other windows have taken since.
guint32 activation_time(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* surface = gtk_widget_get_window(window);
  if (surface != nullptr && GDK_IS_X11_WINDOW(surface)) return gdk_x11_get_server_time(surface);
#endif
  return GDK_CURRENT_TIME;
}

// A later start in the same session: the open window is shown, raised and
// given the focus.
void bring_main_window_forward(GtkHost* host) {
  gtk_window_present_with_time(GTK_WINDOW(host->window), activation_time(host->window));
}

void activate(GtkApplication* application, gpointer data) {
  auto* host = static_cast<GtkHost*>(data);
  if (host->main_window_closed) return;
  if (host->window == nullptr) {
    open_main_window(application, host);
  } else {
    bring_main_window_forward(host);
  }
}

// A bus that is there but refuses the application (its policy, for one) is a
// start failure of its own, reported like the others rather than by GLib.
std::expected<void, std::string> register_on_session_bus(GtkApplication* application) {
  GError* error = nullptr;
  if (g_application_register(G_APPLICATION(application), nullptr, &error)) return {};
  std::string text = error != nullptr ? error->message : "enregistrement sur le bus de session impossible";
  g_clear_error(&error);
  return std::unexpected(text);
}

}  // namespace

std::expected<int, std::string> run_window_shell(const ShellSpec& spec, const ShellOptions& options,
                                                 const ShellHooks& hooks) {
  refuse_remote_inspection(options);
  SandboxProbe sandbox = SandboxProbe::start();  // runs while GTK starts
  g_set_prgname(spec.identifier.c_str());
  g_set_application_name(spec.title.c_str());
  if (options.measure) std::fprintf(stderr, "vora-measure shell_started_ns=%lld\n", monotonic_nanoseconds());
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("impossible d’ouvrir l’affichage graphique");

  auto host = std::make_unique<GtkHost>();
  host->spec = spec;
  host->options = options;
  host->hooks = hooks;
  host->sandbox = &sandbox;
  // Unique on the session bus: where another instance already holds the
  // identifier, running it only activates that one and answers 0. Without a
  // session bus GLib registers nothing and the application runs alone.
  GtkApplication* application = gtk_application_new(spec.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(application, "activate", G_CALLBACK(activate), host.get());
  if (const auto registered = register_on_session_bus(application); !registered) {
    g_object_unref(application);
    return std::unexpected(registered.error());
  }
  // Known now to be the instance that opens the window: the renderer is read
  // while GTK and the application start. A later start, which only hands over
  // to the running instance, loads no driver.
  if (!g_application_get_is_remote(G_APPLICATION(application)) && !acceleration_forced(options.acceleration)) {
    host->renderer.emplace(GlRendererProbe::start());
    if (options.measure) std::fprintf(stderr, "vora-measure acceleration_probe_started_ns=%lld\n", monotonic_nanoseconds());
  }
  // The flags of the test scripts are read by the caller; GApplication would
  // refuse them as unknown options.
  const int status = g_application_run(G_APPLICATION(application), 0, nullptr);
  g_object_unref(application);

  if (host->settings != nullptr) g_object_unref(host->settings);
  if (host->context != nullptr) g_object_unref(host->context);
  return status;
}

}  // namespace vora::host
