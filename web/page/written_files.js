// The files a Convert wrote, as the module gives them (each file's name and its full
// path in the module's file system, in the order written), with their bytes.
export function readWrittenFiles(FS, written) {
  return written.map((file) => ({ name: file.name, bytes: FS.readFile(file.path) }));
}
