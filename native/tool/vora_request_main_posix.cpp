// vora-request's entry point on Linux: the arguments are the bytes given.
#include "tool/vora_request.hpp"

int main(int argc, char** argv) { return run_vora_request(std::vector<std::string>(argv, argv + argc)); }
