# The review shots against their checksum list: makes every review shot afresh in SHOTS (the
# menu screens of e2e_menus_test and the played game of e2e_game_flow_test, both renderers),
# lists the SHA-256 of each, and compares the list with LIST (MODE=check) or writes it there
# (MODE=write). A picture that changed, appeared or went away fails the check; the list it found
# is left in ACTUAL for a look with diff.
#
# cmake -DMODE=check|write|screenshots -DLIST=... -DACTUAL=... -DSHOTS=... -DMENUS_TEST=... -DFLOW_TEST=...
#       -P review_shots.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
foreach(variable MODE LIST ACTUAL SHOTS MENUS_TEST FLOW_TEST)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "review_shots.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${SHOTS}")
file(MAKE_DIRECTORY "${SHOTS}")
set(ENV{VEXEL_SHOTS_DIR} "${SHOTS}")
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{SDL_VIDEODRIVER} dummy)
foreach(run "${MENUS_TEST};--gtest_filter=*ShotOfEveryScreen*"
            "${FLOW_TEST};--gtest_also_run_disabled_tests;--gtest_filter=*ShotsOfEveryScreen")
  execute_process(COMMAND ${run} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "making the shots failed (${run}):\n${output}")
  endif()
endforeach()

# MODE=screenshots: the software centre's screenshots, copied from the shots just made
# (-DSCREENSHOTS=name=shot;... -DSCREENSHOT_DIR=...).
if(MODE STREQUAL "screenshots")
  file(REMOVE_RECURSE "${SCREENSHOT_DIR}")
  file(MAKE_DIRECTORY "${SCREENSHOT_DIR}")
  foreach(pair ${SCREENSHOTS})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 shot)
    file(COPY_FILE "${SHOTS}/${shot}" "${SCREENSHOT_DIR}/${name}.png")
  endforeach()
  return()
endif()

file(GLOB_RECURSE pictures RELATIVE "${SHOTS}" "${SHOTS}/*.png")
list(SORT pictures)
set(found "")
foreach(picture ${pictures})
  file(SHA256 "${SHOTS}/${picture}" sum)
  string(APPEND found "${sum}  ${picture}\n")
endforeach()
file(WRITE "${ACTUAL}" "${found}")

if(MODE STREQUAL "write")
  file(WRITE "${LIST}" "${found}")
  list(LENGTH pictures count)
  message(STATUS "${count} review shots listed in ${LIST}")
  return()
endif()

if(EXISTS "${LIST}")
  file(READ "${LIST}" expected)
else()
  set(expected "")
endif()
if(NOT found STREQUAL expected)
  # Name each picture that differs, then fail.
  string(REPLACE "\n" ";" expectedLines "${expected}")
  string(REPLACE "\n" ";" foundLines "${found}")
  set(report "")
  foreach(line ${foundLines})
    if(NOT line IN_LIST expectedLines)
      string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
      string(APPEND report "  changed or new: ${name}\n")
    endif()
  endforeach()
  foreach(line ${expectedLines})
    string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
    if(NOT EXISTS "${SHOTS}/${name}")
      string(APPEND report "  missing: ${name}\n")
    endif()
  endforeach()
  message(FATAL_ERROR "the review shots differ from ${LIST}:\n${report}"
          "The pictures are in ${SHOTS}, their list in ${ACTUAL}. When the change is intended, "
          "update the list with: cmake --build <build> --target review_shots_list")
endif()
list(LENGTH pictures count)
message(STATUS "${count} review shots match ${LIST}")
