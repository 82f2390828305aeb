/** What both dashboard pages show while their dashboard loads. */
export function DashboardSkeleton({ label, cardCount = 6 }: { label: string; cardCount?: number }) {
  return (
    <section aria-busy="true" aria-label={label} data-testid="dashboard-skeleton" className="flex flex-col gap-4">
      <span className="sr-only">{label}</span>
      <div className="h-8 w-48 animate-pulse rounded-xl bg-slate-200" />
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
        {Array.from({ length: cardCount }, (_, index) => (
          <div key={index} className="rounded-3xl border border-slate-200 bg-white p-5 shadow-sm">
            <div className="mb-4 h-5 w-1/2 animate-pulse rounded bg-slate-200" />
            <div className="animate-pulse rounded-xl bg-slate-100" style={{ height: 48 + (index % 3) * 40 }} />
          </div>
        ))}
      </div>
    </section>
  );
}
