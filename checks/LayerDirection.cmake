# Fails when a file includes a header of a layer above its own, or of a sideways folder,
# or when SQLite is used outside the database classes.
#   cmake -DSOURCE_DIR=<the project's sources> -P checks/LayerDirection.cmake

cmake_minimum_required(VERSION 3.25)

# top folder -> the top folders its files may include
set(allowed_platform "platform")
set(allowed_formbind "platform;formbind")
set(allowed_app "platform;formbind;app")
set(allowed_reports "platform;reports")
set(allowed_windows "platform;formbind;app;reports;windows")

# folder -> a folder beside it in the same layer that it must not include
set(sideways "platform/db>platform/ui/" "platform/db>platform/report/" "platform/db>platform/xlsx/"
    "windows/info>windows/main/")

set(faults "")
foreach(layer platform formbind app reports windows)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      if(header MATCHES "^(platform|formbind|app|reports|windows)/")
        string(REGEX REPLACE "/.*$" "" header_layer "${header}")
        if(NOT header_layer IN_LIST allowed_${layer})
          string(APPEND faults "${file} includes ${header}: ${layer}/ may include only ${allowed_${layer}}\n")
        endif()
      endif()
      foreach(rule IN LISTS sideways)
        string(REPLACE ">" ";" pair "${rule}")
        list(GET pair 0 folder)
        list(GET pair 1 forbidden)
        string(FIND "${file}" "${folder}/" at)
        string(FIND "${header}" "${forbidden}" hit)
        if(at EQUAL 0 AND hit EQUAL 0)
          string(APPEND faults "${file} includes ${header}: ${folder}/ does not reach sideways into ${forbidden}\n")
        endif()
      endforeach()
    endforeach()
    string(FIND "${file}" "platform/db/" in_db)
    if(NOT in_db EQUAL 0)
      file(STRINGS ${SOURCE_DIR}/${file} sqlite REGEX "sqlite3[_.]|sqlite3\\.h")
      foreach(line IN LISTS sqlite)
        string(STRIP "${line}" line)
        string(APPEND faults "${file} uses SQLite outside the database classes: ${line}\n")
      endforeach()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The layers' direction is broken:\n${faults}")
endif()
message(STATUS "Every layer includes only those below it")
