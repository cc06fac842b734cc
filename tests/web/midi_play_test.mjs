// What a keyboard controller's bytes do to the chosen voice: the page's reading of
// the notes in a MIDI input event (web/player/midi_play.js), byte literals in, the
// player's calls out.
//   OPALWING_SITE as for page_test.mjs
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

const { notesOfBytes } = await import(pathToFileURL(resolve(process.env.OPALWING_SITE, 'midi_play.js')));

function calls(bytes) {
  const seen = [];
  notesOfBytes(bytes, {
    noteOn: (note, velocity) => seen.push(`on ${note} ${velocity}`),
    noteOff: (note) => seen.push(`off ${note}`),
    allNotesOff: () => seen.push('all off'),
  });
  return seen;
}

const cases = [
  { name: 'note on, with its velocity', bytes: [0x90, 60, 100], calls: ['on 60 100'] },
  { name: 'on any channel', bytes: [0x9f, 61, 1], calls: ['on 61 1'] },
  { name: 'note off', bytes: [0x85, 60, 64], calls: ['off 60'] },
  { name: 'note on at velocity 0 is a note off', bytes: [0x90, 60, 0], calls: ['off 60'] },
  { name: 'running status', bytes: [0x90, 60, 100, 64, 90, 60, 0], calls: ['on 60 100', 'on 64 90', 'off 60'] },
  { name: 'a clock byte inside a message', bytes: [0x90, 0xf8, 62, 0xfe, 70], calls: ['on 62 70'] },
  { name: 'all notes off and all sound off', bytes: [0xb0, 123, 0, 0xb3, 120, 0], calls: ['all off', 'all off'] },
  { name: 'other controllers, program change, pitch bend', bytes: [0xb0, 7, 100, 0xc0, 5, 0xe0, 0, 64], calls: [] },
  { name: 'a system exclusive message ends running status', bytes: [0x90, 0xf0, 60, 100, 0xf7, 60, 100], calls: [] },
  { name: 'data with no status before it', bytes: [60, 100], calls: [] },
  { name: 'a message cut short', bytes: [0x90, 60], calls: [] },
];
for (const row of cases) {
  test(row.name, () => assert.deepEqual(calls(row.bytes), row.calls));
}
