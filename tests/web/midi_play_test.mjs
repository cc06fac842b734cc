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
    controlChange: (controller, value) => seen.push(`cc ${controller} ${value}`),
    pitchBend: (value) => seen.push(`bend ${value}`),
    channelPressure: (value) => seen.push(`pressure ${value}`),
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
  { name: 'sustain pedal down and up, the wheel, breath', bytes: [0xb0, 64, 127, 64, 0, 1, 90, 2, 33],
    calls: ['cc 64 127', 'cc 64 0', 'cc 1 90', 'cc 2 33'] },
  // The bend's low 7 bits come first: 00 40 is 8192, at rest; 7F 7F is 16383.
  { name: 'pitch bend, least significant byte first', bytes: [0xe0, 0, 64, 0x7f, 0x7f, 0xe5, 1, 0],
    calls: ['bend 8192', 'bend 16383', 'bend 1'] },
  // Program change and channel pressure carry one data byte: the next is a new message.
  { name: 'one data byte: program change and channel pressure', bytes: [0xc0, 5, 0xd0, 100, 20, 0x90, 60, 1],
    calls: ['pressure 100', 'pressure 20', 'on 60 1'] },
  { name: 'a controller the engine ignores still reaches it', bytes: [0xb0, 7, 100], calls: ['cc 7 100'] },
  { name: 'a system exclusive message ends running status', bytes: [0x90, 0xf0, 60, 100, 0xf7, 60, 100], calls: [] },
  { name: 'data with no status before it', bytes: [60, 100], calls: [] },
  { name: 'a message cut short', bytes: [0x90, 60], calls: [] },
];
for (const row of cases) {
  test(row.name, () => assert.deepEqual(calls(row.bytes), row.calls));
}
