import { lazy, type ComponentType } from "react";

/**
 * React.lazy for a module's named export, so pages and widget bodies keep
 * their names. A module without that export fails like a module that did not
 * load, and the nearest error boundary shows it.
 */
export function lazyNamed<Props extends object, Module extends Record<string, unknown>>(
  load: () => Promise<Module>,
  exportName: keyof Module & string,
): ComponentType<Props> {
  return lazy(async () => {
    const module = await load();
    const component = module[exportName];
    if (typeof component !== "function" && (typeof component !== "object" || component === null)) {
      throw new Error(`Export ${exportName} not found`);
    }
    return { default: component as ComponentType<Props> };
  });
}
