"""Runs a Google Benchmark binary once and reads back its JSON report."""
import json
import os
import subprocess
import sys
import tempfile


def run_benchmarks(binary, arguments):
    """The report's list of benchmarks of one run of `binary` with `arguments`;
    exits with the binary's messages when it fails."""
    with tempfile.TemporaryDirectory() as directory:
        out = os.path.join(directory, "run.json")
        run = subprocess.run([binary] + arguments +
                             ["--benchmark_out=" + out, "--benchmark_out_format=json"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            sys.exit("%s failed:\n%s" % (binary, run.stderr))
        with open(out) as f:
            return json.load(f)["benchmarks"]
