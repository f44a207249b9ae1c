# Fails when the folder that scripts/tsan.sh empties for its reports on every run is one that
# the build makes too: the ThreadSanitizer build is laid out as this one is, so a folder this
# build holds would be lost, with what was built in it, from build-tsan/.
#   cmake -DSOURCE_DIR=<the project's sources> -DBINARY_DIR=<a build of them> -P checks/TsanReportsApart.cmake

cmake_minimum_required(VERSION 3.25)

file(STRINGS ${SOURCE_DIR}/scripts/tsan.sh named REGEX "^reports=")
if(NOT named MATCHES "^reports=\"\\$PWD/build-tsan/([^\"/]+)\"$")
  message(FATAL_ERROR "scripts/tsan.sh names no reports folder of its own in build-tsan/: ${named}")
endif()
set(folder ${CMAKE_MATCH_1})
if(EXISTS ${BINARY_DIR}/${folder})
  message(FATAL_ERROR "scripts/tsan.sh keeps its reports in build-tsan/${folder}, which the build makes too")
endif()
message(STATUS "scripts/tsan.sh keeps its reports in build-tsan/${folder}, a folder of their own")
