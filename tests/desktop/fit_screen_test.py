"""Windows that fit the screen: the word processor opens no larger than the
screen and in its middle, at QT_SCALE_FACTOR=2 on the stage's screen and on
an 800x600 screen of its own; there, at scale 1.5, the category dialog is
taller than the screen and still shows its buttons; and a modal dialog
minimised comes back at once instead of hiding the whole program.
Screenshots of the word processor go to the build folder (to
docs/screenshots/desktop with TAVREL_UPDATE_SCREENSHOTS=1)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402
import create_test as c  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def start_server(folder, size):
    """Xvfb of the given size on a display it picks itself, with openbox."""
    fb = os.path.join(folder, "fb")
    os.makedirs(fb)
    number = os.path.join(folder, "display")
    with open(number, "w") as out:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-fbdir", fb, "-screen", "0",
                                   f"{size}x24", "-dpi", "96", "-nolisten", "tcp"], pass_fds=(out.fileno(),),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    display = ":" + d.wait_until("an Xvfb of its own", lambda: open(number).read().strip(), 10)
    env = dict(os.environ, DISPLAY=display, TAVREL_DESKTOP_FBDIR=fb)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ.update(DISPLAY=display, TAVREL_DESKTOP_FBDIR=fb)
    d.wait_until("openbox", lambda: "window id" in d.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])[1], 10)
    return [wm, server]


def screen_size():
    code, out = d.run(["xdpyinfo"])
    m = re.search(r"dimensions:\s+(\d+)x(\d+)", out)
    d.check(m, "xdpyinfo gives no screen size")
    return int(m.group(1)), int(m.group(2))


class Checks:
    def __init__(self):
        self.faults = []

    def soft(self, condition, text):
        if not condition:
            d.log(f"FAULT: {text}")
            self.faults.append(text)
        return condition


def writer_fits(checks, folder, scale, shot):
    """tavrel-write with a document, at this scale: its frame on the screen,
    in the middle of it."""
    document = os.path.join(folder, f"fit-x{scale}.wri")
    shutil.copy(os.path.join(HERE, "product", "expected.wri"), document)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=str(scale), XDG_RUNTIME_DIR=folder)
    writer = subprocess.Popen([os.path.join(d.build_dir(), "bin", "tavrel-write"), document], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        w = d.wait_until("the word processor", lambda: next(iter(d.visible_windows(name=os.path.basename(document))), None), 15)
        time.sleep(1.0)  # framed and drawn
        w.refresh()
        sw, sh = screen_size()
        x, y, fw, fh = w.frame()
        where = f"tavrel-write at scale {scale} on {sw}x{sh}: frame {fw}x{fh} at {x},{y}"
        d.log(where)
        checks.soft(x >= 0 and y >= 0 and x + fw <= sw and y + fh <= sh, f"{where} runs past the screen")
        checks.soft(abs((sw - fw) // 2 - x) <= 2 * scale and abs((sh - fh) // 2 - y) <= w.top,
                    f"{where} is not in the middle of the screen")
        image = d.Screen(os.environ["TAVREL_DESKTOP_FBDIR"]).grab()
        image.crop(0, 0, sw, sh).save_png(shot)
    finally:
        writer.kill()
        writer.wait()


def stays_up(checks, window, what):
    """openbox offers Minimise on every window, whatever the window asks; a
    modal dialog minimised comes straight back, the main menu with it."""
    d.xdotool("windowminimize", window.wid)
    time.sleep(1.0)
    checks.soft(window.refresh().viewable, f"{what}, a modal dialog, stays minimised: the program is hidden")
    main = d.visible_windows(name="^Orvane Tavrel$")
    checks.soft(what == "the disclaimer" or main, f"after {what} was minimised, the main menu is hidden")


def category_keeps_its_buttons(checks, folder):
    """At scale 1.5 on 800x600 the category dialog is taller than the
    screen; its buttons, near its bottom edge, stay on it. A question dialog
    on the way offers no Minimise."""
    os.environ["XDG_RUNTIME_DIR"] = folder
    run = c.Run("keyboard", 1.5, os.path.join(folder, "shots"))
    try:
        disclaimer = d.wait_until("the disclaimer", lambda: next(iter(d.visible_windows(name="^Disclaimer$")), None), 15)
        time.sleep(0.5)
        stays_up(checks, disclaimer, "the disclaimer")
        d.key("Return")
        d.wait_until("the main menu", lambda: d.visible_windows(name="^Orvane Tavrel$"), 15)
        time.sleep(0.5)
        d.key("Tab", "Tab", "space")
        cat = d.wait_until("the category dialog",
                           lambda: next(iter(d.visible_windows(name="^Document Category Selection$")), None), 15)
        time.sleep(0.5)
        cat.refresh()
        _, sh = screen_size()
        # The buttons' row: 222 to 236 of the template's 241 units.
        top, bottom = cat.y + cat.h * 222 // 241, cat.y + cat.h * 236 // 241
        d.log(f"the category dialog at scale 1.5: {cat!r}, its buttons from {top} to {bottom}")
        checks.soft(cat.h + cat.top > sh, "the category dialog is not taller than the 800x600 screen at scale 1.5")
        checks.soft(top >= 0 and bottom <= sh, f"the category dialog's buttons, {top} to {bottom}, are off the {sh} rows")
        stays_up(checks, cat, "the category dialog")
        d.key("Escape")
        time.sleep(0.5)
        d.key("Escape")
        time.sleep(0.5)
        d.key("Return")
        run.program.wait(10)
    finally:
        if run.program.poll() is None:
            run.program.kill()
            run.program.wait()
        shutil.rmtree(run.root, ignore_errors=True)


def main():
    if d.no_real_display():
        return d.SKIP
    shots = d.screenshot_folder("fit")
    os.makedirs(shots, exist_ok=True)
    checks = Checks()
    folder = tempfile.mkdtemp(prefix="tavrel-fit-")
    own = []
    try:
        writer_fits(checks, folder, 2, os.path.join(shots, "tavrel-write-scale-2.png"))
        own = start_server(os.path.join(folder, "small"), "800x600")
        writer_fits(checks, folder, 1, os.path.join(shots, "tavrel-write-800x600.png"))
        category_keeps_its_buttons(checks, folder)
    except d.StageFailure as e:
        checks.faults.append(f"stopped: {e}")
    finally:
        for p in own:
            p.kill()
            p.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return d.report(checks.faults, "fitting of the windows to the screen", shots)


if __name__ == "__main__":
    sys.exit(main())
