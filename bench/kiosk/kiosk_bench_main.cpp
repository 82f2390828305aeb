// tovena-kiosk as it ships, plus one line on standard output when the page
// has finished loading, for the launch benchmark to stop its clock on.
#include <cstdio>
#include <cstdlib>

#include "lib/run.hpp"

int main() {
  int status = tovena::kiosk::run_with(tovena::kiosk::embedded_context, [](tovena::framework::Builder& builder) {
    builder.on_page_load([](tovena::framework::AppHandle&, const std::string&, const std::string& uri) {
      std::printf("page-load-finished %s\n", uri.c_str());
      std::fflush(stdout);
    });
  });
  std::fflush(nullptr);
  return status;
}
