/*
 * Makes one initialised store in a private folder, keeps its bytes in memory and writes them back
 * over the working file on each reset. Initialisation thus runs once, and a reset costs only file
 * operations. The clock is fixed, so the time a request sees does not depend on when it runs. Any
 * failure to prepare or rewrite the store aborts the process.
 */
#include "fuzz_store.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "store/schema.hpp"
#include "vora/build_config.hpp"

namespace vora::fuzz {

namespace {

[[noreturn]] void give_up(const std::string& why) {
  std::fprintf(stderr, "fuzz store: %s\n", why.c_str());
  std::abort();
}

// A private folder in memory when the system offers one (the store is written
// before every input), else in the temporary folder.
std::filesystem::path private_folder() {
  // With the error code, a system without /dev/shm yields false here instead of an exception, and
  // the temporary folder is used.
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  const std::filesystem::path base =
      std::filesystem::is_directory(memory, error) && access(memory.c_str(), W_OK) == 0
          ? memory
          : std::filesystem::temp_directory_path();
  std::string pattern = (base / "vora-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) give_up("no private folder in " + base.string());
  return pattern;
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Members are initialised in the order of their declaration: the folder must exist before the file
// path, and the path before the locator.
FuzzStore::FuzzStore() : folder_(private_folder()), file_(folder_ / "credits.db"), locate_(database_at(file_)) {
  auto clock = store::LocalClock::fixed_at("2025-03-01 14:05:09");
  if (!clock) give_up(clock.error());
  settings_.clock = *clock;
  settings_.initial_pin = std::string(build_config::initial_pin);
  {
    // The inner block ends the connection before the file is read back as the template.
    auto db = store::open_store(file_);
    if (!db) give_up(db.error());
    if (auto initialised = store::initialise_store(*db, settings_.initial_pin); !initialised)
      give_up(initialised.error());
  }
  template_bytes_ = file_bytes(file_);
  if (template_bytes_.empty()) give_up("empty template store");
}

FuzzStore::~FuzzStore() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void FuzzStore::reset() const {
  std::error_code ignored;
  // A journal left by an interrupted write could be rolled back by SQLite into the freshly written
  // file, so it goes first.
  std::filesystem::remove(folder_ / "credits.db-journal", ignored);
  // Every restore and reset copies the store first: the copies of one input go with it.
  std::filesystem::remove_all(folder_ / "copies", ignored);
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out.write(template_bytes_.data(), static_cast<std::streamsize>(template_bytes_.size()));
  if (!out) give_up("cannot rewrite " + file_.string());
}

const FuzzStore& fuzz_store() {
  // Built on the first call and kept until the process exits, when its folder is removed.
  static const FuzzStore store;
  return store;
}

}  // namespace vora::fuzz
