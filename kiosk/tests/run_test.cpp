/*
 * Checks how start-up ends when the context or the application can't be made, and what the context
 * builder, version parser and data directory lookup return. The StartUp tests call run_with in a
 * child process, pass its result to std::exit, and match the exit code and the child's standard
 * error. The other tests call their functions directly in the test process.
 */
#include "lib/run.hpp"

#include <gtest/gtest.h>

#include "context/context.hpp"
#include "test_support.hpp"

namespace tovena::kiosk {
namespace {

// The toolkit's libraries start helper threads; a forking death test must
// re-execute the binary rather than fork a threaded process.
class StartUp : public ::testing::Test {
 protected:
  // GoogleTest puts its flags back after each test, so the style is set anew for each one.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StartUp, ContextFailureEndsWithStatus101BeforeAnyWindow) {
  EXPECT_EXIT(
      {
        int status = run_with([]() -> Expected<framework::Context> { return unexpected(std::string("broken table")); });
        std::exit(status);
      },
      ::testing::ExitedWithCode(101),
      "the generated application context failed while it was being created: broken table");
}

// The builder itself reports the stack size and name of the thread it runs on, since
// pthread_self() has to be called there. 8 MiB is 8 * 1024 * 1024 = 8388608 bytes. Its "stop"
// error then ends the run, hence status 101 here too.
TEST_F(StartUp, ContextBuilderRunsOnAThreadWithAn8MiBStack) {
  EXPECT_EXIT(
      {
        auto status = run_with([]() -> Expected<framework::Context> {
          pthread_attr_t attributes;
          size_t size = 0;
          pthread_getattr_np(pthread_self(), &attributes);
          pthread_attr_getstacksize(&attributes, &size);
          pthread_attr_destroy(&attributes);
          // Linux allows a thread name 16 bytes with the closing null; "tovena-context" takes 15
          // of them.
          char name[32] = {};
          pthread_getname_np(pthread_self(), name, sizeof name);
          std::fprintf(stderr, "stack %zu name %s\n", size, name);
          return unexpected(std::string("stop"));
        });
        std::exit(status);
      },
      ::testing::ExitedWithCode(101), "stack 8388608 name tovena-context");
}

// The context is built normally here, so the failure comes from the later step that needs a
// display. The variables change only in the child, and the tests after this one keep theirs.
TEST_F(StartUp, ApplicationThatCannotBuildEndsWithStatus101) {
  EXPECT_EXIT(
      {
        ::setenv("DISPLAY", "", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        int status = run_with([] { return context::run::inner({}, {}); });
        std::exit(status);
      },
      ::testing::ExitedWithCode(101), "error while running Tovena: failed to initialise GTK");
}

TEST(Context, BuilderAssemblesTheKioskWindow) {
  auto context = context::run::inner({}, {});
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context->identity.identifier, "de.tovena.kiosk");
  EXPECT_EQ(framework::to_string(context->identity.version), "0.6.7");
  ASSERT_EQ(context->windows.size(), 1u);
  const auto& window = context->windows[0];
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.title, "Tovena");
  EXPECT_TRUE(window.fullscreen);
  EXPECT_FALSE(window.decorations);
  EXPECT_FALSE(window.resizable);
  // Four bytes per RGBA pixel make this 1024 pixels.
  EXPECT_EQ(context->icon->rgba.size(), 4096u);
  EXPECT_FALSE(context->security.content_security_policy);
}

TEST(Context, VersionParsing) {
  EXPECT_EQ(*framework::parse_version("0.6.7"), (framework::Version{0, 6, 7}));
  // In turn: nothing at all, too few parts, too many, a leading zero, letters, an empty part and a
  // suffix.
  for (const char* bad : {"", "0.6", "0.6.7.1", "0.06.7", "a.b.c", "1..2", "0.6.7-rc"})
    EXPECT_FALSE(framework::parse_version(bad)) << bad;
}

TEST(AppDataDir, UserDataDirectoryJoinedWithTheIdentifier) {
  testing::ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
  EXPECT_EQ(*framework::app_data_dir_for("de.tovena.kiosk"), std::filesystem::path("/data/home/de.tovena.kiosk"));
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the path comes
  // from HOME with .local/share. Without the HOME guard the result would depend on the user
  // running the test.
  testing::ScopedEnv relative("XDG_DATA_HOME", "relative");
  testing::ScopedEnv home("HOME", "/home/family");
  EXPECT_EQ(*framework::app_data_dir_for("de.tovena.kiosk"),
            std::filesystem::path("/home/family/.local/share/de.tovena.kiosk"));
}

}  // namespace
}  // namespace tovena::kiosk
