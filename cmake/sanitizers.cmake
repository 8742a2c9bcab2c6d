# Build options for finding memory and arithmetic errors, off by default:
#   TAVIK_SANITIZE  the whole host build with AddressSanitizer (leaks included) and
#                   UndefinedBehaviorSanitizer; a report ends the program, so a test that
#                   triggers one fails. g++ or clang++.
#   TAVIK_FUZZ      the libFuzzer harnesses of tests/fuzz (clang++ only), target "fuzzers".
# Each wants a build directory of its own (scripts/test.sh uses build/host-asan and
# build/fuzz), so the ordinary host build stays as it is.
option(TAVIK_SANITIZE "Host build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVIK_FUZZ "libFuzzer harnesses in tests/fuzz (needs clang++)" OFF)

set(TAVIK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                          -fno-sanitize-recover=all)

if(TAVIK_SANITIZE)
  if(MSVC OR CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "TAVIK_SANITIZE is for the host build with g++ or clang++")
  endif()
  add_compile_options(${TAVIK_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds a libFuzzer harness made of `sources` (the harness and just the program sources it
# exercises, all compiled with the fuzzer's coverage instrumentation).
function(tavik_add_fuzzer name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined
                         -fno-omit-frame-pointer -fno-sanitize-recover=all -g)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  add_dependencies(fuzzers ${name})
endfunction()
