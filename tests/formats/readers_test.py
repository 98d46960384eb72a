"""The Word, OpenDocument and PDF files tavrel-build makes, read back with
readers Tavrel did not write: python-docx, LibreOffice (to text), pdftotext,
qpdf. The letterhead is the test's own, made here with python-docx and turned
into an .odt by LibreOffice.

usage: readers_test.py TAVREL-BUILD SOURCE-DIR TAVREL-CHECK
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

import docx
from docx.enum.style import WD_STYLE_TYPE
from docx.shared import Pt

BUILD, SOURCE, CHECK = sys.argv[1], sys.argv[2], sys.argv[3]
SCRIPT = os.path.join(SOURCE, "data", "examples", "lease.bld")
OFFICE = "Hartwell & Ames, Attorneys at Law"

# Two rows whose answers hold what XML must escape, a Windows-1252 character
# (0x93, 0x94: curly quotes) and a line break inside a field.
ROWS = (
    b'@1,@2,!3,#Pets,"#Month,#Year","^Heat,^Water,^Power","^Heat,^Water,^Power[3]",|4,@5\r\n'
    b'J. Landlord & <Sons>,K. Tenant,750.00,Yes,2,"1,3",electricity,"March 1, 1995",cat\r\n'
    b'\x93Quoted\x94 Estates,"M. Tenant  ""two blanks""",1200.50,No,1,,,"April 2, 1996",\r\n'
)


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, check=True, timeout=300, **kwargs)


def wri_paragraphs(path):
    """The paragraphs as the word processor shows them: one a line, the
    merge's leading blank dropped."""
    text = open(path, "rb").read().decode("cp1252")
    lines = text.split("\r\n")
    return [line[1:] if line.startswith(" ") and line.strip() else line for line in lines]


def make_letterhead(path):
    """A letterhead as an office makes one in Word: a header, a date line, the
    marker paragraph in a style of the office's own, a signature block."""
    document = docx.Document()
    document.sections[0].header.paragraphs[0].text = OFFICE
    style = document.styles.add_style("Office Body", WD_STYLE_TYPE.PARAGRAPH)
    style.font.name = "DejaVu Serif"
    style.font.size = Pt(11)
    document.add_paragraph("Date: as below")
    document.add_paragraph("{{document}}", style="Office Body")
    document.add_paragraph("Signed for the office")
    document.save(path)


class ReadersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="tavrel-readers-")
        cls.profile = "file://" + os.path.join(cls.folder, "lo-profile")
        cls.rows = os.path.join(cls.folder, "rows.csv")
        with open(cls.rows, "wb") as rows:
            rows.write(ROWS)
        cls.docx_letterhead = os.path.join(cls.folder, "office.docx")
        make_letterhead(cls.docx_letterhead)
        cls.soffice("odt", cls.folder, cls.docx_letterhead)
        cls.odt_letterhead = os.path.join(cls.folder, "office.odt")
        # One run for each letterhead kind, and one without a letterhead.
        cls.out = {}
        for name, letterhead, formats in (("word", cls.docx_letterhead, "wri,docx,pdf"),
                                          ("open", cls.odt_letterhead, "odt,pdf"),
                                          ("plain", None, "docx,odt")):
            out = os.path.join(cls.folder, name)
            args = [BUILD, "--batch", cls.rows, SCRIPT, "--out", out, "--format", formats]
            if letterhead:
                args += ["--letterhead", letterhead]
            run(*args)
            cls.out[name] = out
        # Every Word and OpenDocument file to text in one LibreOffice run.
        cls.text = os.path.join(cls.folder, "text")
        inputs = []
        for name in cls.out:
            for file in sorted(os.listdir(cls.out[name])):
                if name == "plain" and file.endswith(".odt"):
                    continue  # its text file would take the .docx one's name
                if file.endswith((".docx", ".odt")):
                    copy = os.path.join(cls.folder, "in", name + "-" + file)
                    os.makedirs(os.path.dirname(copy), exist_ok=True)
                    os.link(os.path.join(cls.out[name], file), copy)
                    inputs.append(copy)
        cls.soffice("txt:Text (encoded):UTF8", cls.text, *inputs)

    @classmethod
    def soffice(cls, target, outdir, *files):
        run("soffice", "-env:UserInstallation=" + cls.profile, "--headless", "--norestore",
            "--convert-to", target, "--outdir", outdir, *files)

    def expected(self, row):
        return wri_paragraphs(os.path.join(self.out["word"], "row-%04d.wri" % row))

    def test_check_reports_a_letterhead_with_two_markers(self):
        run(CHECK, "--letterhead", self.docx_letterhead, "--letterhead", self.odt_letterhead)
        twice = os.path.join(self.folder, "twice.docx")
        document = docx.Document()
        document.add_paragraph("{{document}}")
        document.add_paragraph("{{document}}")
        document.save(twice)
        checked = subprocess.run([CHECK, "--letterhead", twice], capture_output=True, timeout=60)
        self.assertEqual(checked.returncode, 1)
        self.assertIn(twice + ": error: this letterhead cannot be used: word/document.xml: "
                      "it holds more than one paragraph {{document}}", checked.stdout.decode())
        # tavrel-build refuses it before any interview, naming the file.
        built = subprocess.run([BUILD, SCRIPT, os.path.join(SOURCE, "data", "examples", "lease-answers.txt"),
                                "--format", "docx", "--letterhead", twice, "-o", twice + ".out"],
                               capture_output=True, timeout=60)
        self.assertEqual(built.returncode, 2)
        self.assertIn("the letterhead " + twice + " cannot be used", built.stderr.decode())
        self.assertFalse(os.path.exists(twice + ".out"))

    def test_library_batch_follows_the_profile(self):
        """--library saves each row's files as FORMATS names, on LETTERHEAD, beside N.wri."""
        config = os.path.join(self.folder, "config")
        docs = os.path.join(self.folder, "docs")
        os.makedirs(config)
        os.makedirs(docs)
        with open(os.path.join(config, "NTAVREL.INI"), "w", newline="\r\n") as profile:
            profile.write(f"[NTAVRELDIR]\nDOCIDX={docs}/documents.idx\nDOC={docs}\n"
                          f"FORMATS=docx,pdf\nLETTERHEAD={self.docx_letterhead}\n")
        run(BUILD, "--batch", self.rows, SCRIPT, "--library", env=dict(os.environ, XDG_CONFIG_HOME=config))
        self.assertEqual(sorted(os.listdir(docs)),
                         ["1.ans", "1.docx", "1.pdf", "1.wri", "2.ans", "2.docx", "2.pdf", "2.wri", "documents.idx"])
        for number in (1, 2):
            document = docx.Document(os.path.join(docs, "%d.docx" % number))
            self.assertEqual(document.sections[0].header.paragraphs[0].text, OFFICE)
            self.assertEqual([p.text for p in document.paragraphs[1:-1]], self.expected(number))
            self.assertIn(OFFICE, run("pdftotext", os.path.join(docs, "%d.pdf" % number), "-").stdout.decode())

    def listed(self, name):
        return sorted(file for file in os.listdir(self.out[name]) if not file.startswith("."))

    def test_files_of_each_run(self):
        self.assertEqual(self.listed("word"),
                         ["row-0001.docx", "row-0001.pdf", "row-0001.wri",
                          "row-0002.docx", "row-0002.pdf", "row-0002.wri"])
        self.assertEqual(self.listed("open"),
                         ["row-0001.odt", "row-0001.pdf", "row-0002.odt", "row-0002.pdf"])

    def test_the_wri_file_is_the_plain_document(self):
        plain = os.path.join(self.folder, "single.wri")
        answers = os.path.join(self.folder, "answers.txt")
        with open(answers, "wb") as file:
            file.write(b"@1=J. Landlord & <Sons>\n@2=K. Tenant\n!3=750.00\n#Pets=Yes\n#Month,#Year=2\n"
                       b"^Heat,^Water,^Power=1,3\n^Heat,^Water,^Power[3]=electricity\n|4=March 1, 1995\n@5=cat\n")
        run(BUILD, SCRIPT, answers, "-o", plain)
        self.assertEqual(open(plain, "rb").read(), open(os.path.join(self.out["word"], "row-0001.wri"), "rb").read())

    def test_python_docx_reads_letterhead_and_paragraphs_in_the_marker_style(self):
        for row in (1, 2):
            document = docx.Document(os.path.join(self.out["word"], "row-%04d.docx" % row))
            self.assertEqual(document.sections[0].header.paragraphs[0].text, OFFICE)
            paragraphs = document.paragraphs
            self.assertEqual(paragraphs[0].text, "Date: as below")
            self.assertEqual(paragraphs[-1].text, "Signed for the office")
            body = paragraphs[1:-1]
            self.assertEqual([p.text for p in body], self.expected(row))
            self.assertEqual({p.style.name for p in body}, {"Office Body"})
        first = docx.Document(os.path.join(self.out["word"], "row-0001.docx")).paragraphs[1].text
        self.assertIn("J. Landlord & <Sons>, landlord", first)
        second = docx.Document(os.path.join(self.out["word"], "row-0002.docx")).paragraphs[1].text
        self.assertIn("\u201cQuoted\u201d Estates", second)
        self.assertIn('M. Tenant  "two blanks"', second)

    def test_plain_document_page_and_margins(self):
        document = docx.Document(os.path.join(self.out["plain"], "row-0001.docx"))
        section = document.sections[0]
        self.assertAlmostEqual(section.page_width.cm, 21.0, places=1)
        self.assertAlmostEqual(section.page_height.cm, 29.7, places=1)
        for margin in (section.left_margin, section.right_margin, section.top_margin, section.bottom_margin):
            self.assertAlmostEqual(margin.cm, 2.5, places=1)
        self.assertEqual([p.text for p in document.paragraphs], self.expected(1))

    def test_libreoffice_reads_every_paragraph(self):
        cases = [("word", "docx", ["Date: as below"], ["Signed for the office"]),
                 ("open", "odt", ["Date: as below"], ["Signed for the office"]),
                 ("plain", "docx", [], [])]
        for name, extension, before, after in cases:
            for row in (1, 2):
                with self.subTest(run=name, extension=extension, row=row):
                    path = os.path.join(self.text, "%s-row-%04d.txt" % (name, row))
                    text = open(path, encoding="utf-8-sig").read()
                    lines = text.replace("\r\n", "\n").split("\n")
                    if lines and lines[-1] == "":
                        lines.pop()
                    expected = before + self.expected(row) + after
                    # LibreOffice writes no line end after the last paragraph's own.
                    while lines and len(lines) > len(expected) and lines[-1] == "":
                        lines.pop()
                    self.assertEqual(lines, expected)

    def test_pdf_shows_letterhead_text_and_is_pdfa(self):
        for name in ("word", "open"):
            for row in (1, 2):
                with self.subTest(run=name, row=row):
                    pdf = os.path.join(self.out[name], "row-%04d.pdf" % row)
                    run("qpdf", "--check", pdf)
                    first = run("pdftotext", "-l", "1", pdf, "-").stdout.decode()
                    self.assertIn(OFFICE, first)
                    whole = " ".join(run("pdftotext", pdf, "-").stdout.decode().split())
                    for paragraph in self.expected(row):
                        self.assertIn(" ".join(paragraph.split()), whole)
                    data = open(pdf, "rb").read()
                    self.assertRegex(data, rb"<pdfaid:part>2</pdfaid:part>|pdfaid:part=\"2\"")
                    self.assertRegex(data, rb"<pdfaid:conformance>B</pdfaid:conformance>|pdfaid:conformance=\"B\"")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
