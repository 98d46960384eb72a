"""The manual pages against the programs they describe: every option a
program's --help (or its usage line) names is an item of its page and no item
is missing from it, every page renders without a warning of man's, carries
the version that --version prints, and tavrel's page names the profile keys
of the README's settings table.

    manual_pages_test.py SOURCE_DIR BUILD_DIR VERSION
"""
import calendar
import os
import re
import shutil
import subprocess
import sys

from report import conclude

SOURCE, BUILD, VERSION = sys.argv[1:4]

# Each program: its page's source, and how it shows its options (the
# arguments that make it print them, and on which stream). tavrel has no
# options but --version, and prints nothing of them.
PROGRAMS = [
    ("tavrel", "app/tavrel.1.in", None),
    ("tavrel-build", "tools/tavrel-build/tavrel-build.1.in", (["--help"], "stdout")),
    ("tavrel-check", "tools/tavrel-check/tavrel-check.1.in", (["--help"], "stdout")),
    ("tavrel-help", "tools/tavrel-help/tavrel-help.1.in", ([], "stderr")),
    ("tavrel-write", "tools/tavrel-write/tavrel-write.1.in", (["one", "two"], "stderr")),
    ("tavrel-setup-profile", "tools/tavrel-setup-profile/tavrel-setup-profile.1.in", (["--help"], "stdout")),
]
COMMON = {"--help", "--version"}
OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")

failures = []


def fail(text):
    failures.append(text)


def program_path(name):
    if name == "tavrel-setup-profile":
        return os.path.join(BUILD, "tools", "tavrel-setup-profile", name)
    return os.path.join(BUILD, "bin", name)


def run(args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = subprocess.run(args, capture_output=True, text=True, timeout=30, env=env, stdin=subprocess.DEVNULL)
    # Under the sanitizers a report is a failure of its own, never usage text.
    if "Sanitizer" in result.stderr:
        fail(f"{' '.join(args)}: {result.stderr}")
        result.stderr = ""
    return result


def plain(roff_line):
    """A line of roff as words: macro name, font changes and escapes gone."""
    line = re.sub(r"^\.[A-Z]{1,2}\s+", "", roff_line)
    line = line.replace("\\-", "-").replace("\\&", "").replace('"', "")
    return re.sub(r"\\f[BIRP]", "", line)


def items(page_lines):
    """The first word of every .TP item that is an option."""
    found = set()
    for i, line in enumerate(page_lines[:-1]):
        if line.startswith(".TP"):
            words = plain(page_lines[i + 1]).split()
            if words and OPTION.fullmatch(words[0]):
                found.add(words[0])
    return found


def section(page_lines, name):
    """The lines of one .SH section."""
    out, inside = [], False
    for line in page_lines:
        if line.startswith(".SH"):
            inside = plain(line).strip() == name
        elif inside:
            out.append(line)
    return out


def check_options(name, page_source, shows):
    with open(os.path.join(SOURCE, page_source), encoding="utf-8") as f:
        lines = f.read().splitlines()
    described = items(lines)
    if "--version" not in described:
        fail(f"{page_source}: no item for --version")
    named = set()
    if shows:
        args, stream = shows
        result = run([program_path(name)] + args)
        named = set(OPTION.findall(getattr(result, stream)))
        if args == ["--help"] and result.returncode == 0 and "--help" not in described:
            fail(f"{page_source}: {name} answers --help, but the page has no item for it")
    shown_by = f"{name} {' '.join(shows[0])}".strip() if shows else name
    for option in sorted(named - described - COMMON):
        fail(f"{shown_by} names {option}, which its manual page {page_source} does not describe: "
             f"add a .TP item for it under OPTIONS")
    for option in sorted(described - named - COMMON):
        fail(f"{page_source} describes {option}, which {shown_by} does not name")
    for wanted in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"):
        if not section(lines, wanted):
            fail(f"{page_source}: no {wanted} section")


def check_built_page(name):
    page = os.path.join(BUILD, "man", "man1", f"{name}.1")
    with open(page, encoding="utf-8") as f:
        title = f.read().split("\n.TH ", 1)[1].splitlines()[0]
    if f'"Tavrel {VERSION}"' not in title:
        fail(f"{page}: its title line {title!r} does not carry the version {VERSION}")
    if not re.match(r'\S+ 1 "(%s) \d{4}"' % "|".join(calendar.month_name[1:]), title):
        fail(f"{page}: its title line {title!r} does not give the release's month and year")
    # The check lintian makes of every manual page.
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                            capture_output=True, text=True, timeout=30)
    if result.returncode != 0 or result.stderr.strip():
        fail(f"{page}: man warns: {result.stderr.strip()}")
    version = run([program_path(name), "--version"])
    if version.stdout != f"{name} {VERSION}\n" or version.returncode != 0:
        fail(f"{name} --version printed {version.stdout!r} (status {version.returncode}), "
             f"not {name} {VERSION}")


def check_profile_keys():
    with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    table = readme.split("\n## Settings\n", 1)[1].split("\n#", 1)[0]
    keys = set(re.findall(r"^\| `([A-Z]+)` \|", table, re.M))
    with open(os.path.join(SOURCE, "app/tavrel.1.in"), encoding="utf-8") as f:
        profile = section(f.read().splitlines(), "PROFILE")
    described = {plain(profile[i + 1]).strip() for i, line in enumerate(profile[:-1]) if line.startswith(".TP")}
    for key in sorted(keys - described):
        fail(f"the README's settings table has {key}, which the PROFILE section of app/tavrel.1.in does not")
    for key in sorted(described - keys):
        fail(f"app/tavrel.1.in's PROFILE section has {key}, which the README's settings table does not")


def main():
    if not shutil.which("man"):
        print("FAILED: man is not installed (man-db; scripts/install-deps.sh installs it)")
        return 1
    checked = 0
    for name, page_source, shows in PROGRAMS:
        if not os.path.exists(program_path(name)):
            continue  # a build without the windowed programs
        check_options(name, page_source, shows)
        check_built_page(name)
        checked += 1
    if checked < 3:
        fail(f"only {checked} of the programs were found in {BUILD}")
    check_profile_keys()
    return conclude(failures, f"manual pages: {checked} programs checked")


if __name__ == "__main__":
    sys.exit(main())
