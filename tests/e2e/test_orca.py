"""What Orca speaks of the lesson, read from its debug log: it runs with the program on a private
D-Bus session and accessibility bus. By keys: the lengths as 線分ＤＥ gets the focus and after each
of three steps, the copy's place as Tab brings the focus to its stop; by the mouse: the lengths
after DE is dragged; the memo's undo and redo by their keys, wherever the focus is."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unicodedata

import figure
import harness
from test_accessibility import lengths, missing_tools

HEAR_TIMEOUT = 15
TAB_LIMIT = 30              # more than the controls
ROLES = ('button', 'check box', 'radio button', 'slider')
# Three key steps; the lengths read alike after a step of one pixel, and are spoken all the same.
KEY_STEPS = [('Up', -1), ('shift+Up', -10), ('Down', 1)]
GRAB = (400, 420)           # inside the band around DE
DRAG = 60
# Two strokes on gamen; then the board's keys and what Orca says of each step.
MEMO_STROKES = [[(100, 100), (300, 140)], [(120, 200), (260, 90)]]
UNDO_REDO = [('ctrl+z', '元に戻しました。あと1回戻せます'),
             ('ctrl+z', '元に戻しました。これ以上は戻せません'),
             ('ctrl+shift+z', 'やり直しました。あと1回やり直せます'),
             ('ctrl+y', 'やり直しました。これ以上はやり直せません')]


SPEECHD_MODULES = '/usr/lib/speech-dispatcher-modules'
# Speech Dispatcher's generic module, writing each message as a line of a file instead of saying
# it; in UTF-8 for every language that Orca may ask for.
SPEECHD_CONF = ('AddModule "file" "sd_generic" "file.conf"\nDefaultModule file\n'
                'AudioOutputMethod "libao"\nLogLevel 5\n')
FILE_MODULE = """GenericExecuteSynth "printf '%%s\\\\n' \\'$DATA\\' >> %s"
""" + ''.join('GenericLanguage "%s" "%s" "utf-8"\nAddVoice "%s" "MALE1" "file"\n' % (lang, lang, lang)
              for lang in ('c', 'en', 'en-us', 'ja'))


def plain(text):
    """Text as the speech server hands it on: with full-width letters and signs as plain ones."""
    return unicodedata.normalize('NFKC', text)


class Orca:
    """Orca with a speech server of its own that writes what it is given to a file."""

    def __init__(self, env, folder):
        self.folder = folder
        self.spoken = os.path.join(env['HOME'], 'spoken.txt')
        conf = os.path.join(env['HOME'], 'speechd')
        os.makedirs(os.path.join(conf, 'modules'))
        with open(os.path.join(conf, 'speechd.conf'), 'w') as out:
            out.write(SPEECHD_CONF)
        with open(os.path.join(conf, 'modules', 'file.conf'), 'w') as out:
            out.write(FILE_MODULE % self.spoken)
        socket = os.path.join(env['XDG_RUNTIME_DIR'], 'speechd.sock')
        self.out = open(os.path.join(folder, 'orca.log'), 'wb')
        self.server = harness._start(
            ['speech-dispatcher', '--run-single', '--timeout', '0', '--config-dir', conf,
             '--module-dir', SPEECHD_MODULES, '--communication-method', 'unix_socket',
             '--socket-path', socket, '--pid-file', os.path.join(conf, 'pid'),
             '--log-dir', folder], env=env, stdout=self.out, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + harness.START_TIMEOUT
        while not os.path.exists(socket):
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise AssertionError('Speech Dispatcher did not start (see orca.log)')
            time.sleep(0.1)
        # Orca's debug log, for a person to read: it is written out when Orca ends.
        self.proc = harness._start(
            ['orca', '--replace', '--debug-file', os.path.join(folder, 'orca-debug.log')],
            env=dict(env, SPEECHD_ADDRESS='unix_socket:' + socket),
            stdout=self.out, stderr=subprocess.STDOUT)
        self.heard = 0      # utterances already matched

    def utterances(self):
        try:
            with open(self.spoken, encoding='utf-8', errors='replace') as spoken:
                return [plain(line) for line in spoken.read().splitlines()]
        except FileNotFoundError:
            return []

    def hear(self, what, wanted):
        """Waits until Orca has spoken `wanted` (a text, or a test of one) after what it had spoken
        before; returns that utterance."""
        test = wanted if callable(wanted) else (lambda said: plain(wanted) in said)
        deadline = time.monotonic() + HEAR_TIMEOUT
        while True:
            said = self.utterances()
            for i in range(self.heard, len(said)):
                if test(said[i]):
                    self.heard = i + 1
                    return said[i]
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError('Orca never said %s; it said after %s: %s'
                                     % (what, said[:self.heard][-1:],
                                        said[self.heard:] or '(nothing)'))
            time.sleep(0.1)

    def stop(self):
        harness._stop(self.proc)
        harness._stop(self.server)
        self.out.close()
        if os.path.exists(self.spoken):
            shutil.copy(self.spoken, self.folder)


def copy_place(d, step):
    """The copy's place as spoken, its Ｄ at triangle DBF's after `step` (dx, dy)."""
    dx, dy = round(d[0] + step[0] - figure.A[0]), round(d[1] + step[1] - figure.A[1])
    parts = []
    if dx:
        parts.append('%s%dピクセル' % ('左へ' if dx < 0 else '右へ', abs(dx)))
    if dy:
        parts.append('%s%dピクセル' % ('上へ' if dy < 0 else '下へ', abs(dy)))
    return 'コピーのＤはＡから' + '、'.join(parts)


def main():
    args = harness.parse_args(__doc__)
    missing = missing_tools() + ([] if shutil.which('orca') else ['orca (package orca)'])
    if missing:
        raise AssertionError('missing tools: %s' % ', '.join(missing))
    artifacts = harness.artifact_dir(args, 'orca')
    home = tempfile.mkdtemp(prefix='velmora-orca-')
    try:
        private = {'HOME': home, 'XDG_RUNTIME_DIR': os.path.join(home, 'run'),
                   'XDG_CONFIG_HOME': os.path.join(home, 'config'),
                   'XDG_DATA_HOME': os.path.join(home, 'data'),
                   'XDG_CACHE_HOME': os.path.join(home, 'cache')}
        os.mkdir(private['XDG_RUNTIME_DIR'], 0o700)
        daemon, private['DBUS_SESSION_BUS_ADDRESS'] = harness.start_bus(
            home, dict(os.environ, **private), stderr=subprocess.DEVNULL)
        session_env = dict(private, QT_ACCESSIBILITY='1', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
        with harness.Session(args.program, artifacts, args.screen, args.scale,
                             env=session_env) as session:
            orca = Orca(dict(os.environ, DISPLAY=session.xvfb.display, GTK_A11Y='none', **private),
                        artifacts)
            orca.hear('that it is on', 'Screen reader on')
            session.x('xdotool', 'windowfocus', '--sync', str(session.window))
            orca.hear('the first control', '初期画面')

            def keys(*names):
                session.x('xdotool', 'key', '--delay', '150', *names)

            def tab_to(wanted, key='Tab'):
                """Presses Tab (or Shift+Tab) until Orca announces the control `wanted`."""
                for _ in range(TAB_LIMIT):
                    keys(key)
                    said = orca.hear('a control after %s' % key, lambda said: any(
                        role in said for role in ROLES))
                    if plain(wanted) in said:
                        return
                raise AssertionError('%s never reached %s' % (key, wanted))

            # DE, 長さ１ and 長さ２ shown; Tab goes round to the figure's first stop.
            for control in ('ＤＥ push button', '長さ１ check box', '長さ２ check box'):
                tab_to(control)
                keys('space')
            d, e = figure.de_after(0)
            session.expect('lengths-shown', figure.de_probes(d, e) + figure.value_probes(
                d, e, ('AD', 'AE', 'DB', 'EC')))
            tab_to('線分ＤＥ slider')
            orca.hear('the lengths at the focus', lengths(d, e))
            moved = 0
            for key, step in KEY_STEPS:
                keys(key)
                moved += step
                d, e = figure.de_after(moved)
                orca.hear('the lengths after %s' % key, lengths(d, e))

            # ＤＦ shown, then back round to the figure: Shift+Tab comes to the copy's stop first.
            tab_to('ＤＦ push button')
            keys('space')
            session.expect('df-shown', figure.df_probes(d))
            tab_to('三角形ＤＢＦのコピー slider', 'shift+Tab')
            orca.hear('that there is no copy yet', 'コピーはまだありません')
            keys('Left')
            orca.hear('the copy made and moved', copy_place(d, (-1, 0)))
            keys('shift+Tab')
            orca.hear('the stop DE again', '線分ＤＥ slider')
            keys('Tab')
            orca.hear('the copy\'s stop after Tab', '三角形ＤＢＦのコピー slider')
            orca.hear('the copy\'s place after Tab', copy_place(d, (-1, 0)))

            # A drag of DE by the mouse, from the copy's stop: the lengths where it is let go.
            grab = (GRAB[0], GRAB[1] + moved)
            session.press(*figure.client(grab))
            for k in range(1, 5):
                session.move(*figure.client((grab[0], grab[1] + DRAG * k / 4)))
            session.release()
            d, e = figure.de_after(moved + DRAG)
            session.expect('de-dragged', figure.de_probes(d, e))
            orca.hear('the lengths after the drag', lengths(d, e))

            # The memo's undo and redo by keys, the focus on メモ and not on their controls: each
            # step is spoken with how many are left.
            session.click_rect(figure.CONTROLS['メモ'])
            orca.hear('the memo pen on', 'メモ')
            for way in MEMO_STROKES:
                session.drag([figure.client(p) for p in way])
            for chord, said in UNDO_REDO:
                keys(chord)
                orca.hear('the step of %s' % chord, said)
            said = orca.utterances()
            orca.stop()
        harness._stop(daemon)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print('Orca said %d utterances, the last: %s' % (len(said), said[-1]))


if __name__ == '__main__':
    harness.run(main)
