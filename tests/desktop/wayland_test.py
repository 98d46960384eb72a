"""The keyboard-only Create on Wayland: the program on Qt's wayland platform
in weston, with real key presses, and the document and the index line byte
for byte.

Weston's headless backend has no input device at all, and the plugin that
injects input in weston's own tests is not part of Debian's package; so
weston runs with its x11 backend, as a window on the stage's Xvfb. The keys
go through XTest to weston's window and from weston to the program over the
Wayland protocol; the screen is still read from Xvfb's framebuffer file.
Wayland has no window positions or names a client can read, so a dialog is
known on the screen by its client area: a band of dialog grey exactly its
template's width (with the frame that Qt draws round it here).
"""
import datetime
import re
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402
import create_test as c  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
QT_WAYLAND_PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


GREY_RUN = re.compile(rb"(?:\xc0\xc0\xc0)+")


def grey_runs(image):
    """How many rows hold a run of dialog grey of each length, the run
    bounded by other colours: a dialog's client area shows as rows of its
    exact width above and below its controls."""
    counts = {}
    stride = image.width * 3
    for y in range(0, image.height, 4):  # every fourth row is enough to see a dialog
        row = image.rgb[y * stride:(y + 1) * stride]
        for m in GREY_RUN.finditer(row):
            start = m.start() + (-m.start()) % 3  # a run starts on a pixel
            length = (m.end() - start) // 3
            counts[length] = counts.get(length, 0) + 1
    return counts


class Stage:
    def __init__(self, screen):
        self.screen = screen
        self.last = screen.grab()

    def step(self, keys=(), text=None, then=None, timeout=15):
        """Presses keys (or types text), then waits until the screen has
        changed and has stood still, showing a dialog `then` units wide."""
        before = self.last.rgb
        if keys:
            d.key(*keys)
        if text:
            d.type_text(text)
        # Qt draws the window's frame itself on Wayland, in the dialog grey:
        # three pixels on each side join the client area's rows.
        widths = {d.units_to_pixels(then, b, 4) + 6 for b in range(2, 40)} if then else None
        state = {"image": None, "since": 0.0}

        def settled():
            image = self.screen.grab()
            previous = state["image"]
            state["image"] = image
            if image.rgb == before:
                return False
            if previous is None or previous.rgb != image.rgb:
                state["since"] = time.monotonic()
                return False
            return time.monotonic() - state["since"] > 0.3 and (not widths or any(grey_runs(image).get(w, 0) >= 2 for w in widths))
        d.wait_until(f"the screen after {' '.join(keys) or text!r}" + (f", with a dialog {then} units wide" if then else ""),
                     settled, timeout, 0.1)
        self.last = state["image"]


def main():
    if not os.environ.get("TAVREL_DESKTOP_FBDIR"):
        print("no real display: run scripts/test-desktop.sh")
        return d.SKIP
    if not shutil.which("weston") or not os.path.exists(QT_WAYLAND_PLUGIN):
        print("weston or Qt's wayland platform is not installed")
        return d.SKIP
    root = tempfile.mkdtemp(prefix="tavrel-wayland-")
    runtime = os.path.join(root, "run")
    os.mkdir(runtime, 0o700)
    socket_name = "tavrel-stage"
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", "--width=1400", "--height=1100",
                               f"--socket={socket_name}", "--no-config", f"--log={root}/weston.log"],
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        d.wait_until("weston's Wayland socket", lambda: os.path.exists(os.path.join(runtime, socket_name)), 15)
        d.wait_until("weston's window on X", lambda: d.visible_windows(name="^Weston Compositor"), 15)
        time.sleep(1)  # its shell's panel and background
        config = d.scratch_profile(root, os.path.join(HERE, "product"))
        env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket_name,
                   QT_QPA_PLATFORM="wayland")
        env.pop("DISPLAY", None)
        d.xdotool("mousemove", *c.CORNER)
        screen = d.Screen(os.environ["TAVREL_DESKTOP_FBDIR"])
        stage = Stage(screen)
        program = subprocess.Popen([os.path.join(d.build_dir(), "bin", "tavrel")], env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        stage.step(then=254)                                    # the disclaimer
        stage.step(["Return"], then=290)                        # the main menu
        stage.step(["Tab", "Tab", "space"], then=302)           # Create: the category tree
        stage.step(["Down", "Right"])                           # the first category, opened
        stage.step(["Down", "Right"])                           # its document list
        stage.step(["Down"])                                    # the document
        stage.step(["Return"], then=283)                        # the text question
        stage.step(["F1"])                                      # its help pop-up
        stage.step(["Escape"])
        stage.step(text="Dana Whitfield")
        stage.step(["Return"], then=283)                        # the amount
        stage.step(text="1.2.3")
        stage.step(["Return"])                                  # "TAVREL: Invalid amount entered."
        stage.step(["Return"], then=283)
        stage.step(["BackSpace"] * 5 + ["Home"])
        stage.step(text="12x500.5")
        stage.step(["Home", "Right", "Right", "Right", "Delete", "End"], text="0")
        stage.step(["Return"], then=283)                        # yes or no
        stage.step(["Down", "Return"], then=283)               # No; one of three
        stage.step(["Down", "Down", "Return"], then=283)       # KEY IN VALUE
        stage.step(text="green")
        stage.step(["Return"], then=283)                        # the yes check box
        stage.step(["Tab", "space", "Return"], then=283)       # No too; any of three
        stage.step(["Tab", "Tab", "space", "Return"], then=283)  # the third box too; the date
        stage.step(["Return"], then=262)                        # save
        stage.step(text="Desk for Dana")
        today = datetime.date.today()
        stage.step(["Return"])                                  # the word processor and the tree again
        docs = os.path.join(root, "docs")
        document = os.path.join(docs, "1.wri")
        d.wait_until("the document", lambda: os.path.exists(document), 10)
        time.sleep(0.5)
        stage.last.save_png(os.path.join(d.build_dir(), "desktop-screenshots", "wayland-after-save.png"))
        expected = open(os.path.join(HERE, "product", "expected.wri"), "rb").read()
        expected = expected.replace(b"{DATE}", f"{today:%B} {today.day}, {today.year}".encode())
        got = open(document, "rb").read()
        d.check(got == expected, f"the document is not as expected:\n  got      {got!r}\n  expected {expected!r}")
        index = open(os.path.join(docs, "documents.idx"), "rb").read()
        d.check(index == b"1.wri Desk for Dana\r\n", f"the index reads {index!r}")
        print("the keyboard-only Create on Wayland made the document and its index line")
        return 0
    except d.StageFailure as e:
        print(f"FAILED: {e}")
        d.Screen(os.environ["TAVREL_DESKTOP_FBDIR"]).grab().save_png(
            os.path.join(d.build_dir(), "desktop-screenshots", "wayland-stopped.png"))
        return 1
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        weston.kill()
        weston.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
