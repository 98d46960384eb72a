"""A whole Create on the real display, then View/Edit and Delete, driven as a
person would: with the mouse, or with the keyboard alone.

    create_test.py mouse|keyboard [--scale N] [--screenshots DIR]

Checks that cannot stop the run are collected, so that one run names every
fault it meets; the run stops at the first step it cannot take.
"""
import argparse
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CORNER = (1599, 1199)  # the pointer waits here: Xvfb draws it into the screen

# Each dialog's template rows and size in dialog units.
DIALOGS = {
    "disclaimer": ("disclaimerControls", (254, 135)),
    "main": ("mainMenuControls", (290, 195)),
    "category": ("categorySelectionControls", (302, 241)),
    "text": ("textQuestionControls", (283, 75)),
    "keyin": ("keyInValueControls", (283, 82)),
    "yesno": ("yesNoControls", (283, 128)),
    "choice3": ("choice3Controls", (283, 135)),
    "yescheck": ("yesCheckControls", (283, 128)),
    "checks3": ("checks3Controls", (283, 135)),
    "date": ("dateQuestionControls", (283, 110)),
    "save": ("saveDocumentControls", (262, 168)),
    "display": ("displayDocumentControls", (283, 177)),
    "remove": ("removeDocumentControls", (273, 157)),
}
CAPTION = "Desk Agreement"


class Run:
    def __init__(self, mode, scale, shots):
        self.mode, self.scale, self.shots = mode, scale, shots
        self.keyboard = mode == "keyboard"
        self.faults = []
        self.screen = d.Screen(os.environ["TAVREL_DESKTOP_FBDIR"])
        self.templates = d.read_templates()
        self.root = tempfile.mkdtemp(prefix=f"tavrel-{mode}-")
        self.config = d.scratch_profile(self.root, os.path.join(HERE, "product"))
        self.docs = os.path.join(self.root, "docs")
        self.seen = set()
        env = dict(os.environ, XDG_CONFIG_HOME=self.config, QT_QPA_PLATFORM="xcb",
                   QT_SCALE_FACTOR=str(scale), XDG_RUNTIME_DIR=self.root)
        env.pop("QT_QPA_PLATFORMTHEME", None)
        self.env = env
        self.program = subprocess.Popen([os.path.join(d.build_dir(), "bin", "tavrel")], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- what the screen shows

    def soft(self, condition, text):
        if not condition:
            d.log(f"FAULT: {text}")
            self.faults.append(text)
        return condition

    def grab(self):
        d.xdotool("mousemove", *CORNER)
        time.sleep(0.05)
        return self.screen.grab()

    def window(self, caption, kind, new=True, timeout=15):
        """Waits for a window of the program with this caption, framed by the
        window manager and drawn: its client area mostly dialog grey, the
        same in two reads in a row."""
        def probe():
            for w in d.visible_windows(name=f"^{caption}$"):
                if new and w.wid in self.seen:
                    continue
                return w
            return None
        try:
            w = d.wait_until(f'the window "{caption}"', probe, timeout)
        except d.StageFailure as e:
            shown = ", ".join(repr(v.name) for v in d.visible_windows())
            d.fail(f"{e}; the screen shows {shown or 'no window'}")
        last = [None]

        def drawn():
            image = self.grab().crop(w.x, w.y, w.w, w.h)
            grey = image.count(d.GREY) / max(1, w.w * w.h)
            same = last[0] == image.rgb
            last[0] = image.rgb
            return grey > 0.3 and same
        d.wait_until(f'"{caption}" drawn on the screen', drawn, 10, 0.15)
        self.seen.add(w.wid)
        w.refresh()
        d.log(f"{kind}: {w!r}")
        rows, size = DIALOGS[kind]
        return d.Layout(w, self.templates[rows], size, self.scale)

    def message_boxes(self):
        """The program's message boxes on screen that no step has met yet."""
        return [w for w in d.visible_windows(name="^Orvane Tavrel$") if w.wid not in self.seen]

    def message_box(self, what):
        return d.wait_until(what, lambda: next(iter(self.message_boxes()), None), 10)

    def gone(self, window, what, timeout=10):
        d.wait_until(f"{what} closing", lambda: not any(w.wid == window.wid for w in d.visible_windows()), timeout)

    def shot(self, name, windows):
        """The screen around these windows, their frames included."""
        if not self.shots:
            return
        frames = [w.frame() for w in windows]
        x0, y0 = min(f[0] for f in frames), min(f[1] for f in frames)
        x1, y1 = max(f[0] + f[2] for f in frames), max(f[1] + f[3] for f in frames)
        self.grab().crop(x0, y0, x1 - x0, y1 - y0).save_png(os.path.join(self.shots, f"{name}.png"))

    def no_clipping(self, layout, name, texts=None):
        image = self.grab()
        cut = d.clipped_texts(image, layout, texts or {})
        self.soft(not cut, f"{name}: text cut off at its control's edge at scale {self.scale}: {cut}")

    def centred(self, layout, name):
        x, y, w, h = layout.window.frame()
        image = self.grab()
        sw, sh = image.width, image.height
        # Within one logical pixel: the program centres in logical pixels.
        self.soft(abs((sw - w) // 2 - x) <= self.scale and abs((sh - h) // 2 - y) <= self.scale,
                  f"{name}: its frame, {w}x{h} at {x},{y}, is not centred on the {sw}x{sh} screen")

    def looks_default(self, layout, button, plain):
        """Whether a push button is drawn with the default frame: its outline
        differs from that of a plain button of the same size."""
        image = self.grab()
        bx, by, bw, bh = layout.rect(layout.row(button))
        px, py, _, _ = layout.rect(layout.row(plain))
        edge = lambda x, y: image.crop(x, y, bw, 2 * self.scale).rgb + image.crop(x, y + bh - 2 * self.scale, bw, 2 * self.scale).rgb
        return edge(bx, by) != edge(px, py)

    # -- input

    def press(self, *keys):
        d.key(*keys)

    def act(self, layout, control, keys):
        """One step, by mouse or by keys."""
        if self.keyboard:
            self.press(*keys)
        else:
            layout.click(control)

    def quit_program(self):
        """Escape on the main menu, Yes to the quit question, and the program ends well."""
        self.window("Orvane Tavrel", "main", new=False)
        self.press("Escape")
        d.wait_until('"Really quit Tavrel ?"', lambda: next(iter(
            w for w in d.visible_windows(name="Orvane Tavrel$")
            if w.wid not in self.seen and w.name.startswith(" ")), None), 10)
        self.press("Return")
        try:
            code = self.program.wait(10)
        except subprocess.TimeoutExpired:
            d.fail("the program did not end after Yes to the quit question")
        self.soft(code == 0, f"the program ended with {code}")

    def conclude(self, steps, documents, label):
        """Runs the steps; a stop is one more fault, with the screen kept. Then
        the program and its word processor windows go, and every fault is
        named. The exit status for the test runner."""
        try:
            steps()
        except d.StageFailure as e:
            self.faults.append(f"stopped: {e}")
            d.log(f"STOPPED: {e}")
            os.makedirs(self.shots, exist_ok=True)
            self.screen.grab().save_png(os.path.join(self.shots, "stopped.png"))
        finally:
            if self.program.poll() is None:
                self.program.kill()
                self.program.wait()
            for name in documents:
                for w in d.visible_windows(name=name):
                    d.kill_owner(w)
            shutil.rmtree(self.root, ignore_errors=True)
        return d.report(self.faults, label, self.shots)


def list_bands(run, layout, ident):
    """The items of a white list as the screen shows them: (top, height,
    selected) of each band of rows that are not all white; a selected item is
    a coloured bar across the list."""
    image = run.grab()
    x, y, w, h = layout.rect(layout.row(ident=ident))
    s = run.scale
    inner = (x + 3 * s, w - 22 * s)  # inside the border, left of the scroll bar
    bands, top, bar = [], None, False
    for yy in range(y + 2 * s, y + h - 2 * s):
        row = image.crop(inner[0], yy, inner[1], 1)
        ink = row.count((255, 255, 255)) < inner[1]
        if ink and top is None:
            top, bar = yy, row.count((255, 255, 255)) == 0
        elif not ink and top is not None:
            bands.append((top, yy - top, bar))
            top = None
    return bands


def text_in(run, layout, ident):
    x, y, w, h = layout.rect(layout.row(ident=ident))
    return run.grab().dark(x + 3, y + 3, w - 22 * run.scale, h - 6) > 0


def row_centre(run, layout, ident, index):
    """The middle of a list's item. Before anything is selected the first
    item's text band is the target; once an item is selected, its bar gives
    the item height and every other item lies whole heights from it."""
    bands = list_bands(run, layout, ident)
    d.check(bands, f"the list {ident} shows no items")
    x, y, w, h = layout.rect(layout.row(ident=ident))
    bars = [(i, b) for i, b in enumerate(bands) if b[2]]
    if bars:
        i, (top, pitch, _) = bars[0]
        return x + w // 3, top + (index - i) * pitch + pitch // 2
    d.check(index == 0, f"no item of the list {ident} is selected to measure the items by")
    top, height, _ = bands[0]
    return x + w // 3, top + height // 2


def start_first_document(run, cat):
    """With the mouse: opens the first category and its document list, picks
    the list's first document, whose description shows, and starts it."""
    d.click_at(*row_centre(run, cat, "IDC_CATEGORY_TREE", 0), double=True)
    d.wait_until("the category opened", lambda: len(list_bands(run, cat, "IDC_CATEGORY_TREE")) >= 2, 5)
    d.click_at(*row_centre(run, cat, "IDC_CATEGORY_TREE", 1), double=True)
    d.wait_until("the document list opened", lambda: len(list_bands(run, cat, "IDC_CATEGORY_TREE")) >= 3, 5)
    d.click_at(*row_centre(run, cat, "IDC_CATEGORY_TREE", 2))
    d.wait_until("the document's description", lambda: text_in(run, cat, "IDC_CATEGORY_DESCRIPTION"), 5)
    d.click_at(*row_centre(run, cat, "IDC_CATEGORY_TREE", 2), double=True)


def start_with_the_mouse(run):
    """Past the disclaimer, Create, and the first document's interview started."""
    run.window("Disclaimer", "disclaimer").click("OK")
    run.window("Orvane Tavrel", "main").click("Create")
    start_first_document(run, run.window("Document Category Selection", "category"))


def continue_to_the_save(run):
    """With the mouse, from the amount on: 1250.50 typed, then Continue at
    every later question with the answer it offers; the save dialog."""
    amount = run.window(CAPTION, "text")
    d.type_text("1250.50")
    amount.click("Continue")
    for kind in ("yesno", "choice3", "yescheck", "checks3", "date"):
        run.window(CAPTION, kind).click("Continue")
    return run.window("Save/Display Document", "save")


def back_to_the_main_menu(run):
    """With the mouse, after a save: Cancel in the category dialog that comes
    again; the main menu."""
    cat = run.window("Document Category Selection", "category")
    cat.click("Cancel")
    run.gone(cat.window, "the category dialog")
    return run.window("Orvane Tavrel", "main", new=False)


def run_create(run):
    kb = run.keyboard

    # Start-up: the disclaimer, then the main menu.
    disclaimer = run.window("Disclaimer", "disclaimer")
    run.centred(disclaimer, "the disclaimer")
    run.no_clipping(disclaimer, "the disclaimer")
    run.act(disclaimer, "OK", ["Return"])
    main = run.window("Orvane Tavrel", "main")
    run.centred(main, "the main menu")
    run.no_clipping(main, "the main menu")
    run.shot("create-01-main-menu", [main.window])

    help_window = None
    if not kb:
        # The help viewer stays open beside the interview; a person must be
        # able to read, scroll and close it while a question waits.
        main.click("Contents")
        help_window = d.wait_until("the help window", lambda: next(iter(
            w for w in d.visible_windows(name="Help")), None), 15)
        run.seen.add(help_window.wid)

    # Create: the category tree.
    if kb:
        run.press("Tab", "Tab", "space")  # Quit, Example Documents, Create
    else:
        main.click("Create")
    cat = run.window("Document Category Selection", "category")
    run.centred(cat, "the category dialog")
    run.no_clipping(cat, "the category dialog")
    run.shot("create-02-category", [cat.window])
    if kb:
        time.sleep(0.3)  # the dialog opens with the focus in the tree, nothing chosen
        run.soft(not text_in(run, cat, "IDC_CATEGORY_DESCRIPTION"),
                 "the focus in the category tree chose its first item (its description shows)")
        run.press("Down")       # the first category
        opened = True
        for rows, what in ((2, "the category"), (3, "its document list")):
            run.press("Right")  # opens it, as a double-click does
            try:
                d.wait_until(f"{what} opened with Right", lambda: len(list_bands(run, cat, "IDC_CATEGORY_TREE")) >= rows, 5)
            except d.StageFailure:
                # Recorded, and done with the mouse so that the rest of the run can show its faults too.
                opened = run.soft(False, f"Right arrow does not open {what} in the category tree")
                d.click_at(*row_centre(run, cat, "IDC_CATEGORY_TREE", rows - 2), double=True)
                d.wait_until(f"{what} opened", lambda: len(list_bands(run, cat, "IDC_CATEGORY_TREE")) >= rows, 5)
            run.press("Down")
        d.wait_until("the document's description", lambda: text_in(run, cat, "IDC_CATEGORY_DESCRIPTION"), 5)
        run.press("Return")
    else:
        start_first_document(run, cat)

    # A text question with its help pop-up.
    text = run.window(CAPTION, "text")
    run.centred(text, "the text question")
    run.no_clipping(text, "the text question", {"IDC_STATIC": "Full name of the signer:"})
    run.shot("create-03-text", [text.window])
    if help_window:
        # Close the help window with its frame's close button.
        hx, hy, hw, _ = help_window.frame()
        d.click_at(hx + hw - 10, hy + help_window.top // 2)
        closed = False
        try:
            run.gone(help_window, "the help window", 5)
            closed = True
        except d.StageFailure:
            pass
        run.soft(closed, "the help window cannot be closed while a question dialog is open")
        text.click(ident="IDC_ANSWER")
    continue_was_default = run.looks_default(text, "Continue", "Cancel")
    run.soft(continue_was_default, "the text question does not draw Continue as its default button")
    if kb:
        run.press("F1")  # from the field, where the question opens
    else:
        text.click("Help")
    popup = d.wait_until("the help pop-up", lambda: next(iter(
        w for w in d.visible_windows() if w.wid not in run.seen), None), 10)
    d.log(f"the help pop-up: {popup!r}")
    time.sleep(0.5)
    popup.refresh()
    text.window.refresh()
    _, dy, _, dh = text.window.frame()
    _, py, _, _ = popup.frame()
    run.soft(py >= dy + dh, f"the help pop-up's frame starts at y {py}, inside its dialog's frame, which ends at {dy + dh}")
    run.shot("create-04-help-popup", [text.window, popup])
    if kb:
        run.press("Escape")
    else:
        d.click_at(popup.x + popup.w // 4, popup.y + popup.h // 3)
    run.gone(popup, "the help pop-up")
    time.sleep(0.3)
    if kb:
        # F1 left the focus in the field: Enter still presses Continue.
        run.soft(run.looks_default(text, "Continue", "Cancel"),
                 "after F1 and the help pop-up, the default frame is not on Continue")
    else:
        # Help has the focus now, so Enter presses it: it must be the one
        # drawn as the default button, and Continue not.
        run.soft(not run.looks_default(text, "Continue", "Cancel"),
                 "after Help, Enter presses Help, but the default frame stays on Continue")
        text.click(ident="IDC_ANSWER")
    time.sleep(0.2)
    run.soft(run.looks_default(text, "Continue", "Cancel"),
             "the default frame does not come back to Continue when the focus enters the field")
    d.type_text("Dana Whitfield")
    run.act(text, "Continue", ["Return"])

    # An amount: one refused, then one typed with a refused character and
    # mended with Delete.
    amount = run.window(CAPTION, "text")
    d.type_text("1.2.3")
    run.act(amount, "Continue", ["Return"])
    box = run.message_box("the invalid amount message")
    time.sleep(0.3)
    run.shot("create-05-amount-refused", [amount.window, box])
    run.press("Return")
    run.gone(box, "the message box")
    if not kb:
        amount.click(ident="IDC_ANSWER")
    run.press(*["BackSpace"] * 5)
    d.type_text("12x500.5")
    run.press("Home", "Right", "Right", "Right", "Delete", "End")
    d.type_text("0")
    run.shot("create-05-amount", [amount.window])
    run.act(amount, "Continue", ["Return"])

    # Yes or no: No.
    yesno = run.window(CAPTION, "yesno")
    run.no_clipping(yesno, "the yes/no question", {"IDC_STATIC": "May pets be kept?"})
    run.shot("create-06-yes-no", [yesno.window])
    if kb:
        run.press("Down", "Return")  # from Yes, where the question opens
    else:
        yesno.click("No")
        yesno.click("Continue")

    # One of three, the third typed in.
    choice = run.window(CAPTION, "choice3")
    run.no_clipping(choice, "the choice question", {"IDC_STATIC": "Which desk is it?", "IDC_OPTION1": "small",
                                                      "IDC_OPTION1 + 1": "blue", "IDC_OPTION1 + 2": "KEY IN VALUE (describe it)"})
    run.shot("create-07-choice", [choice.window])
    if kb:
        run.press("Down", "Down", "Return")  # from the first option
    else:
        choice.click(ident="IDC_OPTION1 + 2")
        choice.click("Continue")
    try:
        keyin = run.window("Build Document", "keyin", timeout=5)
        run.shot("create-08-key-in-value", [keyin.window])
        d.type_text("green")
        run.act(keyin, "Continue", ["Return"])
    except d.StageFailure:
        run.soft(False, "the third option could not be chosen (no KEY IN VALUE dialog came)")

    # A yes check box, both boxes set.
    yescheck = run.window(CAPTION, "yescheck")
    run.no_clipping(yescheck, "the yes check box question", {"IDC_STATIC": "Add a line for a witness?"})
    if kb:
        run.press("Tab", "space")  # from Yes to No
    else:
        yescheck.click("No")
    run.shot("create-09-yes-check", [yescheck.window])
    run.act(yescheck, "Continue", ["Return"])

    # Any of three: the first, as it opens, and the third.
    checks = run.window(CAPTION, "checks3")
    run.no_clipping(checks, "the check box question", {"IDC_STATIC": "What comes with the desk?", "IDC_BOX1": "a lamp",
                                                        "IDC_BOX1 + 1": "a chair", "IDC_BOX1 + 2": "a shelf"})
    if kb:
        run.press("Tab", "Tab", "space")  # from box 1 to box 3
    else:
        checks.click(ident="IDC_BOX1 + 2")
    run.shot("create-10-check-boxes", [checks.window])
    if kb:
        run.press("Return")
    else:
        checks.click("Continue")

    # The date, as it opens: today.
    date = run.window(CAPTION, "date")
    run.no_clipping(date, "the date question", {"IDC_STATIC": "Date of the agreement:"})
    run.shot("create-11-date", [date.window])
    today = datetime.date.today()
    run.act(date, "Continue", ["Return"])

    # Save, and the word processor showing the document.
    save = run.window("Save/Display Document", "save")
    run.no_clipping(save, "the save dialog")
    d.type_text("Desk for Dana")
    run.shot("create-12-save", [save.window])
    run.act(save, "Save", ["Return"])
    writer = writer_window("1.wri")
    time.sleep(0.5)
    run.shot("create-13-word-processor", [writer])
    expected = open(os.path.join(HERE, "product", "expected.wri"), "rb").read()
    expected = expected.replace(b"{DATE}", f"{today:%B} {today.day}, {today.year}".encode())
    document = os.path.join(run.docs, "1.wri")
    got = open(document, "rb").read() if os.path.exists(document) else b"(no file)"
    run.soft(b"($1250.50)" in got, "Delete in the amount field did nothing (the amount typed as 12500.5, Delete after 125)")
    run.soft(b"Pets may be kept." not in got, "the yes/no question stored Yes where No was chosen")
    run.soft(got == expected, f"the document is not as expected:\n  got      {got!r}\n  expected {expected!r}")
    index = os.path.join(run.docs, "documents.idx")
    run.soft(open(index, "rb").read() == b"1.wri Desk for Dana\r\n", f"the index reads {open(index, 'rb').read()!r}")
    close_writer(run, writer)
    cat = run.window("Document Category Selection", "category")
    run.shot("create-14-category-again", [cat.window])
    return cat, index, document


def writer_window(name, when=""):
    """The word processor's window once it shows the document `name`."""
    return d.wait_until(f"the word processor with {name} {when}".rstrip(),
                        lambda: next(iter(d.visible_windows(name=name)), None), 15)


def close_writer(run, writer):
    """The word processor is a program of its own; it is closed with its
    frame's close button."""
    x, y, w, _ = writer.frame()
    d.click_at(x + w - 10, y + writer.top // 2)
    run.gone(writer, "the word processor")


def focus_on(run, main, button, others):
    """Whether a main menu button is the one drawn focused."""
    return all(run.looks_default(main, button, other) for other in others)


def run_view_and_delete(run, cat, index, document):
    kb = run.keyboard
    if kb:
        # After an interview the tree is as it was, with the focus in it;
        # Enter accepts the document just made, as OK does.
        run.press("Return")
        again = None
        try:
            again = run.window(CAPTION, "text", timeout=5)
        except d.StageFailure:
            pass
        if run.soft(again is not None, "after an interview, Enter in the category tree does not start the document again"):
            run.press("Escape")  # cancels that interview
            cat = run.window("Document Category Selection", "category")
        else:
            msg = run.message_boxes()
            if msg:
                run.press("Return")
                run.gone(msg[0], "the message box")
        run.press("Escape")
    else:
        cat.click("Cancel")
    run.gone(cat.window, "the category dialog")
    main = run.window("Orvane Tavrel", "main", new=False)
    time.sleep(0.3)
    if kb:
        on_create = focus_on(run, main, "Create", ["View/Edit", "Delete"])
        run.soft(on_create, "after a Create the keyboard focus is not on Create")
        if on_create:
            run.press("Tab", "space")  # View/Edit, right of Create
        else:
            main.click("View/Edit")  # to go on: the fault is recorded
    else:
        main.click("View/Edit")
    display = run.window("Display Document", "display")
    run.no_clipping(display, "the display dialog")
    run.shot("view-01-display", [display.window])
    if kb:
        run.press("Return")
    else:
        d.click_at(*row_centre(run, display, "IDC_DOCUMENT_LIST", 0), double=True)
    writer = writer_window("1.wri", "again")
    close_writer(run, writer)
    main = run.window("Orvane Tavrel", "main", new=False)
    if kb:
        run.press("Tab", "space")  # View/Edit had the focus: Delete
    else:
        main.click("Delete")
    remove = run.window("Remove Document", "remove")
    run.no_clipping(remove, "the remove dialog")
    run.act(remove, "Remove", ["Return"])
    sure = run.message_box('"Are you sure ?"')
    time.sleep(0.3)
    run.shot("delete-01-are-you-sure", [remove.window, sure])
    run.press("Return")  # Yes
    run.gone(sure, "the question")
    d.wait_until("the document removed", lambda: not os.path.exists(document), 5)
    run.soft(open(index, "rb").read() == b"", f"after Delete the index reads {open(index, 'rb').read()!r}")
    run.act(remove, "Cancel", ["Escape"])
    run.gone(remove.window, "the remove dialog")
    run.quit_program()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["mouse", "keyboard"])
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    if d.no_real_display():
        return d.SKIP
    shots = args.screenshots or os.path.join(d.build_dir(), "desktop-screenshots", f"{args.mode}-x{args.scale}")
    if os.environ.get("TAVREL_UPDATE_SCREENSHOTS") == "1" and args.mode == "mouse" and args.scale == 1:
        shots = os.path.join(d.SOURCE_DIR, "docs", "screenshots", "desktop")
    run = Run(args.mode, args.scale, shots)

    def steps():
        cat, index, document = run_create(run)
        run_view_and_delete(run, cat, index, document)
    return run.conclude(steps, ["1.wri"], f"{args.mode} run at scale {args.scale}")


if __name__ == "__main__":
    sys.exit(main())
