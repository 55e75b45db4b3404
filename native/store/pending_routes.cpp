// Routes whose handlers are still being written answer a clear failure.
#include "store/backup_routes.hpp"

namespace vora::store {
namespace {
CommandOutcome not_available() { return command_failure("Fonction pas encore disponible dans cette version."); }
}  // namespace
CommandOutcome backup_document(const RouteContext&) { return not_available(); }
CommandOutcome restore_store(const RouteContext&) { return not_available(); }
CommandOutcome reset_all(const RouteContext&) { return not_available(); }
}  // namespace vora::store
