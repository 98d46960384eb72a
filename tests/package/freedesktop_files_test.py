"""The desktop entry and the AppStream metadata as software centres read
them: both pass their validators, the metadata's id and launchable are the
entry's file name, its release is the project's version, and every
screenshot it names is a picture in docs/screenshots/desktop/.

    freedesktop_files_test.py SOURCE_DIR BUILD_DIR VERSION DESKTOP_ID
"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from report import conclude

SOURCE, BUILD, VERSION, DESKTOP_ID = sys.argv[1:5]
failures = []


def validate(tool, args, package):
    if not shutil.which(tool):
        failures.append(f"{tool} is not installed ({package}; scripts/install-deps.sh installs it)")
        return
    result = subprocess.run([tool] + args, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        failures.append(f"{tool} {' '.join(args)} failed:\n{result.stdout}{result.stderr}")


def main():
    entry = os.path.join(SOURCE, "data", f"{DESKTOP_ID}.desktop")
    metainfo = os.path.join(BUILD, "data", f"{DESKTOP_ID}.metainfo.xml")
    validate("desktop-file-validate", [entry], "desktop-file-utils")
    validate("appstreamcli", ["validate", "--no-net", metainfo], "appstream")

    component = ElementTree.parse(metainfo).getroot()
    if component.findtext("id") != DESKTOP_ID:
        failures.append(f"the metadata's id is {component.findtext('id')!r}, not the desktop entry's {DESKTOP_ID}")
    if component.findtext("launchable") != f"{DESKTOP_ID}.desktop":
        failures.append(f"the metadata launches {component.findtext('launchable')!r}, not {DESKTOP_ID}.desktop")
    releases = [r.get("version") for r in component.iter("release")]
    if not releases or releases[0] != VERSION:
        failures.append(f"the metadata's newest release is {releases[:1]}, not the project's version {VERSION}")
    images = [i.text.strip() for i in component.iter("image")]
    if not images:
        failures.append("the metadata shows no screenshot")
    for url in images:
        picture = os.path.join(SOURCE, "docs", "screenshots", "desktop", url.rsplit("/", 1)[-1])
        if not os.path.isfile(picture):
            failures.append(f"the screenshot {url} is no picture of docs/screenshots/desktop/")

    return conclude(failures, f"desktop entry and AppStream metadata: {len(images)} screenshots")


if __name__ == "__main__":
    sys.exit(main())
