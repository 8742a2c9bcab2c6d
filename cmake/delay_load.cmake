# Delay-loaded system libraries for a mingw-w64 build: tavik_delay_load(target dll...) links
# `target` against import libraries that load each DLL at the first call into it instead of
# before the program starts (what /DELAYLOAD does for MSVC). Each one is made at configure time
# from the toolchain's own import library: its function names into a module definition, and
# `dlltool --output-delaylib` from that. Only functions may come from these DLLs this way; a
# data import would still need the plain library.
function(tavik_delay_load target)
  if(MSVC)
    foreach(dll IN LISTS ARGN)
      target_link_libraries(${target} PRIVATE ${dll})
      target_link_options(${target} PRIVATE /DELAYLOAD:${dll}.dll)
    endforeach()
    target_link_libraries(${target} PRIVATE delayimp)
    return()
  endif()
  if(NOT MINGW)
    target_link_libraries(${target} PRIVATE ${ARGN})
    return()
  endif()
  if(NOT CMAKE_DLLTOOL)
    find_program(CMAKE_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool x86_64-w64-mingw32-dlltool dlltool
                 REQUIRED)
  endif()
  set(out "${CMAKE_BINARY_DIR}/delayload")
  file(MAKE_DIRECTORY "${out}")
  foreach(dll IN LISTS ARGN)
    find_library(TAVIK_IMPORT_${dll} NAMES ${dll} lib${dll} REQUIRED)
    set(library "${out}/libdelay_${dll}.a")
    if(NOT EXISTS "${library}" OR "${TAVIK_IMPORT_${dll}}" IS_NEWER_THAN "${library}")
      execute_process(COMMAND "${CMAKE_NM}" -g "${TAVIK_IMPORT_${dll}}"
                      OUTPUT_VARIABLE symbols RESULT_VARIABLE failed ERROR_QUIET)
      if(failed)
        message(FATAL_ERROR "${CMAKE_NM} could not read ${TAVIK_IMPORT_${dll}}")
      endif()
      # "0000000000000000 I __imp_Name": every function the DLL exports by name.
      string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z0-9_@?$]+" imports "${symbols}")
      list(REMOVE_DUPLICATES imports)
      set(definition "LIBRARY ${dll}.dll\nEXPORTS\n")
      foreach(import IN LISTS imports)
        string(REGEX REPLACE "^[ \t]I __imp_" "" name "${import}")
        string(APPEND definition "${name}\n")
      endforeach()
      file(WRITE "${out}/${dll}.def" "${definition}")
      execute_process(COMMAND "${CMAKE_DLLTOOL}" --input-def "${out}/${dll}.def"
                              --output-delaylib "${library}" --dllname ${dll}.dll
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "dlltool could not make the delay-load library for ${dll}")
      endif()
    endif()
    target_link_libraries(${target} PRIVATE "${library}")
  endforeach()
  # __delayLoadHelper2, which the libraries' thunks call.
  target_link_libraries(${target} PRIVATE delayimp)
endfunction()
