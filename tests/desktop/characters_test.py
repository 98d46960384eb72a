"""Characters typed with the keyboard on the real display: "Łódź" and
"O’Brien" typed into the first question, in a Windows-1252 library and in a
UTF-8 one. The test binds the characters to keys of their own, so that
xdotool presses real keys that type exactly them; the note that names a
refused character is read from the screen, and the document and the index
line are checked byte for byte.

    characters_test.py
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import create_test as c  # noqa: E402
import desktop as d  # noqa: E402

CAPTION = c.CAPTION
# The characters beyond ASCII that the test types, by their X key names.
KEYSYMS = {"Ł": "Lstroke", "ó": "oacute", "ź": "zacute", "’": "rightsinglequotemark"}
NOTE = "cannot be written in this document"


class Keymap:
    """The characters bound to key codes that have no symbols, for the whole
    run, and the key codes emptied again at its end."""

    def __init__(self):
        code, out = d.run(["xmodmap", "-pke"])
        d.check(code == 0, "xmodmap cannot read the keyboard map")
        free = [int(k) for k, syms in re.findall(r"^keycode\s+(\d+)\s*=(.*)$", out, re.M) if not syms.strip()]
        d.check(len(free) >= len(KEYSYMS), "the keyboard map has no free key codes")
        self.codes = dict(zip(KEYSYMS.values(), free[-len(KEYSYMS):]))
        for sym, keycode in self.codes.items():
            d.run(["xmodmap", "-e", f"keycode {keycode} = {sym} {sym}"])
        time.sleep(0.3)

    def restore(self):
        for keycode in self.codes.values():
            d.run(["xmodmap", "-e", f"keycode {keycode} ="])


def type_keys(text):
    """One real key press a character: the bound keys for the characters
    beyond ASCII, xdotool's own for the rest."""
    for ch in text:
        if ch in KEYSYMS:
            d.key(KEYSYMS[ch])
        else:
            d.type_text(ch)


def wm_name(wid):
    code, out = d.run(["xprop", "-id", str(wid), "-notype", "_NET_WM_NAME"], env=dict(os.environ, LC_ALL="C.UTF-8"))
    m = re.search(r'=\s*"(.*)"', out)
    return m.group(1) if code == 0 and m else ""


def notes_shown():
    """The notes at a field that the screen shows: the pop-ups (windows the
    window manager does not frame) titled with the note's text."""
    code, out = d.run(["xwininfo", "-root", "-children"])
    found = []
    for wid in re.findall(r"^\s+(0x[0-9a-f]+)", out, re.M):
        name = wm_name(int(wid, 16))
        if NOTE in name:
            try:
                w = d.Window(int(wid, 16))
            except d.StageFailure:
                continue
            if w.viewable:
                found.append((name, w))
    return found


class CharactersRun(c.Run):
    def __init__(self, charset, shots):
        super().__init__("mouse", 1, shots)
        self.charset = charset
        if charset:
            # The profile is read at every use: the question reads it again.
            profile = os.path.join(self.config, "NTAVREL.INI")
            with open(profile, "ab") as f:
                f.write(f"CHARSET={charset}\r\n".encode())

    def expect_note(self, field, character, what):
        """The note naming the character, drawn at the field, below it."""
        wanted = f"{character} {NOTE} (Windows-1252)"
        try:
            name, note = d.wait_until(f"the note on {what}", lambda: next(iter(notes_shown()), None), 5)
        except d.StageFailure:
            self.soft(False, f"no note came when {what} was typed")
            return
        self.soft(name == wanted, f"the note says {name!r}, not {wanted!r}")
        fx, fy, fw, fh = field.rect(field.row(ident="IDC_ANSWER"))
        self.soft(abs(note.x - fx) <= 24 and fy + fh - 4 <= note.y <= fy + fh + 24,
                  f"the note, at {note.x},{note.y}, is not just below the field at {fx},{fy} {fw}x{fh}")
        drawn = self.grab().crop(note.x, note.y, note.w, note.h)
        self.soft(drawn.dark(0, 0, note.w, note.h) > 20, "the note's window shows no text on the screen")
        self.shot(f"characters-note-{KEYSYMS[character]}", [field.window, note])


def run_characters(run, typed, stored, description, stored_description):
    c.start_with_the_mouse(run)

    text = run.window(CAPTION, "text")
    text.click(ident="IDC_ANSWER")
    for ch in typed:
        type_keys(ch)
        if run.charset is None and ch in "Łź":
            run.expect_note(text, ch, f'"{ch}"')
    time.sleep(0.3)
    if run.charset:
        run.soft(not notes_shown(), "a note came in a UTF-8 library, which writes every character")
    run.shot(f"characters-typed-{run.charset or 'windows-1252'}", [text.window])
    text.click("Continue")
    save = c.continue_to_the_save(run)
    type_keys(description)
    save.click("Save")
    c.close_writer(run, c.writer_window("1.wri"))

    document = open(os.path.join(run.docs, "1.wri"), "rb").read()
    start = b" DESK AGREEMENT\r\n " + stored + b" pays "
    run.soft(document.startswith(start), f"the document begins {document[:len(start) + 8]!r}, not {start!r}")
    index = open(os.path.join(run.docs, "documents.idx"), "rb").read()
    run.soft(index == b"1.wri " + stored_description + b"\r\n", f"the index reads {index!r}")
    cat = run.window("Document Category Selection", "category")
    cat.click("Cancel")
    run.quit_program()


def main():
    if d.no_real_display():
        return d.SKIP
    shots = os.path.join(d.build_dir(), "desktop-screenshots", "characters")
    keymap = Keymap()
    status = 0
    try:
        typed = "Łódź O’Brien"
        # Windows-1252 has "ó" and "’" but neither "Ł" nor "ź": each is
        # refused by name as it is typed, and the rest is kept.
        run = CharactersRun(None, shots)
        status |= run.conclude(lambda: run_characters(run, typed, b"\xf3d O\x92Brien", "Desk for O’Brien",
                                                      b"Desk for O\x92Brien"),
                               ["1.wri"], "Windows-1252 run")
        run = CharactersRun("utf-8", shots)
        status |= run.conclude(lambda: run_characters(run, typed, typed.encode(), "Desk for Łódź",
                                                      "Desk for Łódź".encode()),
                               ["1.wri"], "UTF-8 run")
    finally:
        keymap.restore()
    return status


if __name__ == "__main__":
    sys.exit(main())
