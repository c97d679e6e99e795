// キーの使い方: the list of the lesson's keys in a modal dialog, as the model writes it into the
// design data, in the browser's own face: the lesson's holds only the glyphs of its captions. ? or F1 opens it; Escape or 閉じる closes it, and the focus goes back where it was.
export class KeyGuide {
  constructor(design, parent) {
    const { title, close, sections } = design.keyGuide;
    this.dialog = document.createElement('dialog');
    this.dialog.id = 'keys';
    this.dialog.setAttribute('aria-labelledby', 'keys-title');
    const heading = Object.assign(document.createElement('h2'), { id: 'keys-title', textContent: title });
    this.dialog.append(heading);
    for (const section of sections) {
      const table = document.createElement('table');
      table.append(Object.assign(document.createElement('caption'), { textContent: section.title }));
      for (const line of section.lines) {
        const row = table.insertRow();
        const keys = document.createElement('th');
        keys.scope = 'row';
        line.keys.forEach((k, i) => {
          if (i) keys.append(design.keyGuide.between);
          keys.append(Object.assign(document.createElement('kbd'), { textContent: k }));
        });
        row.append(keys);
        row.insertCell().textContent = line.does;
      }
      this.dialog.append(table);
    }
    const button = Object.assign(document.createElement('button'), { type: 'button', textContent: close });
    button.addEventListener('click', () => this.dialog.close());
    this.dialog.append(button);
    // The browser gives the focus back as the list closes, where it can; the close event comes a
    // moment later, when the focus may have gone on already, and moves it only if it was lost.
    this.dialog.addEventListener('close', () => {
      const back = this.back;
      this.back = null;
      const lost = document.activeElement === document.body || this.dialog.contains(document.activeElement);
      if (back?.isConnected && lost) back.focus();
    });
    this.back = null;
    parent.append(this.dialog);
  }

  remove() { this.dialog.remove(); }

  get open() { return this.dialog.open; }

  show() {
    if (this.dialog.open) return;
    this.back = document.activeElement;
    this.dialog.showModal();
  }

  // ? (with whatever Shift a layout needs for it) or F1, with no other modifier.
  static opens(e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return false;
    return e.key === '?' || e.key === 'F1';
  }
}
