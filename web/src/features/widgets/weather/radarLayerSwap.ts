// Swapping the radar image from one frame to the next. The shown image stays
// until a newer frame's image has loaded, so the map never flashes empty. On
// a line slower than the frame step, a frame's image is still loading when
// the next frame is asked for: it goes on loading, and the radar shows the
// most recently asked frame whose image has come, rather than throwing each
// image away before it arrives and showing none. A few images at most are on
// their way: asking for one more drops the oldest still loading, so a frame
// whose image never comes neither holds the others back nor piles requests up.

export interface RadarLayerOps<Layer> {
  /** Puts a layer for the time on the map, not yet visible. */
  create(time: string | null): Layer;
  /** Calls back once the layer's images are in (or failed: a missing image must not stop the radar). */
  whenLoaded(layer: Layer, done: () => void): void;
  reveal(layer: Layer): void;
  remove(layer: Layer): void;
}

/** Frames whose images may load at once: on a line twice as slow as the frame step, each still gets shown. */
export const RADAR_FRAMES_LOADING = 3;

interface Entry<Layer> {
  layer: Layer;
  time: string | null;
  /** When the frame was last asked for: a later ask outranks an earlier one. */
  asked: number;
}

export class RadarLayerSwap<Layer> {
  private shown: Entry<Layer> | null = null;
  /** Oldest ask first. */
  private loading: Array<Entry<Layer>> = [];
  private asks = 0;

  constructor(
    private readonly ops: RadarLayerOps<Layer>,
    private readonly onShown: (time: string | null) => void,
  ) {}

  show(time: string | null): void {
    this.asks += 1;
    const asked = this.asks;
    if (this.shown && this.shown.time === time) {
      // Back to the frame on view: nothing asked for before this can take its place any more.
      this.shown.asked = asked;
      this.drop(() => true);
      this.onShown(time);
      return;
    }
    const onItsWay = this.loading.find((entry) => entry.time === time);
    if (onItsWay) {
      onItsWay.asked = asked;
      this.loading = [...this.loading.filter((entry) => entry !== onItsWay), onItsWay];
      return;
    }
    const entry: Entry<Layer> = { layer: this.ops.create(time), time, asked };
    this.loading.push(entry);
    const oldest = this.loading[0];
    if (this.loading.length > RADAR_FRAMES_LOADING) this.drop((candidate) => candidate === oldest);
    this.ops.whenLoaded(entry.layer, () => this.loaded(entry));
  }

  /** The layer on view, for a change of opacity. */
  get shownLayer(): Layer | null {
    return this.shown?.layer ?? null;
  }

  dispose(): void {
    this.drop(() => true);
    if (this.shown) this.ops.remove(this.shown.layer);
    this.shown = null;
  }

  private loaded(entry: Entry<Layer>): void {
    if (!this.loading.includes(entry)) return;
    // Frames asked for before this one would now take the radar back in time.
    this.drop((candidate) => candidate.asked < entry.asked);
    this.loading = this.loading.filter((candidate) => candidate !== entry);
    this.ops.reveal(entry.layer);
    if (this.shown) this.ops.remove(this.shown.layer);
    this.shown = entry;
    this.onShown(entry.time);
  }

  private drop(which: (entry: Entry<Layer>) => boolean): void {
    const dropped = this.loading.filter(which);
    for (const entry of dropped) this.ops.remove(entry.layer);
    this.loading = this.loading.filter((entry) => !dropped.includes(entry));
  }
}
