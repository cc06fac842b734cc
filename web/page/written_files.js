// Which files a Convert wrote: every file in the entries' folders is marked with
// time 0 before it, and a file written (always created anew, then put in place)
// carries a real time after it.

function filesIn(FS, folder) {
  return FS.readdir(folder)
    .filter((name) => name !== '.' && name !== '..')
    .map((name) => `${folder}/${name}`)
    .filter((path) => FS.isFile(FS.stat(path).mode));
}

export function markFilesUnwritten(FS, root) {
  for (const folder of FS.readdir(root)) {
    if (folder === '.' || folder === '..') continue;
    for (const path of filesIn(FS, `${root}/${folder}`)) FS.utime(path, 0, 0);
  }
}

// The files written, folder by folder in the list's order, by name within a folder.
export function findWrittenFiles(FS, root, entryPaths) {
  const written = [];
  for (const entryPath of entryPaths) {
    const folder = entryPath.slice(0, entryPath.lastIndexOf('/'));
    for (const path of filesIn(FS, folder).sort()) {
      if (path === entryPath || FS.stat(path).mtime.getTime() === 0) continue;
      written.push({ name: path.slice(folder.length + 1), bytes: FS.readFile(path) });
    }
  }
  return written;
}
