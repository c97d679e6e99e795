// 表示, where the design has nothing, and its panel: a row for each of the display's settings, the
// colour profiles first. A setting's row is a choice among named values, made by pointer or by the
// arrows (a group of radio buttons), or a switch (a check box named by the row); a command's row is a
// button, which closes the panel and runs
// its command from 表示, where the focus comes back to once it is done. Escape closes the panel and
// gives the focus back to 表示.
let panels = 0;

export class ViewControl {
  // `rows`: a setting's, { name, choices: [names], chosen() -> index, choose(index) }, a choice's name
  // a string, or { name, lang } for one in a language of its own; a switch's, { name, switch: true,
  // chosen() -> 0 or 1, choose(0 or 1) }; a command's, { name, run() }. A setting with `quiet` is
  // left out of what a screen reader hears with 表示.
  constructor(view, rows) {
    this.rows = rows;
    // A row's name and its choice, and the rows, as the language sets them apart.
    this.between = view.between;
    this.separator = view.separator;
    this.el = document.createElement('div');
    this.el.className = 'view';
    this.el.dataset.control = 'view';
    this.button = document.createElement('button');
    this.button.type = 'button';
    this.button.textContent = view.caption;
    this.panel = document.createElement('div');
    this.panel.className = 'view-panel';
    this.panel.id = `view-panel-${++panels}`;
    this.panel.setAttribute('role', 'dialog');
    this.panel.setAttribute('aria-label', view.caption);
    this.panel.hidden = true;
    this.button.setAttribute('aria-haspopup', 'dialog');
    this.button.setAttribute('aria-expanded', 'false');
    this.button.setAttribute('aria-controls', this.panel.id);
    // A screen reader hears the settings chosen with the control's name.
    this.summary = document.createElement('span');
    this.summary.id = `${this.panel.id}-summary`;
    this.summary.className = 'visually-hidden';
    this.button.setAttribute('aria-describedby', this.summary.id);
    this.groups = rows.map((row, r) => (row.run ? this.command(row) : row.switch ? this.switch(row) : this.group(row, r)));
    this.panel.append(...this.groups.map((g) => g.el));
    this.el.append(this.button, this.panel, this.summary);

    this.button.addEventListener('click', () => (this.panel.hidden ? this.open() : this.close()));
    this.panel.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      this.close();
      this.button.focus();
    });
    // A press anywhere else closes it; the focus leaving it too.
    this.outside = (e) => { if (!this.el.contains(e.target)) this.close(); };
    this.el.addEventListener('focusout', (e) => {
      if (!this.panel.hidden && e.relatedTarget && !this.el.contains(e.relatedTarget)) this.close();
    });
    this.sync();
  }

  group(row, r) {
    const el = document.createElement('div');
    el.setAttribute('role', 'radiogroup');
    const title = document.createElement('div');
    title.className = 'view-title';
    title.id = `${this.panel.id}-row-${r}`;
    title.textContent = row.name;
    el.setAttribute('aria-labelledby', title.id);
    el.append(title);
    const inputs = row.choices.map((choice, index) => {
      const label = document.createElement('label');
      label.className = 'view-choice';
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = `${this.panel.id}-row-${r}`;
      input.addEventListener('change', () => {
        if (input.checked && index !== row.chosen()) {
          row.choose(index);
          this.sync();
        }
      });
      if (typeof choice === 'string') {
        label.append(input, choice);
      } else {
        const name = document.createElement('span');
        name.lang = choice.lang;
        name.textContent = choice.name;
        label.append(input, name);
      }
      el.append(label);
      return input;
    });
    return { el, inputs };
  }

  // A row that is one setting on or off: a check box with the row's name, by pointer or by Space.
  switch(row) {
    const el = document.createElement('div');
    el.className = 'view-switch';
    const label = document.createElement('label');
    label.className = 'view-choice';
    const input = document.createElement('input');
    input.type = 'checkbox';
    input.addEventListener('change', () => {
      if (Number(input.checked) !== row.chosen()) {
        row.choose(Number(input.checked));
        this.sync();
      }
    });
    label.append(input, row.name);
    el.append(label);
    return { el, inputs: [input], switch: true };
  }

  command(row) {
    const el = document.createElement('button');
    el.type = 'button';
    el.className = 'view-command';
    el.textContent = row.name;
    el.addEventListener('click', () => {
      this.close();
      this.button.focus();
      row.run();
    });
    return { el, inputs: [] };
  }

  // The panel's choices and the summary as the settings are now.
  sync() {
    const settings = this.rows.filter((row) => !row.run);
    settings.forEach((row) => {
      const chosen = row.chosen();
      const { inputs } = this.groups[this.rows.indexOf(row)];
      if (row.switch) inputs[0].checked = chosen === 1;
      else inputs.forEach((input, i) => { input.checked = i === chosen; });
    });
    // A switch is said by its name where it is on.
    this.summary.textContent = settings.map((row) => {
      if (row.quiet) return '';
      if (row.switch) return row.chosen() ? row.name : '';
      const choice = row.choices[row.chosen()];
      return `${row.name}${this.between}${choice.name ?? choice}`;
    }).filter(Boolean).join(this.separator);
  }

  // The focus on row `row`'s choice, the first row's unless told.
  open(row = 0) {
    this.sync();
    this.panel.hidden = false;
    this.button.setAttribute('aria-expanded', 'true');
    document.addEventListener('pointerdown', this.outside, true);
    const { inputs, switch: isSwitch } = this.groups[row] ?? { inputs: [] };
    (isSwitch ? inputs[0] : inputs.find((input) => input.checked))?.focus();
  }

  close() {
    if (this.panel.hidden) return;
    this.panel.hidden = true;
    this.button.setAttribute('aria-expanded', 'false');
    document.removeEventListener('pointerdown', this.outside, true);
  }
}
