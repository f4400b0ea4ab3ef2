# Precompiled headers for the sanitizer build (GCC): the standard library headers most sources
# include, compiled once for all libraries, and once more with GoogleTest and GoogleMock for all
# test binaries. Parsing them is a large share of each source's compile time at the sanitizer
# build's low optimisation level. Only standard and test framework headers are precompiled,
# never the project's own. The plain build compiles without them: it still shows that each file
# includes what it uses, and its -O3 code (and GCC 12's -O3 warnings, which precompiled headers
# shift) stays as it was. KORVEL_PCH=ON/OFF chooses for any build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND KORVEL_SANITIZE)
  option(KORVEL_PCH "Precompile the standard and test framework headers" ON)
else()
  option(KORVEL_PCH "Precompile the standard and test framework headers" OFF)
endif()

set(KORVEL_PCH_STD_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdio> <filesystem> <fstream> <functional> <limits>
  <map> <memory> <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)

# One header set serves targets whose flags differ only in macros it does not read. SDL2's
# flags define _REENTRANT, which glibc's headers do read (with g++'s _GNU_SOURCE it changes
# nothing); every target defines it so that the one precompiled header fits all of them.
if(KORVEL_PCH)
  add_compile_definitions(_REENTRANT)
endif()

# korvel_pch_reuse(TARGET HOLDER): TARGET's sources use HOLDER's precompiled headers.
function(korvel_pch_reuse target holder)
  if(KORVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()
