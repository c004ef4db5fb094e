# One fuzz target under CTest: its seed corpus replayed, then mutated inputs from seed 1 until
# RUNS inputs have run. New inputs go to a fresh folder of its own (WORK/new), so the seeds stay
# as made and every run is the same. A crash, a leak, a timeout or a trap fails the test; the
# input that did it is kept in WORK.
#   cmake -DFUZZER=... -DCORPUS=... -DWORK=... -DRUNS=... -P fuzz_replay.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/new)
execute_process(
  COMMAND ${FUZZER} ${WORK}/new ${CORPUS} -runs=${RUNS} -seed=1 -timeout=30 -rss_limit_mb=2048
          -max_len=1048576 -artifact_prefix=${WORK}/ -print_final_stats=1
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(WRITE ${WORK}/log.txt "${output}")
string(REGEX MATCH "#[0-9]+[^\n]*DONE[^\n]*" done "${output}")
string(REGEX MATCH "stat::number_of_executed_units: [0-9]+" executed "${output}")
message(STATUS "${done} (${executed})")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the log is ${WORK}/log.txt:\n${output}")
endif()
