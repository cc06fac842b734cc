// The files a Convert wrote, as the module gives them (their full paths in its file
// system, in the order written, each ended by a NUL), each with its name and bytes.
// The bytes are the file system's own, not a copy: a written file is never changed in
// place (a later run writes a new file and renames it over the name).
export function readWrittenFiles(FS, written) {
  if (!written) return [];
  return written.slice(0, -1).split('\0').map((path) => {
    const { contents, usedBytes } = FS.lookupPath(path).node;  // may be signed bytes
    return { name: path.slice(path.lastIndexOf('/') + 1),
      bytes: new Uint8Array(contents.buffer, contents.byteOffset, usedBytes) };
  });
}
