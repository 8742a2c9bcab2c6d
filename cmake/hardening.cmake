# The hardening the toolchain offers, for every program of the build: stack canaries in every
# function with arrays or address-taken locals, checked string and memory functions where the
# optimiser can see the sizes (Release), and for the Windows programs DEP, high-entropy ASLR
# and, with MSVC, Control Flow Guard and CET shadow-stack compatibility.
if(MSVC)
  add_compile_options(/guard:cf)
  add_link_options(/guard:cf /CETCOMPAT /DYNAMICBASE /HIGHENTROPYVA /NXCOMPAT)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fstack-protector-strong)
  # Needs the optimiser, so not in Debug; a toolchain that defines it already gets ours.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  if(MINGW)
    # The driver links libssp (statically here) for the canaries and the checked functions.
    add_link_options(-fstack-protector-strong -Wl,--dynamicbase -Wl,--high-entropy-va
                     -Wl,--nxcompat)
  endif()
endif()
