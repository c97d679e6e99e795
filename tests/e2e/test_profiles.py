"""The colour profiles in the window on a real X server: each chosen by the command-line option,
the whole figure with ink of each pen measured on the screen's pixels, also as pupils of each kind
of colour blindness see them, and DF's dashes read along its line; the choice in the 表示 panel by
keys and by pointer, kept over a restart."""

import math
import os
import time

import figure
import harness
import vision
import xscreen
from harness import DESIGN

PROFILES = {p['key']: p for p in DESIGN['profiles']}
ELEMENTS = {e['name']: i for i, e in enumerate(DESIGN['elements'])}
VIEW = tuple(DESIGN['view']['place'])
D, E = figure.D_START, figure.E_START
F = figure.f_of(D)
COPY_GRAB, COPY_MOVE = (216, 481), (250, -20)
INK_ROWS = {4: 30, 5: 50, 6: 70}  # the bold red, yellow and blue pens, across the empty top left
PROBE_X = 150


def look(profile, name):
    return profile['elements'][ELEMENTS[name]][0][1]


def along(p, q, distance):
    length = math.dist(p, q)
    return (p[0] + (q[0] - p[0]) * distance / length, p[1] + (q[1] - p[1]) * distance / length)


def full_figure(session):
    """Every part of the figure, the copy dragged aside, and a stroke of each bold pen."""
    for caption in ('ＤＥ', '長さ１', '長さ２', 'ＤＦ', 'Hint1', 'Hint2'):
        session.click_rect(figure.CONTROLS[caption])
    (gx, gy), (mx, my) = COPY_GRAB, COPY_MOVE
    session.drag([figure.client((gx + mx * k / 10, gy + my * k / 10)) for k in range(11)])
    session.click_rect(figure.CONTROLS['メモ'])
    for pen, y in INK_ROWS.items():
        session.click_rect(figure.PENS[pen][0])
        session.drag([figure.client((x, y)) for x in range(40, 301, 20)])
    session.click_rect(figure.CONTROLS['メモ'])


def nearest(shot, point, colour):
    """The screen pixel next to a surface point nearest to `colour`: where a line covers it."""
    cx, cy = figure.client(point)
    px, py = shot.device(cx, cy)
    return min(((px + dx, py + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)),
               key=lambda p: vision.delta_e(shot.pixel_at(*p), colour))


def measure(session, key, shot):
    """Every part in its colour, standing out from the board in every vision; DF dashed."""
    profile = PROFILES[key]
    board = tuple(profile['surfaceColor'])
    half_dash = look(profile, 'Line4(2)')['dash'][0] / 2
    lines = {  # what: surface point, the element whose look it is
        'side BC': (figure.lerp(figure.B, figure.C, 0.75), 'Line1(1)'),
        'DE': (figure.lerp(D, E, 0.3), 'Line2(1)'),
        'DF': (along(F, D, half_dash), 'Line4(2)'),
        'hint DB': (along(D, figure.B, half_dash + 16), 'Line4(0)'),
        "the copy's DB": (figure.mid((D[0] + COPY_MOVE[0], D[1] + COPY_MOVE[1]),
                                     (figure.B[0] + COPY_MOVE[0], figure.B[1] + COPY_MOVE[1])),
                          'Line6(0)'),
    }
    expected = {what: tuple(look(profile, name)['color']) for what, (_, name) in lines.items()}
    points = {what: point for what, (point, _) in lines.items()}
    for (pen, y), (_, ink) in zip(INK_ROWS.items(), profile['ink'][1:]):
        what = 'ink of pen %d' % pen
        expected[what], points[what] = tuple(ink), (PROBE_X, y)
    problems = []
    cx, cy = figure.client((60, 600))
    if shot.pixel(cx, cy) != board:
        problems.append('the board is %s, not %s' % (shot.pixel(cx, cy), board))
    at = {}
    for what, colour in expected.items():
        at[what] = nearest(shot, points[what], colour)
        drawn = shot.pixel_at(*at[what])
        if drawn != colour:
            problems.append('%s drawn %s, not %s' % (what, drawn, colour))
    # Text: many of the pixels within each label's box in its colour.
    d_letter, _ = figure.letter_corners(D, E)
    labels = {'Ｄ': (d_letter, figure.LETTER_PX, 'Label3(1)'),
              'Ｆ': ((F[0], F[1] + 5), figure.LETTER_PX, 'Label4')}
    for name, corner in figure.value_labels(D, E).items():
        labels[name] = (corner, figure.VALUE_PX,
                        'Label8(%d)' % {'AD': 0, 'AE': 1, 'DB': 4, 'EC': 5}[name])
    for what, ((left, top), size, name) in labels.items():
        colour = tuple(look(profile, name)['color'])
        n = shot.count(figure.surface_rect(left + 1, top + 1, left + size, top + size), colour, 0)
        if n < 20 * session.scale ** 2:
            problems.append('%s: %d pixels of %s' % (what, n, colour))
        expected[what] = colour
    # The screenshot seen in each vision.
    for v in vision.VISIONS:
        seen = xscreen.Shot(shot.width, shot.height, vision.simulate_rgb(shot.rgb, v), shot.origin,
                            shot.scale)
        if v != 'normal':
            session.save(seen, '%s-%s' % (key, v))
        seen_board = seen.pixel(cx, cy)
        colours = {what: seen.pixel_at(*p) for what, p in at.items()}
        for what, c in colours.items():
            if vision.contrast(c, seen_board) < 3:
                problems.append('%s, %s: %.2f : 1' % (what, v, vision.contrast(c, seen_board)))
        for what in ('AD', 'DB', 'Ｄ', 'Ｆ'):
            c = vision.simulate(expected[what], v)
            if vision.contrast(c, seen_board) < 4.5:
                problems.append('%s, %s: %.2f : 1' % (what, v, vision.contrast(c, seen_board)))
        for a, b in (('DE', 'DF'), ("the copy's DB", 'hint DB'), ("the copy's DB", 'DE'),
                     ('ink of pen 4', 'ink of pen 5'), ('ink of pen 4', 'ink of pen 6'),
                     ('ink of pen 5', 'ink of pen 6')):
            if vision.delta_e(colours[a], colours[b]) < 20:
                problems.append('%s and %s, %s: ΔE %.1f' % (a, b, v,
                                                            vision.delta_e(colours[a], colours[b])))
    problems += dash_problems(shot, look(profile, 'Line4(2)'))
    return problems


def dash_problems(shot, df):
    """DF read from F along its centre: dashes and gaps of the profile's lengths."""
    colour = tuple(df['color'])
    dash, gap = df['dash']
    length = math.dist(F, D)
    ux, uy = (D[0] - F[0]) / length, (D[1] - F[1]) / length
    runs, in_dash, run = [], True, 0
    for i in range(int(length * 0.4 * 10)):
        s = i / 10
        covered = False
        for across in (-0.5, 0, 0.5):
            cx, cy = figure.client((F[0] + ux * s - uy * across, F[1] + uy * s + ux * across))
            covered = covered or vision.delta_e(shot.pixel(cx, cy), colour) < 5
        if covered != in_dash:
            runs.append(run)
            run, in_dash = 0, covered
        run += 1
    if dash == 0:
        return [] if len(runs) == 0 else ['DF is not solid: runs %s' % runs]
    if len(runs) < 4:
        return ['DF shows %d runs, not dashes' % len(runs)]
    problems = []
    for i, r in enumerate(runs[1:-1], start=1):
        want = dash + df['width'] if i % 2 == 0 else gap - df['width']
        if abs(r / 10 - want) > 1.5:
            problems.append('run %d of DF is %.1f pixels, not %d' % (i, r / 10, want))
    return problems


def board_probe(key):
    board, side = harness.profile_colours(key)
    ox, oy = harness.SURFACE_OFFSET
    return [xscreen.colour_at('the board of %s' % key, ox + 60, oy + 600, board, 0, radius=0)]


def key(session, *keys):
    session.x('xdotool', 'key', '--delay', '40', *keys)


def main():
    args = harness.parse_args(__doc__)
    screen = dict(screen=args.screen, scale=args.scale)

    # Each profile from the command line, the whole figure measured.
    for profile in PROFILES:
        folder = harness.fresh_artifact_dir(args, profile)
        with harness.Session(args.program, folder, args=['--colors=' + profile],
                             profile=profile, **screen) as session:
            full_figure(session)
            ink = PROFILES[profile]['ink'][3][1]
            shot = session.expect('full-figure', [xscreen.colour_at(
                'blue ink', *figure.client((PROBE_X, INK_ROWS[6])), tuple(ink), 0)])
            if profile != 'standard':
                problems = measure(session, profile, shot)
                if problems:
                    raise AssertionError('%s:\n  %s' % (profile, '\n  '.join(problems)))
            else:
                # The design's own: DF solid.
                problems = dash_problems(shot, {'color': figure.BLUE, 'dash': [0, 0], 'width': 2})
                if problems:
                    raise AssertionError(problems)

    # By keys alone: from 初期画面 Tab passes 終了, メモ, ＤＥ and the board's two pictures to 表示;
    # Space opens the panel, Down chooses, Escape closes. Kept over a restart; the option wins over
    # it and is not kept.
    folder = harness.fresh_artifact_dir(args, 'keys')
    with harness.Session(args.program, folder, **screen) as session:
        key(session, *['Tab'] * 6, 'space')
        panel = open_panel(session)
        key(session, 'Down')
        session.expect('chosen-by-keys', board_probe('colour-vision'))
        key(session, 'Escape')
        wait_closed(session)
        # Enter opens it again, on the profile chosen.
        key(session, 'Return')
        panel = open_panel(session)
        key(session, 'Escape')
        wait_closed(session)
    with harness.Session(args.program, folder, profile='colour-vision', **screen) as session:
        session.expect('kept-after-restart', board_probe('colour-vision'))
    with harness.Session(args.program, folder, args=['--colors', 'projector'], profile='projector',
                         **screen) as session:
        session.expect('option-wins', board_probe('projector'))
    with harness.Session(args.program, folder, args=['--colors=nonsense'], profile='colour-vision',
                         **screen) as session:
        session.expect('unknown-option-left-aside', board_probe('colour-vision'))

    # By pointer: a click on 表示, a click on the last choice of the panel.
    folder = harness.fresh_artifact_dir(args, 'pointer')
    with harness.Session(args.program, folder, **screen) as session:
        session.click_rect(VIEW)
        left, top, width, height = open_panel(session)
        if not (left + width <= session.origin[0] + session.size[0]
                and top >= session.screen_point(*VIEW[:2])[1]):
            raise AssertionError('the panel is at %s, not below 表示' % ((left, top, width, height),))
        # Three choices under the row's title, evenly spaced, the panel's first row: the last about
        # 99 pixels below its top, whatever rows come below it.
        x, y = left + 30 * session.scale, top + 99 * session.scale
        session.x('xdotool', 'mousemove', str(x), str(y), 'click', '1')
        session.expect('chosen-by-pointer', board_probe('projector'))
    with harness.Session(args.program, folder, profile='projector', **screen) as session:
        session.expect('kept-after-restart', board_probe('projector'))


def panels(session):
    windows = session.x('xdotool', 'search', '--onlyvisible', '--class', 'velmora').split()
    return [int(w) for w in windows if int(w) != session.window]


def open_panel(session):
    """Waits for the panel, keeps a picture of it, and gives its place on the screen."""
    for _ in range(100):
        found = panels(session)
        if found:
            break
        time.sleep(0.05)
    else:
        raise AssertionError('no panel opened')
    out = session.x('xdotool', 'getwindowgeometry', '--shell', str(found[0])).decode()
    geometry = dict(line.split('=') for line in out.split())
    time.sleep(0.3)  # painted
    width, height, rgb = xscreen.parse_xwd(session.x('xwd', '-id', str(found[0]), '-silent'))
    session.shots += 1
    with open(os.path.join(session.artifacts, '%02d-panel.png' % session.shots), 'wb') as out:
        out.write(xscreen.png_bytes(width, height, rgb))
    return tuple(int(geometry[k]) for k in ('X', 'Y', 'WIDTH', 'HEIGHT'))


def wait_closed(session):
    for _ in range(100):
        if not panels(session):
            return
        time.sleep(0.05)
    raise AssertionError('Escape left the panel open')


if __name__ == '__main__':
    harness.run(main)
