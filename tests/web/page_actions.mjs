// What a user does on the page, and what the page shows.
// Waits until the list has taken the files.
export async function openThroughPicker(page, paths) {
  const count = await page.$$eval('#fileList option', (options) => options.length);
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#openButton')]);
  await chooser.accept(paths);
  await page.waitForFunction((n) => document.querySelectorAll('#fileList option').length >= n,
    {}, count + paths.length);
}

// A drop of files onto the list (or another part of the page), made in the page from
// the files' names and bytes. Whether the page took it (rather than the browser).
export async function dropFiles(page, files, onto = '#fileList') {
  return page.evaluate((dropped, selector) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of dropped) transfer.items.add(new File([new Uint8Array(bytes)], name));
    const drop = new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true });
    document.querySelector(selector).dispatchEvent(drop);
    return drop.defaultPrevented;
  }, files.map(({ name, bytes }) => ({ name, bytes: Array.from(bytes) })), onto);
}

export async function listShown(page) {
  return page.$$eval('#fileList option', (options) =>
    options.map((o) => o.textContent + (o.selected ? '*' : '')).join(' '));
}

export async function enabledButtons(page) {
  return page.$$eval('#selectAllButton, #selectNoneButton, #removeButton, #clearListButton, #convertButton',
    (buttons) => buttons.filter((b) => !b.disabled).map((b) => b.textContent).join(', '));
}

export async function paneText(page) {
  return page.$eval('#outputPane', (pane) => pane.textContent);
}

// The files the last Convert wrote, as the page offers them: name and bytes.
export async function writtenFiles(page) {
  const files = await page.$$eval('#writtenFiles a', async (links) => Promise.all(links.map(
    async (link) => {
      link.dispatchEvent(new PointerEvent('pointerdown'));  // as a user reaching for it
      return { name: link.download,
        bytes: await window.blobBytesForTests(link.href) };
    })));
  return files.map(({ name, bytes }) => ({ name, bytes: Buffer.from(bytes) }));
}

// As a user does: brought to the middle of the window first, so that the status bar
// at its foot does not cover it.
export async function click(page, selector) {
  const control = await page.waitForSelector(selector);
  await control.evaluate((shown) => shown.scrollIntoView({ block: 'center' }));
  await control.click();
}

export async function selectEntries(page, positions) {
  await page.evaluate((chosen) => {
    const list = document.getElementById('fileList');
    Array.from(list.options).forEach((o, i) => { o.selected = chosen.includes(i); });
    list.dispatchEvent(new Event('change'));
  }, positions);
}

// Opens the bank a written file holds (a closed bank is one line), as a user does.
export async function openBank(page, fileName) {
  await page.$$eval('#writtenFiles > li', (items, name) => {
    const bank = items.find((item) => item.querySelector('a')?.textContent === name).querySelector('details.bank');
    if (!bank.open) bank.querySelector('summary').click();
  }, fileName);
}
