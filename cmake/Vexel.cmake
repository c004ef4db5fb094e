# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

# vexel_sources(<library> [RECURSE]): adds every .cpp of the calling folder to the library
# (vexel or tumbrix_game); RECURSE takes sub-folders too.
function(vexel_sources library)
  if("RECURSE" IN_LIST ARGN)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  endif()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    target_sources(${library} PRIVATE ${sources})
  endif()
endfunction()

# The labels of the engine's own layers: their tests link the engine alone.
set(VEXEL_ENGINE_LABELS platform graphics audio gui console script i18n)

# vexel_add_test(NAME n LABEL subsystem SOURCES ... [LIBS ...] [GAME]): one GoogleTest executable
# whose cases are registered with CTest under the subsystem's label. A test of an engine layer
# links vexel alone; any other test (or one marked GAME) links the game too, registered with the
# engine before main() as the executable registers it (tests/support/game_registered.cpp). Tests
# find the game folder and the source tree through VEXEL_GAME_DIR and VEXEL_SOURCE_DIR.
function(vexel_add_test)
  cmake_parse_arguments(T "GAME" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GAME OR NOT T_LABEL IN_LIST VEXEL_ENGINE_LABELS)
    target_link_libraries(${T_NAME} PRIVATE vexel_game_registered tumbrix_game)
  endif()
  target_link_libraries(${T_NAME} PRIVATE vexel GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${T_NAME} PRIVATE
    VEXEL_GAME_DIR="${VEXEL_GAME_DIR}" VEXEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VEXEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  add_dependencies(${T_NAME} game_data)
endfunction()

# vexel_add_bench(NAME n SOURCES ... [LIBS ...]): one Google Benchmark executable, with the game
# registered as for a test; `make bench` runs every one of them.
function(vexel_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE vexel_game_registered tumbrix_game vexel
                        benchmark::benchmark ${B_LIBS})
  target_compile_definitions(${B_NAME} PRIVATE
    VEXEL_GAME_DIR="${VEXEL_GAME_DIR}" VEXEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VEXEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_property(GLOBAL APPEND PROPERTY VEXEL_BENCHES ${B_NAME})
  add_dependencies(${B_NAME} game_data)
endfunction()
