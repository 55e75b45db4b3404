// vora-location: the desktop application.
//
// Builds the window shell around the embedded page, prepares the store once
// (the start-up step), and answers every request of the page through the same
// request cycle as vora-request. One instance runs per user session: a second
// start brings the open window forward and ends with status 0 before the
// start-up step (window_shell.hpp). The store is checked and copied on a thread
// of its own once the step is done (copy_keeper.hpp). It reads two flags used only by the test and
// benchmark scripts: --automation (accept a WebDriver session) and --measure
// (report timings, then quit); --acceleration=on|off, which forces the web
// view's compositing on the GPU either way for support, as the variable
// VORA_HARDWARE_ACCELERATION does (acceleration_choice.hpp; the GTK window
// only, WebView2 decides for itself); and --help, which says what the program
// is and where it keeps its data, then ends without opening a window.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "host/acceleration_choice.hpp"
#include "host/copy_keeper.hpp"
#include "host/data_folder.hpp"
#include "host/host_config.hpp"
#include "host/shell_command.hpp"
#include "host/startup_step.hpp"
#include "host/window_shell.hpp"
#include "store/store_copy.hpp"
#include "vora/build_config.hpp"

namespace {

bool asks_for_help(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") return true;
  }
  return false;
}

void print_help() {
#ifdef _WIN32
  std::cout << "Utilisation : vora-location\n\n";
#else
  std::cout << "Utilisation : vora-location [--acceleration=on|off]\n\n";
#endif
  std::cout << vora::build_config::product_name << ' ' << vora::build_config::version
            << " : clients, dossiers de location, versements et historique de l’agence, sur ce poste.\n"
            << "Ouvre la fenêtre de l’application ; une seule par session (un second lancement\n"
            << "ramène la fenêtre ouverte au premier plan). Les données sont dans le fichier\n"
            << vora::host::database_file_name << " du dossier " << vora::build_config::identifier
            << " du dossier de données de l’utilisateur.\n"
            << "Pour lire ou écrire ces données sans fenêtre : vora-request --help.\n";
#ifndef _WIN32
  std::cout << "\nOption :\n"
            << "  --acceleration=on|off  impose (on) ou écarte (off) l’accélération matérielle de l’affichage.\n"
            << "                         La variable d’environnement " << vora::host::acceleration_variable
            << "=on|off fait de\n"
            << "                         même ; l’option l’emporte sur elle. Sans l’une ni l’autre, l’application\n"
            << "                         l’active sur un vrai processeur graphique, pas sous un rendu logiciel.\n"
            << "                         Le choix est écrit au démarrage sur la sortie d’erreur.\n";
#endif
}

vora::host::ShellOptions read_shell_options(int argc, char** argv) {
  vora::host::ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--automation") options.automation = true;
    if (argument == "--measure") options.measure = true;
  }
  options.acceleration = vora::host::read_acceleration_forcing(argc - 1, argv + 1,
                                                               std::getenv(vora::host::acceleration_variable));
  return options;
}

vora::host::ShellSpec application_spec() {
  namespace config = vora::host::config;
  return {std::string(vora::build_config::product_name),
          std::string(vora::build_config::identifier),
          std::string(vora::build_config::version),
          config::window_width,
          config::window_height,
          config::window_min_width,
          config::window_min_height};
}

}  // namespace

int main(int argc, char** argv) {
  if (asks_for_help(argc, argv)) {
    print_help();
    return 0;
  }
  const vora::DatabaseLocator locate =
      vora::host::platform_database_locator(std::string(vora::build_config::identifier));
  vora::CycleSettings settings;
  settings.initial_pin = std::string(vora::build_config::initial_pin);
  settings.condition = std::make_shared<vora::store::StoreCondition>();
  vora::host::CopyKeeper copies(locate, settings.clock, settings.condition, std::cerr);

  vora::host::ShellHooks hooks;
  hooks.startup = [&] {
    vora::host::run_startup_step(locate, settings.initial_pin, std::cerr);
    copies.start();  // the store's check and daily copy, off the main loop
  };
  hooks.command = [&](std::string_view message) { return vora::host::answer_shell_message(message, locate, settings); };
  hooks.copies_folder = [&] {
    const auto location = locate();
    return location ? vora::store::copies_folder_of(*location) : std::filesystem::path();
  };

  const auto status = vora::host::run_window_shell(application_spec(), read_shell_options(argc, argv), hooks);
  if (!status) {
    std::cerr << "Erreur au démarrage de " << vora::build_config::product_name << ": " << status.error() << '\n';
    return 1;
  }
  return *status;
}
