// What opalwing-cli gives for a file: run in a temporary folder holding a copy of
// it under the name the user picked, so that its messages name the file that way.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// The log's entries between the opening and the closing one: its messages, one each.
function loggedMessages(folder) {
  return readFileSync(join(folder, 'Opalwing.log')).toString('utf8').split('\0').slice(1, -2);
}

// The messages of one CLI run over files of a folder, run where they are.
export function cliMessagesInPlace(cli, folder, names) {
  try {
    execFileSync(cli, ['--', ...names], { cwd: folder, stdio: 'ignore' });
  } catch {
    // exit status 1: a file that failed; its messages are in the log all the same
  }
  return loggedMessages(folder);
}

export function convertWithCli(cli, path, name) {
  const folder = mkdtempSync(join(tmpdir(), 'opalwing-cli-'));
  try {
    copyFileSync(path, join(folder, name));
    let stdout;
    let failed = false;
    try {
      stdout = execFileSync(cli, ['--', name], { cwd: folder });
    } catch (error) {
      stdout = error.stdout;  // exit status 1: a file that failed
      failed = true;
    }
    const outputs = readdirSync(folder).filter((f) => f !== name && f !== 'Opalwing.log').sort()
      .map((f) => ({ name: f, bytes: readFileSync(join(folder, f)) }));
    return { stdout: stdout.toString('utf8'), messages: loggedMessages(folder), outputs, failed };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// What opalwing-cli --changes says the conversion changed in each voice of the file at
// path (shown as name): voice number -> its entries as printed, "; " between them.
export function changesWithCli(cli, path, name) {
  const folder = mkdtempSync(join(tmpdir(), 'opalwing-cli-'));
  try {
    copyFileSync(path, join(folder, name));
    let stdout;
    try {
      stdout = execFileSync(cli, ['--changes', '--', name], { cwd: folder });
    } catch (error) {
      stdout = error.stdout;
    }
    const changes = new Map();
    for (const line of stdout.toString('utf8').split('\r\n')) {
      const found = /^Changes to voice (\d+) '[^]{10}': (.*)$/.exec(line);
      if (found) changes.set(Number(found[1]), found[2]);
    }
    return changes;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// What a pane shows after these messages, from empty: the windows empty it before a
// message once it holds more than 512 lines, where CR LF, a bare LF and a bare CR
// each end a line.
export function paneAfter(messages, start = '') {
  const lines = (text) => 1 + (text.match(/\r\n|\r|\n/g) || []).length;
  let pane = start;
  for (const message of messages) {
    if (lines(pane) > 512) pane = '';
    pane += message;
  }
  return pane;
}
