// vora-request: the native command over standard input and output.
//
// Reads one request object per line, runs one full request cycle per line on
// the database given by --db, and writes one answer line per request, flushed
// at once, so that a caller can keep the tool running and talk line by line.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "router/request_cycle.hpp"
#include "router/request_line.hpp"
#include "store/schema.hpp"
#include "store/utf8_path.hpp"
#include "tool/vora_request.hpp"
#include "vora/build_config.hpp"

namespace {

constexpr std::string_view usage = R"(Utilisation : vora-request --db CHEMIN [--now "AAAA-MM-JJ HH:MM:SS"]

Lit sur l'entrée standard un objet JSON de requête par ligne
  {"path": "/api/rentals", "method": "GET", "body": null}
et exécute pour chacun un cycle complet de requête sur la base CHEMIN
(le dossier est créé s'il manque). Écrit une ligne par requête, aussitôt :
  {"body": ..., "status": N}    réponse (succès ou erreur)
  {"failure": "message"}        échec de la commande (message de la base)
  {"refused": "message"}        ligne qui n'est pas une requête valide

Options :
  --db CHEMIN    fichier SQLite à utiliser (obligatoire)
  --now HEURE    fige l'horloge locale pour toute l'exécution
  --help         affiche cette aide
Code de sortie 0 à la fin de l'entrée, 2 si les arguments sont invalides
ou si la base est inutilisable.
)";

struct Arguments {
  std::filesystem::path database;
  std::optional<std::string> now;
  bool help = false;
};

std::expected<Arguments, std::string> read_arguments(const std::vector<std::string>& argv) {
  Arguments arguments;
  const std::size_t argc = argv.size();
  for (std::size_t i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--help" || argument == "-h") {
      arguments.help = true;
    } else if (argument == "--db" && has_value) {
      arguments.database = vora::store::path_from_utf8(argv[++i]);
    } else if (argument == "--now" && has_value) {
      arguments.now = argv[++i];
    } else {
      return std::unexpected("argument inconnu ou incomplet : " + std::string(argument));
    }
  }
  if (!arguments.help && arguments.database.empty()) return std::unexpected("l'option --db est obligatoire");
  return arguments;
}

// Refuses a --db path that cannot hold the store: a folder, a folder that
// cannot be created, or a file that cannot be opened and initialised as the
// store (not a database, not writable). The check is the start-up step of the
// application: open, initialise, close.
std::optional<std::string> unusable_database_path(const std::filesystem::path& path, std::string_view initial_pin) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return "--db désigne un dossier : " + vora::store::utf8_of(path);
  const auto located = vora::database_at(path)();
  if (!located) return "dossier de la base impossible à créer : " + vora::store::utf8_of(path.parent_path()) + " (" +
                       located.error() + ")";
  auto db = vora::store::open_store(*located);
  if (!db) return "base inutilisable : " + vora::store::utf8_of(path) + " (" + db.error() + ")";
  if (auto initialised = vora::store::initialise_store(*db, initial_pin); !initialised)
    return "base inutilisable : " + vora::store::utf8_of(path) + " (" + initialised.error() + ")";
  return std::nullopt;
}

}  // namespace

int run_vora_request(const std::vector<std::string>& argv) {
  const auto arguments = read_arguments(argv);
  if (!arguments) {
    std::cerr << "vora-request : " << arguments.error() << "\n\n" << usage;
    return 2;
  }
  if (arguments->help) {
    std::cout << usage;
    return 0;
  }
  vora::CycleSettings settings;
  settings.initial_pin = std::string(vora::build_config::initial_pin);
  if (arguments->now) {
    auto clock = vora::store::LocalClock::fixed_at(*arguments->now);
    if (!clock) {
      std::cerr << "vora-request : " << clock.error() << '\n';
      return 2;
    }
    settings.clock = *clock;
  }
  if (const auto problem = unusable_database_path(arguments->database, vora::build_config::initial_pin)) {
    std::cerr << "vora-request : " << *problem << '\n';
    return 2;
  }
  const vora::DatabaseLocator locate = vora::database_at(arguments->database);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << vora::answer_request_line(line, locate, settings) << std::endl;
  }
  return 0;
}
