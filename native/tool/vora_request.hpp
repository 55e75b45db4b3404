#pragma once
// vora-request's work, once the platform's entry point has its arguments as
// UTF-8 (vora_request_main_posix.cpp, vora_request_main_windows.cpp).

#include <string>
#include <vector>

// The program's exit code; `arguments` starts with the program's name.
int run_vora_request(const std::vector<std::string>& arguments);
