// The floor of scripts/bench-web: a page that does only what the browser cannot avoid
// for the same files as Opalwing's page, and no conversion. Open reads every picked
// file and lists the names; Convert shows the pane's final text and one link per
// written file, a Send button beside each sysex file. What Convert shows is Opalwing's
// own result for these files (result.json beside this page, written by the benchmark
// before the page opens), so that both pages put the same text and links on screen.
const result = await (await fetch('result.json')).json();
const element = (id) => document.getElementById(id);
let picked = [];

async function openFiles(files) {
  const contents = await Promise.all(files.map((file) => file.arrayBuffer()));
  picked = picked.concat(files.map((file, i) => ({ name: file.name, bytes: new Uint8Array(contents[i]) })));
  const options = document.createDocumentFragment();
  for (const file of picked) options.append(new Option(file.name, file.name, false, true));
  element('fileList').replaceChildren(options);
}

function writtenFileItem(file) {
  const item = document.createElement('li');
  const link = document.createElement('a');
  link.href = '#';
  link.download = file.name;
  link.textContent = file.name;
  item.append(link, ` (${file.bytes} bytes)`);
  if (file.name.endsWith('.syx')) {
    const send = document.createElement('button');
    send.type = 'button';
    send.className = 'send';
    send.textContent = 'Send';
    item.append(send);
  }
  return item;
}

// The pane shown at its end, as the page shows it.
function convert() {
  const pane = element('outputPane');
  pane.textContent = result.pane;
  const items = document.createDocumentFragment();
  for (const file of result.written) items.append(writtenFileItem(file));
  element('writtenFiles').replaceChildren(items);
  requestAnimationFrame(() => { pane.scrollTop = pane.scrollHeight; });
}

const picker = element('filePicker');
element('openButton').addEventListener('click', () => picker.click());
picker.addEventListener('change', () => {
  const files = Array.from(picker.files);
  picker.value = '';
  openFiles(files);
});
element('clearListButton').addEventListener('click', () => {
  picked = [];
  element('fileList').replaceChildren();
});
element('convertButton').addEventListener('click', convert);
document.body.dataset.ready = 'true';
