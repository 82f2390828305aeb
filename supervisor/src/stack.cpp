/*
 * Creates the component slots from a configuration, finds them by name and publishes their state.
 * The core slot exists in every stack, while the others are empty optionals when not configured.
 */
#include "stack.hpp"

namespace tovena::supervisor {

Stack Stack::build(SupervisorConfig config) {
  Stack stack{config, ComponentSlot(config.core), std::nullopt, std::nullopt, std::nullopt};
  if (config.agent) stack.agent.emplace(*config.agent);
  if (config.vision) stack.vision.emplace(*config.vision);
  if (config.ui) stack.ui.emplace(*config.ui);
  return stack;
}

std::vector<ComponentSlot*> Stack::dependents() {
  std::vector<ComponentSlot*> slots;
  // The double dereference goes from the optional to the slot inside it. The pointers are valid
  // only while the stack stays in place and the optional keeps its value.
  for (auto* slot : {&agent, &vision, &ui})
    if (*slot) slots.push_back(&**slot);
  return slots;
}

ComponentSlot* Stack::slot(std::string_view name) {
  if (name == "core") return &core;
  for (ComponentSlot* dependent : dependents())
    if (dependent->name() == name) return dependent;
  return nullptr;
}

Outcome publish(SupervisorContext& context, const ComponentSlot& slot, ComponentState state) {
  // The entry in memory changes even when the write that follows fails.
  context.descriptor.set_component_runtime(slot.name(), slot.runtime(state));
  return context.descriptor.write_atomic(context.paths.runtime_file);
}

}  // namespace tovena::supervisor
