import { rememberSetting, rememberedSetting } from './remembered_settings.js';

// A chooser of MIDI ports (outputs for Send, inputs for Receive) that follows ports
// appearing and going while the page is open. Only the user chooses: with more than
// one port and no choice, nothing is chosen; with exactly one, that one is meant
// until the user's own choice has gone away, after which the user chooses again.
// The user's choice is remembered across visits under storageKey; a remembered port
// that is not connected is shown as such, never replaced by another.
export class PortChooser {
  // select: the <select>; ports(): the ports that can be used now.
  constructor(select, ports, storageKey) {
    this.select = select;
    this.ports = ports;
    this.storageKey = storageKey;
    this.chosen = remembered(storageKey);  // { id, name } of the port the user chose
    this.mustChoose = false;
    select.addEventListener('change', () => {
      const port = this.ports().find((p) => p.id === select.value);
      this.chosen = port ? { id: port.id, name: port.name } : null;
      if (port) this.mustChoose = false;
      remember(this.storageKey, this.chosen);
      this.relist();
    });
  }

  // The port the bytes are for: { id, name }, or null when the user has to choose.
  target() {
    if (this.chosen) return this.chosen;
    const ports = this.ports();
    if (ports.length === 1 && !this.mustChoose) return { id: ports[0].id, name: ports[0].name };
    return null;
  }

  // The chosen port has gone: the user chooses again, even if one port is left.
  forget() {
    this.chosen = null;
    this.mustChoose = true;
    remember(this.storageKey, null);
    this.relist();
  }

  relist() {
    const ports = this.ports();
    const options = ports.map((port) => new Option(port.name, port.id));
    const chosen = this.chosen;
    if (chosen && !ports.some((port) => port.id === chosen.id)) {
      options.unshift(new Option(`${chosen.name} (not connected)`, chosen.id));
    } else if (!chosen && (ports.length !== 1 || this.mustChoose)) {
      options.unshift(new Option(ports.length ? '(choose a port)' : '(no port)', ''));
    }
    this.select.replaceChildren(...options);
    this.select.value = this.target()?.id ?? '';
    this.select.disabled = false;
  }

  focus() { this.select.focus(); }
}

// The port remembered under key, { id, name }, or null.
export function rememberedPort(key) {
  return remembered(key);
}

function remembered(key) {
  let port = null;
  try {
    port = JSON.parse(rememberedSetting(key) ?? 'null');
  } catch {
    return null;  // not ours
  }
  return typeof port?.id === 'string' && typeof port?.name === 'string' ? { id: port.id, name: port.name } : null;
}

function remember(key, port) {
  rememberSetting(key, port ? JSON.stringify(port) : null);
}
