// The sound output: an AudioContext with the player's worklet, made at the first Play
// (browsers start audio only at a user's gesture), into which the engine's module is
// posted. Everything stays in the page: the worklet renders, the browser plays.
import { siteUpdatedSinceLoad } from './offline.js';

const NO_AUDIO = 'No sound: this browser gives the page no audio output, so voices cannot be played here.';
const UPDATED = 'No sound: Opalwing has been updated since this page was opened; reload the page to play voices.';
export const NO_PLAYER = 'No sound: the voice player (opalwing-player.wasm) could not be loaded; '
  + 'reload the page to try again.';
const TRY_AGAIN = 'Press Play to try again; if it still fails, reload the page.';

// Why the output did not open, as a user reads it. These can pass (a device freed, a
// file that loads the next time), so they are not kept: the next Play tries again.
const noOutputOpened = (error) => `No sound: the browser did not open an audio output (${error}). ${TRY_AGAIN}`;
const noWorklet = (error) => 'No sound: the page\'s audio worklet (player_worklet.js) did not load '
  + `(${error}). ${TRY_AGAIN}`;
const noEngine = (problem) => `No sound: the voice player did not start in the audio worklet (${problem}). `
  + TRY_AGAIN;
const refusedRate = (rate) => `No sound: the voice player cannot play at the audio output's rate of ${rate} `
  + 'samples a second. Choose another rate for the computer\'s sound output, then reload the page.';

let output = null;   // a promise of { send } or { problem, kept }
let volume = 1;      // the gain after the engine, 0 to 1
let volumeNode = null;
// A change of volume glides over this time constant (s), so that it does not click.
const VOLUME_GLIDE_SECONDS = 0.01;

// The volume control's share 0-1 as gain: we chose its square, so that half way is a
// quarter (-12 dB) and the low end is fine enough to use. The engine's samples are
// untouched; the gain follows them.
export function setVolume(share) {
  volume = Math.max(0, Math.min(1, share)) ** 2;
  volumeNode?.gain.setTargetAtTime(volume, volumeNode.context.currentTime, VOLUME_GLIDE_SECONDS);
}

// The worklet's answer to the engine's module: { ready } or { problem }.
async function startEngine(node, bytes) {
  const answer = new Promise((resolve) => { node.port.onmessage = (event) => resolve(event.data); });
  node.port.postMessage({ player: bytes });
  const { ready, problem, refusedRate: rate } = await answer;
  if (ready) return { ready };
  return { problem: rate ? refusedRate(rate) : noEngine(problem) };
}

// The worklet's node, started, connected: { node } or { problem }.
async function openWorklet(context, bytes) {
  try {
    await context.audioWorklet.addModule('player_worklet.js');
  } catch (error) {
    return { problem: noWorklet(error) };
  }
  let node;
  try {
    node = new AudioWorkletNode(context, 'opalwing-player',
      { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
  } catch (error) {
    return { problem: noWorklet(error) };
  }
  const { problem } = await startEngine(node, bytes);
  if (problem) return { problem };
  volumeNode = new GainNode(context, { gain: volume });
  node.connect(volumeNode);
  volumeNode.connect(context.destination);
  return { node };
}

async function openOutput(playerBytes) {
  // The worklet would be the new version's, the engine this page's: not mixed.
  if (siteUpdatedSinceLoad()) return { problem: UPDATED, kept: true };
  let bytes;
  try {
    bytes = await playerBytes;
  } catch (error) {
    console.error(error);
    return { problem: NO_PLAYER, kept: true };
  }
  if (typeof AudioContext !== 'function' || typeof AudioWorkletNode !== 'function') {
    return { problem: NO_AUDIO, kept: true };
  }
  let context;
  try {
    context = new AudioContext();
  } catch (error) {
    console.error(error);
    return { problem: noOutputOpened(error) };
  }
  if (!context.audioWorklet) {
    context.close().catch(() => {});
    return { problem: NO_AUDIO, kept: true };
  }
  const { node, problem } = await openWorklet(context, bytes);
  if (problem) {
    context.close().catch(() => {});
    return { problem };
  }
  return { send: (message) => node.port.postMessage(message), context };
}

// The output, once it opened: { send(message), context } or { problem } in plain words.
// A problem that can pass is not kept, so that the next Play tries again.
// playerBytes: a promise of the engine module's bytes.
export async function audioOutput(playerBytes) {
  output ??= openOutput(playerBytes);
  const opened = output;
  const answer = await opened;
  if (answer.problem && !answer.kept && output === opened) output = null;
  return answer;
}

// The output if it is open already (for keys pressed before any Play), else null.
export async function openedOutput() {
  if (!output) return null;
  const opened = await output;
  return opened.send ? opened : null;
}
