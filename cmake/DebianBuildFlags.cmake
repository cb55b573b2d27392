# SPDX-License-Identifier: GPL-3.0-or-later
# The compile and link flags of a Debian package build, with every hardening feature: stack
# protector, _FORTIFY_SOURCE, read-only relocations resolved at start-up, and a position
# independent executable. They come from dpkg-buildflags, so they follow the distribution's
# defaults; the caller's DEB_BUILD_MAINT_OPTIONS and DEB_*FLAGS_* variables still apply. Without
# dpkg (another distribution) the same set is given by hand.
#
# The flags go into CMAKE_CXX_FLAGS, CMAKE_C_FLAGS (the generated Wayland protocol code) and
# CMAKE_EXE_LINKER_FLAGS, before the build type's own (-O3 -DNDEBUG for Release), so they reach
# every compile and link line of the build.

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  else()
    set(maint_options "hardening=+all")
  endif()
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder: the file prefix map it gives then turns source paths into ".".
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}" ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE spadorn_deb_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
else()
  set(spadorn_deb_CPPFLAGS "-Wdate-time -D_FORTIFY_SOURCE=2")
  set(spadorn_deb_CXXFLAGS "-g -O2 -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -fstack-protector-strong -Wformat -Werror=format-security")
  set(spadorn_deb_CFLAGS "${spadorn_deb_CXXFLAGS}")
  set(spadorn_deb_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
endif()

# The build folder is mapped too, so that two builds in two folders give the same files. GCC
# tries the map given last first, which matters when the build folder lies inside the sources.
string(APPEND CMAKE_CXX_FLAGS " ${spadorn_deb_CPPFLAGS} ${spadorn_deb_CXXFLAGS} -ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
string(APPEND CMAKE_C_FLAGS " ${spadorn_deb_CPPFLAGS} ${spadorn_deb_CFLAGS} -ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${spadorn_deb_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${spadorn_deb_LDFLAGS}")
message(STATUS "Debian build flags: ${spadorn_deb_CPPFLAGS} ${spadorn_deb_CXXFLAGS} ${spadorn_deb_LDFLAGS}")

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# moc's files include the headers they are made from, by default by a path relative to the build
# folder: for a build folder outside the sources that path runs through the sources' own folder
# name, and so into the debug information and the build id. With the path prefix they include
# "app/window/main_window.h" through the project's include folder, which the map of the source
# folder turns into "./app/window/main_window.h".
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
