// Names that are the same told apart by a number, in the order given: the second
// "Bank.syx" becomes "Bank.syx (2)", the third "(3)".
export function toldApart(names, numbered) {
  const taken = new Set();
  return names.map((name) => {
    let shown = name;
    for (let copy = 2; taken.has(shown); ++copy) shown = numbered(name, copy);
    taken.add(shown);
    return shown;
  });
}

// The number after an entry's name, where the user reads it first.
export const numberedEntry = (name, copy) => `${name} (${copy})`;

// The number before a written file's extension, so that the file keeps its type.
export const numberedFile = (name, copy) => name.replace(/(\.[^.]*)?$/, ` (${copy})$1`);
