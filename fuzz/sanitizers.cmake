# Compiler settings of the fuzz build: every target of the tree, the core
# included, is built with AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer's coverage instrumentation. Any undefined behaviour stops the run.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VORA_BUILD_FUZZERS demande clang (libFuzzer) : -DCMAKE_CXX_COMPILER=clang++-16 "
                      "-DCMAKE_C_COMPILER=clang-16 (fuzz/run.sh le fait).")
endif()

add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)

# GCC 12's standard library offers std::expected only to compilers that
# announce the concepts of C++20 in full (__cpp_concepts 202002). Clang 16
# implements them (conditionally trivial special members included) but keeps
# announcing 201907 until clang 19; it is told the truth here.
if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16 AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-D__cpp_concepts=202002L> $<$<COMPILE_LANGUAGE:CXX>:-Wno-macro-redefined>)
endif()
