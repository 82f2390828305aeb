// Swapping the radar image from one frame to the next. The shown image stays
// until the next frame's image has loaded, so the map never flashes empty;
// and at most one image is on its way: a newer wish replaces a frame that is
// still loading instead of piling requests up behind it.

export interface RadarLayerOps<Layer> {
  /** Puts a layer for the time on the map, not yet visible. */
  create(time: string | null): Layer;
  /** Calls back once the layer's images are in (or failed: a missing image must not stop the radar). */
  whenLoaded(layer: Layer, done: () => void): void;
  reveal(layer: Layer): void;
  remove(layer: Layer): void;
}

interface Entry<Layer> {
  layer: Layer;
  time: string | null;
}

export class RadarLayerSwap<Layer> {
  private shown: Entry<Layer> | null = null;
  private pending: Entry<Layer> | null = null;

  constructor(
    private readonly ops: RadarLayerOps<Layer>,
    private readonly onShown: (time: string | null) => void,
  ) {}

  show(time: string | null): void {
    if (this.pending && this.pending.time === time) return;
    if (this.pending) {
      this.ops.remove(this.pending.layer);
      this.pending = null;
    }
    if (this.shown && this.shown.time === time) {
      this.onShown(time);
      return;
    }
    const entry: Entry<Layer> = { layer: this.ops.create(time), time };
    this.pending = entry;
    this.ops.whenLoaded(entry.layer, () => {
      if (this.pending !== entry) return;
      this.pending = null;
      this.ops.reveal(entry.layer);
      if (this.shown) this.ops.remove(this.shown.layer);
      this.shown = entry;
      this.onShown(time);
    });
  }

  /** The layer on view, for a change of opacity. */
  get shownLayer(): Layer | null {
    return this.shown?.layer ?? null;
  }

  dispose(): void {
    if (this.pending) this.ops.remove(this.pending.layer);
    if (this.shown) this.ops.remove(this.shown.layer);
    this.pending = null;
    this.shown = null;
  }
}
