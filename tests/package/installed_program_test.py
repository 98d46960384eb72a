"""The installed program as a person starts it: tavrel-setup-profile from
/usr/bin writes a new user's profile naming the installed catalogue, then
/usr/bin/tavrel starts on a real display (scripts/desktop-session.sh), shows
the disclaimer, reaches its main menu, and Create opens the installed
catalogue's tree with no message on the way.

    installed_program_test.py SCRATCH_FOLDER

Run by scripts/test-package.sh once the package is installed; everything it
writes lies in SCRATCH_FOLDER, the user's home.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import desktop as d  # noqa: E402

PRODUCT = "/usr/share/tavrel"


def main():
    home = os.path.join(sys.argv[1], "home")
    runtime = os.path.join(sys.argv[1], "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_"))}
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")

    try:
        setup = subprocess.run(["/usr/bin/tavrel-setup-profile"], env=env, capture_output=True, text=True, timeout=30)
        d.check(setup.returncode == 0, f"tavrel-setup-profile failed: {setup.stdout}{setup.stderr}")
        with open(os.path.join(home, ".config", "NTAVREL.INI"), encoding="ascii") as f:
            profile = f.read()
        d.check(f"IDXFILE={PRODUCT}/catalogue.cat\n" in profile and f"PATH={PRODUCT}/help\n" in profile,
                f"the profile does not name the installed product:\n{profile}")
    except d.StageFailure as e:
        print(f"FAILED: {e}")
        return 1

    program = subprocess.Popen(["/usr/bin/tavrel"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        def window(caption):
            def probe():
                if program.poll() is not None:
                    said = program.stdout.read().decode(errors="replace")
                    d.fail(f"tavrel ended with status {program.returncode} waiting for {caption!r}: {said}")
                return next(iter(w for w in d.visible_windows(name=f"^{caption}$")), None)
            return d.wait_until(f'the window "{caption}"', probe, 20)

        window("Disclaimer")
        d.key("Return")
        main_menu = window("Orvane Tavrel")
        time.sleep(0.5)
        d.key("Tab", "Tab", "space")  # Quit, Example Documents, Create
        category = window("Document Category Selection")
        time.sleep(1)  # a message about the catalogue would show by now
        others = d.visible_windows(name="^Orvane Tavrel$")
        d.check([w.wid for w in others] == [main_menu.wid],
                f"a message shows beside the category tree: {others}")
        print("the installed tavrel reached its main menu and opened the installed catalogue")
        return 0
    except d.StageFailure as e:
        print(f"FAILED: {e}")
        return 1
    finally:
        if program.poll() is None:
            program.kill()
        program.wait()


if __name__ == "__main__":
    sys.exit(main())
