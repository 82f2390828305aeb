// The contract shared with the web UI: the stand-in core checks what it
// accepts and what it sends against the same schemas the web UI uses.
export * from "../../web/src/contract/index.js";
