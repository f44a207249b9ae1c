# Fails when a FormBind file includes a header against the module's direction:
# controls may use the connection, the connection only the search's query object
# and the interfaces at the root, and nothing in FormBind reaches down into a concrete database engine's
# class by a cast.
#   cmake -DSOURCE_DIR=<the project's sources> -P checks/FormBindIncludeDirection.cmake

cmake_minimum_required(VERSION 3.25)

# folder (relative to the sources) -> the formbind folders its files may include
set(allowed_formbind "formbind/")
set(allowed_formbind_search "formbind/;formbind/search/")
set(allowed_formbind_connection "formbind/;formbind/search/;formbind/connection/")
set(allowed_formbind_controls "formbind/;formbind/search/;formbind/connection/;formbind/controls/")
set(engine_classes "SQLiteDatabase|PostgreSQLDatabase|MySQLCommunityServer|ODBCDatabase|ServerDatabase")

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/formbind/*.h ${SOURCE_DIR}/formbind/*.cpp)
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  string(REPLACE "/" "_" key "allowed_${folder}")
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    # That FormBind never includes the program above it is the layers' own check.
    if(header MATCHES "^formbind/")
      get_filename_component(header_folder ${header} DIRECTORY)
      if(NOT "${header_folder}/" IN_LIST ${key})
        string(APPEND faults "${file} includes ${header}: ${folder}/ may include only ${${key}}\n")
      endif()
    endif()
  endforeach()
  file(STRINGS ${SOURCE_DIR}/${file} casts REGEX "_cast<[ \t]*(const[ \t]+)?(${engine_classes})[ \t]*[*&]")
  foreach(line IN LISTS casts)
    string(STRIP "${line}" line)
    string(APPEND faults "${file} casts to an engine class: ${line}\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "FormBind's direction is broken:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "FormBind's ${count} files keep their direction")
