// When this kiosk last changed data itself. Events that echo such a change
// arrive within a moment and need no refresh: the change's own step has
// refreshed already. One value for the whole page.
let lastLocalChangeAt = Number.NEGATIVE_INFINITY;

export function markLocalChange(now: number = Date.now()): void {
  lastLocalChangeAt = now;
}

export function lastLocalChange(): number {
  return lastLocalChangeAt;
}
