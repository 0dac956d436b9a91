# Header-only libraries from Debian's packages. The cross build must not see the host's
# /usr/include, so their headers are copied into the build tree and used from there.
set(KIT_THIRDPARTY_INCLUDE ${CMAKE_BINARY_DIR}/thirdparty/include)

function(kit_copy_headers dir)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${KIT_THIRDPARTY_INCLUDE})
endfunction()

kit_copy_headers(nlohmann)
kit_copy_headers(stb)

add_library(kit_json INTERFACE)
target_include_directories(kit_json SYSTEM INTERFACE ${KIT_THIRDPARTY_INCLUDE})
add_library(kit_stb INTERFACE)
target_include_directories(kit_stb SYSTEM INTERFACE ${KIT_THIRDPARTY_INCLUDE}/stb)

# GoogleTest from Debian's sources, built with this tree's compiler and flags.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
