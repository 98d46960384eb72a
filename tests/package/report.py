"""How the package tests end: every failure on a line of its own, then a
summary, and the exit status."""


def conclude(failures, summary):
    for text in failures:
        print(f"FAILED: {text}")
    print(f"{summary}, {len(failures)} failures")
    return 1 if failures else 0
