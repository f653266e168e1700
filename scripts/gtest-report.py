#!/usr/bin/env python3
"""Checks a GoogleTest JSON report (--gtest_output=json:FILE) for tests that did not really run.

A filter that matches nothing, or a test that skips itself, leaves the binary's exit status at 0;
the test stages call this after the binary to fail on that.

    gtest-report.py REPORT [--ran SUITE.NAME]... [--not-skipped REGEX]

--ran          the named test ran to its end without skipping (repeatable)
--not-skipped  no test whose full name matches REGEX skipped (and at least one such test ran)
"""
import argparse
import json
import re
import sys


def outcomes(report):
    """{full name: 'ran' | 'skipped' | 'not run'} for every test in the report."""
    result = {}
    for suite in report.get("testsuites", []):
        for test in suite.get("testsuite", []):
            name = f"{suite['name']}.{test['name']}"
            if test.get("status") != "RUN":
                result[name] = "not run"
            elif test.get("result") == "SKIPPED":
                result[name] = "skipped"
            else:
                result[name] = "ran"
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("report")
    parser.add_argument("--ran", action="append", default=[])
    parser.add_argument("--not-skipped")
    args = parser.parse_args()

    try:
        with open(args.report, encoding="utf-8") as f:
            tests = outcomes(json.load(f))
    except (OSError, ValueError, KeyError) as e:
        print(f"{args.report}: no readable test report ({e})", file=sys.stderr)
        return 1

    problems = []
    for name in args.ran:
        state = tests.get(name, "not in the binary or not selected")
        if state != "ran":
            problems.append(f"{name}: {state}")
    if args.not_skipped:
        pattern = re.compile(args.not_skipped)
        matching = {n: s for n, s in tests.items() if pattern.search(n)}
        if not matching:
            problems.append(f"no test matches {args.not_skipped}")
        problems += [f"{n}: {s}" for n, s in sorted(matching.items()) if s != "ran"]

    for p in problems:
        print(f"{args.report}: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
