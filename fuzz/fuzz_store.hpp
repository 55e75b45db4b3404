#pragma once
// The store every fuzz input starts from: a freshly initialised credits.db,
// made once, whose bytes are written back over the working file before each
// input, so that inputs never see each other's writes and cost no key
// derivation of a first initialisation.

#include <filesystem>
#include <string>

#include "router/request_cycle.hpp"

namespace vora::fuzz {

class FuzzStore {
 public:
  FuzzStore();
  ~FuzzStore();
  FuzzStore(const FuzzStore&) = delete;
  FuzzStore& operator=(const FuzzStore&) = delete;

  // Puts the working file back to the freshly initialised store.
  void reset() const;

  const DatabaseLocator& locate() const { return locate_; }
  const CycleSettings& settings() const { return settings_; }
  const std::filesystem::path& path() const { return file_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::string template_bytes_;
  DatabaseLocator locate_;
  CycleSettings settings_;
};

// The one store of the fuzzing process.
const FuzzStore& fuzz_store();

}  // namespace vora::fuzz
