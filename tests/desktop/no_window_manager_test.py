"""Without a window manager nobody gives the keyboard focus back when a modal
dialog closes: the program must take it itself, or keys go to the root
window. On an X server of its own, without openbox: the disclaimer closed
with Enter, the About box opened and closed from the keyboard, then Escape
in the main menu must ask "Really quit Tavrel ?"."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402
import create_test as c  # noqa: E402


def start_bare_server(folder):
    """Xvfb on a display it picks itself, which it writes to a file."""
    fb = os.path.join(folder, "fb")
    os.makedirs(fb)
    number = os.path.join(folder, "display")
    with open(number, "w") as out:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-fbdir", fb, "-screen", "0",
                                   "1280x1024x24", "-dpi", "96", "-nolisten", "tcp"], pass_fds=(out.fileno(),),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    display = d.wait_until("a second Xvfb", lambda: open(number).read().strip(), 10)
    return server, f":{display}", fb


def main():
    if not os.environ.get("TAVREL_DESKTOP_FBDIR"):
        print("no real display: run scripts/test-desktop.sh")
        return d.SKIP
    folder = tempfile.mkdtemp(prefix="tavrel-nowm-")
    server, display, fb = start_bare_server(folder)
    os.environ["DISPLAY"], os.environ["TAVREL_DESKTOP_FBDIR"] = display, fb
    run = None
    try:
        run = c.Run("keyboard", 1, None)
        disclaimer = run.window("Disclaimer", "disclaimer")
        run.press("Return")
        run.gone(disclaimer.window, "the disclaimer")
        run.window("Orvane Tavrel", "main")
        time.sleep(0.3)
        run.press(*["Tab"] * 8, "space")  # from Quit to About Tavrel
        about = d.wait_until("the About box", lambda: d.visible_windows(name="^About"), 10)[0]
        time.sleep(0.3)
        run.press("Return")
        run.gone(about, "the About box")
        time.sleep(0.3)
        run.press("Escape")
        try:
            d.wait_until('"Really quit Tavrel ?"', lambda: [
                w for w in d.visible_windows(name="^ Orvane Tavrel$")], 5)
        except d.StageFailure:
            d.fail("without a window manager, keys do nothing after the About box closes: "
                   "Escape in the main menu asks nothing")
        run.press("Return")
        code = run.program.wait(10)
        d.check(code == 0, f"the program ended with {code}")
        print("without a window manager the main menu takes the keys after a modal dialog")
        return 0
    except d.StageFailure as e:
        print(f"FAILED: {e}")
        return 1
    finally:
        if run and run.program.poll() is None:
            run.program.kill()
            run.program.wait()
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
