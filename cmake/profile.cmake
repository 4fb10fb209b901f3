# Reads the build profile (KEY=VALUE lines) into CMake variables TERRIX_<KEY>.
# The same files feed the UI build (Vite), so the compiled-in key and backend origin
# have one source.
if(TERRIX_PROFILE STREQUAL "deployment")
  set(TERRIX_PROFILE_FILE ${CMAKE_SOURCE_DIR}/config/deployment.env)
elseif(TERRIX_PROFILE STREQUAL "test")
  set(TERRIX_PROFILE_FILE ${CMAKE_SOURCE_DIR}/config/test.env)
else()
  message(FATAL_ERROR "TERRIX_PROFILE must be deployment or test, not '${TERRIX_PROFILE}'")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TERRIX_PROFILE_FILE})
file(STRINGS ${TERRIX_PROFILE_FILE} _profile_lines REGEX "^[A-Z_]+=")
foreach(line ${_profile_lines})
  string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ ${line})
  set(TERRIX_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
