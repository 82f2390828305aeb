import { describe, expect, it } from "vitest";
import { httpTemplateOrNull, httpUrlOrNull } from "./httpUrl";

describe("outside addresses", () => {
  it.each([
    ["https://maps.example/ows", true],
    ["http://127.0.0.1:4317/__devcore/wms", true],
    ["HTTPS://MAPS.EXAMPLE/", true],
    ["javascript:alert(1)", false],
    ["data:image/png;base64,AAAA", false],
    ["file:///etc/passwd", false],
    ["//maps.example/ows", false],
    ["/relative/path", false],
    ["", false],
    [null, false],
  ])("%j is used: %s", (address, used) => {
    expect(httpUrlOrNull(address)).toBe(used ? address : null);
  });

  it.each([
    ["https://tile.example/{z}/{x}/{y}.png", true],
    ["https://{s}.tile.example/{z}/{x}/{y}.png", true],
    ["javascript:{z}", false],
    ["{z}/{x}/{y}.png", false],
  ])("template %j is used: %s", (template, used) => {
    expect(httpTemplateOrNull(template)).toBe(used ? template : null);
  });
});
