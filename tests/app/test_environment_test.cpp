// The tests' surroundings: every test runs with a temporary folder and a home of the build tree,
// so that nothing a test, a tool or a window manager writes lands in the machine's /tmp or the
// real home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
TEST(TestEnvironment, TemporariesAndHomeAreTheBuildTrees) {
  const std::string tree = std::filesystem::path(VEXEL_BINARY_DIR).string() + "/test-tmp/";
  for (const char* variable : {"TMPDIR", "TEST_TMPDIR", "HOME", "XDG_CONFIG_HOME",
                               "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    const char* value = std::getenv(variable);
    ASSERT_NE(value, nullptr) << variable;
    EXPECT_EQ(std::string(value).rfind(tree, 0), 0u) << variable << "=" << value;
  }
  EXPECT_EQ(std::filesystem::temp_directory_path().string().rfind(tree, 0), 0u);
  EXPECT_EQ(testing::TempDir().rfind(tree, 0), 0u) << testing::TempDir();
  EXPECT_TRUE(std::filesystem::is_directory(std::getenv("TMPDIR")));
}
}  // namespace
