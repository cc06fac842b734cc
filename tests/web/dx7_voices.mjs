// DX7-format single voice dumps made in the tests, with every operator sounding and
// most of what the engine reads set away from its default: the voice the player's
// tests and benchmark play when a converted (four-operator) voice would leave
// operators 5 and 6 silent.
const OPERATOR_BYTES = 21;

// settings: { algorithm 1-32, feedback, lfoWave, pitchModSensitivity, transpose, fixed }
export function dx7SingleVoice(name, { algorithm = 1, feedback = 5, lfoWave = 4, pitchModSensitivity = 3,
  transpose = 24, fixed = false, sustainLevel = 80 } = {}) {
  const data = new Uint8Array(155);
  for (let block = 0; block < 6; ++block) {
    const n = 6 - block;  // block 0 is OP6
    const op = data.subarray(block * OPERATOR_BYTES, (block + 1) * OPERATOR_BYTES);
    op.set([95 - n, 60 + n, 35, 55 + n, 99, 92 - n, sustainLevel, 0]);  // rates, levels
    op.set([39 + n, n * 6, n * 4, n % 4, (n + 2) % 4, n % 8, n % 4, n % 8], 8);
    op[16] = 80 + 3 * n;                               // output level
    op[17] = fixed && n === 6 ? 1 : 0;                 // OP6 at a fixed frequency
    op[18] = n === 6 ? 2 : n % 3;                      // coarse (0 = 0.5)
    op[19] = n * 7;                                    // fine
    op[20] = 7 + (n % 3) - 1;                          // detune
  }
  data.set([80, 60, 50, 70, 52, 48, 50, 50], 126);    // pitch envelope
  data.set([algorithm - 1, feedback, 1, 40, 10, 12, 30, 0, lfoWave, pitchModSensitivity, transpose], 134);
  data.set(Array.from(name.padEnd(10, ' '), (c) => c.charCodeAt(0)), 145);
  const checksum = (128 - (data.reduce((sum, byte) => sum + byte, 0) % 128)) % 128;
  return Uint8Array.from([0xf0, 0x43, 0x00, 0x00, 0x01, 0x1b, ...data, checksum, 0xf7]);
}
