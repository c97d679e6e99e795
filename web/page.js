// The lesson's page: the window's controls, gamen and its stops, built from the design data and
// wired to the model. Every click, key step and pointer event goes to the model; after each the
// controls show its states and gamen paints what it reports changed. The layout alone decides
// gamen's placement, which the paint and the stops read.
import { cssTriple } from './model.js';
import { Controls } from './controls.js';
import { Layout } from './layout.js';
import { Speech } from './speech.js';
import { Stops } from './stops.js';
import { Surface } from './surface.js';
import { showEnded } from './ended.js';
import { KeyGuide } from './keys.js';
import { BOARD, boardCanvas, commandOfKey, copyToClipboard, offerDownload, pngOf } from './board.js';
import { profiles } from './profiles.js';
import { remember } from './host.js';
import { HEADING } from './controls.js';
import { ViewControl } from './view.js';

// Where the choices of the 表示 panel are kept for the next visit: the profile, the lesson's
// language by its tag, and ふりがな ('on' or 'off').
export const COLOURS_KEY = 'velmora.colors';
export const LANGUAGE_KEY = 'velmora-language';
export const FURIGANA_KEY = 'velmora.furigana';

// The page's own words in the lesson's language: its language, and its title the heading's.
export function speakLanguage(design) {
  document.documentElement.lang = design.lang;
  document.title = design.controls.find((c) => c.name === HEADING).caption;
}

export class Page {
  // `colours`: the key of the colour profile to start in, or null for the design's own;
  // `furigana`: whether the captions show the readings of their kanji.
  constructor(model, colours = null, furigana = false) {
    this.model = model;
    this.design = model.design;
    this.furigana = furigana;
    this.profiles = profiles(this.design);
    this.profile = this.profiles.find((p) => p.key === colours) ?? this.profiles[0];
    this.lesson = document.getElementById('lesson');
    this.stage = document.getElementById('stage');
    this.used = false;      // whether the user has done anything here yet
    this.printing = false;  // the page is being printed: laid out for the paper, not fitted to it
    this.dragged = -1;      // the stop that the last handled event left dragged, or -1
    window.addEventListener('keydown', (e) => this.key(e));
  }

  build() {
    const { model, design, stage, lesson } = this;
    // Built anew into the lesson's container, emptied first: a page that the browser saved holds
    // what it showed then, dead copies of gamen, its stops and description, and the announcer.
    lesson.replaceChildren(stage);
    stage.replaceChildren();
    document.getElementById('ended').hidden = true;
    this.surface?.remove();
    stage.style.background = cssTriple(design.windowColor);
    stage.style.color = cssTriple(design.windowText);
    document.body.style.background = cssTriple(design.windowColor);

    this.stops = new Stops(model, {
      stepped: (stop, moved) => {
        this.used = true;
        if (!moved) return;
        this.handled();
        this.speech.speak(stop, false);
      },
      released: (stop) => this.speech.speak(stop, true),
    });
    const gamen = design.controls.find((c) => c.kind === 'surface');
    this.surface = new Surface(model, gamen, this.stops, this.profile, () => this.handled());
    this.surface.canvas.addEventListener('pointerdown', () => { this.used = true; });
    // gamen lies over the window, outside its scaling (see Layout.fit); first, for the focus order.
    stage.before(this.surface.box);
    // Every language but the last, the tests' own, each named in itself.
    const languages = design.languages.slice(0, -1);
    this.view = new ViewControl(design.view, [{
      name: design.view.colours,
      choices: this.profiles.map((p) => p.name),
      chosen: () => this.profile.index,
      choose: (index) => {
        this.setProfile(this.profiles[index]);
        remember(COLOURS_KEY, this.profile.key);
      },
    }, {
      // The whole page speaks it: 表示 does not say it again.
      name: design.view.language,
      quiet: true,
      choices: languages.map((l) => ({ name: l.texts.LanguageName, lang: l.tag })),
      chosen: () => languages.findIndex((l) => l.tag === this.design.lang),
      choose: (index) => {
        remember(LANGUAGE_KEY, languages[index].tag);
        this.model.useLanguage(index);
        speakLanguage(this.model.design);
        this.rebuild(1);
      },
    }, {
      name: design.view.furigana,
      switch: true,
      chosen: () => Number(this.furigana),
      choose: (on) => {
        this.furigana = Boolean(on);
        remember(FURIGANA_KEY, this.furigana ? 'on' : 'off');
        this.rebuild(2);
      },
    }, { name: design.keyGuide.title, run: () => this.keyGuide.show() }]);
    this.controls = new Controls(design, stage, (index) => this.click(index), (index) => this.run(index),
      this.view, this.furigana);
    this.keyGuide?.remove();
    this.keyGuide = new KeyGuide(design, lesson);
    // Where the lengths are announced as a move ends.
    this.speech?.remove();
    this.speech = new Speech(model, lesson);
    this.layout?.remove();
    this.layout = new Layout(design, lesson, stage, this.controls, () => this.fit(), (widths) => model.fit(widths));
    stage.hidden = false;
    this.controls.sync(model);
  }

  // The window built again in the model's language and with ふりがな as chosen; the lesson and the
  // ink stay as they are, and the panel stays open on row `row`, whose choice was made.
  rebuild(row) {
    this.design = this.model.design;
    this.layout.forget();
    this.build();
    this.fit();
    this.view.open(row);
  }

  // gamen in `profile`, drawn again at once; the lesson and the ink stay as they are.
  setProfile(profile) {
    this.profile = profile;
    this.surface.setProfile(profile);
    this.view.sync();
  }

  fit() {
    this.surface.place(this.layout.fit());
  }

  paint() {
    this.surface.paint();
  }

  click(index) {
    const widget = this.controls.widgets[index];
    const focused = document.activeElement === widget;
    this.used = true;
    this.controls.forget();
    this.model.click(index);
    this.handled();
    if (this.model.ended) this.end();
    else if (focused && widget.disabled) this.controls.focusNear(index);
  }

  // The board's keys, wherever the focus is but in the end screen; Ctrl+C only while gamen has it.
  key(e) {
    if (this.stage.hidden) return;
    if (this.keyGuide.open) return;
    if (KeyGuide.opens(e)) {
      e.preventDefault();
      this.keyGuide.show();
      return;
    }
    const command = commandOfKey(this.design, e, this.surface.box.contains(document.activeElement));
    if (command < 0 || !this.model.boardShown(command)) return;
    e.preventDefault();
    this.run(command);
  }

  // A board's command: undo and redo run in the model, and a picture is made of what it then
  // shows; each is told to a screen reader.
  run(command) {
    this.used = true;
    this.controls.forget();
    if (!this.model.boardRun(command)) return;
    this.handled();
    if (command === BOARD.save || command === BOARD.copy) {
      const picture = boardCanvas(this.model, this.profile);
      const png = pngOf(picture);
      picture.width = picture.height = 0;
      if (command === BOARD.save) {
        offerDownload(png, this.model.pictureName(new Date()));
      } else {
        copyToClipboard(png).then((copied) => {
          this.speech.tell(copied ? this.model.boardText(command) : this.design.texts.pictureNotCopied);
        });
        return;
      }
    }
    this.speech.tell(this.model.boardText(command));
  }

  // After every handler: the controls as the model has them, and a paint at the next frame of
  // what the model reports changed. However many events come in a frame, the model takes each in
  // turn and the figure is painted once.
  handled() {
    // The panel flows its controls: one shown or hidden moves those after it, and the figure's
    // room with them.
    if (this.controls.sync(this.model) && this.layout.mode === 'panel' && !this.printing) this.fit();
    // A drag's lengths are announced while it goes on, and when it ends.
    const dragged = this.model.draggedStop;
    if (dragged >= 0 || this.dragged >= 0) this.speech.speak(dragged >= 0 ? dragged : this.dragged, dragged < 0);
    this.dragged = dragged;
    this.surface.schedule();
  }

  end() {
    this.layout.forget();
    this.stage.hidden = true;
    this.stage.replaceChildren();
    this.surface.remove();
    showEnded(this.design, () => {
      this.model.start();
      this.build();
      this.fit();
      // The button that began the lesson again is gone: the focus goes to the lesson's first control.
      this.controls.focusNear();
    });
  }

  // What the page's own tests and benchmarks look into.
  get gamen() { return this.surface.box; }
  get canvas() { return this.surface.canvas; }
  get inkCanvas() { return this.surface.inkCanvas; }
  get ctx() { return this.surface.ctx; }
  get ink() { return this.surface.ink; }
  get placement() { return this.surface.placement; }
  get gamenSize() { return this.layout.gamenSize; }
  get widgets() { return this.controls.widgets; }
  get mode() { return this.layout.mode; }
  get ratio() { return this.layout.ratio; }
}
