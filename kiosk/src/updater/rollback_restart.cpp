/*
 * Switches the installation back to its previous version and hands a restart over to another
 * process through files. The two steps are separate: a rollback only rewrites current.json, and
 * the restart request then reads its target version from that file, so the rollback has to come
 * first. The overloads taking an AppHandle look up the install root, run the matching path version
 * and answer null on success.
 */
#include "rollback_restart.hpp"

#include <thread>

#include "commands.hpp"
#include "install_layout.hpp"
#include "tovena/time_text.hpp"

namespace tovena::updater {

namespace fs = std::filesystem;

Status rollback_update(const fs::path& install_root) {
  const fs::path current_file = install_root / "current.json";
  auto record = read_current_install(current_file);
  if (!record) return unexpected(record.error());
  if (!record->previous_version) return unexpected(std::string("no previous version"));
  // Tested before the write, so that current.json is not made to name a version whose manifest is
  // missing.
  if (!path_exists(install_root / "versions" / *record->previous_version / "manifest.json"))
    return unexpected(std::string("previous version manifest missing"));
  // With current 1.4.0 and previous 1.3.0 the file then says current 1.3.0 and previous 1.4.0, so
  // a second rollback returns to 1.4.0.
  const CurrentInstall swapped{*record->previous_version, record->current_version};
  return write_json(current_file, to_json(swapped), kFlushed);
}

Status restart_runtime_for_update(const fs::path& install_root) {
  OrderedJson request = OrderedJson::object();
  const auto now = std::chrono::system_clock::now();
  // A system clock set before 1970 gives a negative count, which is written as "0".
  request["requestedAt"] = now.time_since_epoch().count() < 0 ? std::string("0") : unix_seconds_text(now);
  request["reason"] = "update";
  auto current = read_current_install(install_root / "current.json");
  // An unreadable current.json does not stop the restart; the request then carries null as its
  // target.
  request["targetVersion"] = current ? OrderedJson(current->current_version) : OrderedJson(nullptr);

  const fs::path runtime_dir = install_root / "runtime";
  const fs::path request_file = runtime_dir / "restart-request.json";
  const fs::path failed_file = runtime_dir / "restart-request.failed.json";
  // A failure reported for an earlier request must not be taken for this one's.
  std::error_code ignored;
  fs::remove(failed_file, ignored);
  if (auto written = write_json(request_file, request); !written) return written;

  // The waiting time is measured on the steady clock, so setting the system time meanwhile neither
  // shortens nor stretches the 10 seconds.
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    if (std::chrono::steady_clock::now() - started >= std::chrono::seconds(10))
      return unexpected(std::string(
          "Supervisor hat die Neustart-Anforderung nicht innerhalb von 10 Sekunden uebernommen."));
    // The failure file is looked for before the missing request. If the request is gone and a
    // failure file lies beside it, the other order would report success.
    if (path_exists(failed_file))
      return unexpected(std::string("Supervisor konnte die Neustart-Anforderung nicht uebernehmen."));
    if (!path_exists(request_file)) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

CommandReply rollback_update(framework::AppHandle& app) {
  auto root = install_root(app);
  if (!root) return unexpected(root.error());
  if (auto done = rollback_update(*root); !done) return unexpected(done.error());
  return OrderedJson(nullptr);
}

CommandReply restart_runtime_for_update(framework::AppHandle& app) {
  auto root = install_root(app);
  if (!root) return unexpected(root.error());
  if (auto done = restart_runtime_for_update(*root); !done) return unexpected(done.error());
  return OrderedJson(nullptr);
}

}  // namespace tovena::updater
