"""The controls' captions under a desktop theme of other colours: a dark one and a high-contrast one,
through qt6ct, each caption at 4.5:1 at least against what it stands on, greyed or not."""

import os
import shutil
import tempfile
import time

import figure
import harness

# qt6ct's colour scheme: its 21 roles in Qt's order, for the active, inactive and disabled states.
ROLES = ('WindowText Button Light Midlight Dark Mid Text BrightText ButtonText Base Window Shadow '
         'Highlight HighlightedText Link LinkVisited AlternateBase NoRole ToolTipBase ToolTipText '
         'PlaceholderText').split()
SCHEMES = {
    # A dark theme as qt6ct ships them: white text on dark grey.
    'dark': dict(WindowText='#ffffff', Button='#424245', Light='#979797', Midlight='#5e5c5b',
                 Dark='#302f2e', Mid='#4a4947', Text='#ffffff', BrightText='#ffffff',
                 ButtonText='#ffffff', Base='#3d3d3d', Window='#222020', Shadow='#e7e4e0',
                 Highlight='#12608a', HighlightedText='#f9f9f9', disabled='#808080'),
    # High contrast: white and yellow on black.
    'high-contrast': dict(WindowText='#ffffff', Button='#000000', Light='#ffffff',
                          Midlight='#ffffff', Dark='#ffffff', Mid='#ffffff', Text='#ffffff',
                          BrightText='#ffff00', ButtonText='#ffffff', Base='#000000',
                          Window='#000000', Shadow='#ffffff', Highlight='#ffff00',
                          HighlightedText='#000000', disabled='#00ff00'),
}
MIN_CONTRAST = 4.5
LABELS = {'太字': (488, 10, 24, 12), '細字': (488, 26, 24, 12)}
PEN_NAMES = ['赤色', '黄色', '青色', '消しゴム'] * 2


def scheme_text(colours):
    def row(disabled):
        return ', '.join('#ff' + (colours['disabled'] if disabled and role in (
            'WindowText', 'Text', 'ButtonText') else colours.get(role, '#808080'))[1:]
            for role in ROLES)
    return ('[ColorScheme]\nactive_colors=%s\ninactive_colors=%s\ndisabled_colors=%s\n'
            % (row(False), row(False), row(True)))


def theme_env(folder, name):
    """XDG_CONFIG_HOME with qt6ct set to the scheme, in the Fusion style."""
    config = os.path.join(folder, 'qt6ct')
    os.makedirs(config, exist_ok=True)
    scheme = os.path.join(config, name + '.conf')
    with open(scheme, 'w') as f:
        f.write(scheme_text(SCHEMES[name]))
    with open(os.path.join(config, 'qt6ct.conf'), 'w') as f:
        f.write('[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n'
                % scheme)
    return {'QT_QPA_PLATFORMTHEME': 'qt6ct', 'XDG_CONFIG_HOME': folder}


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def caption_areas():
    """(name, logical rect of the caption's text) for every captioned control."""
    areas = []
    for name, (x, y, w, h) in figure.CONTROLS.items():
        if name.startswith('長さ'):   # a check box: the caption right of its box
            areas.append((name, (x + 20, y + 4, x + w, y + h - 4)))
        else:
            areas.append((name, (x + 8, y + 9, x + w - 8, y + h - 9)))
    for name, ((x, y, w, h), _, _) in zip(PEN_NAMES, figure.PENS):
        areas.append(('%s at (%d, %d)' % (name, x, y), (x + 20, y + 2, x + w, y + h - 2)))
    for name, (x, y, w, h) in LABELS.items():
        areas.append((name, (x, y, x + w, y + h)))
    return areas


def check_captions(shot, state):
    """Each caption's strongest pixel against the colour it stands on, its commonest one."""
    faults = []
    for name, rect in caption_areas():
        counts = shot.colours(rect)
        ground = counts.most_common(1)[0][0]
        ink = max(counts, key=lambda c: contrast(c, ground))
        ratio = contrast(ink, ground)
        if ratio < MIN_CONTRAST:
            faults.append('%s (%s): %s on %s, %.2f:1' % (name, state, ink, ground, ratio))
    return faults


def main():
    args = harness.parse_args(__doc__)
    if not shutil.which('qt6ct'):
        raise AssertionError('qt6ct is missing (package qt6ct)')
    faults = []
    for name in SCHEMES:
        folder = harness.artifact_dir(args, name)
        with tempfile.TemporaryDirectory() as config:
            env = theme_env(config, name)
            with harness.Session(args.program, folder, screen=args.screen, scale=args.scale,
                                 env=env) as session:
                shot = session.screenshot()
                session.save(shot, 'start-up')
                faults += check_captions(shot, name + ', at the start')
                for caption in ('ＤＥ', 'メモ'):
                    session.click_rect(figure.CONTROLS[caption])
                time.sleep(0.3)
                shot = session.expect('de-and-memo',
                                      figure.de_probes(figure.D_START, figure.E_START))
                faults += check_captions(shot, name + ', with DE and the pen')
    assert not faults, 'captions under 4.5:1:\n  ' + '\n  '.join(faults)


if __name__ == '__main__':
    harness.run(main)
