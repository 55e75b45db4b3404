#include "store/store_condition.hpp"

namespace vora::store {

namespace {

std::string_view state_word(StoreCondition::State state) {
  switch (state) {
    case StoreCondition::State::checking:
      return "checking";
    case StoreCondition::State::damaged:
      return "damaged";
    case StoreCondition::State::sound:
      break;
  }
  return "sound";
}

}  // namespace

void StoreCondition::mark_checking() {
  const std::scoped_lock lock(guard_);
  state_ = State::checking;
  damage_.clear();
}

void StoreCondition::mark_sound() {
  const std::scoped_lock lock(guard_);
  state_ = State::sound;
  damage_.clear();
}

void StoreCondition::mark_damaged(std::string damage) {
  const std::scoped_lock lock(guard_);
  state_ = State::damaged;
  damage_ = std::move(damage);
}

StoreCondition::State StoreCondition::state() const {
  const std::scoped_lock lock(guard_);
  return state_;
}

nlohmann::json StoreCondition::as_json() const {
  const std::scoped_lock lock(guard_);
  return {{"damage", state_ == State::damaged ? nlohmann::json(damage_) : nlohmann::json(nullptr)},
          {"state", state_word(state_)}};
}

}  // namespace vora::store
