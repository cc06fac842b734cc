// Files of the module's file system as a Convert names them (their full paths, each
// ended by a NUL: the files it wrote, in the order written, or the inputs it listed),
// each with its name, its path and bytes. The bytes are the file system's own, not a copy: a
// file is never changed in place (a later run writes a new file and renames it over
// the name). A folder is looked up once and a file read once, however many times they
// are named: a look-up by path costs the page more than a bank's conversion.
export function readFilesAt(FS, packedPaths) {
  if (!packedPaths) return [];
  const folders = new Map();  // folder -> its node
  const read = new Map();     // path -> bytes
  return packedPaths.slice(0, -1).split('\0').map((path) => {
    const slash = path.lastIndexOf('/');
    const name = path.slice(slash + 1);
    if (!read.has(path)) {
      const folder = path.slice(0, slash) || '/';
      if (!folders.has(folder)) folders.set(folder, FS.lookupPath(folder).node);
      // A file found in its folder's node; anything else (a link) by its path.
      const node = folders.get(folder).contents[name];
      const { contents, usedBytes } = node && FS.isFile(node.mode) ? node : FS.lookupPath(path).node;
      read.set(path, new Uint8Array(contents.buffer, contents.byteOffset, usedBytes));  // may be signed bytes
    }
    return { name, path, bytes: read.get(path) };
  });
}
