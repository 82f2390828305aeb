/*
 * Checks which plugin commands and addresses a window may use. A command is looked up by window,
 * plugin and command name, and opening an address also depends on the URL patterns that
 * url_scope() collects for that window and plugin. The grant tests use the kiosk's real
 * capabilities, so a change to those grants shows up here; the parser and the pattern matcher are
 * tested on fixed texts.
 */
#include "framework/permissions.hpp"

#include <gtest/gtest.h>

#include "context/context.hpp"

namespace tovena::framework {
namespace {

TEST(PluginCommandName, ParsesOnlyTheFullForm) {
  auto parsed = parse_plugin_command("plugin:window|set_size");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->plugin, "window");
  EXPECT_EQ(parsed->command, "set_size");
  // Prefix, plugin and command must all be present, and an empty plugin or command counts as
  // missing.
  for (const char* bad : {"window|set_size", "plugin:window", "plugin:|x", "plugin:window|", "get_runtime_config"})
    EXPECT_FALSE(parse_plugin_command(bad)) << bad;
}

// The kiosk's own grants: read-only window queries and the opener, nothing
// that changes the window, and only for the window "main".
TEST(GrantedPermissions, AllowOnlyWhatTheKioskPageMayCall) {
  const auto granted = context::granted_capabilities();
  // Grants are made per command: open_url being allowed does not bring open_path along, and the
  // window queries do not bring set_size.
  struct Case {
    const char* window;
    const char* plugin;
    const char* command;
    bool allowed;
  } cases[] = {
      {"main", "opener", "open_url", true},
      {"main", "window", "is_fullscreen", true},
      {"main", "window", "internal_toggle_maximize", true},
      {"main", "window", "set_size", false},
      {"main", "window", "set_fullscreen", false},
      {"main", "window", "close", false},
      {"main", "shell", "execute", false},
      {"main", "opener", "open_path", false},
      {"other", "opener", "open_url", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(command_allowed(granted, c.window, c.plugin, c.command), c.allowed)
        << c.window << " " << c.plugin << "|" << c.command;
}

TEST(GrantedPermissions, OpenerScopeTakesWebMailAndPhoneAddresses) {
  const auto granted = context::granted_capabilities();
  const auto scope = url_scope(granted, "main", "opener");
  for (const char* url : {"https://accounts.example/signin?x=1", "http://example.org", "mailto:a@b.c", "tel:+49301234"})
    EXPECT_TRUE(url_in_scope(scope, url)) << url;
  // Refused are schemes without a pattern, a text without the colon after the scheme, and the
  // empty text.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "smb://host/share", "HTTPS//x", ""})
    EXPECT_FALSE(url_in_scope(scope, url)) << url;
  // A window without a grant gets an empty scope, which leaves no pattern for an address to match.
  EXPECT_TRUE(url_scope(granted, "other", "opener").empty());
}

// A star stands for any run of characters, including none, and the pattern has to cover the whole
// text. That is why "tel:*" does not match "xtel:1".
TEST(UrlPattern, GlobMatching) {
  EXPECT_TRUE(url_matches("*", ""));
  EXPECT_TRUE(url_matches("https://*.example/*", "https://a.b.example/x"));
  EXPECT_FALSE(url_matches("https://*.example/*", "https://example/x"));
  // The second star has to run past the nearest b: the first takes "X" and the second "YbZ", so
  // that c falls on the last character. Without that final c, as in the next line, no split works.
  EXPECT_TRUE(url_matches("a*b*c", "aXbYbZc"));
  EXPECT_FALSE(url_matches("a*b*c", "aXbYbZ"));
  EXPECT_FALSE(url_matches("tel:*", "xtel:1"));
}

}  // namespace
}  // namespace tovena::framework
