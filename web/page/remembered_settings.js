// What the page remembers across visits (the chosen ports, the device numbers, the DX7
// cartridge option) in the browser's local storage. A browser may refuse the storage
// (a private window's setting, a full quota): nothing is remembered then, and a choice
// holds for this visit only.

// The text stored under key, or null when none is (or storage is refused).
export function rememberedSetting(key) {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

// Stores text under key; null forgets what was stored.
export function rememberSetting(key, text) {
  try {
    if (text === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, text);
  } catch {
    // Refused: see above.
  }
}
