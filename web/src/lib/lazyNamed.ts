import { createElement, lazy, useEffect, useState, type ComponentType, type FunctionComponent } from "react";

/** A lazily loaded component whose code can be asked for before it is drawn. */
export interface LazyNamedComponent<Props extends object> extends FunctionComponent<Props> {
  /** Starts loading the module (once); resolves when the component can be drawn without suspending. */
  preload(): Promise<void>;
  /** Whether the module has arrived, so that drawing the component does not suspend. */
  isLoaded(): boolean;
}

/**
 * React.lazy for a module's named export, so pages and widget bodies keep
 * their names. A module without that export fails like a module that did not
 * load, and the nearest error boundary shows it.
 *
 * A component whose module has already arrived (through `preload`, or an
 * earlier use) is drawn at once instead of suspending: a suspended boundary
 * shows its fallback, and React holds back the following reveals for a
 * while, which would cost the first screen far more than the load itself.
 */
export function lazyNamed<Props extends object, Module extends Record<string, unknown>>(
  load: () => Promise<Module>,
  exportName: keyof Module & string,
): LazyNamedComponent<Props> {
  let loaded: ComponentType<Props> | undefined;
  let loading: Promise<ComponentType<Props>> | undefined;
  const resolve = () =>
    (loading ??= load().then((module) => {
      const component = module[exportName];
      if (typeof component !== "function" && (typeof component !== "object" || component === null)) {
        throw new Error(`Export ${exportName} not found`);
      }
      loaded = component as ComponentType<Props>;
      return loaded;
    }));
  const Lazy = lazy(async () => ({ default: await resolve() }));

  // Each instance keeps the type it was first drawn with. React may commit an
  // instance drawn while the module was on its way as the lazy type (its
  // parent is not drawn again when the module arrives); drawing the loaded
  // component in its place later would be a new type to React, which would
  // mount the widget or page afresh and lose what it holds (an open dialog, a
  // draft). A lazy type whose module has arrived draws without suspending.
  function LazyNamed(props: Props) {
    const [type] = useState<ComponentType<Props>>(() => loaded ?? (Lazy as unknown as ComponentType<Props>));
    return createElement(type, props);
  }
  LazyNamed.preload = () => resolve().then(() => undefined);
  LazyNamed.isLoaded = () => loaded !== undefined;
  return LazyNamed;
}

/**
 * Loads a lazy component once `start` holds (from the moment of mounting by
 * default) and tells when it may be
 * drawn: the caller shows its own placeholder until then, instead of a
 * suspense fallback. A module that fails to load counts as ready too, so that
 * drawing it reaches the error boundary.
 */
export function useLazyReady(component: LazyNamedComponent<never>, start = true): boolean {
  const [ready, setReady] = useState(component.isLoaded);
  useEffect(() => {
    if (ready || !start) return;
    let live = true;
    const settle = () => {
      if (live) setReady(true);
    };
    component.preload().then(settle, settle);
    return () => {
      live = false;
    };
  }, [component, ready, start]);
  return ready;
}
