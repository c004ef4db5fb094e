# Read by ctest before the first test starts (TEST_INCLUDE_FILES of the top folder): every test
# process inherits a private temporary folder and home of this build tree, so that no test
# writes into the machine's /tmp or the real home (a window manager's and a GL driver's caches
# among them). `make test` removes the folder afterwards.
set(vexel_test_root "${CMAKE_CURRENT_LIST_DIR}/test-tmp")
file(MAKE_DIRECTORY "${vexel_test_root}/tmp" "${vexel_test_root}/home")
set(ENV{TMPDIR} "${vexel_test_root}/tmp")
set(ENV{TEST_TMPDIR} "${vexel_test_root}/tmp")
set(ENV{HOME} "${vexel_test_root}/home")
set(ENV{XDG_CONFIG_HOME} "${vexel_test_root}/home/.config")
set(ENV{XDG_CACHE_HOME} "${vexel_test_root}/home/.cache")
set(ENV{XDG_DATA_HOME} "${vexel_test_root}/home/.local/share")
set(ENV{XDG_STATE_HOME} "${vexel_test_root}/home/.local/state")
