#pragma once
// The slots of one configuration: the core always, agent, vision and ui when
// configured, and what every operation on them needs to know.
#include <atomic>
#include <optional>

#include "bootstrap_ui.hpp"
#include "component_slot.hpp"
#include "config.hpp"
#include "runtime_descriptor.hpp"
#include "runtime_paths.hpp"

namespace tovena::supervisor {

struct Stack {
  SupervisorConfig config;
  ComponentSlot core;
  std::optional<ComponentSlot> agent;
  std::optional<ComponentSlot> vision;
  std::optional<ComponentSlot> ui;

  // Fresh slots: no child, no failures, restart count 0.
  static Stack build(SupervisorConfig config);

  // agent, vision, ui: those configured, in this order.
  std::vector<ComponentSlot*> dependents();
  // The slot of the named component, or null when it has none.
  ComponentSlot* slot(std::string_view name);
};

struct SupervisorContext {
  RuntimePaths paths;
  Identity identity;
  RuntimeDescriptor& descriptor;
  BootstrapUi& progress;
  const std::atomic<bool>& shutdown;
};

// Stores the slot's entry with the state, then writes runtime.json.
Outcome publish(SupervisorContext& context, const ComponentSlot& slot, ComponentState state);

}  // namespace tovena::supervisor
