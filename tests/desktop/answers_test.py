"""Answers kept and reused on the real display, with the mouse: a Create that
goes Back a question and passes the review, then View/Edit's New from answers,
which must give the same document again with nothing typed; then once more,
changing an answer in the review with the keyboard alone; then from answers
holding a name the library's set cannot write, which is named and asked
afresh.

    answers_test.py
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import create_test as c  # noqa: E402
import desktop as d  # noqa: E402

c.DIALOGS["review"] = ("reviewAnswersControls", (283, 177))
CAPTION = c.CAPTION


class AnswersRun(c.Run):
    def __init__(self, shots):
        super().__init__("mouse", 1, shots)
        # The profile is read at every use: the review is asked for before it
        # is needed.
        profile = os.path.join(self.config, "NTAVREL.INI")
        text = open(profile, "rb").read().replace(b"REVIEW=0\r\n", b"")
        open(profile, "wb").write(text)


def change_pets_by_keyboard(run, review):
    """In the review, go back to the pets question and answer Yes, with keys only."""
    d.key("shift+Tab", "shift+Tab", "Home", "Down", "Down", "Tab")
    d.key("space")
    run.window(CAPTION, "yesno")
    d.key("Up", "Return")  # the focus is on the checked No
    for kind in ("choice3", "yescheck", "checks3", "date"):
        run.window(CAPTION, kind)
        d.key("Return")
    run.window("Review answers", "review")
    d.key("Return")


def answer_all(run, first_time, review_by_keyboard=False, skip_first=False):
    """Every question of the desk; the first time with a Back on the way;
    from the second on with skip_first, the first answered already."""
    if not skip_first:
        text = run.window(CAPTION, "text")
        if first_time:
            text.click(ident="IDC_ANSWER")
            d.type_text("Dana Whitfield")
        text.click("Continue")
    amount = run.window(CAPTION, "text")
    if first_time:
        d.type_text("1250.50")
    amount.click("Continue")
    yesno = run.window(CAPTION, "yesno")
    if first_time:
        yesno.click("Back")
        again = run.window(CAPTION, "text")  # the amount, showing 1250.50
        run.shot("answers-01-back", [again.window])
        again.click("Continue")
        yesno = run.window(CAPTION, "yesno")
        yesno.click("No")
    yesno.click("Continue")
    # The rest: the control clicked the first time (None: the answer offered).
    for kind, first_choice in (("choice3", "IDC_OPTION1 + 1"), ("yescheck", None),
                               ("checks3", "IDC_BOX1 + 2"), ("date", None)):
        question = run.window(CAPTION, kind)
        if first_time and first_choice:
            question.click(ident=first_choice)
        question.click("Continue")
    review = run.window("Review answers", "review")
    run.centred(review, "the review")
    run.no_clipping(review, "the review")
    if first_time:
        run.shot("answers-02-review", [review.window])
    if review_by_keyboard:
        change_pets_by_keyboard(run, review)
    else:
        review.click("Continue")


def save_as(run, description, name):
    save = run.window("Save/Display Document", "save")
    d.type_text(description)
    save.click("Save")
    c.close_writer(run, c.writer_window(name))


def run_answers(run):
    c.start_with_the_mouse(run)
    answer_all(run, True)
    save_as(run, "Desk one", "1.wri")
    main = c.back_to_the_main_menu(run)
    main.click("View/Edit")
    display = run.window("Display Document", "display")
    run.no_clipping(display, "the display dialog")
    run.shot("answers-03-new-from-answers", [display.window])
    display.click("New from answers")
    answer_all(run, False)
    save_as(run, "Desk two", "2.wri")

    # The review with the keyboard alone: back to the list, the pets line,
    # Tab to Change; Yes instead of No; Enter through the rest.
    main = run.window("Orvane Tavrel", "main", new=False)
    main.click("View/Edit")
    display = run.window("Display Document", "display")
    display.click("New from answers")
    answer_all(run, False, review_by_keyboard=True)
    save_as(run, "Desk three", "3.wri")

    # Desk one's answers as a UTF-8 library would have kept them, with a
    # name the Windows-1252 library cannot write: New from answers names the
    # character in its list and asks that question afresh.
    docs = run.docs
    kept = os.path.join(docs, "1.ans")
    planted = open(kept, "rb").read()
    open(kept, "wb").write(planted.replace(b"; Charset: windows-1252", b"; Charset: utf-8")
                           .replace(b"Dana Whitfield", "Dana Łukasiewicz".encode()))
    main = run.window("Orvane Tavrel", "main", new=False)
    main.click("View/Edit")
    display = run.window("Display Document", "display")
    display.click("New from answers")
    listed = run.message_box("the list of answers that cannot be written")
    time.sleep(0.3)
    run.shot("answers-04-unwritable-named", [listed])
    run.press("Return")  # Yes: go on
    run.gone(listed, "the list")
    text = run.window(CAPTION, "text")
    run.shot("answers-05-asked-afresh", [text.window])
    d.type_text("Dana Whitfield")
    text.click("Continue")
    answer_all(run, False, skip_first=True)
    save_as(run, "Desk four", "4.wri")
    open(kept, "wb").write(planted)

    first = open(os.path.join(docs, "1.wri"), "rb").read()
    second = open(os.path.join(docs, "2.wri"), "rb").read() if os.path.exists(os.path.join(docs, "2.wri")) else b""
    run.soft(b"($1250.50)" in first, f"the amount shown after Back was not kept: {first!r}")
    run.soft(b"Pets may be kept." not in first, "No, chosen after Back, was not stored")
    run.soft(second == first, f"New from answers with nothing changed gave another document:\n  {second!r}\n  {first!r}")
    rebuilt = subprocess.run([os.path.join(d.build_dir(), "bin", "tavrel-build"),
                              os.path.join(run.root, "product", "desk.bld"), os.path.join(docs, "1.ans")],
                             capture_output=True, timeout=30)
    run.soft(rebuilt.returncode == 0 and rebuilt.stdout == first,
             f"tavrel-build with 1.ans gives {rebuilt.stdout!r} ({rebuilt.stderr!r})")
    third = open(os.path.join(docs, "3.wri"), "rb").read() if os.path.exists(os.path.join(docs, "3.wri")) else b""
    run.soft(b"Pets may be kept." in third and third.replace(b" Pets may be kept.", b"") == first,
             f"the review's Change from the keyboard did not give Yes for the pets alone:\n  {third!r}")
    fourth = open(os.path.join(docs, "4.wri"), "rb").read() if os.path.exists(os.path.join(docs, "4.wri")) else b""
    run.soft(fourth == first, f"the name asked afresh and typed again gave another document:\n  {fourth!r}")
    index = open(os.path.join(docs, "documents.idx"), "rb").read()
    run.soft(index == b"1.wri Desk one\r\n2.wri Desk two\r\n3.wri Desk three\r\n4.wri Desk four\r\n",
             f"the index reads {index!r}")

    run.quit_program()


def main():
    if d.no_real_display():
        return d.SKIP
    run = AnswersRun(d.screenshot_folder("answers"))
    return run.conclude(lambda: run_answers(run), ["1.wri", "2.wri", "3.wri", "4.wri"], "answers run")


if __name__ == "__main__":
    sys.exit(main())
