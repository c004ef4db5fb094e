# examples/gallery on the engine alone, headless, under both renderers, driven by the keyboard
# alone: Tab puts the focus ring on the first button, Enter pushes the second screen, Escape
# clicks its Back button, and Tab and Enter on the music button stop the music and change its
# caption. Under
# the renderer that redraws every frame the picture after the second screen has gone is the
# picture before it came, byte for byte: nothing of it stays behind.
#   cmake -DGALLERY=<executable> -DWORK=<folder> -P gallery_check.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/config)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_DATA_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/config)
set(ENV{HOME} ${WORK}/config)

function(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: '${actual}', expected '${expected}'")
  endif()
endfunction()

# A field of a snapshot, with its spaces taken out.
function(field json out)
  string(JSON value GET "${json}" ${ARGN})
  string(REGEX REPLACE "[ \n]" "" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(button_text json id out)
  string(JSON count LENGTH "${json}" buttons)
  math(EXPR last "${count} - 1")
  set(${out} "(no button ${id})" PARENT_SCOPE)
  foreach(i RANGE ${last})
    string(JSON buttonId GET "${json}" buttons ${i} id)
    string(JSON layer GET "${json}" buttons ${i} layer)
    if(buttonId EQUAL id AND layer EQUAL 0)
      string(JSON text GET "${json}" buttons ${i} text)
      set(${out} "${text}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

execute_process(COMMAND ${GALLERY} --version OUTPUT_VARIABLE version RESULT_VARIABLE code)
expect_equal("--version" "${code}: ${version}" "0: gallery 1.0 (Vexel engine)\n")

foreach(renderer d3d ddraw)
  set(out ${WORK}/${renderer})
  file(MAKE_DIRECTORY ${out})
  file(WRITE ${out}/run.txt
    "move 5 5\nwait 300\ndump ${out}/start.json\nshot ${out}/start.png\n"
    "key TAB\ndump ${out}/ring.json\n"
    "key ENTER\nwait 300\ndump ${out}/pushed.json\nshot ${out}/pushed.png\n"
    "key ESC\nmove 5 5\nwait 300\ndump ${out}/popped.json\nshot ${out}/popped.png\n"
    "key TAB\nkey ENTER\nwait 100\ndump ${out}/music.json\nquit\n")
  execute_process(COMMAND ${GALLERY} --headless --renderer ${renderer} --script ${out}/run.txt
                  RESULT_VARIABLE code ERROR_VARIABLE errors)
  expect_equal("${renderer}: exit code of the run (${errors})" "${code}" "0")

  file(READ ${out}/start.json start)
  field("${start}" screens screens)
  expect_equal("${renderer}: screens at the start" "${screens}" "[1]")
  field("${start}" music music)
  expect_equal("${renderer}: music at the start" "${music}" "{\"open\":true,\"playing\":true}")
  field("${start}" focus focus)
  expect_equal("${renderer}: focus before a key" "${focus}" "-1")

  file(READ ${out}/ring.json ring)
  field("${ring}" focus focus)
  expect_equal("${renderer}: focus after Tab" "${focus}" "2")

  file(READ ${out}/pushed.json pushed)
  field("${pushed}" screens screens)
  expect_equal("${renderer}: screens after Enter" "${screens}" "[1,2]")
  button_text("${pushed}" 1 heading)
  expect_equal("${renderer}: the second screen's heading" "${heading}"
               "Pictures drawn by the screen itself")

  file(READ ${out}/popped.json popped)
  field("${popped}" screens screens)
  expect_equal("${renderer}: screens after Escape" "${screens}" "[1]")
  field("${popped}" focus focus)  # keys go on: the ring is back on the first button
  expect_equal("${renderer}: focus after Escape" "${focus}" "2")

  file(READ ${out}/music.json music)
  field("${music}" playing music)
  expect_equal("${renderer}: music after its button" "${playing}" "{\"open\":true,\"playing\":false}")
  button_text("${music}" 3 caption)
  expect_equal("${renderer}: the music button's caption" "${caption}" "Music on")

  file(SHA256 ${out}/start.png before)
  file(SHA256 ${out}/pushed.png during)
  if(before STREQUAL during)
    message(FATAL_ERROR "${renderer}: the second screen changed nothing in the picture")
  endif()
endforeach()

file(SHA256 ${WORK}/d3d/start.png before)
file(SHA256 ${WORK}/d3d/popped.png after)
expect_equal("the picture after the second screen went (${WORK}/d3d/popped.png)" "${after}"
             "${before}")
