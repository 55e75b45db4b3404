/*
 * Each stage runs only if the one before it succeeded; the first failure is written to the
 * caller's stream and ends the step.
 */
#include "host/startup_step.hpp"

#include "store/database.hpp"
#include "store/schema.hpp"

namespace vora::host {

void run_startup_step(const DatabaseLocator& locate, std::string_view initial_pin, std::ostream& diagnostics) {
  const auto location = locate();
  if (!location) {
    diagnostics << "Erreur chemin données: " << location.error() << '\n' << std::flush;
    return;
  }
  const auto db = store::open_store(*location);
  if (!db) {
    diagnostics << "Erreur ouverture SQLite: " << db.error() << '\n' << std::flush;
    return;
  }
  // No return is needed on failure, since only the closing of the connection follows.
  if (const auto initialised = store::initialise_store(*db, initial_pin); !initialised) {
    diagnostics << "Erreur initialisation SQLite: " << initialised.error() << '\n' << std::flush;
  }
  // The connection closes when `db` goes out of scope.
}

}  // namespace vora::host
