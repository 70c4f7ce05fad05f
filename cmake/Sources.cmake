# Each folder's sources are gathered by pattern so that adding a file needs no
# edit of a shared list.
function(tarvex_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A library whose folders hold no source yet still links: it gets one empty
# translation unit.
set(TARVEX_EMPTY_SOURCE ${CMAKE_BINARY_DIR}/tarvex_empty.cpp)
if(NOT EXISTS ${TARVEX_EMPTY_SOURCE})
  file(WRITE ${TARVEX_EMPTY_SOURCE} "// intentionally empty\n")
endif()
