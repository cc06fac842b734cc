// Voices that are the same apart from their names, across the files of a Convert:
// each 4-operator bank voice's record with its name left out (the module's key), and
// where else a voice of the same key stands.
const MOST_PLACES_NAMED = 3;

// sources: [{ path, bytes }] the inputs; keysOf(bytes): each voice's key (none when the
// bytes are no 4-operator bank). Gives key -> [{ from, number }], from the shown name of
// the input (its dump too, for a file of several), number from 1.
export function voicePlaces(sources, keysOf) {
  const places = new Map();
  const seen = new Set();
  for (const source of sources) {
    if (!source || seen.has(source.path)) continue;
    seen.add(source.path);
    (source.keys ?? keysOf(source.bytes)).forEach((key, i) => {
      if (!places.has(key)) places.set(key, []);
      places.get(key).push({ from: shownSource(source.path), number: i + 1 });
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
export function elsewhere(places, from, number) {
  const others = (places ?? []).filter((place) => place.from !== from || place.number !== number);
  if (others.length === 0) return '';
  const named = others.slice(0, MOST_PLACES_NAMED).map((place) => `${place.from} ${place.number}`);
  const more = others.length - named.length;
  return `same as ${named.join(', ')}${more ? ` and ${more} more` : ''}`;
}
