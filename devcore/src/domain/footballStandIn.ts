// The football service's side of the stand-in: a daily request quota that
// each refresh uses up, and switches that force today's first match live or
// finished, so the widget's polling and quota question can be shown.

export type ForcedMatchStatus = "LIVE" | "FINISHED" | null;

export const footballStandIn = {
  limit: 100,
  used: 0,
  forcedStatus: null as ForcedMatchStatus,
  reset(): void {
    this.limit = 100;
    this.used = 0;
    this.forcedStatus = null;
  },
  get remaining(): number {
    return Math.max(0, this.limit - this.used);
  },
};
