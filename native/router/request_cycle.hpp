#pragma once
// The request cycle of the native command: locate the database, open it,
// initialise the store, route, run one handler, close, answer.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "router/native_request.hpp"
#include "store/database.hpp"
#include "store/local_clock.hpp"
#include "store/store_condition.hpp"

namespace vora {

// Resolves the database path (creating its folder), or answers the error text.
using DatabaseLocator = std::function<std::expected<std::filesystem::path, std::string>()>;

// A locator for a fixed database file: its folder is created when missing.
DatabaseLocator database_at(std::filesystem::path database_path);

struct CycleSettings {
  store::LocalClock clock = store::LocalClock::system();
  std::string initial_pin;
  // Set by the desktop application, whose start-up check shares it: while it
  // says the store is damaged, only the routes of the copies answer.
  std::shared_ptr<store::StoreCondition> condition;
};

// One full call of native_data_request.
CommandOutcome native_data_request(const DatabaseLocator& locate, const NativeRequest& request,
                                   const CycleSettings& settings);

// The route step alone, on an open and initialised connection.
CommandOutcome route_request(const store::Database& db, const NativeRequest& request,
                             const CycleSettings& settings);

}  // namespace vora
