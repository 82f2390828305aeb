import { ChevronDown } from "lucide-react";
import { useRef, useState, type ReactNode } from "react";
import { cn } from "./cn";

export interface AccordionItem {
  id: string;
  title: ReactNode;
  content: ReactNode;
}

export interface AccordionProps {
  items: readonly AccordionItem[];
  allowMultipleOpen?: boolean;
  defaultOpenItemIds?: readonly string[];
  scrollOnOpen?: boolean;
  scrollBehavior?: ScrollBehavior;
  className?: string;
  itemClassName?: string;
  contentClassName?: string;
}

export function Accordion({
  items,
  allowMultipleOpen = false,
  defaultOpenItemIds = [],
  scrollOnOpen = true,
  scrollBehavior = "smooth",
  className,
  itemClassName,
  contentClassName,
}: AccordionProps) {
  const [openIds, setOpenIds] = useState<ReadonlySet<string>>(() => new Set(defaultOpenItemIds));
  const sections = useRef(new Map<string, HTMLElement>());

  const toggle = (id: string) => {
    const opening = !openIds.has(id);
    setOpenIds((current) => {
      if (current.has(id)) return new Set([...current].filter((open) => open !== id));
      return allowMultipleOpen ? new Set([...current, id]) : new Set([id]);
    });
    if (opening && scrollOnOpen) {
      // On the next frame, once the content is drawn.
      requestAnimationFrame(() => sections.current.get(id)?.scrollIntoView({ block: "start", behavior: scrollBehavior }));
    }
  };

  return (
    <div className={cn("flex flex-col gap-3", className)}>
      {items.map((item) => {
        const open = openIds.has(item.id);
        return (
          <section
            key={item.id}
            ref={(element) => {
              if (element) sections.current.set(item.id, element);
              else sections.current.delete(item.id);
            }}
            className={cn("rounded-2xl border border-slate-200 bg-white", itemClassName)}
          >
            <button
              type="button"
              aria-expanded={open}
              onClick={() => toggle(item.id)}
              className="flex min-h-14 w-full items-center justify-between gap-3 px-5 text-left font-bold"
            >
              <span>{item.title}</span>
              <ChevronDown aria-hidden="true" className={cn("size-5 transition-transform", open && "rotate-180")} />
            </button>
            {open && <div className={cn("border-t border-slate-200 p-5", contentClassName)}>{item.content}</div>}
          </section>
        );
      })}
    </div>
  );
}
