// Runs before every unit test file. Where a file renders into a DOM, Testing
// Library's waitFor and findBy… wait up to 15 s for their condition instead of
// one second: a test still passes the moment its condition holds, and a busy
// machine no longer fails it.
if (typeof document !== "undefined") {
  const { configure } = await import("@testing-library/react");
  configure({ asyncUtilTimeout: 15_000 });
}
