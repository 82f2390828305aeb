/*
 * Turns a stored update request into a shell script and starts it detached from the supervisor.
 * The request is parsed and checked first, then its values are quoted into the script text, which
 * is written to the runtime directory and run by sh. The script waits for the supervisor's process
 * to vanish before it touches the installation, so the supervisor has to exit after a successful
 * launch. Success here means only that the shell was started, not that the update was applied.
 */
#include "apply_update.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "child_process.hpp"
#include "config.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and opens it again. The value it's becomes 'it'\''s', and an
// empty value becomes ''.
std::string sh_quote(const std::string& value) {
  std::string text = to_utf8_lossy(value);
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return quoted;
}

std::string apply_update_script_text(const ApplyUpdateScript& s) {
  std::string text;
  auto line = [&](const std::string& content) { text += content + "\n"; };
  line("#!/usr/bin/env sh");
  // With -e a failed unzip ends the script before the installation or the request file is touched.
  line("set -eu");
  // Values enter the script only as quoted assignments; later lines use the variables in double
  // quotes, so spaces in paths do no harm.
  line("install_root=" + sh_quote(s.install_root.native()));
  line("archive_path=" + sh_quote(s.archive_path));
  line("launcher_path=" + sh_quote(s.launcher_path.native()));
  line("request_path=" + sh_quote(s.request_path.native()));
  line("runtime_dir=" + sh_quote(s.runtime_dir.native()));
  line("target_version=" + sh_quote(s.target_version));
  line("supervisor_pid=" + std::to_string(s.supervisor_pid));
  // A process ID of 0 skips the wait; otherwise kill -0 sends no signal and just tests once a
  // second whether the process is still there.
  line("if [ \"$supervisor_pid\" -gt 0 ]; then");
  line("  while kill -0 \"$supervisor_pid\" 2>/dev/null; do sleep 1; done");
  line("fi");
  line("temp_dir=\"$runtime_dir/apply-update-$target_version\"");
  // Files left from an earlier attempt at the same version would otherwise be copied along with
  // the new ones.
  line("rm -rf \"$temp_dir\"");
  line("mkdir -p \"$temp_dir\"");
  line("unzip -o \"$archive_path\" -d \"$temp_dir\"");
  // Only top-level entries are copied, without data, runtime and logs, so the installation's own
  // state is not overlaid. Installed files that the archive lacks stay in place.
  line("find \"$temp_dir\" -mindepth 1 -maxdepth 1 ! -name data ! -name runtime ! -name logs -exec cp -R {} "
       "\"$install_root\" \\;");
  line("printf '{\"targetVersion\":\"%s\",\"appliedAt\":\"%s\",\"archivePath\":\"%s\"}\\n' \"$target_version\" "
       "\"$(date -u +%Y-%m-%dT%H:%M:%SZ)\" \"$archive_path\" > \"$runtime_dir/last-update.json\"");
  // The request goes before the launcher starts, so the new supervisor does not find it again.
  line("rm -f \"$request_path\"");
  line("\"$launcher_path\" >/dev/null 2>&1 &");
  return text;
}

Outcome launch_apply_update_process(const RuntimePaths& paths) {
  auto text = read_state_file(paths.apply_update_request_file);
  if (!text) return fail(SupervisorError::io(text.error()));
  auto request = RecordReader::parse(*text, "ApplyUpdateRequest",
                                     {"mode", "archivePath", "targetVersion", "requestedAt", "supervisorPid"});
  if (!request) return fail(SupervisorError::json(request.error()));
  auto mode = request->string("mode");
  auto archive = request->string("archivePath");
  auto target = request->string("targetVersion");
  auto requested_at = request->string("requestedAt");
  auto pid = request->optional_unsigned("supervisorPid", UINT32_MAX, "u32");
  // The first failing field in this order is the one reported. requestedAt must be present as
  // well, although the script does not use it.
  for (const auto* check : {&mode, &archive, &target, &requested_at})
    if (!*check) return fail(SupervisorError::json(check->error()));
  if (!pid) return fail(SupervisorError::json(pid.error()));

  if (*mode != "inPlaceOverlay") return fail(SupervisorError::message("unsupported apply update mode: " + *mode));
  if (!path_exists(*archive)) return fail(SupervisorError::message("update archive missing: " + *archive));
  // The version becomes part of a directory name that the script deletes and recreates. With a
  // slash, 1/../../x would name a directory outside the runtime directory.
  if (target->find('/') != std::string::npos)
    return fail(SupervisorError::message("invalid apply update target version (contains \"/\"): " + *target));

  auto launcher = current_executable();
  if (!launcher) return fail(SupervisorError::io(launcher.error()));
  // Without a supervisorPid in the request the script waits for the calling process.
  ApplyUpdateScript script{install_root_from_paths(paths.runtime_dir), *archive, *launcher,
                           paths.apply_update_request_file, paths.runtime_dir, *target,
                           pid->value_or(static_cast<uint64_t>(::getpid()))};
  const auto script_path = paths.runtime_dir / "apply-update.sh";
  {
    // The inner block ends the descriptor's life before sh opens the file. The script needs no
    // execute permission because sh gets it as an argument.
    UniqueFd fd(::open(script_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid() || !write_all(fd.get(), apply_update_script_text(script)))
      return fail(SupervisorError::io(errno_text(errno)));
  }
  SpawnSpec launch{{"sh", script_path.native()}, {}, false, true, true};
  auto started = ChildProcess::spawn(launch);
  if (!started) return fail(SupervisorError::message("failed to start apply update process: " + started.error()));
  // The script outlives the supervisor; nobody waits for it here.
  started->release();
  return {};
}

}  // namespace tovena::supervisor
