/*
 * Answers a window command with JSON text or an error text, through a callback. The folder chooser
 * does not block: it is shown, the call returns, and the callback waits on the heap until the
 * response handler runs it and frees it. Showing the copies folder is synchronous, so its callback
 * has run before the call returns.
 */
#include "host/window_commands.hpp"

#include <nlohmann/json.hpp>

namespace vora::host {

namespace {

constexpr const char* folder_chooser_title = "Choisir le second dossier des copies";

// Accepting, cancelling and closing the dialog all arrive here; without an accepted path the
// answer stays {"folder":null}. This handler owns `data` and destroys the dialog, so it must run
// once per dialog.
void hand_back_chosen_folder(GtkDialog* dialog, int response, gpointer data) {
  auto* reply = static_cast<WindowCommandReply*>(data);
  nlohmann::json answer = {{"folder", nullptr}};
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* folder = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (folder != nullptr) answer["folder"] = folder;
    g_free(folder);
  }
  (*reply)(answer.dump());
  delete reply;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void show_folder_chooser(GtkWindow* window, WindowCommandReply reply) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(folder_chooser_title, window, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                                                  "_Annuler", GTK_RESPONSE_CANCEL, "_Choisir", GTK_RESPONSE_ACCEPT,
                                                  nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  // Opened on a folder rather than on "Recent", where no folder can be chosen.
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), g_get_home_dir());
  gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(hand_back_chosen_folder), new WindowCommandReply(std::move(reply)));
  gtk_widget_show(dialog);
}

void show_copies_folder(GtkWindow* window, const std::filesystem::path& folder, const WindowCommandReply& reply) {
  g_mkdir_with_parents(folder.c_str(), 0755);
  gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
  GError* error = nullptr;
  // A null `uri` skips the call and leaves `error` null, which is why the failure message needs a
  // fixed text to fall back on.
  const bool shown = uri != nullptr && gtk_show_uri_on_window(window, uri, GDK_CURRENT_TIME, &error);
  g_free(uri);
  if (shown) {
    reply(nlohmann::json{{"opened", true}}.dump());
    return;
  }
  const std::string why = error != nullptr ? error->message : "adresse du dossier invalide";
  g_clear_error(&error);
  reply(std::unexpected("Ouverture du dossier des copies impossible (" + folder.string() + ") : " + why));
}

}  // namespace

void answer_window_command(std::string_view command, GtkWindow* window, const std::filesystem::path& copies_folder,
                           WindowCommandReply reply) {
  if (command == choose_folder_command) {
    show_folder_chooser(window, std::move(reply));
  } else {
    // Every command other than the folder choice lands here, so a new command needs its own
    // branch.
    show_copies_folder(window, copies_folder, reply);
  }
}

}  // namespace vora::host
