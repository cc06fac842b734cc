// The page's status line: one line, always in view, that a screen reader announces.
// It says what the last command, Send or Receive did; the output pane is the
// conversion's own text and is not announced.
export function showStatus(text) {
  document.getElementById('statusLine').textContent = text;
}
