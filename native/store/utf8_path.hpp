#pragma once
// File paths as UTF-8 text, on every platform: on Linux a path's bytes as
// they are; on Windows, where paths are UTF-16, converted both ways without
// going through the ANSI code page (which loses Greek or Chinese names).

#include <filesystem>
#include <string>
#include <string_view>

namespace vora::store {

std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_of(const std::filesystem::path& path);

}  // namespace vora::store
