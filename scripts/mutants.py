#!/usr/bin/env python3
"""Mutation testing for the sources in src/.

Each mutant is one small change to one line (an operator, a constant, a boolean, a
string, a statement left out). For each, the unit tests are built and run in a worker's
own copy of the tree; a mutant that every test still passes is a survivor, printed with
its file and line. Mutants listed in scripts/mutants-equivalent.txt (shown not to change
behaviour) are not counted as survivors.

    scripts/mutants.py [--jobs N] [--budget SECONDS] [--work DIR] [--survivors REPORT]
                       [PATH ...]

PATH is a file or folder under src/ (default: every folder but app/, without the
FreeType and fontconfig glue). The report goes to DIR/report.txt (DIR is build-mutants
unless told). With --survivors, only the mutants that an earlier report lists as
survivors are tried again (matched by file and text, so lines may have moved).
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WORK = ROOT / "build-mutants"
# The X and xcb glue of the window and its boxes, and the build's icon tool; in the rest of
# src/app the lines that call SDL, Xlib or xcb themselves are left alone (PLATFORM_CALL).
EXCLUDED = {"src/platform/glyph_cache.cpp", "src/app/x11_window.cpp", "src/app/dialog_focus.cpp",
            "src/app/icon_tool.cpp"}
PLATFORM_CALL = re.compile(r"\bSDL_\w+|\bX[A-Z]\w*\(|\bxcb_\w+")
EQUIVALENT_FILE = ROOT / "scripts" / "mutants-equivalent.txt"
# The test binary of each library, and the libraries that link it (so a change in a
# library is tried against every suite that can see it), in the order to run them.
SUITES = {
    "platform": ["platform_test", "textscreen_test", "keyguide_test", "records_test",
                 "screens_test", "progress_test", "practice_test"],
    "textscreen": ["textscreen_test", "keyguide_test", "screens_test", "records_test",
                   "progress_test", "practice_test"],
    "content": ["content_test", "keyguide_test", "progress_test", "practice_test"],
    "keyguide": ["keyguide_test", "records_test", "progress_test", "practice_test"],
    "records": ["records_test", "practice_test"],
    "screens": ["screens_test", "practice_test"],
    "progress": ["progress_test", "practice_test"],
    "practice": ["practice_test"],
    # The window, the event loop and the exit sequence: their unit tests, then the program
    # itself run end to end.
    "app": ["app_test", "e2e_test"],
}

# Tests that draw the same calls through both back-ends and only compare the two: they tell
# apart faults in the back-ends alone, so only mutants of the platform run them (they are
# most of the practice suite's time).
BACK_END_TESTS = ":".join(f"*FrameDiffExactnessTest.{t}/*" for t in [
    "EveryScreenAndTheWaysBetweenThem", "ARandomWalkOfKeysAndTicks",
    "EachScreenOverTheWindowsBackground"])

# (name, pattern, replacement); each match in a line gives one mutant.
OPERATORS = [
    ("==", r"==", "!="),
    ("!=", r"!=", "=="),
    ("<=", r"(?<![<])<=", "<"),
    (">=", r"(?<![>])>=", ">"),
    ("<", r"(?<![<\w])<(?![<=])(?=\s)", "<="),
    (">", r"(?<![>\-])(?<=\s)>(?![>=])", ">="),
    ("&&", r"&&", "||"),
    ("||", r"\|\|", "&&"),
    ("+", r"(?<=\s)\+(?=\s)", "-"),
    ("-", r"(?<=\s)-(?=\s)", "+"),
    ("*", r"(?<=\s)\*(?=\s)", "/"),
    ("/", r"(?<=\s)/(?=\s)", "*"),
    ("%", r"(?<=\s)%(?=\s)", "/"),
    ("++", r"\+\+", "--"),
    ("+=", r"\+=", "-="),
    ("-=", r"-=", "+="),
    ("true", r"\btrue\b", "false"),
    ("false", r"\bfalse\b", "true"),
    ("!", r"(?<![!=<>])!(?!=)", ""),
]
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.])")
STRING = re.compile(r'"((?:[^"\\]|\\.)+)"')
STATEMENT = re.compile(
    r"^\s+(?!return\b|break\b|continue\b|case\b|default\b|const\b|static\b|auto\b|int\b|"
    r"bool\b|char\b|double\b|unsigned\b|size_t\b|std::|using\b|if\b|for\b|while\b|else\b|"
    r"\}|\{)[A-Za-z_][\w.\->\[\]]*(\s*\(|\s*[+\-*/]?=|\+\+|--).*;\s*$")


@dataclass
class Mutant:
    path: str  # relative to ROOT
    line: int  # 1-based
    original: str
    mutated: str
    kind: str

    def reported(self):
        """The mutant as the report, the journal and the list of survivors name it."""
        return f"{self.path}:{self.line}: [{self.kind}] {self.original.strip()}  =>  " \
               f"{self.mutated.strip()}"

    def key(self):
        # Without the line number: a list of survivors stays true while lines above move.
        return (self.path, self.original.strip(), self.mutated.strip())

    def slot(self):
        # With it: the same change to two equal lines is two mutants, each with its outcome.
        return (self.path, self.line, self.original.strip(), self.mutated.strip())


def code_part(line):
    """The line with comments and string contents blanked, so operators are found in code."""
    out = []
    i, in_str, in_chr = 0, False, False
    while i < len(line):
        c = line[i]
        if not in_str and not in_chr and line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        if c == "\\" and (in_str or in_chr):
            out.append("  ")
            i += 2
            continue
        if c == '"' and not in_chr:
            in_str = not in_str
            out.append(c)
        elif c == "'" and not in_str:
            in_chr = not in_chr
            out.append(c)
        else:
            out.append(" " if (in_str or in_chr) else c)
        i += 1
    return "".join(out)


def mutants_of(rel):
    lines = (ROOT / rel).read_text(encoding="utf-8").split("\n")
    out = []
    in_block_comment = False
    for n, line in enumerate(lines, 1):
        stripped = line.strip()
        if in_block_comment:
            if "*/" in stripped:
                in_block_comment = False
            continue
        if stripped.startswith("/*"):
            in_block_comment = "*/" not in stripped
            continue
        if not stripped or stripped.startswith(("#", "//", "static_assert")):
            continue
        code = code_part(line)
        if library_of(rel) == "app" and PLATFORM_CALL.search(code):
            continue
        for name, pattern, replacement in OPERATORS:
            for m in re.finditer(pattern, code):
                mutated = line[: m.start()] + replacement + line[m.end():]
                out.append(Mutant(rel, n, line, mutated, name))
        for m in NUMBER.finditer(code):
            value = int(m.group(1))
            for new in ({value + 1, 0} if value != 0 else {1}):
                mutated = line[: m.start()] + str(new) + line[m.end():]
                out.append(Mutant(rel, n, line, mutated, "number"))
        for m in STRING.finditer(line):
            if code[m.start()] != '"':
                continue
            body = m.group(1)
            changed = ("X" if body[0] != "X" else "Y") + body[1:]
            mutated = line[: m.start(1)] + changed + line[m.end(1):]
            out.append(Mutant(rel, n, line, mutated, "string"))
        if STATEMENT.match(code) and code.count("(") == code.count(")"):
            indent = line[: len(line) - len(line.lstrip())]
            out.append(Mutant(rel, n, line, indent + ";  // " + stripped, "statement"))
    return out


def library_of(rel):
    return Path(rel).parts[1]


def sources(paths):
    chosen = []
    for p in paths or ["src"]:
        full = (ROOT / p).resolve()
        files = [full] if full.is_file() else sorted(full.rglob("*.cpp")) + sorted(full.rglob("*.h"))
        for f in files:
            rel = str(f.relative_to(ROOT))
            if any(rel == e or rel.startswith(e + "/") for e in EXCLUDED):
                continue
            if library_of(rel) in SUITES:
                chosen.append(rel)
    return chosen


def run_stopped_at(cmd, timeout, **kwargs):
    """Runs cmd in a process group of its own; past the timeout the whole group is stopped
    (so a compiler or linker does not go on writing into the build after its make is gone,
    and make deletes what it left half written) and TimeoutExpired is raised."""
    p = subprocess.Popen(cmd, start_new_session=True, **kwargs)
    try:
        return p.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGTERM)
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
        raise


def sync_tree(src, dst):
    """Copies what differs from src into dst, stamped now so that it is built again."""
    for path in src.rglob("*"):
        if path.is_dir():
            continue
        to = dst / path.relative_to(src)
        data = path.read_bytes()
        if to.exists() and to.read_bytes() == data:
            continue
        to.parent.mkdir(parents=True, exist_ok=True)
        to.write_bytes(data)
        shutil.copymode(path, to)
        os.utime(to, None)


class Worker:
    """A copy of the tree with its own build, so that mutants build side by side."""

    def __init__(self, work, index, budget):
        self.dir = work / f"w{index}"
        self.build = self.dir / "build"
        self.budget = budget

    def prepare(self, reuse=False):
        # A stopped run's workers are brought up to the tree and built again where it
        # changed, not made anew.
        if not (reuse and (self.build / "CMakeCache.txt").exists()):
            if self.dir.exists():
                shutil.rmtree(self.dir)
            self.dir.mkdir(parents=True)
        for item in ["CMakeLists.txt", "src", "tests", "bench", "fuzz"]:
            src = ROOT / item
            if src.is_dir():
                sync_tree(src, self.dir / item)
            else:
                to = self.dir / item
                if not to.exists() or to.read_bytes() != src.read_bytes():
                    shutil.copy2(src, to)
                    os.utime(to, None)
        subprocess.run(["cmake", "-S", str(self.dir), "-B", str(self.build), "-DCMAKE_BUILD_TYPE=",
                        "-DCMAKE_CXX_FLAGS=-O1 -g0", "-DRANUVELO_TESTS=ON",
                        "-DRANUVELO_SANITIZE=ON"],
                       check=True, stdout=subprocess.DEVNULL)
        targets = sorted({t for ts in SUITES.values() for t in ts})
        subprocess.run(["cmake", "--build", str(self.build), "-j2", "--target", *targets],
                       check=True, stdout=subprocess.DEVNULL)

    def run(self, mutant):
        """'killed', 'survived', 'timeout' (killed) or 'invalid' (does not build)."""
        target = self.dir / mutant.path
        original = target.read_text(encoding="utf-8")
        lines = original.split("\n")
        lines[mutant.line - 1] = mutant.mutated
        target.write_text("\n".join(lines), encoding="utf-8")
        try:
            deadline = time.monotonic() + self.budget
            env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0",
                       RANUVELO_BINARY=str(self.build / "ranuvelo"),
                       RANUVELO_SCREENSHOTS=str(self.build / "screenshots"),
                       XDG_CACHE_HOME=str(self.build / "e2e-cache"))
            # Suite by suite: most mutants fail the first, and the others need not be linked.
            for suite in SUITES[library_of(mutant.path)]:
                left = deadline - time.monotonic()
                if left <= 0:
                    return "timeout"
                binary = self.build / "tests" / suite
                for attempt in range(2):
                    built = run_stopped_at(["cmake", "--build", str(self.build), "-j1",
                                            "--target", suite], left,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    if built != 0:
                        return "invalid"
                    left = deadline - time.monotonic()
                    if left <= 0:
                        return "timeout"
                    try:
                        only = ([] if library_of(mutant.path) == "platform"
                                else [f"--gtest_filter=-{BACK_END_TESTS}"])
                        code = run_stopped_at([str(binary), "--gtest_brief=1",
                                               "--gtest_fail_fast", *only], left, cwd=self.build,
                                              env=env, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL)
                        break
                    except OSError:
                        # A binary left unfinished: linked again, once.
                        binary.unlink(missing_ok=True)
                        if attempt == 1:
                            return "invalid"
                if code != 0:
                    return "killed"
            return "survived"
        except subprocess.TimeoutExpired:
            return "timeout"
        finally:
            target.write_text(original, encoding="utf-8")
            # The restored file must not look older than its object file.
            os.utime(target, None)


REPORTED = re.compile(r"^(src/[^:]+):(\d+): \[[^\]]+\] (.*?)  =>  (.*)$")


def load_survivors(report):
    keys = set()
    for line in Path(report).read_text(encoding="utf-8").split("\n"):
        m = REPORTED.match(line)
        if m:
            keys.add((m.group(1), m.group(3).strip(), m.group(4).strip()))
    return keys


def load_journal(journal):
    """The outcome of each mutant a run has finished, by its slot."""
    outcomes = {}
    if not journal.exists():
        return outcomes
    for line in journal.read_text(encoding="utf-8").split("\n"):
        outcome, _, reported = line.partition("\t")
        m = REPORTED.match(reported)
        if m:
            outcomes[(m.group(1), int(m.group(2)), m.group(3).strip(), m.group(4).strip())] = \
                outcome
    return outcomes


def load_equivalent():
    """(path, mutated line) of each listed mutant; its line number is only for the reader."""
    if not EQUIVALENT_FILE.exists():
        return set()
    keys = set()
    for line in EQUIVALENT_FILE.read_text(encoding="utf-8").split("\n"):
        if line.startswith("#") or not line.strip():
            continue
        entry = line.split("  #", 1)[0].rstrip()
        m = re.match(r"^(src/[^:]+):\d+:(.*)$", entry)
        if m:
            keys.add((m.group(1), m.group(2).strip()))
    return keys


def reclassify(report):
    """The report's table and survivors, with survivors listed as equivalent since moved."""
    lines = report.read_text(encoding="utf-8").split("\n")
    equivalent = load_equivalent()
    table = {}
    for line in lines:
        parts = line.split()
        if len(parts) == 6 and parts[0].startswith("src/") and parts[1].isdigit():
            table[parts[0]] = [int(x) for x in parts[1:]]
    survivors = []
    for line in lines:
        m = REPORTED.match(line)
        if not m:
            continue
        folder = str(Path(m.group(1)).parent)
        if (m.group(1), m.group(4).strip()) in equivalent:
            table[folder][2] -= 1
            table[folder][3] += 1
        else:
            survivors.append(line)
    out = [f"{'folder':24} {'tried':>6} {'killed':>6} {'survived':>8} {'equivalent':>10}"
           f" {'invalid':>7}"]
    for folder in sorted(table):
        t, k, sv, e, i = table[folder]
        out.append(f"{folder:24} {t:6} {k:6} {sv:8} {e:10} {i:7}")
    out += ["", "Survivors:"] + survivors
    print("\n".join(out))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("paths", nargs="*")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    parser.add_argument("--budget", type=float, default=180.0, help="seconds per mutant")
    parser.add_argument("--work", default=str(WORK), help="folder of the workers and the report")
    parser.add_argument("--survivors", help="a report whose survivors alone are tried again")
    parser.add_argument("--reclassify", help="a report to count again against the list of "
                        "equivalent mutants as it is now, without trying anything")
    parser.add_argument("--resume", action="store_true",
                        help="take the outcomes already in DIR/journal.txt (a run that was "
                        "stopped) and try only the mutants it does not hold")
    parser.add_argument("--retry-timeouts", action="store_true",
                        help="with --resume: try again the mutants that ran out of time (on a "
                        "loaded machine a build can take longer than the budget)")
    parser.add_argument("--report-only", action="store_true",
                        help="with --resume: report what the journal holds, trying nothing")
    args = parser.parse_args()
    if args.reclassify:
        return reclassify(Path(args.reclassify))
    work = Path(args.work).resolve()

    files = sources(args.paths)
    mutants = [m for f in files for m in mutants_of(f)]
    if args.survivors:
        again = load_survivors(args.survivors)
        mutants = [m for m in mutants if m.key() in again]
    equivalent = load_equivalent()
    work.mkdir(exist_ok=True)
    # Each outcome as it comes, so that a run stopped part way can be resumed.
    journal = work / "journal.txt"
    known = load_journal(journal) if args.resume else {}
    if args.retry_timeouts:
        known = {k: v for k, v in known.items() if v != "timeout"}
    if not args.resume:
        journal.write_text("", encoding="utf-8")
    todo = [m for m in mutants if m.slot() not in known]
    if args.report_only:
        mutants, todo = [m for m in mutants if m.slot() in known], []
    print(f"{len(mutants)} mutants in {len(files)} files, {len(todo)} to try, {args.jobs} workers",
          flush=True)

    workers = [Worker(work, i, args.budget) for i in range(args.jobs)] if todo else []
    with concurrent.futures.ThreadPoolExecutor(max(1, len(workers))) as pool:
        list(pool.map(lambda w: w.prepare(reuse=args.resume), workers))

    free = list(workers)
    lock = threading.Lock()
    results = []
    done = [0]

    partial = work / "survivors.partial"
    if not args.resume:
        partial.write_text("", encoding="utf-8")

    def attempt(m):
        with lock:
            w = free.pop()
        outcome = "invalid"
        try:
            outcome = w.run(m)
        finally:
            with lock:
                free.append(w)
                done[0] += 1
                with journal.open("a", encoding="utf-8") as f:
                    f.write(f"{outcome}\t{m.reported()}\n")
                if outcome == "survived":
                    # Seen while the run goes on; the report at the end is the full list.
                    with partial.open("a", encoding="utf-8") as f:
                        f.write(m.reported() + "\n")
                if done[0] % 100 == 0:
                    print(f"  {done[0]}/{len(todo)}", flush=True)
        return outcome

    tried = {}
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        for m, outcome in zip(todo, pool.map(attempt, todo)):
            tried[m.slot()] = outcome
    for m in mutants:
        outcome = known.get(m.slot()) or tried[m.slot()]
        if outcome == "survived" and (m.path, m.mutated.strip()) in equivalent:
            outcome = "equivalent"
        results.append((m, outcome))

    folders = {}
    for m, outcome in results:
        folder = str(Path(m.path).parent)
        counts = folders.setdefault(folder, {"tried": 0, "killed": 0, "survived": 0,
                                             "equivalent": 0, "invalid": 0})
        if outcome == "invalid":
            counts["invalid"] += 1
            continue
        counts["tried"] += 1
        counts["killed" if outcome in ("killed", "timeout") else outcome] += 1

    report = []
    report.append(f"{'folder':24} {'tried':>6} {'killed':>6} {'survived':>8} {'equivalent':>10}"
                  f" {'invalid':>7}")
    for folder in sorted(folders):
        c = folders[folder]
        report.append(f"{folder:24} {c['tried']:6} {c['killed']:6} {c['survived']:8}"
                      f" {c['equivalent']:10} {c['invalid']:7}")
    report.append("")
    report.append("Survivors:")
    for m, outcome in sorted(results, key=lambda r: (r[0].path, r[0].line)):
        if outcome == "survived":
            report.append(m.reported())
    text = "\n".join(report) + "\n"
    (work / "report.txt").write_text(text, encoding="utf-8")
    print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
