// The screen that 終了 leaves: the design's message, and a button that begins the lesson again.
export function showEnded(design, restart) {
  const ended = document.getElementById('ended');
  ended.style.fontFamily = `"${design.fontFamily}"`;
  document.getElementById('ended-text').textContent = design.texts.ended;
  const button = document.getElementById('restart');
  button.textContent = design.texts.restart;
  button.onclick = () => {
    ended.hidden = true;
    restart();
  };
  ended.hidden = false;
  button.focus();
}
