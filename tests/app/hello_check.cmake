# examples/hello on the engine alone, headless: its screen shows the greeting and the button, a
# click plays the sound and changes the greeting; the engine names the program as it registered
# itself, keeps its files in folders of its own name and checks the files it asked for.
#   cmake -DHELLO=<executable> -DWORK=<folder> -P hello_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/config ${WORK}/empty)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_DATA_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/config)
set(ENV{HOME} ${WORK}/config)

function(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: '${actual}', expected '${expected}'")
  endif()
endfunction()

execute_process(COMMAND ${HELLO} --version OUTPUT_VARIABLE version RESULT_VARIABLE code)
expect_equal("--version" "${code}: ${version}" "0: hello 1.0 (Vexel engine)\n")

file(WRITE ${WORK}/run.txt "wait 300\ndump ${WORK}/before.json\nmove 400 560\nframes 2\n"
           "click 400 560\nwait 300\ndump ${WORK}/after.json\nquit\n")
execute_process(COMMAND ${HELLO} --headless --script ${WORK}/run.txt
                RESULT_VARIABLE code ERROR_VARIABLE errors)
expect_equal("exit code of the run (${errors})" "${code}" "0")

# The text of the button of this id in a snapshot.
function(button_text json id out)
  string(JSON count LENGTH "${json}" buttons)
  math(EXPR last "${count} - 1")
  set(${out} "(no button ${id})" PARENT_SCOPE)
  foreach(i RANGE ${last})
    string(JSON buttonId GET "${json}" buttons ${i} id)
    if(buttonId EQUAL id)
      string(JSON text GET "${json}" buttons ${i} text)
      set(${out} "${text}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

file(READ ${WORK}/before.json before)
string(JSON screens GET "${before}" screens)
string(REPLACE " " "" screens "${screens}")
expect_equal("screens before the click" "${screens}" "[1]")
button_text("${before}" 1 greeting)
expect_equal("greeting before the click" "${greeting}" "Hello, Vexel!")
button_text("${before}" 2 caption)
expect_equal("button" "${caption}" "Click me")

file(READ ${WORK}/after.json after)
button_text("${after}" 1 greeting)
expect_equal("greeting after the click" "${greeting}" "Hello again! Clicks: 1")
string(JSON sounds GET "${after}" sounds)
if(NOT sounds MATCHES "\"click\"")
  message(FATAL_ERROR "the click played no sound: ${sounds}")
endif()

# The first-run marker is the program's own, never another program's on the engine.
if(NOT EXISTS ${WORK}/config/hello/first_run_done)
  file(GLOB_RECURSE made RELATIVE ${WORK}/config ${WORK}/config/*)
  message(FATAL_ERROR "no first-run marker in config/hello/: ${made}")
endif()
file(GLOB others LIST_DIRECTORIES true RELATIVE ${WORK}/config ${WORK}/config/*)
expect_equal("folders made in the configuration folder" "${others}" "hello")

# A folder without the layout is a damaged install, named as the program named itself.
execute_process(COMMAND ${HELLO} --headless --data ${WORK}/empty
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
expect_equal("exit code without the data" "${code}" "1")
if(NOT "${output}${errors}" MATCHES "Hello, Vexel Install Is Corrupted.*has no resources/hello.but")
  message(FATAL_ERROR "no damaged-install message: ${output}${errors}")
endif()
