# Copies the files FILES (separated by "|") from the folder FROM to the folder TO, each only when
# it differs, making the folders it needs.
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
  get_filename_component(folder "${TO}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${FROM}/${file}" "${TO}/${file}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot copy ${FROM}/${file} to ${TO}/${file}")
  endif()
endforeach()
