// The generator's one source of randomness: uniform values in [0, 1). Production code
// draws from Math.random; tests pass a seeded source so that a failure can be replayed.
export type Random = () => number;

export const defaultRandom: Random = () => Math.random();

// Picks each entry with equal chance. The index is clamped so that a source returning
// 1.0 cannot read past the end of the list.
export function pickRandom<T>(list: readonly T[], random: Random = defaultRandom): T {
  const index = Math.min(Math.floor(random() * list.length), list.length - 1);
  return list[index];
}

// Fisher–Yates: a uniform random order, drawn afresh on every call.
export function shuffle<T>(list: readonly T[], random: Random = defaultRandom): T[] {
  const result = [...list];
  for (let i = result.length - 1; i > 0; i -= 1) {
    const j = Math.min(Math.floor(random() * (i + 1)), i);
    [result[i], result[j]] = [result[j], result[i]];
  }
  return result;
}

// A small seeded source (mulberry32) for tests and benchmarks.
export function seededRandom(seed: number): Random {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
