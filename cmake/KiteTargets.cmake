# kite_engine_library(<name> <folder> [DEPENDS targets...])
#
# Each engine folder is an OBJECT library of every .cpp below it. The object libraries are then
# archived together into one static library, and consumers link that archive whole (see
# kite/CMakeLists.txt): classes that register themselves with the class-name factory from static
# initialisers are never dropped by the linker.
function(kite_engine_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${folder}/*.cpp ${folder}/*.c)
  if(NOT sources)
    # A folder whose code has not been written yet still gives its usage requirements.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    if(ARG_DEPENDS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_compile_features(${name} PUBLIC cxx_std_17)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  kite_precompile_standard_library(${name})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# kite_precompile_standard_library(<target>)
#
# The standard library is most of what a file of the engine, the game or the shell parses: the first
# target to ask compiles its headers once and the others reuse them (their compile flags match).
function(kite_precompile_standard_library target)
  get_property(owner GLOBAL PROPERTY KITE_STANDARD_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/StandardLibrary.hxx>")
    set_property(GLOBAL PROPERTY KITE_STANDARD_PCH_OWNER ${target})
  endif()
endfunction()
