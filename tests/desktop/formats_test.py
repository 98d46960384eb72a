"""A document saved with FORMATS=docx,pdf and an office letterhead on the
real display, with the mouse: the save writes 1.wri, 1.docx and 1.pdf (and
1.ans), read back with python-docx, pdftotext and qpdf, and Delete removes
every one of them.

    formats_test.py
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import create_test as c  # noqa: E402
import desktop as d  # noqa: E402

CAPTION = c.CAPTION
OFFICE = "Hartwell & Ames, Attorneys at Law"
FILES = ["1.ans", "1.docx", "1.pdf", "1.wri"]


def make_letterhead(path):
    import docx
    document = docx.Document()
    document.sections[0].header.paragraphs[0].text = OFFICE
    document.add_paragraph("{{document}}")
    document.save(path)


class FormatsRun(c.Run):
    def __init__(self):
        super().__init__("mouse", 1, None)
        letterhead = os.path.join(self.root, "office.docx")
        make_letterhead(letterhead)
        # The profile is read at every use, so the keys go in before the save.
        with open(os.path.join(self.config, "NTAVREL.INI"), "a", newline="\r\n") as profile:
            profile.write(f"FORMATS=docx,pdf\nLETTERHEAD={letterhead}\n")


def listed(run):
    return sorted(name for name in os.listdir(run.docs) if not name.startswith(".") and name != "documents.idx")


def check_files(run):
    run.soft(listed(run) == FILES, f"the save left {listed(run)}, not {FILES}")
    import docx
    document = docx.Document(os.path.join(run.docs, "1.docx"))
    run.soft(document.sections[0].header.paragraphs[0].text == OFFICE, "1.docx lost the letterhead's header")
    text = open(os.path.join(run.docs, "1.wri"), "rb").read().decode("cp1252")
    lines = [line[1:] if line.startswith(" ") and line.strip() else line for line in text.split("\r\n")]
    shown = [p.text for p in document.paragraphs]
    run.soft(shown == lines, f"1.docx holds {shown!r}, the document {lines!r}")
    pdf = os.path.join(run.docs, "1.pdf")
    checked = subprocess.run(["qpdf", "--check", pdf], capture_output=True, timeout=60)
    run.soft(checked.returncode == 0, f"qpdf --check 1.pdf: {checked.stdout!r}")
    page = subprocess.run(["pdftotext", "-l", "1", pdf, "-"], capture_output=True, timeout=60).stdout.decode()
    run.soft(OFFICE in page and "Dana Whitfield" in page, f"page 1 of 1.pdf reads {page!r}")
    run.soft(b"pdfaid:part" in open(pdf, "rb").read(), "1.pdf carries no PDF/A identification")


def run_formats(run):
    c.start_with_the_mouse(run)
    text = run.window(CAPTION, "text")
    text.click(ident="IDC_ANSWER")
    d.type_text("Dana Whitfield")
    text.click("Continue")
    save = c.continue_to_the_save(run)
    d.type_text("Letter on the letterhead")
    save.click("Save")
    # LibreOffice makes the PDF before the save; then, with no desktop
    # application for Word files, the word processor opens 1.wri.
    writer = d.wait_until("the word processor with 1.wri",
                          lambda: next(iter(d.visible_windows(name="1.wri")), None), 120)
    check_files(run)
    c.close_writer(run, writer)
    main = c.back_to_the_main_menu(run)
    main.click("Delete")
    remove = run.window("Remove Document", "remove")
    remove.click("Remove")
    sure = run.message_box('"Are you sure ?"')
    run.press("Return")  # Yes
    run.gone(sure, "the question")
    d.wait_until("every file of the document removed", lambda: listed(run) == [], 10)
    remove.click("Cancel")
    run.gone(remove.window, "the remove dialog")
    run.quit_program()


def main():
    if d.no_real_display():
        return d.SKIP
    run = FormatsRun()
    return run.conclude(lambda: run_formats(run), ["1.wri"], "formats run")


if __name__ == "__main__":
    sys.exit(main())
