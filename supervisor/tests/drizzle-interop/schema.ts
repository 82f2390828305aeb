import { sql } from "drizzle-orm";
import { index, integer, sqliteTable, text, uniqueIndex } from "drizzle-orm/sqlite-core";

export const families = sqliteTable("families", {
  id: text("id").primaryKey(),
  name: text("name").notNull(),
  timeZone: text("time_zone").notNull().default("Europe/Berlin"),
  createdAt: integer("created_at").notNull().default(sql`(unixepoch())`),
});

export const users = sqliteTable(
  "users",
  {
    id: text("id").primaryKey(),
    familyId: text("family_id")
      .notNull()
      .references(() => families.id, { onDelete: "cascade" }),
    displayName: text("display_name").notNull(),
    role: text("role", { enum: ["parent", "child"] }).notNull(),
    pinHash: text("pin_hash"),
    birthday: text("birthday"),
    createdAt: integer("created_at").notNull().default(sql`(unixepoch())`),
  },
  (table) => [index("users_family_id_idx").on(table.familyId)],
);

export const profiles = sqliteTable(
  "profiles",
  {
    id: text("id").primaryKey(),
    userId: text("user_id")
      .notNull()
      .references(() => users.id, { onDelete: "cascade" }),
    avatarCode: text("avatar_code"),
    color: text("color").notNull().default("#2563eb"),
    sortOrder: integer("sort_order").notNull().default(0),
  },
  (table) => [uniqueIndex("profiles_user_id_unique").on(table.userId)],
);
