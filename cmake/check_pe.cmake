# Fails unless the PE header of EXE (read with OBJDUMP -p) keeps DEP and high-entropy ASLR:
# DllCharacteristics with NX_COMPAT (0x100), DYNAMIC_BASE (0x40) and HIGH_ENTROPY_VA (0x20).
# Also fails when the program imports a MinGW runtime DLL (the stack protector's libssp
# included): it is to run alone. With NM, the stack protector's __stack_chk_fail must be in it.
#   cmake -DOBJDUMP=... -DEXE=... [-DNM=...] -P check_pe.cmake
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE header RESULT_VARIABLE failed
                ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed: ${error}")
endif()
string(REGEX MATCH "DllCharacteristics[ \t]+([0-9a-fA-F]+)" found "${header}")
if(NOT found)
  message(FATAL_ERROR "no DllCharacteristics in the header of ${EXE}")
endif()
set(hex "${CMAKE_MATCH_1}")
math(EXPR characteristics "0x${hex}")
set(missing "")
foreach(flag IN ITEMS "HIGH_ENTROPY_VA;32" "DYNAMIC_BASE;64" "NX_COMPAT;256")
  list(GET flag 0 name)
  list(GET flag 1 bit)
  math(EXPR set "${characteristics} & ${bit}")
  if(set EQUAL 0)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${EXE}: DllCharacteristics 0x${hex} lacks ${missing}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${header}")
foreach(import IN LISTS imports)
  if(import MATCHES "(libssp|libgcc|libstdc|libwinpthread)")
    message(FATAL_ERROR "${EXE} imports a MinGW runtime DLL: ${import}")
  endif()
endforeach()
if(NM)
  execute_process(COMMAND "${NM}" "${EXE}" OUTPUT_VARIABLE symbols RESULT_VARIABLE failed
                  ERROR_QUIET)
  if(failed OR NOT symbols MATCHES "[ \t]__stack_chk_fail[\r\n]")
    message(FATAL_ERROR "${EXE} has no stack protector (__stack_chk_fail not found by ${NM})")
  endif()
endif()
message(STATUS "${EXE}: DllCharacteristics 0x${hex} (HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT)")
