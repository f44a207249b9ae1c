# Fails when a FormBind file other than the error rule shows a message box itself:
# every failure the module shows goes through the error rule.
#   cmake -DSOURCE_DIR=<the project's sources> -P checks/FormBindMessagesThroughErrorRule.cmake

cmake_minimum_required(VERSION 3.25)

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/formbind/*.h ${SOURCE_DIR}/formbind/*.cpp)
list(REMOVE_ITEM files formbind/ErrorRule.cpp)
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} shown REGEX "messageBox[ \t]*\\(")
  foreach(line IN LISTS shown)
    string(STRIP "${line}" line)
    string(APPEND faults "${file}: ${line}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "FormBind shows messages past its error rule:\n${faults}")
endif()
message(STATUS "FormBind shows every message through its error rule")
