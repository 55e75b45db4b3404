// Routes whose handlers are still being written answer a clear failure.
#include "ledger/dossier_routes.hpp"

namespace vora::ledger {
namespace {
CommandOutcome not_available() { return command_failure("Fonction pas encore disponible dans cette version."); }
}  // namespace
CommandOutcome list_dossiers(const RouteContext&) { return not_available(); }
CommandOutcome list_movements(const RouteContext&) { return not_available(); }
CommandOutcome create_dossier(const RouteContext&) { return not_available(); }
CommandOutcome record_payment(const RouteContext&) { return not_available(); }
CommandOutcome delete_dossier(const RouteContext&) { return not_available(); }
CommandOutcome delete_movement(const RouteContext&) { return not_available(); }
}  // namespace vora::ledger
