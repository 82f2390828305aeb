// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { sampleTask } from "../contract/testing/samples";
import type { Task } from "../contract";
import { Accordion } from "./Accordion";
import { cn } from "./cn";
import { ConfirmDialog } from "./ConfirmDialog";
import { StarInput } from "./StarInput";
import { TaskVerificationDialog } from "./TaskVerificationDialog";

afterEach(cleanup);

describe("class helper", () => {
  it("joins conditional values and lets the later Tailwind class win", () => {
    const hidden = false as boolean;
    expect(cn("px-2 py-1", hidden && "hidden", ["text-sm", { "font-bold": true }], "px-4")).toBe(
      "py-1 text-sm font-bold px-4",
    );
  });
});

describe("accordion", () => {
  const items = [
    { id: "a", title: "Erstes", content: <p>Inhalt A</p> },
    { id: "b", title: "Zweites", content: <p>Inhalt B</p> },
  ];
  const header = (title: string) => screen.getByRole("button", { name: title });

  it("keeps one item open at a time and closes an open item on its header", () => {
    const scrollIntoView = vi.fn();
    Element.prototype.scrollIntoView = scrollIntoView;
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => callback(0));
    render(<Accordion items={items} defaultOpenItemIds={["a"]} scrollBehavior="auto" />);
    expect(header("Erstes").getAttribute("aria-expanded")).toBe("true");
    fireEvent.click(header("Zweites"));
    expect(screen.queryByText("Inhalt A")).toBeNull();
    expect(screen.getByText("Inhalt B")).toBeTruthy();
    expect(scrollIntoView).toHaveBeenCalledWith({ block: "start", behavior: "auto" });
    fireEvent.click(header("Zweites"));
    expect(screen.queryByText("Inhalt B")).toBeNull();
    expect(header("Zweites").getAttribute("aria-expanded")).toBe("false");
    vi.unstubAllGlobals();
  });

  it("opens several items when allowed", () => {
    render(<Accordion items={items} allowMultipleOpen scrollOnOpen={false} />);
    fireEvent.click(header("Erstes"));
    fireEvent.click(header("Zweites"));
    expect(screen.getByText("Inhalt A")).toBeTruthy();
    expect(screen.getByText("Inhalt B")).toBeTruthy();
  });
});

describe("confirmation dialog", () => {
  it("draws nothing while closed", () => {
    render(<ConfirmDialog isOpen={false} title="T" message="M" onConfirm={vi.fn()} onCancel={vi.fn()} />);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("ignores presses on all its buttons while pending", () => {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(<ConfirmDialog isOpen title="Löschen?" message="Weg ist weg." onConfirm={onConfirm} onCancel={onCancel} isPending />);
    for (const button of screen.getAllByRole("button")) fireEvent.click(button);
    expect(screen.getAllByRole("button")).toHaveLength(3);
    expect(onConfirm).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();
  });

  it("confirms, and cancels from both the cancel and the close button", () => {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(<ConfirmDialog isOpen title="Löschen?" message="Weg ist weg." onConfirm={onConfirm} onCancel={onCancel} />);
    expect(screen.getByTestId("confirmdialog-confirm-button").textContent).toBe("Bestätigen");
    expect(screen.getByTestId("confirmdialog-cancel-button").textContent).toBe("Abbrechen");
    fireEvent.click(screen.getByTestId("confirmdialog-confirm-button"));
    fireEvent.click(screen.getByTestId("confirmdialog-cancel-button"));
    fireEvent.click(screen.getByRole("button", { name: "Schliessen" }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(2);
  });
});

describe("star input", () => {
  function Cycling() {
    const [value, setValue] = useState(0);
    return <StarInput value={value} onChange={setValue} />;
  }

  it("cycles 0, 1, 2, 3, 0", () => {
    render(<Cycling />);
    const button = screen.getByTestId("task-stars-cycle-button");
    const seen = [button.getAttribute("aria-label")];
    for (let press = 0; press < 4; press++) {
      fireEvent.click(button);
      seen.push(button.getAttribute("aria-label"));
    }
    expect(seen).toEqual([0, 1, 2, 3, 0].map((value) => `${value} von maximal 3 Sternen ausgewählt`));
  });

  it("picks a count directly", () => {
    const onChange = vi.fn();
    render(<StarInput value={1} onChange={onChange} variant="picker" />);
    fireEvent.click(screen.getByRole("button", { name: "3" }));
    expect(onChange).toHaveBeenCalledWith(3);
  });
});

describe("task verification dialog", () => {
  it.each([
    ["a one-off task", null, 3, "Vergib Sterne für diese Aufgabe."],
    ["a task from a template", "template-1", 0, "Diese Aufgabe wird ohne Sterne bestätigt."],
  ])("confirms %s with %i stars after three presses", (_case, templateId, stars, line) => {
    const onConfirm = vi.fn();
    const task = { ...sampleTask(), templateId } as Task;
    render(<TaskVerificationDialog isOpen task={task} onConfirm={onConfirm} onCancel={vi.fn()} isPending={false} />);
    expect(screen.getByText("Aufgabe bestätigen")).toBeTruthy();
    expect(screen.getByText(line)).toBeTruthy();
    const cycle = screen.queryByTestId("task-stars-cycle-button");
    expect(cycle === null).toBe(templateId !== null);
    if (cycle) for (let press = 0; press < 3; press++) fireEvent.click(cycle);
    fireEvent.click(screen.getByTestId("confirm-task"));
    expect(onConfirm).toHaveBeenCalledWith("task-1", stars);
  });

  it("starts again at 0 stars when drawn anew", () => {
    const props = { task: sampleTask() as Task, onConfirm: vi.fn(), onCancel: vi.fn(), isPending: false };
    const { rerender } = render(<TaskVerificationDialog isOpen {...props} />);
    fireEvent.click(screen.getByTestId("task-stars-cycle-button"));
    expect(screen.getByText("1 / 3")).toBeTruthy();
    rerender(<TaskVerificationDialog isOpen={false} {...props} />);
    rerender(<TaskVerificationDialog isOpen {...props} />);
    expect(screen.getByText("0 / 3")).toBeTruthy();
  });
});
