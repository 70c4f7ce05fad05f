# Reads every product file's includes and fails on any include that points
# up or sideways in the layering: each folder may include only itself and
# the folders below it. Run by CTest as `cmake -DSOURCE_DIR=... -P`.
#
#   shell    -> cockpit sound world flight render ui core resources platform
#   cockpit  -> world flight render ui core platform
#   sound    -> world flight render ui core platform
#   world    -> flight render ui core platform
#   flight   -> render core platform
#   render   -> core platform
#   ui       -> core resources platform
#   core     -> platform
#   resources-> platform
#   setup    -> platform
set(allowed_platform platform)
set(allowed_core core platform)
set(allowed_resources resources platform)
set(allowed_setup setup platform)
set(allowed_ui ui core resources platform)
set(allowed_render render core platform)
set(allowed_flight flight render core platform)
set(allowed_world world flight render ui core platform)
set(allowed_cockpit cockpit world flight render ui core platform)
set(allowed_sound sound world flight render ui core platform)
set(allowed_shell shell cockpit sound world flight render ui core resources platform)

set(folders platform core resources setup ui render flight world cockpit sound shell)
set(known ${folders} tests tools bench fuzz data)
set(failures "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" target "${included}")
      list(FIND known ${target} is_folder)
      if(is_folder EQUAL -1)
        continue()
      endif()
      list(FIND allowed_${folder} ${target} ok)
      if(ok EQUAL -1)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(APPEND failures "  ${rel}: #include \"${included}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Includes against the layering:\n${failures}")
endif()
message(STATUS "Every include follows the layering.")
