/*
 * Holds the verdict on the store behind one mutex, so that the checking thread and the requests
 * see a consistent state. A damaged verdict is stored with the file's size and time of change;
 * still_damaged compares them with the file on disk and returns the state to sound once they
 * differ.
 */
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

void StoreCondition::mark_damaged(std::string damage, std::string store_message,
                                  const std::filesystem::path& store_file) {
  // Taken before locking, so that a slow disk does not hold up threads asking for the state.
  const auto fingerprint = fingerprint_of(store_file);
  const std::scoped_lock lock(guard_);
  state_ = State::damaged;
  damage_ = std::move(damage);
  store_message_ = std::move(store_message);
  damaged_file_ = fingerprint;
}

std::optional<StoreCondition::Fingerprint> StoreCondition::fingerprint_of(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  const auto changed = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return Fingerprint{size, changed};
}

bool StoreCondition::still_damaged(const std::filesystem::path& store_file) {
  // state() locks and releases the mutex itself, so it must be called before the lock below. The
  // disk is only consulted when the store is marked damaged.
  if (state() != State::damaged) return false;
  const auto now = fingerprint_of(store_file);
  const std::scoped_lock lock(guard_);
  // Checked again because another thread may have changed the state while the file was being
  // examined.
  if (state_ != State::damaged) return false;
  // `now` must hold a value: two absent fingerprints compare equal, and a missing file would
  // otherwise stay damaged.
  if (now && now == damaged_file_) return true;
  state_ = State::sound;
  damage_.clear();
  return false;
}

std::string StoreCondition::store_message() const {
  const std::scoped_lock lock(guard_);
  return store_message_;
}

StoreCondition::State StoreCondition::state() const {
  const std::scoped_lock lock(guard_);
  return state_;
}

nlohmann::json StoreCondition::as_json() const {
  const std::scoped_lock lock(guard_);
  // Reads state_ directly, since is_damaged() would lock the same mutex twice.
  return {{"damage", state_ == State::damaged ? nlohmann::json(damage_) : nlohmann::json(nullptr)},
          {"state", state_word(state_)}};
}

}  // namespace vora::store
