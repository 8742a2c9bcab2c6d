# tavik_version_header(VERSION DIR): writes DIR/common/version.h from src/common/version.h.in
# for a version "major.minor" ("5.04": TAVIK_VERSION "5.04", and 5 and 4 for the version
# resource's numbers, the minor one without its leading 0).
function(tavik_version_header version dir)
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+)$" matched "${version}")
  if(NOT matched)
    message(FATAL_ERROR "the version \"${version}\" is not major.minor")
  endif()
  math(EXPR TAVIK_VERSION_MAJOR "${CMAKE_MATCH_1} + 0")
  math(EXPR TAVIK_VERSION_MINOR "${CMAKE_MATCH_2} + 0")
  set(PROJECT_VERSION "${version}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/common/version.h.in
                 ${dir}/common/version.h @ONLY)
endfunction()

# The version of the project() line of the top-level CMakeLists.txt, for a project of its own
# (the install check) that must say what the program says.
function(tavik_read_version out)
  file(STRINGS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../CMakeLists.txt line
       REGEX "^project\\(Tavik VERSION [0-9.]+")
  string(REGEX REPLACE "^project\\(Tavik VERSION ([0-9.]+).*" "\\1" version "${line}")
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
