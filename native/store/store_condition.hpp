#pragma once
// What the start-up check found of the store, shared between the thread that
// checks it and the requests of the page. Until the check has answered the
// store is taken as sound (the page's first requests do not wait for it);
// once a check finds it damaged, no request opens it again until a copy has
// been put in its place, or until the file is no longer the one found damaged
// (deleted or replaced from outside: the requests then meet the new file).

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vora::store {

class StoreCondition {
 public:
  enum class State { checking, sound, damaged };

  void mark_checking();
  void mark_sound();
  // `store_file` as it is now is the damaged one: its size and time of last
  // change tell it apart from a file put in its place later.
  void mark_damaged(std::string damage, std::string store_message, const std::filesystem::path& store_file);

  State state() const;
  bool is_damaged() const { return state() == State::damaged; }
  // Damaged, and the file at `store_file` is still the one found damaged;
  // otherwise (it is gone or another) the condition becomes sound.
  bool still_damaged(const std::filesystem::path& store_file);
  // The message a request on the damaged file fails with.
  std::string store_message() const;
  // {"damage": text or null, "state": "checking" | "sound" | "damaged"}
  nlohmann::json as_json() const;

 private:
  mutable std::mutex guard_;
  State state_ = State::sound;
  std::string damage_;
  std::string store_message_;
  struct Fingerprint {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
  };
  static std::optional<Fingerprint> fingerprint_of(const std::filesystem::path& file);
  std::optional<Fingerprint> damaged_file_;
};

}  // namespace vora::store
