# Third-party libraries, all from Debian 12's packages.
find_package(ZLIB REQUIRED)
find_package(EXPAT REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

# libHaru ships no CMake or pkg-config file on Debian.
find_path(HPDF_INCLUDE_DIR hpdf.h REQUIRED)
find_library(HPDF_LIBRARY NAMES hpdf REQUIRED)
add_library(w2_hpdf INTERFACE)
target_include_directories(w2_hpdf SYSTEM INTERFACE ${HPDF_INCLUDE_DIR})
target_link_libraries(w2_hpdf INTERFACE ${HPDF_LIBRARY} ZLIB::ZLIB)
