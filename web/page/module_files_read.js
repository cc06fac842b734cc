// Files of the module's file system as a Convert names them (their full paths, each
// ended by a NUL: the files it wrote, in the order written, or the inputs it listed),
// each with its name, its path and bytes. The bytes are the file system's own, not a copy: a
// file is never changed in place (a later run writes a new file and renames it over
// the name).
export function readFilesAt(FS, packedPaths) {
  if (!packedPaths) return [];
  return packedPaths.slice(0, -1).split('\0').map((path) => {
    const { contents, usedBytes } = FS.lookupPath(path).node;  // may be signed bytes
    return { name: path.slice(path.lastIndexOf('/') + 1), path,
      bytes: new Uint8Array(contents.buffer, contents.byteOffset, usedBytes) };
  });
}
