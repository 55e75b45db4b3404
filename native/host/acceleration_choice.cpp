/*
 * Settles whether compositing uses the GPU and words the reason in French. The words collected by
 * read_acceleration_forcing go to choose_acceleration, which tries forced_choice first and calls
 * the probe only when neither word settles the matter. Words that were ignored are kept as notes
 * and added to the reason, whichever way the choice was then made. Text quoted in a reason passes
 * through printable before acceleration_line builds the support line from it.
 */
#include "host/acceleration_choice.hpp"

#include <array>
#include <utility>
#include <vector>

namespace vora::host {

namespace {

enum class ForcingWord { on, off, unknown };

// Works on ASCII alone, whatever the locale, so the bytes of a multi-byte UTF-8 character pass
// through unchanged.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ascii_lower(c);
  return lower;
}

// Blanks around the word and its case do not count: " ON " gives on. An empty word gives unknown.
ForcingWord forcing_word(std::string_view word) {
  const std::string lower = lowered(trimmed(word));
  if (lower == "on") return ForcingWord::on;
  if (lower == "off") return ForcingWord::off;
  return ForcingWord::unknown;
}

// False both for an absent word and for an unknown one. forced_choice dereferences the optional on
// the strength of a true answer.
bool settles(const std::optional<std::string>& word) {
  return word && forcing_word(*word) != ForcingWord::unknown;
}

// The support line is one line whatever it quotes: control characters of a
// forcing word or of a driver's string are shown as "?".
std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // The cast is needed where char is signed: the bytes of an accented UTF-8 letter would be
    // negative there, pass the test below 0x20 and be shown as "?".
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

std::string option_text(const std::string& word) {
  return std::string(acceleration_option) + printable(trimmed(word));
}

std::string variable_text(const std::string& word) {
  return std::string(acceleration_variable) + "=" + printable(trimmed(word));
}

std::string ignored_text(const std::string& quoted) { return quoted + " ignoré (on ou off attendu)"; }

// Expects a word that settles has accepted, since an unknown one would come out as off.
AccelerationChoice forced_by(const std::string& word, std::string reason) {
  return {forcing_word(word) == ForcingWord::on, std::move(reason)};
}

std::string absence_text(RendererAbsence why) {
  switch (why) {
    case RendererAbsence::no_render_node: return "aucun périphérique de rendu dans /dev/dri";
    case RendererAbsence::no_egl_display: return "EGL indisponible";
    case RendererAbsence::no_gl_context: return "aucun contexte GL";
    case RendererAbsence::no_answer_in_time: return "pas de réponse du pilote graphique à temps";
  }
  // Reached only by a value outside the enumerators. Without a default label in the switch,
  // compilers can warn when a new enumerator has no text.
  return "moteur de rendu inconnu";
}

AccelerationChoice choice_of_renderer(const RendererProbeOutcome& outcome) {
  if (!outcome) {
    const std::string& detail = outcome.error().detail;
    return {false, absence_text(outcome.error().why) + (detail.empty() ? "" : " (" + printable(detail) + ")")};
  }
  const std::string name = printable(trimmed(*outcome));
  // A name that is empty or all blanks counts as no GPU; without this test it would match no
  // software name and be accepted as hardware.
  if (name.empty()) return {false, "moteur de rendu sans nom"};
  if (is_software_renderer(name)) return {false, "moteur de rendu logiciel : " + name};
  return {true, name};
}

// The choice that the forcing words make, with what was ignored noted;
// nothing when neither settles it.
std::optional<AccelerationChoice> forced_choice(const AccelerationForcing& forcing, std::vector<std::string>& notes) {
  if (settles(forcing.option)) {
    std::string reason = "choix imposé par " + option_text(*forcing.option);
    // The variable is quoted here whatever its word, even an unknown one, and gets no separate
    // note.
    if (forcing.variable) reason += ", qui l’emporte sur " + variable_text(*forcing.variable);
    return forced_by(*forcing.option, std::move(reason));
  }
  // Noted before the variable is looked at, so the note survives when the variable decides. With
  // the option "maybe" and the variable "off", the reason names the variable as the one that
  // imposed the choice, then says that --acceleration=maybe was ignored.
  if (forcing.option) notes.push_back(ignored_text(option_text(*forcing.option)));
  if (settles(forcing.variable)) {
    return forced_by(*forcing.variable, "choix imposé par " + variable_text(*forcing.variable));
  }
  if (forcing.variable) notes.push_back(ignored_text(variable_text(*forcing.variable)));
  return std::nullopt;
}

}  // namespace

AccelerationForcing read_acceleration_forcing(int argc, const char* const* argv, const char* variable_value) {
  AccelerationForcing forcing;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A later option replaces an earlier one even if its word is unknown: after "--acceleration=on
    // --acceleration=x" only "x" is left, and the option no longer settles anything.
    if (argument.starts_with(acceleration_option)) {
      forcing.option = std::string(argument.substr(acceleration_option.size()));
    } else if (argument == acceleration_option.substr(0, acceleration_option.size() - 1)) {
      // Present but empty, not absent, so that forced_choice reports the option as ignored.
      forcing.option = std::string();  // "--acceleration" without its word
    }
  }
  if (variable_value != nullptr && *variable_value != '\0') forcing.variable = std::string(variable_value);
  return forcing;
}

bool acceleration_forced(const AccelerationForcing& forcing) {
  return settles(forcing.option) || settles(forcing.variable);
}

AccelerationChoice choose_acceleration(const AccelerationForcing& forcing,
                                       const std::function<RendererProbeOutcome()>& probe) {
  std::vector<std::string> notes;
  std::optional<AccelerationChoice> forced = forced_choice(forcing, notes);
  AccelerationChoice choice = forced ? std::move(*forced) : choice_of_renderer(probe());
  for (const std::string& note : notes) choice.reason += " ; " + note;
  return choice;
}

bool is_software_renderer(std::string_view renderer) {
  // Mesa's CPU drivers (also named inside the string of zink or virgl when
  // they run on top of one), and Windows' WARP as WSL shows it.
  static constexpr std::array<std::string_view, 6> software = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "microsoft basic render driver"};
  const std::string lower = lowered(renderer);
  for (const std::string_view name : software) {
    // A substring search, because drivers add details around the name. The entries of the table
    // must be in lower case to match the lowered text.
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

std::string acceleration_line(const AccelerationChoice& choice) {
  return std::string("Accélération matérielle : ") + (choice.hardware ? "oui" : "non") + " (" + choice.reason + ")";
}

}  // namespace vora::host
