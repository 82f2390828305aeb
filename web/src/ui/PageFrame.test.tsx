// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { useState } from "react";
import { MemoryRouter } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { DEFAULT_PAGE_BACKGROUND, FrameBarItem, PageFrame, usePageBackground } from "./PageFrame";

afterEach(cleanup);

function DarkPage() {
  usePageBackground("#000000");
  return <p>Seite</p>;
}

function Switch() {
  const [dark, setDark] = useState(true);
  return (
    <>
      <button onClick={() => setDark(false)}>hell</button>
      {dark && <DarkPage />}
      <FrameBarItem>
        <span data-testid="badge">Anna angemeldet</span>
      </FrameBarItem>
    </>
  );
}

describe("page frame", () => {
  it("draws bar pieces into the bar, above the page area, and takes a page's background only while it is shown", () => {
    render(
      <MemoryRouter>
        <PageFrame>
          <Switch />
        </PageFrame>
      </MemoryRouter>,
    );
    expect(screen.getByTestId("page-frame-bar").contains(screen.getByTestId("badge"))).toBe(true);
    expect(screen.getByTestId("page-scroller").textContent).toContain("Seite");
    expect(screen.getByTestId("page-frame").style.backgroundColor).toBe("rgb(0, 0, 0)");
    act(() => screen.getByText("hell").click());
    expect(screen.getByTestId("page-frame").style.backgroundColor).toBe(hexToRgb(DEFAULT_PAGE_BACKGROUND));
  });

  it("leaves bar pieces in place outside a frame", () => {
    render(
      <FrameBarItem>
        <span data-testid="badge">Anna angemeldet</span>
      </FrameBarItem>,
    );
    expect(screen.getByTestId("badge").isConnected).toBe(true);
  });
});

function hexToRgb(hex: string) {
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
}
