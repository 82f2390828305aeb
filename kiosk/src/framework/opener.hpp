#pragma once
// The URL opener: opens addresses with the desktop's default handler, either
// on a page's call of "plugin:opener|open_url" or, through its page script,
// for link clicks that would otherwise leave the kiosk's page.
#include "app.hpp"

namespace tovena::framework {

Plugin opener_plugin();

// The page script: a click with the primary button, without Meta or Alt, on
// a link whose target is "_blank" (or on any link with Ctrl or Shift held),
// to an http, https, mailto or tel address, that no page code has handled.
std::string opener_page_script();

}  // namespace tovena::framework
