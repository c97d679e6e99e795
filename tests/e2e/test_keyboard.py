"""The lesson by keyboard alone, with real X key events: the focus ring seen from the start, Tab to
ＤＥ and Space, Tab to the figure and DE 100 pixels up by keys, the copy of DBF made and laid on A
by keys; the figure then has the pixels of the same drags by mouse. Ctrl+Space presses nothing,
Enter presses a button, and Enter held presses it once, whatever the key's repeats."""

import time

import json
import math
import os

import figure
import harness
import xscreen

RING = (0, 0, 0)
RING_WIDTH = 2
STOP_GAP = 3                    # surface pixels between a stop and its ring
UP = -100                       # DE from y 412 to 312, in ten steps of ten
ALL_LENGTHS = ('AD', 'AE', 'DB', 'EC')
HOLD = 1.5                      # seconds: well past the X server's wait before a key repeats


def ring_probes(name, rect, gap=0):
    """Two rows and two columns of the ring just outside a client rect (left, top, w, h)."""
    left, top, width, height = rect
    x0, y0, x1, y1 = left - gap, top - gap, left + width + gap, top + height + gap
    probes = []
    for d in range(1, RING_WIDTH + 1):
        probes += [xscreen.colour_at('%s ring above' % name, (x0 + x1) / 2, y0 - d, RING, 0, 0),
                   xscreen.colour_at('%s ring below' % name, (x0 + x1) / 2, y1 + d - 1, RING, 0, 0),
                   xscreen.colour_at('%s ring left' % name, x0 - d, (y0 + y1) / 2, RING, 0, 0)]
    return probes


def key(session, *keys, repeat=1):
    session.x('xdotool', 'key', '--delay', '20', '--repeat', str(repeat), *keys)


def letter_extent(caption):
    """A letter's box united with its glyph, from its corner: what drawing it covers."""
    path = os.path.join(os.path.dirname(__file__), '..', 'support', 'caption_boxes.json')
    with open(path, encoding='utf-8') as f:
        rows = json.load(f)['rows']
    row = next(r for r in rows if r['caption'] == caption and r['ratio'] == 1)
    (w, h), (x0, y0, x1, y1) = row['box'], row['glyphs']
    return min(0, x0), min(0, y0), max(w, x1), max(h, y1)


def de_rect(d, e):
    """DE's ring's inside in client coordinates: the segment, its mark and its letters, where
    they are drawn, with the gap, in whole pixels."""
    (dl, dt), (el, et) = [figure.client(c) for c in figure.letter_corners(d, e)]
    dx0, dy0, _, dy1 = letter_extent('Ｄ')
    _, ey0, ex1, ey1 = letter_extent('Ｅ')
    left, top = math.floor(dl + dx0 - STOP_GAP), math.floor(min(dt + dy0, et + ey0) - STOP_GAP)
    right = math.ceil(el + ex1 + STOP_GAP)
    bottom = math.ceil(max(dt + dy1, et + ey1) + STOP_GAP)
    return (left, top, right - left, bottom - top)


def by_keys(session):
    """The lesson by keys alone; returns D after the move and the copy's shift."""
    session.x('xdotool', 'windowfocus', '--sync', str(session.window))
    session.expect('start-focus', ring_probes('初期画面', figure.CONTROLS['初期画面']))
    key(session, 'Tab', repeat=3)          # 終了, メモ, ＤＥ
    session.expect('de-focused', ring_probes('ＤＥ', figure.CONTROLS['ＤＥ']))
    key(session, 'space')
    d0, e0 = figure.de_after(0)
    session.expect('de-shown', figure.de_probes(d0, e0))
    # 長さ１, 長さ２, the board's two pictures, 表示, then gamen
    key(session, 'Tab', 'Tab', 'space', 'Tab', 'space', 'Tab', 'Tab', 'Tab', 'Tab')
    session.expect('gamen-focused', figure.value_probes(d0, e0, ALL_LENGTHS)
                   + ring_probes('DE', de_rect(d0, e0)))
    key(session, 'shift+Up', repeat=10)
    d, e = figure.de_after(UP)
    session.expect('de-moved-by-keys', figure.de_probes(d, e) + figure.no_de_probes(d0, e0)
                   + figure.value_probes(d, e, ALL_LENGTHS) + ring_probes('DE', de_rect(d, e)))

    key(session, 'Tab')                    # 初期画面: Ctrl+Space is the input method's, not its
    key(session, 'ctrl+space')
    key(session, 'shift+space')
    session.expect('ctrl-space', figure.de_probes(d, e) + ring_probes('初期画面', figure.CONTROLS['初期画面']))
    key(session, 'Tab', 'Tab')             # 終了, ＤＦ
    key(session, 'Return')
    session.expect('df-by-enter', figure.df_probes(d, avoid=[figure.value_box(c) for c in
                                                              figure.value_labels(d, e).values()]))
    key(session, 'shift+Tab', repeat=3)    # 終了, 初期画面, then the copy's stop
    shift = figure.shift_onto_a(d)
    key(session, 'Right')                  # the copy is made, and moves by the first step
    made = figure.copy_corners(d, (1, 0))
    session.expect('copy-made-by-keys', figure.copy_probes(made))
    for name, step in copy_steps(shift)[1:]:
        key(session, name)
    moved = figure.copy_corners(d, shift)
    session.expect('copy-on-a-by-keys', figure.copy_probes(moved))
    key(session, 'shift+Tab')              # back to DE's stop: the ring leaves the copy
    return d, shift


def copy_steps(shift):
    """The keys that lay the copy's D onto A, with the step each makes: Shift moves ten."""
    right, up = shift[0] - 1, -shift[1]
    steps = [('Right', (1, 0))]
    steps += [('shift+Right', (10, 0))] * (right // 10) + [('Right', (1, 0))] * (right % 10)
    steps += [('shift+Up', (0, -10))] * (up // 10) + [('Up', (0, -1))] * (up % 10)
    return steps


def by_mouse(session, d, shift):
    """The same lesson by mouse, each step a move of the same size."""
    for name in ('ＤＥ', '長さ１', '長さ２'):
        session.click_rect(figure.CONTROLS[name])
    grab = (400, figure.DE_Y + 8)
    session.drag([figure.client((grab[0], grab[1] - 10 * k)) for k in range(11)])
    session.click_rect(figure.CONTROLS['ＤＦ'])
    centre = figure.copy_centre(d, figure.f_of(d))
    at = (round(centre[0]), round(centre[1]))
    path = [at]
    for _, (dx, dy) in copy_steps(shift):
        path.append((path[-1][0] + dx, path[-1][1] + dy))
    session.drag([figure.client(p) for p in path])
    session.expect('copy-on-a-by-mouse', figure.copy_probes(figure.copy_corners(d, shift)))


def figure_differences(a, b):
    """How many pixels of gamen's drawing area differ between two shots, and the first few."""
    left, top = figure.client((0, 0))
    rect = (left, top, left + harness.SURFACE_SIZE[0], top + harness.SURFACE_SIZE[1])
    differ = [(x, y) for (x, y, c), (_, _, k) in zip(a.pixels(rect), b.pixels(rect)) if c != k]
    return len(differ), differ[:5]


def enter_held(session):
    """Enter held down on ＤＥ: DE is shown at the press and stays shown while the key repeats."""
    session.x('xdotool', 'windowfocus', '--sync', str(session.window))
    key(session, 'Tab', repeat=3)          # 終了, メモ, ＤＥ
    session.expect('de-focused-for-enter', ring_probes('ＤＥ', figure.CONTROLS['ＤＥ']))
    shown = figure.de_probes(*figure.de_after(0))
    session.x('xdotool', 'keydown', 'Return')
    try:
        session.expect('de-shown-by-enter', shown)
        end = time.monotonic() + HOLD
        while time.monotonic() < end:
            shot = session.screenshot()
            problems = [p for p in (probe.check(shot) for probe in shown) if p]
            if problems:
                path = session.save(shot, 'enter-held-FAILED')
                raise AssertionError('Enter held pressed ＤＥ again (%s): %s' % (path, problems))
    finally:
        session.x('xdotool', 'keyup', 'Return')
    session.expect('de-shown-after-enter', shown)


def main():
    args = harness.parse_args(__doc__)
    artifacts = harness.artifact_dir(args, 'keys')
    with harness.Session(args.program, artifacts, args.screen, args.scale) as session:
        d, shift = by_keys(session)
        key(session, 'shift+Tab')          # to 表示: the ring leaves gamen to the figure alone
        keys_shot = session.expect('keys-figure', figure.copy_probes(figure.copy_corners(d, shift)))
    artifacts = harness.artifact_dir(args, 'enter-held')
    with harness.Session(args.program, artifacts, args.screen, args.scale) as session:
        enter_held(session)
    artifacts = harness.artifact_dir(args, 'mouse')
    with harness.Session(args.program, artifacts, args.screen, args.scale) as session:
        by_mouse(session, d, shift)
        mouse_shot = session.expect('mouse-figure', [])
    n, first = figure_differences(keys_shot, mouse_shot)
    assert n == 0, '%d pixels of gamen differ from the same drags by mouse, first %s' % (n, first)
    print('the lesson by keys: the same figure as by mouse, the ring seen')


if __name__ == '__main__':
    harness.run(main)
