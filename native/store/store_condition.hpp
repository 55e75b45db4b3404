#pragma once
// What the start-up check found of the store, shared between the thread that
// checks it and the requests of the page. Until the check has answered the
// store is taken as sound (the page's first requests do not wait for it);
// once a check finds it damaged, no request opens it again until a copy has
// been put in its place.

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace vora::store {

class StoreCondition {
 public:
  enum class State { checking, sound, damaged };

  void mark_checking();
  void mark_sound();
  void mark_damaged(std::string damage);

  State state() const;
  bool is_damaged() const { return state() == State::damaged; }
  // {"damage": text or null, "state": "checking" | "sound" | "damaged"}
  nlohmann::json as_json() const;

 private:
  mutable std::mutex guard_;
  State state_ = State::sound;
  std::string damage_;
};

}  // namespace vora::store
