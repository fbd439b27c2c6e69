# FANN, the neural-network library the lab trains its FANN rules with and the benchmarks measure
# the model against: its double-precision build, linked dynamically (it is LGPL), as the target
# Fann::doublefann. Debian: libfann-dev, whose runtime package is libfann2.
include_guard(GLOBAL)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(FANN_PC QUIET fann)
endif()
find_path(FANN_INCLUDE_DIR doublefann.h HINTS ${FANN_PC_INCLUDE_DIRS})
# The shared library only: a static libdoublefann.a would put FANN's code into the program.
set(quillmere_fann_suffixes ${CMAKE_FIND_LIBRARY_SUFFIXES})
set(CMAKE_FIND_LIBRARY_SUFFIXES ${CMAKE_SHARED_LIBRARY_SUFFIX})
find_library(DOUBLEFANN_LIBRARY doublefann HINTS ${FANN_PC_LIBRARY_DIRS})
set(CMAKE_FIND_LIBRARY_SUFFIXES ${quillmere_fann_suffixes})
if(NOT FANN_INCLUDE_DIR OR NOT DOUBLEFANN_LIBRARY)
  message(FATAL_ERROR "The lab needs FANN's shared library and headers (doublefann.h and "
                      "libdoublefann.so; Debian: libfann-dev).")
endif()

add_library(Fann::doublefann SHARED IMPORTED GLOBAL)
set_target_properties(Fann::doublefann PROPERTIES
  IMPORTED_LOCATION ${DOUBLEFANN_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FANN_INCLUDE_DIR})
