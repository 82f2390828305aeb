#!/usr/bin/env bash
# Database migrations: 200 migrations applied to an empty database; a start
# with nothing pending; the pre-migration backup of a 200 MB database next to
# the sqlite3 shell's .backup of the same file. Medians over RUNS runs.
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
runs=${RUNS:-5}
tool="$build_dir/supervisor/tovena_migrations_run_tool"
backup_bench="$build_dir/bench/tovena_migrations_backup_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 200 migrations as drizzle-kit writes them: a table and an index each, and
# a snapshot of the newest schema for the verification.
node - "$work/drizzle" <<'NODE'
const fs = require("node:fs");
const dir = process.argv[2];
fs.mkdirSync(`${dir}/meta`, { recursive: true });
const entries = [];
const tables = {};
for (let i = 0; i < 200; i++) {
  const tag = `${String(i).padStart(4, "0")}_table_${i}`;
  const table = `table_${i}`;
  fs.writeFileSync(`${dir}/${tag}.sql`,
    `CREATE TABLE \`${table}\` (\n\t\`id\` text PRIMARY KEY NOT NULL,\n\t\`family_id\` text NOT NULL,\n\t\`title\` text NOT NULL,\n\t\`created_at\` integer DEFAULT (unixepoch()) NOT NULL\n);\n--> statement-breakpoint\nCREATE INDEX \`${table}_family_idx\` ON \`${table}\` (\`family_id\`);`);
  entries.push({ idx: i, version: "6", when: 1797538076014 + i * 1000, tag, breakpoints: true });
  tables[table] = {
    name: table,
    columns: Object.fromEntries(["id", "family_id", "title", "created_at"].map((c) => [c, { name: c }])),
    indexes: { [`${table}_family_idx`]: { name: `${table}_family_idx` } },
  };
}
fs.writeFileSync(`${dir}/meta/_journal.json`, JSON.stringify({ version: "7", dialect: "sqlite", entries }, null, 2));
fs.writeFileSync(`${dir}/meta/0199_snapshot.json`, JSON.stringify({ version: "6", dialect: "sqlite", tables }, null, 2));
NODE

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
migrate() { TOVENA_MIGRATIONS_DIR="$work/drizzle" TOVENA_DATABASE_PATH="$1" TOVENA_LOG_DIR="$work/logs" "$tool" "$work/data"; }

apply=() nothing=()
for i in $(seq "$runs"); do
  db="$work/apply$i/tovena.db"
  start=$(date +%s%N); migrate "$db"; apply+=("$(ms_since "$start")")
  start=$(date +%s%N); migrate "$db"; nothing+=("$(ms_since "$start")")
done
echo "200 migrations onto an empty database (ms): ${apply[*]}; median $(printf '%s\n' "${apply[@]}" | median)"
echo "start with nothing pending, 200 recorded (ms): ${nothing[*]}; median $(printf '%s\n' "${nothing[@]}" | median)"

big="$work/big/tovena.db"
mkdir -p "$work/big"
sqlite3 "$big" <<'SQL' >/dev/null
PRAGMA journal_mode=WAL;
CREATE TABLE notes (id INTEGER PRIMARY KEY, family_id text, body text);
CREATE INDEX notes_family_idx ON notes (family_id);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500000)
INSERT INTO notes (family_id, body) SELECT 'f' || (i % 50), hex(randomblob(180)) FROM n;
PRAGMA wal_checkpoint(TRUNCATE);
SQL
echo "database for the backup: $(( $(stat -c %s "$big") / 1048576 )) MiB"
ours=() shell=()
for i in $(seq "$runs"); do
  ours+=("$("$backup_bench" "$big" | cut -d' ' -f1)")
  start=$(date +%s%N); sqlite3 "$big" ".backup '$work/shell$i.db'"; shell+=("$(ms_since "$start")")
  rm -rf "$work/big/backups" "$work/shell$i.db"
done
echo "pre-migration backup, VACUUM INTO + fsync + rename (ms): ${ours[*]}; median $(printf '%s\n' "${ours[@]}" | median)"
echo "sqlite3 shell .backup (ms): ${shell[*]}; median $(printf '%s\n' "${shell[@]}" | median)"
