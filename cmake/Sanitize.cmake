# morivane_sanitize_programs(<folder>...)
#
# In a build for the thread sanitizer, gives every executable made under the
# folders our own clone() (cmake/sanitize/VforkClone.cpp), so that a program
# that starts another one through QProcess can still start threads, and tells
# the sanitizer of the hand-offs between threads that Qt makes out of its
# sight (cmake/sanitize/QtHandOffs.cpp). Nothing in other builds.
function(morivane_sanitize_programs)
  if(NOT MORIVANE_SANITIZE MATCHES "thread")
    return()
  endif()
  set(folders ${ARGN})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sanitize/VforkClone.cpp
                                         ${CMAKE_SOURCE_DIR}/cmake/sanitize/QtHandOffs.cpp)
        # the C library's clone() is found through the dynamic loader
        target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} Qt6::Core)
        set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/sanitize/VforkClone.cpp
                                    ${CMAKE_SOURCE_DIR}/cmake/sanitize/QtHandOffs.cpp
                                    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
endfunction()
