// The picked files put into the module's in-memory file system, each in a folder of its
// own so that two of the same name never meet. Its nodes are made and given the bytes
// as read in one step of the file system's own: FS.mkdir and FS.writeFile look each path
// up twice, and each name they do not find (every new one) is a JavaScript exception,
// which for a library of a thousand files cost more than reading them.
const S_IFDIR = 0o040000;
const S_IFREG = 0o100000;

// files: [{ name, bytes }]; folders: the names of their folders, one each, new in
// under. Gives each file's path.
export function stageFiles(FS, under, files, folders) {
  const parent = FS.lookupPath(under).node;
  const inMemory = parent.node_ops.mknod === FS.filesystems.MEMFS.node_ops.mknod;
  return files.map((file, i) => {
    const folder = `${under}/${folders[i]}`;
    const path = `${folder}/${file.name}`;
    if (!inMemory || parent.contents[folders[i]] !== undefined) {
      FS.mkdir(folder);
      FS.writeFile(path, file.bytes, { canOwn: true });
      return path;
    }
    const made = parent.node_ops.mknod(parent, folders[i], S_IFDIR | 0o777, 0);
    const node = made.node_ops.mknod(made, file.name, S_IFREG | 0o666, 0);
    node.contents = file.bytes;  // the file system's own from now on, as canOwn gives it
    node.usedBytes = file.bytes.length;
    return path;
  });
}
