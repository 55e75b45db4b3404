// Routes whose handlers are still being written answer a clear failure.
#include "registry/client_routes.hpp"
#include "registry/settings_routes.hpp"

namespace vora::registry {
namespace {
// Gives a command failure rather than an error answer: the outcome holds only this text, with no
// status or body, so answer_request_line would write it as a "failure" line, just as it does a
// store error.
CommandOutcome not_available() { return command_failure("Fonction pas encore disponible dans cette version."); }
}  // namespace
CommandOutcome list_clients(const RouteContext&) { return not_available(); }
CommandOutcome create_client(const RouteContext&) { return not_available(); }
CommandOutcome update_client(const RouteContext&) { return not_available(); }
CommandOutcome delete_client(const RouteContext&) { return not_available(); }
CommandOutcome read_setting(const RouteContext&) { return not_available(); }
CommandOutcome write_setting(const RouteContext&) { return not_available(); }
}  // namespace vora::registry
