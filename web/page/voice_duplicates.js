// Voices that are the same apart from their names, across the files of a Convert:
// each 4-operator bank voice's record with its name left out (the module's key), and
// where else a voice of the same key stands.
const MOST_PLACES_NAMED = 3;

// Each input's keys, asked of the module once: an input's path (a folder of its own, and
// its dump) never comes to hold other bytes, so the Open that read them and a later
// Convert share them. Those of the inputs used last are kept, as many as a Convert
// takes and some more, so that a visit of many Opens does not keep every file's.
const MOST_KEPT_INPUTS = 1100;
let askKeys = () => [];
const keysByPath = new Map();  // in the order last used

// voiceKeys(bytes): each voice's key, none when the bytes are no 4-operator bank.
export function useVoiceKeys(voiceKeys) {
  askKeys = voiceKeys;
}

// source: { path, bytes }, an input or one dump of it.
export function keysOf(source) {
  if (!source.path) return askKeys(source.bytes);
  const keys = keysByPath.get(source.path) ?? askKeys(source.bytes);
  keysByPath.delete(source.path);
  keysByPath.set(source.path, keys);
  if (keysByPath.size > MOST_KEPT_INPUTS) keysByPath.delete(keysByPath.keys().next().value);
  return keys;
}

// sources: [{ path, bytes }] the inputs (shown: the name to say, for an opened file).
// Gives key -> [{ from, number }], from the shown name of the input (its dump too, for
// a file of several), number from 1.
export function voicePlaces(sources) {
  const places = new Map();
  const seen = new Set();
  for (const source of sources) {
    if (!source || seen.has(source.path)) continue;
    seen.add(source.path);
    const from = source.shown ?? shownSource(source.path);
    keysOf(source).forEach((key, i) => {
      const found = places.get(key);
      if (found) {
        found.push({ from, number: i + 1 });
      } else {
        places.set(key, [{ from, number: i + 1 }]);
      }
    });
  }
  return places;
}

// "/files/3/Many.syx#d2" -> "Many.syx, dump 2".
export function shownSource(path) {
  const [file, dump] = path.split('#d');
  const name = file.slice(file.lastIndexOf('/') + 1);
  return dump ? `${name}, dump ${dump}` : name;
}

// Where else the voice at number of from stands, said in a line; nothing when nowhere.
// The first few places are named and the rest counted, without going through them all:
// a library can hold one voice thousands of times.
export function elsewhere(places, from, number) {
  if (!places) return '';
  const named = [];
  let itself = 0;
  for (const place of places) {
    if (place.from === from && place.number === number) {
      itself = 1;
      if (named.length === MOST_PLACES_NAMED) break;
    } else if (named.length < MOST_PLACES_NAMED) {
      named.push(`${place.from} ${place.number}`);
    } else if (itself) {
      break;
    }
  }
  // Not met among the first: looked for once.
  if (!itself && named.length === MOST_PLACES_NAMED) {
    itself = places.some((place) => place.from === from && place.number === number) ? 1 : 0;
  }
  if (named.length === 0) return '';
  const more = places.length - itself - named.length;
  return `same as ${named.join(', ')}${more ? ` and ${more} more` : ''}`;
}
