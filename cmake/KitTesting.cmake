enable_testing()

# What a user may have set for a prefix, a display or a build of their own; every test
# starts without it, so that it runs against this tree and its own prefixes only.
set(KIT_USER_SETTINGS KIT_PREFIX KIT_BUILD KIT_NATIVE_BUILD KIT_GUI_WINEPREFIX WINEPREFIX
                      WINEDEBUG WINEDLLOVERRIDES WINEARCH WINESERVER WINELOADER DISPLAY
                      WAYLAND_DISPLAY)

# kit_add_test(NAME name COMMAND ...): add_test, without the user's settings.
function(kit_add_test)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  add_test(NAME ${ARG_NAME} ${ARG_UNPARSED_ARGUMENTS})
  foreach(setting ${KIT_USER_SETTINGS})
    set_property(TEST ${ARG_NAME} APPEND PROPERTY ENVIRONMENT_MODIFICATION "${setting}=unset:")
  endforeach()
endfunction()

if(WIN32)
  # A Wine prefix of the build's own with the null graphics driver, and one wineserver
  # kept alive for the whole test run.
  set(KIT_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  # Set after the user's settings are gone (kit_add_test).
  set(KIT_WINE_ENV WINEPREFIX=set:${KIT_WINEPREFIX} WINEDEBUG=set:-all
                   WINEDLLOVERRIDES=set:mscoree,mshtml=)
  kit_add_test(NAME wine_prefix_up
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix up ${KIT_WINEPREFIX})
  set_tests_properties(wine_prefix_up PROPERTIES FIXTURES_SETUP wine)
  kit_add_test(NAME wine_prefix_down
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix down ${KIT_WINEPREFIX})
  set_tests_properties(wine_prefix_down PROPERTIES FIXTURES_CLEANUP wine)
endif()

# Marks a test as one that runs under Wine in the cross build.
function(kit_wine_test name)
  if(WIN32)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${KIT_WINE_ENV})
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine)
  endif()
endfunction()

# kit_add_gtest(NAME SOURCES... [LIBS libs...]): one test executable, one ctest test.
function(kit_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_UNPARSED_ARGUMENTS})
  if(WIN32)
    # On a desktop of its own, so that Wine tests running side by side keep their focus.
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/own_desktop.cpp)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest_main ${ARG_LIBS})
  kit_add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  kit_wine_test(${name})
endfunction()

# Gives a Windows test a full disk to meet: a small tmpfs mounted for the run (where the
# tests run as root), named to the test in KIT_SMALL_DISK as Wine sees it (drive Z:). The
# tests that share it take turns, since each fills it.
function(kit_small_disk_test name)
  if(NOT WIN32)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/small-disk)
  # Made once for the whole tree: if(TEST) sees only the tests of its own directory.
  get_property(made GLOBAL PROPERTY KIT_SMALL_DISK_MADE)
  if(NOT made)
    set_property(GLOBAL PROPERTY KIT_SMALL_DISK_MADE TRUE)
    kit_add_test(NAME small_disk_up COMMAND ${CMAKE_SOURCE_DIR}/scripts/small-disk up ${dir})
    set_tests_properties(small_disk_up PROPERTIES FIXTURES_SETUP small_disk)
    kit_add_test(NAME small_disk_down COMMAND ${CMAKE_SOURCE_DIR}/scripts/small-disk down ${dir})
    set_tests_properties(small_disk_down PROPERTIES FIXTURES_CLEANUP small_disk)
  endif()
  string(REPLACE "/" "\\" windows_dir "Z:${dir}")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KIT_SMALL_DISK=${windows_dir}")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED small_disk)
  set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK small_disk)
endfunction()
