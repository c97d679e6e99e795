// Where the stops' values are announced to a screen reader, when the model's policy says: at once
// when a move ends, at most so often while it goes on.
import { STOP } from './model.js';

export class Speech {
  constructor(model, lesson) {
    this.model = model;
    this.announcer = document.createElement('p');
    this.announcer.className = 'visually-hidden';
    this.announcer.setAttribute('aria-live', 'polite');
    lesson.append(this.announcer);
    this.text = '';       // what was said last
    this.timer = 0;       // the one timer that waits to say the value, or 0
    this.stop = STOP.de;  // the stop whose value is to be said
    this.sayLater = () => {
      this.timer = 0;
      this.speak(this.stop, false);
    };
  }

  remove() {
    clearTimeout(this.timer);
    this.announcer.remove();
  }

  // A drag's many moves each ask: the one timer that waits says the stop's value as it is then.
  speak(stop, ended) {
    this.stop = stop;
    const text = this.model.stopValueText(stop);
    if (text === this.text) return;
    const now = performance.now();
    const wait = this.model.announceWait(stop, now, ended);
    if (wait > 0) {
      if (!this.timer) this.timer = setTimeout(this.sayLater, wait);
      return;
    }
    clearTimeout(this.timer);
    this.timer = 0;
    this.text = text;
    this.model.announced(now);
    this.announcer.textContent = text;
  }

  // A text of its own, such as a step of the ink's undo: said at once. The same text twice is
  // changed by an invisible space, so that it is said again.
  tell(text) {
    this.announcer.textContent = text === this.announcer.textContent ? `${text}\u200b` : text;
    this.text = '';
  }
}
