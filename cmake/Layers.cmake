# morivane_include_root(<target> <folder>)
# Gives <target> and its users an include root that holds <folder> alone (a
# link to it in the build tree), so that "<Folder>/X.h" finds its headers and
# nothing that sits beside it: a library whose sources include across its
# line fails to compile.
function(morivane_include_root target folder)
  get_filename_component(name "${folder}" NAME)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${folder}" "${root}/${name}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
endfunction()

# morivane_forbid_links(<target> <library>...)
# Stops the configuration when <target> links one of the libraries.
function(morivane_forbid_links target)
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(library IN LISTS ARGN)
    if(library IN_LIST links)
      message(FATAL_ERROR "${target} must not link ${library}")
    endif()
  endforeach()
endfunction()
