# Third-party libraries, all from Debian 12's packages.
if(WIN32)
  # Cross-built from Debian's source packages by scripts/windows-deps.sh, all static, so
  # that the DLL needs nothing beside it but Windows's own DLLs.
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(ZLIB REQUIRED)
  find_path(EXPAT_INCLUDE_DIR expat.h REQUIRED)
  find_library(EXPAT_LIBRARY NAMES libexpat.a REQUIRED)
  add_library(EXPAT::EXPAT STATIC IMPORTED)
  set_target_properties(EXPAT::EXPAT PROPERTIES IMPORTED_LOCATION ${EXPAT_LIBRARY})
  target_include_directories(EXPAT::EXPAT SYSTEM INTERFACE ${EXPAT_INCLUDE_DIR})
  target_compile_definitions(EXPAT::EXPAT INTERFACE XML_STATIC)
  find_path(MINIZIP_INCLUDE_DIR minizip/unzip.h REQUIRED)
  find_library(MINIZIP_LIBRARY NAMES libminizip.a REQUIRED)
  # zlib after minizip, which calls it.
  add_library(PkgConfig::MINIZIP STATIC IMPORTED)
  set_target_properties(PkgConfig::MINIZIP PROPERTIES IMPORTED_LOCATION ${MINIZIP_LIBRARY})
  target_include_directories(PkgConfig::MINIZIP SYSTEM INTERFACE ${MINIZIP_INCLUDE_DIR})
  target_link_libraries(PkgConfig::MINIZIP INTERFACE ZLIB::ZLIB)
else()
  find_package(ZLIB REQUIRED)
  find_package(EXPAT REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
endif()

# Intel's ISA-L inflates the deflated parts of .xlsx and .ods packages where it is found
# (Debian's libisal-dev), in well under half zlib's time; with W2FORMS_USE_ISAL=OFF, and in
# every build without it (the Windows builds among them), zlib inflates them through minizip.
# Stored parts, and parts of any other method, are read through minizip either way.
if(NOT WIN32)
  find_path(ISAL_INCLUDE_DIR isa-l/igzip_lib.h)
  find_library(ISAL_LIBRARY NAMES isal)
endif()
if(ISAL_INCLUDE_DIR AND ISAL_LIBRARY)
  set(_w2forms_isal_found ON)
  # Also for the benchmark's floor that inflates with it, whatever the library uses.
  add_library(ISAL::ISAL UNKNOWN IMPORTED)
  set_target_properties(ISAL::ISAL PROPERTIES IMPORTED_LOCATION ${ISAL_LIBRARY})
  target_include_directories(ISAL::ISAL SYSTEM INTERFACE ${ISAL_INCLUDE_DIR})
else()
  set(_w2forms_isal_found OFF)
endif()
option(W2FORMS_USE_ISAL "Inflate deflated zip parts with ISA-L" ${_w2forms_isal_found})
if(W2FORMS_USE_ISAL)
  if(NOT _w2forms_isal_found)
    message(FATAL_ERROR "W2FORMS_USE_ISAL is on, but ISA-L (isa-l/igzip_lib.h, libisal) was not found")
  endif()
  message(STATUS "Deflated zip parts inflate with ISA-L")
else()
  message(STATUS "Deflated zip parts inflate with zlib")
endif()

# libHaru ships no CMake or pkg-config file on Debian.
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
# libHaru's own CMake build names its static library hpdfs.
find_library(HPDF_LIBRARY NAMES hpdf hpdfs REQUIRED)
add_library(w2_hpdf INTERFACE)
target_include_directories(w2_hpdf SYSTEM INTERFACE ${HPDF_INCLUDE_DIR})
target_link_libraries(w2_hpdf INTERFACE ${HPDF_LIBRARY} ZLIB::ZLIB)
