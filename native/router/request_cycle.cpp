/*
 * Runs one native call from database location to handler outcome. Routes on the store's file are
 * tried first, without a connection; other requests pass the damage check, then open and
 * initialise the store before routing. A failure at any of these steps ends the call with its
 * message.
 */
#include "router/request_cycle.hpp"

#include <system_error>

#include "router/normalisation.hpp"
#include "router/route_table.hpp"
#include "store/copy_routes.hpp"
#include "store/schema.hpp"

namespace vora {

DatabaseLocator database_at(std::filesystem::path database_path) {
  return [database_path = std::move(database_path)]() -> std::expected<std::filesystem::path, std::string> {
    const std::filesystem::path folder = database_path.parent_path();
    // A bare file name has an empty parent, and there is then no folder to create.
    if (!folder.empty()) {
      std::error_code error;
      std::filesystem::create_directories(folder, error);
      if (error) return std::unexpected(error.message());
    }
    return database_path;
  };
}

CommandOutcome route_request(const store::Database& db, const NativeRequest& request,
                             const CycleSettings& settings) {
  const std::string method = normalise_method(request.method);
  const std::string path = normalise_path(request.path);
  const Route* route = match_route(method, path);
  if (!route) return unknown_route(method, path);
  // The query is read from the request path as sent, because normalise_path has already cut it
  // off.
  const QueryParameters query = QueryParameters::of_path(request.path);
  // The context holds references to these locals and to the request, so a handler must not keep it
  // after returning.
  const RouteContext context{db, method, path, query, request.body, settings.clock, settings.initial_pin};
  return route->handler(context);
}

CommandOutcome native_data_request(const DatabaseLocator& locate, const NativeRequest& request,
                                   const CycleSettings& settings) {
  const auto location = locate();
  if (!location) return command_failure(location.error());
  const std::string method = normalise_method(request.method);
  const std::string path = normalise_path(request.path);
  // This match must stay ahead of the damage check and open_store, so that the copy routes still
  // answer when the store is damaged.
  if (const FileRoute* route = store::match_file_route(method, path)) {
    const QueryParameters query = QueryParameters::of_path(request.path);
    return route->handler(FileRouteContext{*location, request.body, query, settings.clock, settings.condition.get()});
  }
  // Without a shared condition this check is skipped and the store is opened directly.
  if (settings.condition && settings.condition->still_damaged(*location)) {
    return store::damaged_store_refusal(*settings.condition);
  }
  auto db = store::open_store(*location);
  if (!db) return command_failure(db.error());
  if (auto initialised = store::initialise_store(*db, settings.initial_pin); !initialised) {
    return command_failure(initialised.error());
  }
  return route_request(*db, request, settings);
  // The connection closes here, when `db` goes out of scope, before the answer leaves.
}

}  // namespace vora
