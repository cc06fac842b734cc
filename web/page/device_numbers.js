// Device numbers: a Yamaha instrument takes a dump only on its own device number, the n
// of F0 43 0n (shown 1-16, as the instruments' panels number it). Send writes the
// chosen number into the bytes it sends (the written files keep theirs); the number is
// remembered for each output port. Request voices asks a 4-operator instrument for
// its voices on that number.
import { rememberSetting, rememberedSetting } from './remembered_settings.js';

const YAMAHA_ID = 0x43;
const KEY_PREFIX = 'opalwing.deviceNumber.';
export const DEVICE_NUMBERS = 16;

// The number remembered for a port, 1 when none is.
export function storedDeviceNumber(portId) {
  const number = Number(rememberedSetting(KEY_PREFIX + portId));
  return Number.isInteger(number) && number >= 1 && number <= DEVICE_NUMBERS ? number : 1;
}

export function storeDeviceNumber(portId, number) {
  rememberSetting(KEY_PREFIX + portId, String(number));
}

// A copy of bytes with every Yamaha message's device number set to number (1-16).
export function withDeviceNumber(bytes, number) {
  const copy = Uint8Array.from(bytes);
  for (let i = 0; i + 2 < copy.length; ++i) {
    if (copy[i] === 0xF0 && copy[i + 1] === YAMAHA_ID) copy[i + 2] = (copy[i + 2] & 0xF0) | (number - 1);
  }
  return copy;
}

// The 4-operator instruments' dump requests, each a list of messages sent in turn: the
// 32-voice bank (format 4), the voice in the edit buffer (format 3), and for a TX81Z or
// a DX11 the block of the parameters the others lack (format 126 with the block's header
// text) before that voice, as they send it in a combined dump. kind: 'bank', 'voice',
// 'tx81z' or 'dx11'.
const ADDITIONAL_HEADERS = { tx81z: 'LM  8976AE', dx11: 'LM  8023AE' };
export function dumpRequests(kind, number) {
  const request = (...format) => Uint8Array.of(0xF0, YAMAHA_ID, 0x20 | (number - 1), ...format, 0xF7);
  if (kind === 'bank') return [request(0x04)];
  const header = ADDITIONAL_HEADERS[kind];
  const voice = request(0x03);
  return header ? [request(0x7E, ...Array.from(header, (c) => c.charCodeAt(0))), voice] : [voice];
}
