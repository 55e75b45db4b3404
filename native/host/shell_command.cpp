/*
 * Turns a text message from the page into a data request and its answer. The message is parsed,
 * its command name and arguments are checked, then the request runs with the given locator and
 * settings; the first failure ends the chain and comes back as an error text. Window commands are
 * recognised apart, on the raw text.
 */
#include "host/shell_command.hpp"

#include "router/native_request.hpp"
#include "store/json_text_reader.hpp"

namespace vora::host {

ShellCallOutcome answer_shell_call(std::string_view name, const nlohmann::json& args, const DatabaseLocator& locate,
                                   const CycleSettings& settings) {
  if (name != native_data_request_command) {
    return std::unexpected("commande inconnue : " + std::string(name));
  }
  if (!args.is_object()) return std::unexpected("arguments invalides : un objet est attendu");
  const auto found = args.find("request");
  if (found == args.end()) return std::unexpected("argument manquant : request");
  const auto request = read_native_request(*found);
  if (!request) return std::unexpected(request.error());
  auto outcome = native_data_request(locate, *request, settings);
  if (!outcome) return std::unexpected(outcome.error());
  return response_text(std::move(*outcome));
}

ShellCallOutcome answer_shell_message(std::string_view message, const DatabaseLocator& locate,
                                      const CycleSettings& settings) {
  const auto read = store::read_json_text(message);
  // Too deep a nesting keeps the reader's own message; other parse failures share the text used
  // for valid JSON that is not an object.
  if (!read && read.error().fault == store::JsonTextFault::too_deep) {
    return std::unexpected("message invalide : " + read.error().message);
  }
  if (!read || !read->is_object()) return std::unexpected("message invalide : ce n’est pas un objet JSON");
  const nlohmann::json& parsed = *read;
  const auto name = parsed.find("name");
  if (name == parsed.end() || !name->is_string()) return std::unexpected("message invalide : nom de commande manquant");
  const auto args = parsed.find("args");
  // Being a named const object, it lets the conditional below choose between two lvalues without
  // copying the arguments.
  const nlohmann::json no_args = nlohmann::json::object();
  return answer_shell_call(name->get<std::string>(), args == parsed.end() ? no_args : *args, locate, settings);
}

// The match is on exact text: a space after the colon, or another key first, gives nothing.
std::optional<std::string_view> window_command_of(std::string_view message) {
  constexpr std::string_view head = R"({"name":")";
  if (!message.starts_with(head)) return std::nullopt;
  for (const std::string_view command : {choose_folder_command, open_copies_folder_command}) {
    const std::string_view rest = message.substr(head.size());
    // The closing quote must follow at once, so a longer name that starts with a command is not
    // taken for it.
    if (rest.starts_with(command) && rest.substr(command.size()).starts_with('"')) return command;
  }
  return std::nullopt;
}

}  // namespace vora::host
