"""Start-up to the main menu drawn on a real display, against a bare Qt
program showing one dialog with a label and a push button.

    desktop_startup_bench.py PROGRAM_PROBE BARE_PROBE [RUNS [TWO_WINDOW_PROBE]]

Needs DISPLAY and TAVREL_DESKTOP_FBDIR (Xvfb's -fbdir folder), as
scripts/bench.sh sets them. A first run of each probe shows what its window
looks like once drawn; each timed run lasts from the process start until the
screen file holds exactly that picture, then the process is ended and the
screen is let go back to empty. Prints the medians and their ratio, and for
the record that of a bare program that maps two windows as the program does.
"""
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time


POINTER_ROWS = 40


class ScreenFile:
    """Rows of Xvfb's screen file, read without decoding the pixels."""

    def __init__(self, path):
        self.fd = os.open(path, os.O_RDONLY)
        h = struct.unpack(">25I", os.pread(self.fd, 100, 0))
        self.width, self.height, self.stride = h[4], h[5], h[12]
        self.step = h[11] // 8
        self.start = h[0] + h[19] * 12

    def rows(self, top, bottom):
        return os.pread(self.fd, (bottom - top) * self.stride, self.start + top * self.stride)

    def drawn_box(self):
        """The rows and columns that are not black, or None. The pointer,
        which Xvfb draws into the file, waits in the top left corner, above
        the rows looked at; windows open centred."""
        data = self.rows(0, self.height)
        black = bytes(self.stride)
        rows = [y for y in range(POINTER_ROWS, self.height) if data[y * self.stride:(y + 1) * self.stride] != black]
        if not rows:
            return None
        left, right = self.width, 0
        for y in rows:
            line = data[y * self.stride:(y + 1) * self.stride].rstrip(b"\0")
            stripped = len(line) - len(line.lstrip(b"\0"))
            left, right = min(left, stripped // self.step), max(right, (len(line) + self.step - 1) // self.step)
        return rows[0], rows[-1] + 1, left, right


def wait(what, probe, timeout, step=0.0005):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            sys.exit(f"desktop start-up bench: {what} did not come within {timeout} s")
        time.sleep(step)


def settled_picture(screen, program, env):
    """Starts the probe once and keeps the rows of the screen it fills once
    they no longer change."""
    p = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait(f"{program}'s window", screen.drawn_box, 20, 0.05)
    last, same_since = None, time.monotonic()
    while time.monotonic() - same_since < 1.0:
        box = screen.drawn_box()
        if box != last:
            last, same_since = box, time.monotonic()
        time.sleep(0.05)
    top, bottom, _, _ = last
    picture = screen.rows(top, bottom)
    stop(p, screen)
    return top, bottom, picture


def stop(process, screen):
    process.kill()
    process.wait()
    wait("the empty screen", lambda: screen.drawn_box() is None, 10, 0.01)


def timed(screen, program, env, top, bottom, picture):
    start = time.monotonic()
    p = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait(f"{program}'s window drawn", lambda: screen.rows(top, bottom) == picture, 20)
    took = (time.monotonic() - start) * 1000
    stop(p, screen)
    return took


def main():
    program, bare = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    two = sys.argv[4] if len(sys.argv) > 4 else None
    probes = [p for p in (program, bare, two) if p]
    screen = ScreenFile(os.path.join(os.environ["TAVREL_DESKTOP_FBDIR"], "Xvfb_screen0"))
    folder = tempfile.mkdtemp(prefix="tavrel-desktop-startup-")
    with open(os.path.join(folder, "NTAVREL.INI"), "w") as f:
        f.write(f"[NTAVRELDIR]\nPATH={folder}\nIDXFILE={folder}/catalogue.cat\n")
    run_dir = os.path.join(folder, "run")
    os.mkdir(run_dir, 0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=folder, XDG_RUNTIME_DIR=run_dir, QT_QPA_PLATFORM="xcb")
    # The pointer is drawn into the screen file: out of the way.
    subprocess.run(["xdotool", "mousemove", "0", "0"], check=False)
    pictures = {p: settled_picture(screen, p, env) for p in probes}
    times = {p: [] for p in probes}
    for _ in range(runs):
        for p in probes:
            times[p].append(timed(screen, p, env, *pictures[p]))
    a, b = statistics.median(times[program]), statistics.median(times[bare])
    print(f"start-up to the main menu drawn on the real display: {a:.1f} ms (median of {runs})")
    print(f"bare Qt program, one dialog with a label and a button, drawn: {b:.1f} ms")
    print(f"ratio: {a / b:.2f}")
    if two:
        t = statistics.median(times[two])
        print(f"bare Qt program mapping two windows as the program does, drawn: {t:.1f} ms, ratio {t / b:.2f}")


if __name__ == "__main__":
    main()
