# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all on Debian 12): fortified C library calls, the strong stack
# protector, format checks, a position-independent executable, and a
# relocation table made read-only after a full bind at start (RELRO with
# bind-now).  On by default for the release build, the one the package
# holds; the test builds (RelWithDebInfo, and Debug under the sanitizers)
# stay as they are.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT PLIVONA_SANITIZE AND NOT WIN32)
  set(plivona_hardening_default ON)
else()
  set(plivona_hardening_default OFF)
endif()
option(PLIVONA_HARDENING "Build with Debian's hardening flags (default: on for Release)"
  ${plivona_hardening_default})

if(PLIVONA_HARDENING)
  if(WIN32 OR PLIVONA_SANITIZE)
    message(FATAL_ERROR "PLIVONA_HARDENING is for the Linux build without the sanitizers")
  endif()
  # _FORTIFY_SOURCE needs the optimiser; a compiler may define it already.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3
    -fstack-protector-strong -Wformat -Werror=format-security)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
