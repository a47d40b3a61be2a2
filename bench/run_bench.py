#!/usr/bin/python3
"""Runs the benchmark: ours beside the floors and the peers, whole processes, paired run by
run, and prints a table of medians, ratios and peak memory, also written as CSV.

    run_bench.py --build BUILD_DIR --work WORK_DIR [--runs N] [--peer-runs M] [--quick]

BUILD_DIR is a Release build with -DW2FORMS_BUILD_BENCHMARKS=ON (scripts/bench.sh makes it).
WORK_DIR keeps the generated workbooks, packed records and draw lists between runs.

Timing jobs run every contender of a job once per round, in an order that turns round each
round (A B C, then C B A, ...), so that a slow spell of a shared machine falls on all of them.
A ratio is the median over the rounds of ours divided by the other's time in the same round;
times are wall-clock, and the CPU time (user and system, the median) stands beside them for
a program that uses more than one thread. Memory is the peak resident set of the whole process (ru_maxrss of the child), the median
over the rounds.
"""
import argparse
import csv
import hashlib
import os
import platform
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
PYTHON = "/usr/bin/python3"
ISAL_FLOOR = "ISA-L inflate+expat (namespaces, empty handlers)"


class Bench:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.work = os.path.abspath(args.work)
        self.bin = os.path.join(self.build, "bench")
        self.assets = os.path.join(SOURCE, "assets")
        self.args = args
        os.makedirs(self.work, exist_ok=True)
        self.out = os.path.join(self.work, "out")
        os.makedirs(self.out, exist_ok=True)

    def path(self, name):
        return os.path.join(self.work, name)

    def tool(self, name):
        return os.path.join(self.bin, name)

    # ---- inputs -------------------------------------------------------------------------
    def data(self, kind, count):
        ext = {"xlsx": "xlsx", "xls": "xls", "ods": "ods", "csv": "csv", "packed": "packed"}[kind]
        path = self.path("%s_%d.%s" % (kind, count, ext))
        generator = os.path.join(HERE, "bench_data.py")
        if not os.path.exists(path) or os.path.getmtime(path) < os.path.getmtime(generator):
            print("  generating %s ..." % os.path.basename(path), flush=True)
            tmp = path + ".tmp"
            subprocess.run([PYTHON, generator, kind, str(count), tmp], check=True)
            os.replace(tmp, path)
        return path

    def draw_list(self, records):
        """The draw list of ours' PDF of these records, made again when that PDF changes."""
        pdf = os.path.join(self.out, "drawlist-source.pdf")
        subprocess.run([self.tool("host_pdf"), records, self.assets, pdf], check=True,
                       stdout=subprocess.DEVNULL)
        with open(pdf, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:16]
        path = self.path("%s.%s.draw" % (os.path.basename(records), digest))
        if not os.path.exists(path):
            print("  drawing list for %s ..." % os.path.basename(records), flush=True)
            subprocess.run([PYTHON, os.path.join(HERE, "pdf_pages.py"), "drawlist", pdf,
                            path + ".tmp"], check=True, stdout=subprocess.DEVNULL)
            os.replace(path + ".tmp", path)
        # The floor replays the list compiled to binary, so that its timed run only draws.
        compiled = path + ".bin"
        if not os.path.exists(compiled):
            subprocess.run([self.tool("floor_pdf_haru"), "compile", path, compiled + ".tmp"],
                           check=True)
            os.replace(compiled + ".tmp", compiled)
        return compiled

    # ---- one measured run ---------------------------------------------------------------
    def measure(self, argv):
        log = os.path.join(self.out, "last-run.log")
        line = subprocess.run([self.tool("measure"), log] + argv, check=True,
                              capture_output=True, text=True).stdout.split()
        wall, rss_kb, status, cpu = float(line[0]), int(line[1]), int(line[2]), float(line[3])
        if status != 0:
            with open(log) as f:
                sys.exit("benchmark run failed (%d): %s\n%s" % (status, " ".join(argv), f.read()))
        return wall, rss_kb / 1024.0, cpu

    def rounds(self, contenders, runs, peer_runs):
        """contenders: [(name, role, argv)]; returns {name: [(wall, rss, cpu)]}."""
        results = {name: [] for name, _, _ in contenders}
        for r in range(runs):
            order = contenders if r % 2 == 0 else contenders[::-1]
            for name, role, argv in order:
                if role == "peer" and r >= peer_runs:
                    continue
                results[name].append(self.measure(argv))
        return results


def median(values):
    return statistics.median(values) if values else float("nan")


def paired_ratio(a, b):
    """Median over rounds of a's time over b's, using the rounds both ran."""
    n = min(len(a), len(b))
    return median([a[i][0] / b[i][0] for i in range(n)])


def machine():
    model = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d CPUs (nproc), %s" % (model, os.cpu_count() or 0, platform.platform())


def command_bench(b, args, rows=None, checks=None):
    """The w2forms command, a host of the library, beside the library's own import (the
    host_import program) and print (host_import, then host_pdf of its packed file): import,
    check and print of the 100,000-row sheet. Returns the CSV rows and the targets' checks."""
    T = b.tool
    own = rows is None
    rows = [] if rows is None else rows
    checks = [] if checks is None else checks
    command = os.path.join(args.build, "w2forms")
    n = 100_000
    book = b.data("xlsx", n)
    out = b.out
    lib_packed = os.path.join(out, "cmd_lib")
    # check exits 1 when the sheet has errors (the generated one has a few); the measure wants 0.
    check_argv = ["/bin/sh", "-c", '"$0" "$@" > /dev/null; true', command, "check", book]
    library_print = ["/bin/sh", "-c", '"$0" "$1" "$2" && "$3" "$2.0.packed" "$4" "$5"',
                     T("host_import"), book, lib_packed, T("host_pdf"), b.assets,
                     os.path.join(out, "cmd_lib.pdf")]
    print("Command beside the library, %s rows" % "{:,}".format(n), flush=True)
    jobs = [
        ("import", [command, "import", book, "--out", os.path.join(out, "cmd.w2p"), "--allow-errors"],
         [T("host_import"), book, lib_packed], args.runs),
        ("check", check_argv, [T("host_import"), book, lib_packed], args.runs),
        ("print", [command, "print", book, "--out", os.path.join(out, "cmd.pdf"), "--allow-errors"],
         library_print, 1),
    ]
    for job, ours_argv, library_argv, runs in jobs:
        res = b.rounds([("w2forms %s" % job, "ours", ours_argv), ("library", "floor", library_argv)],
                       runs, 0)
        ours, lib = res["w2forms %s" % job], res["library"]
        time_ratio = paired_ratio(ours, lib)
        mem_ratio = median([m for _, m, _ in ours]) / median([m for _, m, _ in lib])
        for name, role, runs_ in (("w2forms %s" % job, "ours", ours), ("library", "floor", lib)):
            walls = [w for w, _, _ in runs_]
            rows.append({"job": "command %s, %s rows" % (job, "{:,}".format(n)), "program": name,
                         "role": role, "runs": len(runs_), "median_s": round(median(walls), 4),
                         "min_s": round(min(walls), 4), "max_s": round(max(walls), 4),
                         "cpu_s": round(median([c for _, _, c in runs_]), 4), "throughput": "",
                         "unit": "", "ours_ratio": "" if role == "ours" else round(time_ratio, 3),
                         "ratio_to": "" if role == "ours" else "library",
                         "peak_rss_mb": round(median([m for _, m, _ in runs_]), 1)})
        print("  %-6s w2forms %7.2f s %7.1f MB   library %7.2f s %7.1f MB   time %.2f x, memory %.2f x"
              % (job, median([w for w, _, _ in ours]), median([m for _, m, _ in ours]),
                 median([w for w, _, _ in lib]), median([m for _, m, _ in lib]), time_ratio,
                 mem_ratio), flush=True)
        checks.append(("command %s time within 1.2 x of the library's" % job, time_ratio, 1.2))
        checks.append(("command %s peak memory within 2 x of the library's" % job, mem_ratio, 2.0))
    if own:
        print("\nTargets")
        for text, value, limit in checks:
            print("  %-4s %-86s %8.2f (limit %.2f)" % ("met" if value <= limit else "NOT", text,
                                                      value, limit))
    return rows, checks


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--runs", type=int, default=7, help="rounds of ours and the floors")
    ap.add_argument("--peer-runs", type=int, default=3, help="rounds that include the peers")
    ap.add_argument("--quick", action="store_true",
                    help="fewer rounds, and no 1,000,000-row sheet or 10,000-record PDF")
    ap.add_argument("--csv", help="where the CSV goes (default WORK_DIR/bench-results.csv)")
    ap.add_argument("--command-only", action="store_true",
                    help="only the w2forms command beside the library's own import and print")
    args = ap.parse_args()
    if args.quick:
        args.runs, args.peer_runs = min(args.runs, 3), min(args.peer_runs, 1)
    b = Bench(args)
    T = b.tool
    stamp = time.strftime("%Y-%m-%d %H:%M %Z")
    print("w2forms benchmark, %s\n%s\n" % (stamp, machine()), flush=True)

    if args.command_only:
        return command_bench(b, args)

    print("Preparing inputs", flush=True)
    xlsx_sizes = [10_000, 100_000] + ([] if args.quick else [1_000_000])
    pdf_sizes = [100, 1_000] + ([] if args.quick else [10_000])
    xlsx = {n: b.data("xlsx", n) for n in xlsx_sizes}
    xls = b.data("xls", 100_000)
    ods = {n: b.data("ods", n) for n in (10_000, 100_000)}
    csvs = {n: b.data("csv", n) for n in (10_000, 100_000)}
    packed = {n: b.data("packed", n) for n in sorted(set([1] + pdf_sizes))}
    draw = {n: b.draw_list(p) for n, p in packed.items()}
    split_book = b.data("xlsx", 2_000)
    out = b.out

    rows = []  # CSV rows

    def add(job, name, role, runs, unit, count, ratio_to, ratio_value=None):
        walls = [w for w, _, _ in runs]
        rsss = [m for _, m, _ in runs]
        cpus = [c for _, _, c in runs]
        med = median(walls)
        rows.append({
            "job": job, "program": name, "role": role, "runs": len(runs),
            "median_s": round(med, 4), "min_s": round(min(walls), 4) if walls else "",
            "max_s": round(max(walls), 4) if walls else "",
            "cpu_s": round(median(cpus), 4),
            "throughput": round(count / med) if med == med and med > 0 else "",
            "unit": unit,
            "ours_ratio": "" if ratio_value is None else round(ratio_value, 3),
            "ratio_to": ratio_to, "peak_rss_mb": round(median(rsss), 1),
        })

    # ---- timing ---------------------------------------------------------------------------
    def timing(job, unit, count, contenders, runs=None):
        print("Timing: %s" % job, flush=True)
        res = b.rounds(contenders, runs or args.runs, args.peer_runs)
        ours = res[contenders[0][0]]
        for name, role, _ in contenders:
            ratio = None if role == "ours" else paired_ratio(ours, res[name])
            add(job, name, role, res[name], unit, count, "" if role == "ours" else name, ratio)
        return res

    cells_xlsx = 100_000 * 60
    # The import inflates with ISA-L where the build has it, so it stands beside a floor that
    # inflates with zlib (minizip's own) and, where ISA-L is there, one that inflates with it.
    isal_floor = os.path.exists(T("floor_xlsx_isal"))
    timing("xlsx import, 100,000 rows x 60 columns", "cells/s", cells_xlsx, [
        ("w2forms", "ours", [T("host_import"), xlsx[100_000], os.path.join(out, "xlsx")]),
        ("inflate+expat (namespaces, empty handlers)", "floor",
         [T("floor_xlsx_expat"), xlsx[100_000]]),
    ] + ([(ISAL_FLOOR, "floor", [T("floor_xlsx_isal"), xlsx[100_000]])] if isal_floor else []) + [
        ("openpyxl read-only", "peer", [PYTHON, os.path.join(HERE, "peer_openpyxl.py"),
                                        xlsx[100_000]]),
    ])
    timing("xls import, 100,000 rows x 60 columns (2 sheets)", "cells/s", cells_xlsx, [
        ("w2forms", "ours", [T("host_import"), xls, os.path.join(out, "xls")]),
        ("FreeXL, every cell", "floor", [T("floor_xls_freexl"), xls]),
        ("xlrd", "peer", [PYTHON, os.path.join(HERE, "peer_xlrd.py"), xls]),
    ])
    timing("ods import, 100,000 rows x 60 columns", "cells/s", cells_xlsx, [
        ("w2forms", "ours", [T("host_import"), ods[100_000], os.path.join(out, "ods")]),
        ("inflate+expat (namespaces, empty handlers)", "floor",
         [T("floor_xlsx_expat"), ods[100_000], "content.xml"]),
        ("w2forms, the same rows as .xlsx", "floor",
         [T("host_import"), xlsx[100_000], os.path.join(out, "xlsx_beside_ods")]),
    ])
    timing("csv import, 100,000 rows x 60 columns", "cells/s", cells_xlsx, [
        ("w2forms", "ours", [T("host_import"), csvs[100_000], os.path.join(out, "csv")]),
        ("the file read through", "floor", [T("floor_read"), csvs[100_000]]),
    ])
    pdf_runs = {}
    for n, runs in ((1_000, None), (1, args.runs * 3)):
        ours_pdf = os.path.join(out, "ours_%d.pdf" % n)
        floor_pdf = os.path.join(out, "floor_%d.pdf" % n)
        pdf_runs[n] = (ours_pdf, floor_pdf)
        timing("PDF, %s record%s" % ("{:,}".format(n), "s" if n > 1 else ""), "pages/s", 2 * n, [
            ("w2forms", "ours", [T("host_pdf"), packed[n], b.assets, ours_pdf]),
            ("bare libHaru", "floor", [T("floor_pdf_haru"), draw[n], b.assets, floor_pdf]),
            ("reportlab", "peer", [PYTHON, os.path.join(HERE, "peer_reportlab.py"),
                                   draw[n][:-len(".bin")],
                                   b.assets, os.path.join(out, "reportlab_%d.pdf" % n)]),
        ], runs)

    # One PDF per employee: the command's --split on one thread beside one PDF of the same
    # workbook, both through the command, so that the difference is what each file costs.
    command = os.path.join(b.build, "w2forms")
    split_dir = os.path.join(out, "split")
    split = timing("PDF --split, 2,000 employees, --jobs 1 (against one PDF)", "files/s", 2_000, [
        ("w2forms print --split --jobs 1", "ours",
         [command, "print", split_book, "--split", split_dir, "--jobs", "1", "--assets",
          b.assets, "--allow-errors"]),
        ("w2forms print --out, one PDF", "floor",
         [command, "print", split_book, "--out", os.path.join(out, "one_2000.pdf"),
          "--assets", b.assets, "--allow-errors"]),
    ], max(3, args.runs // 2))
    split_cpu = {k: median([c for _, _, c in v]) for k, v in split.items()}
    per_file_ms = (split_cpu["w2forms print --split --jobs 1"]
                   - split_cpu["w2forms print --out, one PDF"]) * 1000 / 2_000

    # ---- memory ---------------------------------------------------------------------------
    memory_runs = 1 if args.quick else 3
    memory = {}
    uncapped = "w2forms, caps lifted"
    for n in xlsx_sizes:
        job = "xlsx import memory, %s rows" % "{:,}".format(n)
        print("Memory: %s" % job, flush=True)
        # A sheet of more than 16 million cells or a 1 GiB part is past the reader's caps, which
        # W2ExcelImportToPackedFile keeps; import_uncapped runs the same streaming path
        # without them, at every size so that its figures compare.
        contenders = [(uncapped, "ours", [T("import_uncapped"), xlsx[n],
                                          os.path.join(out, "xlsx_mem.packed")])]
        if n <= 100_000:
            contenders.insert(0, ("w2forms", "ours", [T("host_import"), xlsx[n],
                                                      os.path.join(out, "xlsx_mem")]))
        contenders.append(("inflate+expat (namespaces, empty handlers)", "floor",
                           [T("floor_xlsx_expat"), xlsx[n]]))
        res = b.rounds(contenders, memory_runs, 0)
        memory[("xlsx", n)] = {k: median([m for _, m, _ in v]) for k, v in res.items()}
        ours = res[contenders[0][0]]
        for name, role, _ in contenders:
            add(job, name, role, res[name], "cells/s", n * 60,
                "" if name == contenders[0][0] else name,
                None if name == contenders[0][0] else paired_ratio(ours, res[name]))
    for kind, books in (("ods", ods), ("csv", csvs)):
        for n, book in books.items():
            job = "%s import memory, %s rows" % (kind, "{:,}".format(n))
            print("Memory: %s" % job, flush=True)
            res = b.rounds([("w2forms", "ours", [T("host_import"), book,
                                                 os.path.join(out, kind + "_mem")])], memory_runs, 0)
            memory[(kind, n)] = {k: median([m for _, m, _ in v]) for k, v in res.items()}
            add(job, "w2forms", "ours", res["w2forms"], "cells/s", n * 60, "")
    for n in pdf_sizes:
        job = "PDF memory, %s records" % "{:,}".format(n)
        print("Memory: %s" % job, flush=True)
        res = b.rounds([
            ("w2forms", "ours", [T("host_pdf"), packed[n], b.assets,
                                 os.path.join(out, "ours_mem.pdf")]),
            ("bare libHaru", "floor", [T("floor_pdf_haru"), draw[n], b.assets,
                                       os.path.join(out, "floor_mem.pdf")]),
        ], memory_runs, 0)
        memory[("pdf", n)] = {k: median([m for _, m, _ in v]) for k, v in res.items()}
        ours = res["w2forms"]
        for name, runs in res.items():
            add(job, name, "ours" if name == "w2forms" else "floor", runs, "pages/s", 2 * n,
                "" if name == "w2forms" else name,
                None if name == "w2forms" else paired_ratio(ours, runs))

    # ---- page contents --------------------------------------------------------------------
    pages_tool = os.path.join(HERE, "pdf_pages.py")

    def content_per_page(pdf):
        line = subprocess.run([PYTHON, pages_tool, "contents", pdf], check=True,
                              capture_output=True, text=True).stdout.split()
        return int(line[2]) / int(line[0])

    ours_pdf, floor_pdf = pdf_runs[1_000]
    content = {"w2forms": content_per_page(ours_pdf), "bare libHaru": content_per_page(floor_pdf)}

    # ---- report ---------------------------------------------------------------------------
    def fmt_rate(v, unit):
        if v == "":
            return ""
        return ("%.2f M %s" % (v / 1e6, unit)) if v >= 1e5 else ("{:,} {}".format(v, unit))

    header = ("job", "program", "runs", "median s", "CPU s", "throughput", "ours / this", "peak MB")
    table = [header]
    last_job = None
    for r in rows:
        table.append((r["job"] if r["job"] != last_job else "", r["program"], str(r["runs"]),
                      "%.3f" % r["median_s"], "%.3f" % r["cpu_s"],
                      fmt_rate(r["throughput"], r["unit"]),
                      "" if r["ours_ratio"] == "" else "%.2f x" % r["ours_ratio"],
                      "%.1f" % r["peak_rss_mb"]))
        last_job = r["job"]
    widths = [max(len(t[i]) for t in table) for i in range(len(header))]
    print()
    for k, t in enumerate(table):
        print("  ".join(c.ljust(widths[i]) if i < 2 else c.rjust(widths[i])
                        for i, c in enumerate(t)))
        if k == 0:
            print("  ".join("-" * w for w in widths))

    def ratio(job_prefix, program):
        for r in rows:
            if r["job"].startswith(job_prefix) and r["program"] == program:
                return r["ours_ratio"]
        return float("nan")

    xls_size_mb = os.path.getsize(xls) / 2**20
    few_mb = 8.0
    checks = []

    def cpu_ratio(job_prefix, program):
        ours = [r for r in rows if r["job"].startswith(job_prefix) and r["role"] == "ours"][0]
        other = [r for r in rows if r["job"].startswith(job_prefix) and r["program"] == program][0]
        return ours["cpu_s"] / other["cpu_s"]

    xlsx_floor = "inflate+expat (namespaces, empty handlers)"
    checks.append(("xlsx import wall time within 1.1 x of inflate+expat at 100,000 rows",
                   ratio("xlsx import,", xlsx_floor), 1.1))
    checks.append(("xlsx import CPU time within 1.15 x of inflate+expat's (medians)",
                   cpu_ratio("xlsx import,", xlsx_floor), 1.15))
    print("\nxlsx import at 100,000 rows against its floors (wall, CPU): zlib's %.2f x, %.2f x"
          % (ratio("xlsx import,", xlsx_floor), cpu_ratio("xlsx import,", xlsx_floor)), end="")
    if isal_floor:
        print("; ISA-L's %.2f x, %.2f x" % (ratio("xlsx import,", ISAL_FLOOR),
                                          cpu_ratio("xlsx import,", ISAL_FLOOR)))
    else:
        print(" (no ISA-L floor in this build)")
    checks.append(("xls import no slower than FreeXL", ratio("xls import,", "FreeXL, every cell"), 1.0))
    checks.append(("PDF within 1.05 x of bare libHaru at 1,000 records",
                   ratio("PDF, 1,000", "bare libHaru"), 1.05))
    checks.append(("PDF one record within 1.2 x of bare libHaru", ratio("PDF, 1 ", "bare libHaru"), 1.2))
    checks.append(("PDF page contents within 1.05 x of bare libHaru's",
                   content["w2forms"] / content["bare libHaru"], 1.05))
    checks.append(("--split of 2,000 at --jobs 1 within 2 x of one 2,000-record PDF",
                   ratio("PDF --split", "w2forms print --out, one PDF"), 2.0))
    checks.append(("--split CPU time a file beyond one PDF's (ms)", per_file_ms, 2.0))
    print("\n--split: %.2f ms of CPU a file beyond one PDF's" % per_file_ms)
    print("\nPage contents at 1,000 records, stored bytes a page: w2forms %.0f, bare libHaru %.0f"
          % (content["w2forms"], content["bare libHaru"]))
    print("\nPeak memory (MB)        w2forms   floor   w2forms - floor")
    for n in xlsx_sizes:
        m = memory[("xlsx", n)]
        floor = m["inflate+expat (namespaces, empty handlers)"]
        for name in ("w2forms", uncapped):
            if name not in m:
                continue
            print("  xlsx %9s rows %9.1f %7.1f %9.1f  (%s)" % ("{:,}".format(n), m[name], floor,
                                                             m[name] - floor, name))
            checks.append(("xlsx peak memory at %s rows within %.0f MB of the floor's (%s)"
                           % ("{:,}".format(n), few_mb, name), m[name] - floor, few_mb))
    for n in pdf_sizes:
        m = memory[("pdf", n)]
        print("  PDF  %9s recs %9.1f %7.1f %9.1f" % ("{:,}".format(n), m["w2forms"],
                                                     m["bare libHaru"], m["w2forms"] - m["bare libHaru"]))
    lo, hi = pdf_sizes[0], pdf_sizes[-1]
    per_record = {k: (memory[("pdf", hi)][k] - memory[("pdf", lo)][k]) * 1024 / (hi - lo)
                  for k in ("w2forms", "bare libHaru")}
    print("  PDF memory a record (%d to %d records): w2forms %.1f KB, bare libHaru %.1f KB"
          % (lo, hi, per_record["w2forms"], per_record["bare libHaru"]))
    checks.append(("PDF memory a record at most 10 KB", per_record["w2forms"], 10.0))
    for kind in ("ods", "csv"):
        small, large = memory[(kind, 10_000)]["w2forms"], memory[(kind, 100_000)]["w2forms"]
        print("  %s  10,000 / 100,000 rows %.1f / %.1f MB" % (kind, small, large))
        checks.append(("%s peak memory flat in rows: 100,000 within %.0f MB of 10,000"
                       % (kind, few_mb), large - small, few_mb))
    xls_ours = [r for r in rows if r["job"].startswith("xls import,") and r["role"] == "ours"][0]
    print("  xls import: peak %.1f MB for a %.1f MB workbook" % (xls_ours["peak_rss_mb"], xls_size_mb))
    checks.append(("xls peak memory within the file size + %.0f MB" % few_mb,
                   xls_ours["peak_rss_mb"], xls_size_mb + few_mb))

    command_bench(b, args, rows, checks)

    print("\nTargets")
    for text, value, limit in checks:
        print("  %-4s %-86s %8.2f (limit %.2f)" % ("met" if value <= limit else "NOT", text,
                                                  value, limit))
        rows.append({"job": "target", "program": text, "role": "check", "runs": "",
                     "median_s": "", "min_s": "", "max_s": "", "cpu_s": "",
                     "throughput": round(value, 3),
                     "unit": "limit %.3f" % limit, "ours_ratio": "met" if value <= limit else "not met",
                     "ratio_to": "", "peak_rss_mb": ""})
    rows.append({"job": "machine", "program": machine(), "role": stamp, "runs": "",
                 "median_s": "", "min_s": "", "max_s": "", "cpu_s": "", "throughput": "", "unit": "",
                 "ours_ratio": "", "ratio_to": "", "peak_rss_mb": ""})

    csv_path = args.csv or os.path.join(b.work, "bench-results.csv")
    with open(csv_path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        w.writeheader()
        w.writerows(rows)
    print("\nWrote %s" % csv_path)


if __name__ == "__main__":
    main()
