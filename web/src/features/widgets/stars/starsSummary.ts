// The arithmetic of the star cards.
import type { StarsPerson } from "../../../contract";

const HEX_COLOUR = /^#[0-9a-fA-F]{6}$/;

/** A soft tint of the person's colour (amber when it has none) fading into white and cream. */
export function cardBackground(color: string | null): string {
  const base = color && HEX_COLOUR.test(color) ? color : "#f59e0b";
  return `linear-gradient(135deg, ${base}26, #ffffff 58%, #fef3c7)`;
}

/** Percent width of the total-stars bar: 8 at the least, full from 20 stars. */
export function barWidth(totalStars: number): number {
  return Math.min(100, Math.max(8, totalStars * 5));
}

export function initialsOf(displayName: string): string {
  return Array.from(displayName.trim()).slice(0, 2).join("").toLocaleUpperCase("de-DE");
}

/**
 * The people who earn the "Top" badge: whoever has the most stars this week,
 * wherever their card stands; several when they are level, nobody at zero.
 */
export function topPeople(people: readonly Pick<StarsPerson, "id" | "weekStars">[]): Set<string> {
  const best = Math.max(0, ...people.map((person) => person.weekStars));
  return new Set(best > 0 ? people.filter((person) => person.weekStars === best).map((person) => person.id) : []);
}

/**
 * The chosen people after one person is ticked or cleared: an empty list
 * means everyone, and a choice of everyone is stored as the empty list.
 */
export function togglePerson(chosen: readonly string[], allIds: readonly string[], id: string, on: boolean): string[] {
  const start = chosen.length === 0 ? [...allIds] : [...chosen];
  const next = on ? (start.includes(id) ? start : [...start, id]) : start.filter((candidate) => candidate !== id);
  return next.length === allIds.length ? [] : next;
}
