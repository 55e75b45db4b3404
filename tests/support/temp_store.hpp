#pragma once
// Test support: a temporary store per test and a one-line way to send a
// request through the full request cycle with a fixed clock.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "router/request_cycle.hpp"
#include "store/database.hpp"

namespace vora::testing {

using json = nlohmann::json;

inline constexpr std::string_view test_pin = "2749";
inline constexpr std::string_view default_now = "2025-03-01 14:05:09";

// A fresh temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A store file already initialised (tables and default settings). Copies a
// template made once per test program, so that tests do not pay the two PIN
// key derivations of a first initialisation each time.
class TempStore {
 public:
  explicit TempStore(std::string_view now = default_now);
  const std::filesystem::path& path() const { return file_; }

  // One full request cycle; the answer as {"status", "body"} or {"failure"}.
  json request(std::string_view method, std::string_view path, const json& body = nullptr) const;
  json get(std::string_view path) const { return request("GET", path); }
  json post(std::string_view path, const json& body) const { return request("POST", path, body); }
  json put(std::string_view path, const json& body) const { return request("PUT", path, body); }
  json del(std::string_view path) const { return request("DELETE", path); }

  // A direct connection, for arranging rows or checking what was written.
  store::Database open() const;
  void execute(std::string_view sql) const;
  void set_now(std::string_view now);
  // The condition the requests obey, as the desktop application's start-up check shares it.
  void share_condition(std::shared_ptr<store::StoreCondition> condition) { settings_.condition = std::move(condition); }

 private:
  TempFolder folder_;
  std::filesystem::path file_;
  CycleSettings settings_;
};

// The route result of an answer as {"status", "body"}; fails the test on a
// command failure.
json expect_answer(const json& answer);

}  // namespace vora::testing
