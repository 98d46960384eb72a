"""What a screen reader hears: a Create made with the keyboard alone while
the accessibility bus runs, read over AT-SPI as Orca reads it. At every
question the control with the focus must carry the question, in its own
name, in a control that labels it, or in the group it is in; every control
that takes the focus has a name; message boxes are alerts; the help pop-up
is named Help and its text is its description.

Runs inside a D-Bus session of its own (dbus-run-session), so that the
accessibility bus it starts is nobody else's.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402
import create_test as c  # noqa: E402


def states(acc):
    return acc.getState()


def showing(acc):
    s = states(acc)
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def walk(acc, shown_only=True, depth=0):
    """An accessible and its descendants: the shown ones, or all."""
    yield acc
    if depth > 12:
        return
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None and (not shown_only or showing(child)):
            yield from walk(child, shown_only, depth + 1)


class Reader:
    """The program as the accessibility bus shows it."""

    def __init__(self, pid):
        self.pid = pid

    def app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:  # an application that went away while listed
                continue
        return None

    def windows(self):
        app = self.app()
        if app is None:
            return []
        app.clearCache()
        return [app.getChildAtIndex(i) for i in range(app.childCount) if showing(app.getChildAtIndex(i))]

    def window_named(self, name):
        return next((w for w in self.windows() if w.name == name), None)

    def focused(self):
        for w in self.windows():
            controls = walk(w)
            next(controls)  # the window itself
            for acc in controls:
                if states(acc).contains(pyatspi.STATE_FOCUSED):
                    return acc
        return None


def heard(acc):
    """The texts a screen reader gives with a control: its name, what labels
    it, and the group it lies in."""
    texts = [acc.name]
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            texts += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    parent = acc.parent
    if parent is not None and parent.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER, pyatspi.ROLE_GROUPING):
        texts.append(parent.name)
    return texts


class Check:
    def __init__(self, run, reader):
        self.run, self.reader = run, reader

    def focus_carries(self, question, where):
        """Waits for the focus to land, then looks for the question there."""
        acc = d.wait_until(f"the focus in {where}", self.reader.focused, 10)
        texts = heard(acc)
        d.log(f"{where}: the focus is on a {acc.getRoleName()}, heard as {texts}")
        self.run.soft(any(question in t for t in texts),
                      f"{where}: the focused {acc.getRoleName()} does not carry the question {question!r}: {texts}")

    def all_named(self, caption, where):
        window = d.wait_until(f"{where} on the accessibility bus", lambda: self.reader.window_named(caption), 10)
        nameless = [acc.getRoleName() for acc in walk(window)
                    if states(acc).contains(pyatspi.STATE_FOCUSABLE) and not acc.name.strip()]
        self.run.soft(not nameless, f"{where}: controls that take the focus without a name: {nameless}")
        return window

    def alert(self, text, where):
        """A message box on the bus: an alert, its text its description."""
        def probe():
            return next((w for w in self.reader.windows()
                         if w.getRole() == pyatspi.ROLE_ALERT or w.description == text), None)
        box = d.wait_until(f"{where} on the accessibility bus", probe, 10)
        self.run.soft(box.getRole() == pyatspi.ROLE_ALERT, f"{where}: a {box.getRoleName()}, not an alert")
        self.run.soft(box.description == text, f"{where}: its description is {box.description!r}, not {text!r}")


def run_create(run, check):
    caption = c.CAPTION
    run.window("Disclaimer", "disclaimer")
    check.all_named("Disclaimer", "the disclaimer")
    run.press("Return")
    run.window("Orvane Tavrel", "main")
    check.all_named("Orvane Tavrel", "the main menu")
    run.press("Tab", "Tab", "space")  # from Quit, round to Create
    cat = run.window("Document Category Selection", "category")
    window = check.all_named("Document Category Selection", "the category dialog")
    # The list of stored lines and the Example button are never shown, and
    # a screen reader never meets them either.
    everything = list(walk(window, shown_only=False))
    lists = [acc.name for acc in everything if acc.getRole() == pyatspi.ROLE_LIST]
    buttons = [acc.name for acc in everything if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    run.soft(len(lists) == 2 and "Example" not in buttons,
             f"the category dialog's tree holds the lists {lists} and the buttons {buttons}")
    check.focus_carries("Categories and documents", "the category dialog")
    run.press("Down")
    for rows, what in ((2, "the category"), (3, "its document list")):
        run.press("Right")
        d.wait_until(f"{what} opened", lambda: len(c.list_bands(run, cat, "IDC_CATEGORY_TREE")) >= rows, 5)
        run.press("Down")
    run.press("Return")

    run.window(caption, "text")
    check.all_named(caption, "the text question")
    check.focus_carries("Full name of the signer:", "the text question")
    run.press("F1")
    popup = d.wait_until("the help pop-up on the accessibility bus", lambda: check.reader.window_named("Help"), 10)
    run.soft(popup.description.strip() != "", "the help pop-up has no description")
    run.press("Escape")
    d.wait_until("the help pop-up closing", lambda: check.reader.window_named("Help") is None, 10)
    d.type_text("Dana Whitfield")
    run.press("Return")

    amount = run.window(caption, "text")
    check.focus_carries("Amount to be paid:", "the amount question")
    d.type_text("1.2.3")
    run.press("Return")
    box = run.message_box("the invalid amount message")
    check.alert("TAVREL: Invalid amount entered.", "the invalid amount message")
    run.press("Return")
    run.gone(box, "the message box")
    run.press(*["BackSpace"] * 5)
    d.type_text("1250.50")
    run.act(amount, "Continue", ["Return"])

    run.window(caption, "yesno")
    check.all_named(caption, "the yes/no question")
    check.focus_carries("May pets be kept?", "the yes/no question")
    run.press("Down", "Return")

    run.window(caption, "choice3")
    check.all_named(caption, "the choice question")
    check.focus_carries("Which desk is it?", "the choice question")
    run.press("Down", "Down", "Return")
    run.window("Build Document", "keyin")
    check.all_named("Build Document", "the KEY IN VALUE dialog")
    check.focus_carries("Which desk is it?", "the KEY IN VALUE dialog")
    d.type_text("green")
    run.press("Return")

    run.window(caption, "yescheck")
    check.all_named(caption, "the yes check box question")
    check.focus_carries("Add a line for a witness?", "the yes check box question")
    run.press("Tab", "space", "Return")

    run.window(caption, "checks3")
    check.all_named(caption, "the check box question")
    check.focus_carries("What comes with the desk?", "the check box question")
    run.press("Tab", "Tab", "space", "Return")

    run.window(caption, "date")
    check.all_named(caption, "the date question")
    check.focus_carries("Date of the agreement:", "the date question")
    run.press("Return")

    run.window("Save/Display Document", "save")
    check.all_named("Save/Display Document", "the save dialog")
    check.focus_carries("Enter Document Description", "the save dialog")
    d.type_text("Desk for Dana")
    run.press("Return")
    writer = c.writer_window("1.wri")
    d.kill_owner(writer)
    run.gone(writer, "the word processor")
    run.window("Document Category Selection", "category")
    run.press("Escape")

    run.window("Orvane Tavrel", "main", new=False)
    time.sleep(0.3)
    run.press("Tab", "Tab", "space")  # from Create: View/Edit, Delete
    run.window("Remove Document", "remove")
    check.all_named("Remove Document", "the remove dialog")
    check.focus_carries("Documents", "the remove dialog")
    run.press("Return")
    sure = run.message_box('"Are you sure ?"')
    check.alert("TAVREL: Are you sure ?", "the question before a removal")
    run.press("n")  # No: the document stays
    run.gone(sure, "the question")
    run.press("Escape")
    run.quit_program()


def main():
    if d.no_real_display():
        return d.SKIP
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        d.log("no D-Bus session of its own: run it under dbus-run-session")
        return 1
    global pyatspi
    import pyatspi  # noqa: E402  (only once the session is known to be there)
    # The program's Qt speaks to the accessibility bus without a screen
    # reader having asked for it.
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    shots = os.path.join(d.build_dir(), "desktop-screenshots", "accessibility")  # only where the run stops
    run = c.Run("keyboard", 1, shots)
    check = Check(run, Reader(run.program.pid))
    return run.conclude(lambda: run_create(run, check), ["1.wri"], "Create heard through the accessibility bus")


if __name__ == "__main__":
    sys.exit(main())
