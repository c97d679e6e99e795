// Where the stops' values are announced to a screen reader: at once when a move ends, at most
// once a second while it goes on.
import { STOP } from './model.js';

const SPEAK_EVERY_MS = 1000;

export class Speech {
  constructor(model, lesson) {
    this.model = model;
    this.announcer = document.createElement('p');
    this.announcer.className = 'visually-hidden';
    this.announcer.setAttribute('aria-live', 'polite');
    lesson.append(this.announcer);
    this.text = '';       // what was said last
    this.at = -Infinity;  // when
    this.timer = 0;       // the one timer that waits to say the value, or 0
    this.stop = STOP.de;  // the stop whose value is to be said
    this.sayLater = () => {
      this.timer = 0;
      this.say();
    };
  }

  remove() {
    clearTimeout(this.timer);
    this.announcer.remove();
  }

  // A drag's many moves each ask: the one timer that waits says the stop's value as it is then.
  speak(stop, ended) {
    this.stop = stop;
    const wait = this.at + SPEAK_EVERY_MS - performance.now();
    if (ended || wait <= 0) {
      clearTimeout(this.timer);
      this.timer = 0;
      this.say();
    } else if (!this.timer) this.timer = setTimeout(this.sayLater, wait);
  }

  // A text of its own, such as a step of the ink's undo: said at once. The same text twice is
  // changed by an invisible space, so that it is said again.
  tell(text) {
    this.announcer.textContent = text === this.announcer.textContent ? `${text}\u200b` : text;
    this.text = '';
  }

  say() {
    const text = this.model.stopValueText(this.stop);
    if (text === this.text) return;
    this.text = text;
    this.at = performance.now();
    this.announcer.textContent = text;
  }
}
