// The window tests' page: calls commands over the bridge and reports each
// answer to the test's loopback server, whose address the test put into the
// runtime descriptor as "testReportUrl". With "foreignUrl" set, it then
// follows a link there, so a page of another origin ends up in the window;
// with "blankLinks" it clicks links that the URL opener should catch. It
// also reports the content types its own files are served with.
const bridge = window.__TOVENA_BRIDGE__;

async function call(command, args) {
  try {
    return { command, ok: true, value: await bridge.invoke(command, args) };
  } catch (error) {
    return { command, ok: false, error, errorType: typeof error };
  }
}

function report(base, entry) {
  const url = `${base}/report?entry=${encodeURIComponent(JSON.stringify(entry))}`;
  return fetch(url, { mode: "no-cors" }).catch(() => {});
}

async function main() {
  const diagnostics = await call("get_runtime_diagnostics");
  if (!diagnostics.ok) return;
  const descriptor = diagnostics.value.descriptor;
  const base = descriptor.testReportUrl;
  const plan = descriptor.testPlan ?? [];
  for (const [command, args] of plan) await report(base, await call(command, args));
  for (const { href, modifier } of descriptor.blankLinks ?? []) {
    const link = document.createElement("a");
    link.href = href;
    if (modifier) link.textContent = href;
    else link.target = "_blank";
    document.body.append(link);
    const init = { bubbles: true, cancelable: true, button: 0 };
    link.dispatchEvent(new MouseEvent("click", modifier ? { ...init, [modifier]: true } : init));
  }
  const types = {};
  for (const path of ["/index.html", "/report.js", "/parents/tasks"]) {
    const response = await fetch(path);
    types[path] = response.headers.get("content-type");
  }
  await report(base, { command: "asset-types", ok: true, value: types });
  await report(base, { command: "bridge", ok: true, value: { present: typeof bridge, url: location.href } });
  if (descriptor.foreignUrl) {
    const link = document.getElementById("leave");
    link.href = descriptor.foreignUrl;
    link.click();
  }
}

main();
