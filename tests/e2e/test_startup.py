"""Start-up: the window, its first picture, and the two ways of ending the program; and a
screen that Qt cannot paint on at all."""

import time

import figure
import harness

ALIVE_FOR = 1.5  # seconds that the program must keep running with nothing painted


def quit_button(session):
    session.click_rect(figure.CONTROLS['終了'])


def delete_window(session):
    harness.send_delete_window(session.xvfb.number, session.window)


ENDINGS = [('quit button', quit_button), ('WM_DELETE_WINDOW', delete_window)]


def check_window(session):
    name = session.window_name()
    assert name == harness.TITLE, 'window title is %r, not %r' % (name, harness.TITLE)
    size = session.client_size()
    assert size == harness.CLIENT_SIZE, 'client area is %s, not %s' % (size, harness.CLIENT_SIZE)


class UnpaintedSession(harness.Session):
    """A screen of 8-bit colours: Qt paints nothing there, but the program must keep running."""

    def wait_painted(self):
        time.sleep(ALIVE_FOR)
        code = self.app.poll()
        assert code is None, 'on an 8-bit screen the program ended with status %s' % code


def main():
    args = harness.parse_args(__doc__)
    for label, end in ENDINGS:
        folder = harness.artifact_dir(args, label.replace(' ', '-'))
        with harness.Session(args.program, folder) as session:
            check_window(session)
            session.expect('start-up', figure.triangle_only())
            end(session)
            code = session.wait_exit()
            assert code == 0, 'ending by %s: exit code %s, expected 0' % (label, code)
    with UnpaintedSession(args.program, harness.artifact_dir(args, 'depth-8'), depth=8) as session:
        delete_window(session)
        code = session.wait_exit()
        assert code == 0, 'on an 8-bit screen: exit code %s, expected 0' % code


if __name__ == '__main__':
    harness.run(main)
