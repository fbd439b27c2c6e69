include(${CMAKE_CURRENT_LIST_DIR}/Warnings.cmake)

# The toolkit-free layers of src/, each using only those before it; the window (ui) comes last
# and only when it is built. src/ and tests/ each have a folder per layer.
set(QUILLMERE_LAYERS model files text commands drawing learning lab)

# quillmere_layer(layer SOURCES source... [DEPENDS target...] [STRICT_FLOAT]): the library of one
# layer of src/, quillmere_<layer> with the alias quillmere::<layer>. Its headers are included
# as "<layer>/name.h"; STRICT_FLOAT keeps its arithmetic the same bits at every optimisation level.
function(quillmere_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STRICT_FLOAT" "" "SOURCES;DEPENDS")
  set(target quillmere_${layer})
  add_library(${target} ${arg_SOURCES})
  add_library(quillmere::${layer} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src)
  target_link_libraries(${target} PUBLIC ${arg_DEPENDS})
  target_compile_features(${target} PUBLIC cxx_std_20)
  quillmere_set_warnings(${target})
  if(arg_STRICT_FLOAT)
    quillmere_strict_float(${target})
  endif()
endfunction()
