/*
 * Runs the supervisor from start to exit: it prepares the environment, directories and lock,
 * brings models and database up to date, starts the core and then its dependents, and finally
 * polls for signals, exits and request files. The start order matters, since each step relies on
 * what earlier ones set up. Errors that reach or_fatal end the process with status 1, while a
 * failed request is reported and the loop goes on. Each exit goes through end_process, which skips
 * destructors, so anything that must happen before the end is called explicitly.
 */
#include "supervisor.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <cerrno>

#include "apply_update.hpp"
#include "core_readiness.hpp"
#include "database_migrations.hpp"
#include "instance_lock.hpp"
#include "logging.hpp"
#include "requests.hpp"
#include "shutdown_signal.hpp"
#include "tovena/crypto.hpp"
#include "tovena/files.hpp"
#include "tovena/text.hpp"
#include "vision_models.hpp"

namespace tovena::supervisor {

namespace {

// Since _Exit does not flush the C streams, both are flushed by hand first.
[[noreturn]] void end_process(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Children keep running on every path that did not stop them explicitly,
  // and detached log writers may still be busy: leave without unwinding.
  std::_Exit(status);
}

[[noreturn]] void fatal(const SupervisorError& error) {
  const std::string message = "tovena-supervisor failed: " + error.text;
  write_supervisor_log("stderr", "error", message);
  std::fprintf(stderr, "%s\n", message.c_str());
  end_process(1);
}

// Returns the value of a successful result, or ends the process, so callers need no error branch.
template <class T>
T or_fatal(Result<T> result) {
  if (!result) fatal(result.error());
  return std::move(*result);
}

void or_fatal(Outcome outcome) {
  if (!outcome) fatal(outcome.error());
}

void create_directory_or_fatal(const std::filesystem::path& dir) {
  if (auto made = make_directories(dir); !made) fatal(SupervisorError::io(made.error()));
}

// Accepts "core.log.jsonl" and "core.log", but not "core.log.1" or "core.log.jsonl.1", because the
// suffix must stand at the very end.
bool selected_for_sweep(const std::string& name) {
  auto ends_with = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return ends_with(".log.jsonl") || (ends_with(".log") && name.find(".log.jsonl") == std::string::npos);
}

void sweep_logs(const std::filesystem::path& log_dir) {
  const uint64_t max_bytes = env_u64("TOVENA_LOG_MAX_BYTES", kDefaultLogMaxBytes);
  const uint64_t max_files = env_usize("TOVENA_LOG_MAX_FILES");
  std::error_code ec;
  std::filesystem::directory_iterator it(log_dir, ec);
  if (ec) return;
  // The names are collected before any rotation, because rotating changes the directory and an
  // open iterator need not reflect that.
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    names.push_back(to_utf8_lossy(it->path().filename().native()));
  }
  for (const auto& name : names) {
    if (!selected_for_sweep(name)) continue;
    struct stat st {};
    // A file that cannot be examined counts as 0 bytes. The limit is inclusive: a file of exactly
    // max_bytes is rotated.
    uint64_t size = ::stat((log_dir / name).c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    if (size >= max_bytes) (void)rotate_log_file(log_dir, name, max_files);
  }
}

// The first start creates the identifier and stores it; later starts read the same one back.
Result<std::string> installation_id(const std::filesystem::path& file) {
  if (!path_exists(file)) {
    std::string id = uuid_v4();
    if (auto made = make_directories(file.parent_path()); !made) return fail(SupervisorError::io(made.error()));
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.valid() || !write_all(fd.get(), id + "\n")) return fail(SupervisorError::io(errno_text(errno)));
    return id;
  }
  auto text = read_text_file(file);
  if (!text) return fail(SupervisorError::io(text.error()));
  // Trimming removes the line feed that was written after the identifier.
  return std::string(trim_unicode_whitespace(*text));
}

// Dependents stop before the core, so they do not lose it while they are still running.
void stop_everything(Stack& stack) {
  for (ComponentSlot* slot : stop_order(stack)) stop_slot(*slot);
}

}  // namespace

// SIGPIPE is ignored first, so that a write to a closed pipe or socket returns an error and does
// not kill the supervisor.
void run_supervisor() {
  ::signal(SIGPIPE, SIG_IGN);
  auto progress = BootstrapUi::start();

  progress.update("Konfiguration wird geladen", 3);
  // Must come before RuntimePaths::resolve, because the file may set the directory variables. With
  // false, variables already in the environment win over the file.
  or_fatal(load_portable_supervisor_env_inner(false));

  progress.update("Portable Pfade werden ermittelt", 6);
  const RuntimePaths paths = RuntimePaths::resolve();

  progress.update("Runtime-Ordner wird angelegt", 9);
  create_directory_or_fatal(paths.runtime_dir);
  progress.update("Datenordner wird angelegt", 11);
  create_directory_or_fatal(paths.data_dir);
  progress.update("Log-Ordner wird angelegt", 13);
  create_directory_or_fatal(paths.log_dir);

  register_supervisor_log_dir(paths.log_dir);
  sweep_logs(paths.log_dir);
  write_supervisor_log("stdout", "info", "tovena-supervisor starting");

  progress.update("Installations-ID wird geprueft", 15);
  const std::string installation = or_fatal(installation_id(paths.installation_id_file));

  progress.update("Single-Instance-Lock wird geprueft", 17);
  // Taken before models, database and runtime.json are touched, so a second supervisor does not
  // change them under the first.
  auto lock = or_fatal(acquire_lock(paths.lock_file));
  if (std::holds_alternative<HeldElsewhere>(lock)) {
    // A second start is no failure: it prints the running instance's data and exits with 0.
    or_fatal(print_existing_runtime(paths.runtime_file));
    progress.finish("Tovena laeuft bereits.");
    end_process(0);
  }
  // Kept for the rest of the process and reset only once the children have been stopped.
  UniqueFd lock_file = std::move(std::get<UniqueFd>(lock));

  // The first identifier is new for each process; the second stays the same across starts.
  const Identity identity{uuid_v4(), installation};

  progress.update("Windows-Voraussetzungen werden geprüft", 19);
  progress.update("Prozessgruppe wird vorbereitet", 21);

  progress.update("Startbefehle werden geladen", 23);
  SupervisorConfig config = SupervisorConfig::from_env();

  progress.update("Vision-Modelle werden geprueft", 25);
  or_fatal(install_configured_vision_models(paths, progress));

  progress.update("Datenbankpfad wird geprueft", 37);
  // Migrations finish before start_core is called, so no component of this stack is running while
  // the database changes.
  if (auto migrated = run_database_migrations(paths.data_dir, progress); !migrated) {
    progress.finish("Datenbank-Migration fehlgeschlagen.");
    fatal(migrated.error());
  }

  progress.update("Shutdown-Handler wird registriert", 38);
  // Installed before the first child is started, so a signal during startup is recorded in the
  // flag that the context carries.
  const ShutdownFlag shutdown = or_fatal(install_shutdown_handler());

  RuntimeDescriptor descriptor = RuntimeDescriptor::create(identity.installation_id, identity.runtime_instance_id);
  progress.update("Runtime-Status wird geschrieben", 41);
  or_fatal(descriptor.write_atomic(paths.runtime_file));

  // The configuration is moved away here; later code reads stack.config.
  Stack stack = Stack::build(std::move(config));
  // The context refers to the descriptor, the progress display and the flag, which are locals of
  // this function and live as long as the loop.
  SupervisorContext context{paths, identity, descriptor, progress, *shutdown};

  progress.update("Core wird gestartet", 45);
  // The result describes the running core and is handed to everything that starts or recovers a
  // dependent.
  CoreReady ready = or_fatal(start_core(stack.core, context, stack.config.core_startup_timeout));
  progress.update("Core ist bereit", 62);
  or_fatal(start_dependents(stack, ready, context));
  progress.finish("Tovena ist bereit.");

  for (;;) {
    // 1. SIGINT, SIGTERM or SIGHUP
    if (shutdown->load()) {
      // Published before the children are stopped, so that readers of runtime.json see the
      // shutdown while it is under way.
      or_fatal(publish_all(context, ComponentState::Stopping));
      stop_everything(stack);
      // Released after the children have stopped, so a new supervisor does not start its stack
      // beside the old one.
      lock_file.reset();
      end_process(0);
    }
    // 2. the core's own exit
    or_fatal(restart_core_after_exit(stack, ready, context));
    // 3. restart request
    if (restart_request_pending(paths.restart_request_file)) {
      auto restarted = restart_runtime_stack(stack, context);
      if (restarted) {
        // Step 6 recovers dependents with this value, so it must describe the new core.
        ready = std::move(*restarted);
        ::unlink(paths.restart_request_file.c_str());
      } else {
        std::fprintf(stderr, "runtime restart request failed: %s\n", restarted.error().text.c_str());
        // Renaming the request takes it out of the polled path, so the next pass does not repeat
        // it.
        move_to_failed_twin(paths.restart_request_file);
      }
    }
    // 4. shutdown request
    if (restart_request_pending(paths.shutdown_request_file)) {
      if (auto stopped = shutdown_runtime_stack(stack, context); stopped) {
        ::unlink(paths.shutdown_request_file.c_str());
        lock_file.reset();
        end_process(0);
      } else {
        std::fprintf(stderr, "runtime shutdown request failed: %s\n", stopped.error().text.c_str());
        move_to_failed_twin(paths.shutdown_request_file);
      }
    }
    // 5. apply-update request
    if (restart_request_pending(paths.apply_update_request_file)) {
      // The launch comes first: if it fails, the stack has not been touched and keeps running.
      if (auto launched = launch_apply_update_process(paths); launched) {
        or_fatal(publish_all(context, ComponentState::Stopping));
        stop_everything(stack);
        lock_file.reset();
        end_process(0);
      } else {
        std::fprintf(stderr, "apply update request failed: %s\n", launched.error().text.c_str());
        move_to_failed_twin(paths.apply_update_request_file);
      }
    }
    // 6. agent, vision, ui
    for (auto* slot : {&stack.agent, &stack.vision, &stack.ui}) or_fatal(recover_optional(*slot, ready, stack.config, context));
    // Limits the polling to about two passes per second, so a signal or request can wait half a
    // second or longer if a step takes time.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

}  // namespace tovena::supervisor
