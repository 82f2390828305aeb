import { defineConfig } from "drizzle-kit";

// The demo core's migration folder is generated from schema.ts; the folder
// itself belongs to the stand-in core.
export default defineConfig({
  dialect: "sqlite",
  schema: "./schema.ts",
  out: process.env.DRIZZLE_OUT ?? "../../../devcore/drizzle",
});
