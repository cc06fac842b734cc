// Starts the page, or says in plain words why it cannot. A classic script, not a
// module, so that it runs even where the page's modules cannot load (a page opened
// from a file, an old browser) and can tell the user so.
(() => {
  function showProblem(text) {
    const problem = document.getElementById('startProblem');
    problem.textContent = text;
    problem.hidden = false;
  }

  // Browsers load no module and no WebAssembly from file:// addresses.
  if (window.location.protocol === 'file:') {
    showProblem('Opalwing cannot start from a file opened in the browser (file://): '
      + 'serve this folder with scripts/serve-web or any web server, then open the address it gives.');
    return;
  }
  import('./page.js').catch((error) => {
    console.error(error);
    showProblem('Opalwing could not start: a file of the page did not load, or this browser cannot '
      + 'run it. Reload the page; if it still does not start, use a current browser. Whoever '
      + 'publishes the page must serve every file of its folder, opalwing.wasm as application/wasm.');
  });
})();
