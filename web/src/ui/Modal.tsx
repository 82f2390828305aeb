import { useEffect, useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { cn } from "./cn";
import { endGestureWithDialog, installGestureShield } from "./gestureShield";
import { isTopmost, MODAL_Z_BASE, newModalId, stackPosition, useModalStack, type ModalLayer } from "./modalStack";

export interface ModalProps {
  /** Called for Escape and a press on the backdrop, only when the dialog may be left that way. */
  onDismiss?: () => void;
  /** Whether Escape and the backdrop close the dialog; some dialogs are left only through their buttons. */
  dismissible?: boolean;
  /** Id of the heading that names the dialog. */
  labelledBy?: string;
  /** Name of the dialog when it has no heading element. */
  label?: string;
  /** Test id of the dialog card. */
  testId?: string;
  /** Test id of the backdrop. */
  backdropTestId?: string;
  /** "sign-in" stays above every other dialog, whenever either opened. */
  layer?: ModalLayer;
  /** What takes the focus on opening: the first control (default) or the card itself. */
  initialFocus?: "first-control" | "card";
  /** Width class of the card, e.g. "max-w-md". */
  widthClassName?: string;
  className?: string;
  children: ReactNode;
}

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

/**
 * Every dialog of the UI. The card scrolls inside the window and sits at the
 * top when it is taller than the window, so its heading and close button stay
 * reachable on a small kiosk screen; focus stays inside while it is open and
 * returns to where it was when it closes. Drawn into document.body so that a
 * widget's clipping or a grid's transform never cuts it. Of several open
 * dialogs only the topmost of the modal stack answers keys, the backdrop and
 * focus; the ones below stay mounted with their input. A gesture ends with
 * the dialog it closes (see gestureShield).
 */
export function Modal({
  onDismiss,
  dismissible = true,
  labelledBy,
  label,
  testId,
  backdropTestId,
  layer = "dialog",
  initialFocus = "first-control",
  widthClassName = "max-w-md",
  className,
  children,
}: ModalProps) {
  const [id] = useState(newModalId);
  const position = useModalStack((state) => stackPosition(state.entries, id));
  const topmost = useModalStack((state) => isTopmost(state.entries, id));
  const cardRef = useRef<HTMLDivElement>(null);
  const dismissRef = useRef(onDismiss);
  const mayDismissRef = useRef(dismissible);
  useEffect(() => {
    dismissRef.current = onDismiss;
    mayDismissRef.current = dismissible;
  });

  // The tap that closes a dialog ends there: neither its rest nor a second tap reaches what lay beneath.
  useLayoutEffect(() => {
    installGestureShield();
    return endGestureWithDialog;
  }, []);

  useLayoutEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const { open, close } = useModalStack.getState();
    open(id, layer);
    return () => {
      // Focus goes back only from the top: a dialog closing underneath the
      // sign-in must not pull the focus out of it.
      const wasTopmost = isTopmost(useModalStack.getState().entries, id);
      close(id);
      if (wasTopmost && previous && previous.isConnected) previous.focus({ preventScroll: true });
    };
  }, [id, layer]);

  // On opening, and again when the dialog above it closes.
  useEffect(() => {
    const card = cardRef.current;
    if (!topmost || !card || card.contains(document.activeElement)) return;
    const first = initialFocus === "card" ? null : card.querySelector<HTMLElement>(FOCUSABLE);
    (first ?? card).focus({ preventScroll: true });
  }, [topmost, initialFocus]);

  const isOnTop = () => isTopmost(useModalStack.getState().entries, id);
  const dismissFromBackdrop = (event: MouseEvent) => {
    if (event.target === event.currentTarget && dismissible && onDismiss && isOnTop()) onDismiss();
  };

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const card = cardRef.current;
      if (!card || !isTopmost(useModalStack.getState().entries, id)) return;
      if (event.key === "Escape") {
        if (mayDismissRef.current && dismissRef.current) {
          event.preventDefault();
          dismissRef.current();
        }
        return;
      }
      if (event.key !== "Tab") return;
      const focusable = Array.from(card.querySelectorAll<HTMLElement>(FOCUSABLE));
      if (focusable.length === 0) {
        event.preventDefault();
        card.focus();
        return;
      }
      const first = focusable[0];
      const last = focusable[focusable.length - 1];
      if (event.shiftKey && (document.activeElement === first || !card.contains(document.activeElement))) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && (document.activeElement === last || !card.contains(document.activeElement))) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, [id]);

  return createPortal(
    <div
      data-testid={backdropTestId}
      data-modal-layer={layer}
      role="presentation"
      className="fixed inset-0 overflow-y-auto bg-slate-900/50"
      style={{ zIndex: MODAL_Z_BASE + Math.max(0, position) }}
      onMouseDown={dismissFromBackdrop}
    >
      <div role="presentation" className="flex min-h-full items-start justify-center p-4 sm:items-center" onMouseDown={dismissFromBackdrop}>
        <div
          ref={cardRef}
          role="dialog"
          aria-modal="true"
          aria-labelledby={labelledBy}
          aria-label={labelledBy ? undefined : label}
          data-testid={testId}
          data-modal-card=""
          tabIndex={-1}
          className={cn(
            "w-full rounded-3xl border border-slate-200 bg-white p-6 shadow-sm outline-none",
            widthClassName,
            className,
          )}
        >
          {children}
        </div>
      </div>
    </div>,
    document.body,
  );
}
